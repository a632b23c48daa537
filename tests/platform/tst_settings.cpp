/*
 * Exercises the settings store against real INI files. Values are saved through one
 * platform::Settings and then checked through the same object, a second store on the same path,
 * plain QSettings or the raw bytes, so a value that only lives in memory does not pass for a
 * stored one. Most cases share one path in a temporary folder, emptied between cases. Where a
 * block encloses the writing store, its end destroys that store before the reading one opens. The
 * failure cases provoke real system errors and compare the reason text.
 */
#include "platform/AppIdentity.h"
#include "platform/Settings.h"
#include "tests/support/FileBytes.h"
#include "tests/support/FileFaults.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Pads to at least two digits: 1 gives "Chname01", 95 gives "Chname95".
QString chnameKey(int ch)
{
    return QStringLiteral("Chname%1").arg(ch, 2, 10, QLatin1Char('0'));
}

// Travels through the data table as int, so the enum needs no metatype declaration.
enum Fault { FullDisk, SizeLimit };

} // namespace

// QTest runs the private slots as cases; a slot ending in _data supplies the rows for the slot of
// the same name. The temporary folder lives as long as the object, so files stay between cases
// unless removed.
class TstSettings : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QString ini() const { return dir.filePath(QStringLiteral("store.ini")); }

private slots:
    // QTest calls this before each case and each data row. Without it a row would find the keys of
    // the row before, and savesWrittenTogether() could not tell that nothing has been written yet.
    // A missing file is no error here.
    void init() { QFile::remove(ini()); }

    // Texts as the program stores them: numbers, names with blanks, quotes, commas,
    // characters INI files treat specially, Japanese text, the empty text.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("number") << "Time_Count"
                                << "2";
        QTest::newRow("negative") << "Alm1color"
                                  << "-1";
        QTest::newRow("key with blank") << "LogSetting_data 0"
                                        << "1370";
        QTest::newRow("key with blank 53") << "LogName 94"
                                           << "1";
        QTest::newRow("empty value") << "UNIT001"
                                     << "";
        // An INI reader trims blanks around an unquoted value, so these survive only if the writer
        // quotes them.
        QTest::newRow("blanks kept") << "Chname01"
                                     << "  Oven 1  ";
        QTest::newRow("quotes") << "Chname02"
                                << "\"Zone\" 'A'";
        QTest::newRow("comma") << "Chname03"
                               << "a,b, c";
        QTest::newRow("semicolon hash") << "Chname04"
                                        << "x;y #z";
        QTest::newRow("equals") << "Chname05"
                                << "k=v";
        // QSettings marks typed values with a leading "@", as in "@Variant(...)". Plain text that
        // starts with one must be stored with the sign doubled, or it is read as a typed value.
        QTest::newRow("at sign") << "Chname06"
                                 << "@Variant(x)";
        QTest::newRow("backslash path") << "Log_Filename"
                                        << "C:\\data\\log 1.csv";
        QTest::newRow("unix path") << "log_Filename2"
                                   << "/home/op/Logging/2024_3_7_9_5_30.csv";
        QTest::newRow("japanese") << "Chname07" << QStringLiteral("炉　１");
        QTest::newRow("percent") << "UNIT002"
                                 << "%";
        QTest::newRow("line break") << "Chname08"
                                    << "a\nb";
        QTest::newRow("tab and carriage return") << "Chname09"
                                                 << "x\ty\rz";
        // The literal is split because a hex escape in C++ takes all the hex digits after it:
        // "\x01F9" would be one character. The INI escape has the same trap, so F and 9 must not
        // be read as part of the control character.
        QTest::newRow("control character before hex digits") << "Chname10"
                                                             << "a\x01"
                                                                "F9z";
        // Joined from pieces because a plain char literal turned into a QString ends at the NUL
        // and would leave only "a".
        QTest::newRow("NUL before a hex digit")
            << "Chname11" << (QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"));
        // Becomes "@@@x" in the file when the leading sign is doubled; the reader must drop
        // exactly one to get "@@x" back.
        QTest::newRow("two at signs") << "Chname12"
                                      << "@@x";
        QTest::newRow("at sign alone") << "Chname13"
                                       << "@";
        // A bare backslash at the end of a line would join the next line to the value, so it must
        // be escaped.
        QTest::newRow("trailing backslash") << "Chname14"
                                            << "end\\";
        QTest::newRow("only blanks") << "Chname15"
                                     << "   ";
        QTest::newRow("quoted") << "Chname16"
                                << "\"quoted\"";
        QTest::newRow("comment sign first") << "Chname17"
                                            << "; not a comment";
        QTest::newRow("section sign first") << "Chname18"
                                            << "[QTR-100 Monitor]";
        // Takes two UTF-16 units, which must come back as one pair even if the writer escapes unit
        // by unit.
        QTest::newRow("astral character") << "Chname19" << QStringLiteral("\U0001F525 hot");
        // An unescaped "=" would end the key early, so the key itself must be encoded in the file.
        QTest::newRow("key with signs") << "Key=;,#[x] \"q\""
                                        << "v";
        QTest::newRow("japanese key") << QStringLiteral("温度 1") << "v";
    }
    void roundTrip()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        {
            platform::Settings s(ini());
            s.save(key, value);
            // Read before any write, so this checks the pending value. No row holds "def", so a
            // lost key shows even in the row with the empty text.
            QCOMPARE(s.get(key, QStringLiteral("def")), value);
            QVERIFY(s.sync());
        }
        platform::Settings back(ini());
        QVERIFY(back.contains(key));
        QCOMPARE(back.get(key, QStringLiteral("def")), value);
        // The file is one that QSettings itself reads the same.
        QSettings plain(ini(), QSettings::IniFormat);
        // Compared as a variant and not through toString(), so a comma text that QSettings took
        // for a list does not match. The keys hold no "/", which QSettings would take for a group
        // separator.
        QCOMPARE(plain.value(QString::fromLatin1(platform::SettingsSection) + QLatin1Char('/') + key), QVariant(value));
    }

    void defaults()
    {
        platform::Settings s(ini());
        QCOMPARE(s.get(QStringLiteral("Port"), QStringLiteral("COM1")), QStringLiteral("COM1"));
        QCOMPARE(s.get(QStringLiteral("Port")), QString());
        // Asking with a default must not store that default.
        QVERIFY(!s.contains(QStringLiteral("Port")));
        // an existing empty value is returned as stored, not the default
        s.save(QStringLiteral("UNIT010"), QString());
        QCOMPARE(s.get(QStringLiteral("UNIT010"), QStringLiteral("%")), QString());
    }

    void caseInsensitiveKeys()
    {
        {
            platform::Settings s(ini());
            s.save(QStringLiteral("Log_Filename"), QStringLiteral("first"));
            s.save(QStringLiteral("log_Filename"), QStringLiteral("second"));
            QCOMPARE(s.get(QStringLiteral("LOG_FILENAME")), QStringLiteral("second"));
            s.save(QStringLiteral("LogSetting_data 5"), QStringLiteral("7"));
            QCOMPARE(s.get(QStringLiteral("logsetting_DATA 5")), QStringLiteral("7"));
        }
        // Nothing called sync() and no event loop ran, so the values can only be in the file if
        // the first store wrote them when it was destroyed.
        platform::Settings back(ini());
        QCOMPARE(back.get(QStringLiteral("log_filename")), QStringLiteral("second"));
        QCOMPARE(back.get(QStringLiteral("LOGSETTING_DATA 5")), QStringLiteral("7"));
        // one value, not two spellings side by side
        QFile f(ini());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll().toLower();
        // The text is in lower case by now, so Log_Filename and log_Filename side by side would
        // count as 2.
        QCOMPARE(text.count("log_filename"), 1);
    }

    // A file edited by hand may hold a key in another spelling; it is found all the same.
    void foreignSpellingInFile()
    {
        QFile f(ini());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[QTR-100 Monitor]\nPORT=COM2\nchname01=Furnace\n");
        f.close();
        platform::Settings s(ini());
        QCOMPARE(s.get(QStringLiteral("Port"), QStringLiteral("COM1")), QStringLiteral("COM2"));
        QCOMPARE(s.get(QStringLiteral("Chname01"), QStringLiteral("Ch01")), QStringLiteral("Furnace"));
        // The file spells the key PORT; the value saved as Port must take its place for any
        // spelling asked.
        s.save(QStringLiteral("Port"), QStringLiteral("COM1"));
        QCOMPARE(s.get(QStringLiteral("port")), QStringLiteral("COM1"));
    }

    // A value written into the file by hand with an unquoted comma is read whole, as the
    // text it is, not as a list (which read as the empty text).
    void handWrittenComma_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("name") << QByteArray("[QTR-100 Monitor]\nChname06=x,y\n") << "Chname06"
                              << "x,y";
        QTest::newRow("blank after comma") << QByteArray("[QTR-100 Monitor]\nChname06=Oven 1, left\n") << "Chname06"
                                           << "Oven 1, left";
        // Only the outer blanks go; the one before the comma belongs to the text. The key is asked
        // for in another case as well.
        QTest::newRow("blanks around") << QByteArray("[QTR-100 Monitor]\nChname06=  a , b  \n") << "chname06"
                                       << "a , b";
        // An unquoted semicolon starts a comment, and the blank before it goes too.
        QTest::newRow("comment after") << QByteArray("[QTR-100 Monitor]\nChname06=x,y ;note\n") << "Chname06"
                                       << "x,y";
        // As a list this would be two empty items; as text it is the comma alone.
        QTest::newRow("empty items") << QByteArray("[QTR-100 Monitor]\nChname06=,\n") << "Chname06"
                                     << ",";
        // QSettings writes a blank in section and key names as %20, so both must be decoded before
        // they are compared.
        QTest::newRow("key with blank, section as stored")
            << QByteArray("[QTR-100%20Monitor]\nLogName%200=1,2\n") << "LogName 0"
            << "1,2";
        QTest::newRow("path") << QByteArray("[QTR-100 Monitor]\nLog_Filename=/data/a, b.csv\n") << "log_Filename"
                              << "/data/a, b.csv";
        // Neither the same key in the section before nor the comma value of the key before may be
        // taken for this one.
        QTest::newRow("same key in another section")
            << QByteArray("[Other]\nChname06=p,q\n[QTR-100 Monitor]\nChname05=u,v\nChname06=x,y\n") << "Chname06"
            << "x,y";
    }
    void handWrittenComma()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFile f(ini());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
        f.close();
        platform::Settings s(ini());
        QCOMPARE(s.get(key, QStringLiteral("def")), value);
        // A write of another key keeps the text as it was read.
        s.save(QStringLiteral("Port"), QStringLiteral("COM1"));
        QVERIFY(s.sync());
        platform::Settings back(ini());
        QCOMPARE(back.get(key, QStringLiteral("def")), value);
    }

    void otherSectionsIgnored()
    {
        QFile f(ini());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Other]\nPort=COM7\n[QTR-100 Monitor]\nSpeed=19200\n");
        f.close();
        platform::Settings s(ini());
        // The file does hold a Port, but in [Other]; a search by key name alone would find COM7.
        QVERIFY(!s.contains(QStringLiteral("Port")));
        QCOMPARE(s.get(QStringLiteral("speed")), QStringLiteral("19200"));
    }

    void removeKey()
    {
        platform::Settings s(ini());
        s.save(QStringLiteral("Chname10"), QStringLiteral("x"));
        s.remove(QStringLiteral("CHNAME10"));
        QVERIFY(!s.contains(QStringLiteral("chname10")));
        QCOMPARE(s.get(QStringLiteral("Chname10"), QStringLiteral("Ch10")), QStringLiteral("Ch10"));
        // Nothing has been written yet, so the new save has to cancel a removal that is still
        // pending.
        s.save(QStringLiteral("chname10"), QStringLiteral("y"));
        QCOMPARE(s.get(QStringLiteral("Chname10")), QStringLiteral("y"));
    }

    void manyKeys()
    {
        {
            platform::Settings s(ini());
            // LogName counts from 0 without padding, Chname from 1 with it: ch = 0 saves "LogName
            // 0" as "0" and "Chname01" as "Ch 0"; ch = 94 saves "LogName 94" as "0" and "Chname95"
            // as "Ch 94". The reading loop asks for the same keys in another case.
            for (int ch = 0; ch < 95; ++ch) {
                s.save(QStringLiteral("LogName %1").arg(ch), QString::number(ch % 2));
                s.save(QStringLiteral("Chname%1").arg(ch + 1, 2, 10, QLatin1Char('0')),
                       QStringLiteral("Ch %1").arg(ch));
            }
        }
        platform::Settings back(ini());
        for (int ch = 0; ch < 95; ++ch) {
            QCOMPARE(back.get(QStringLiteral("logname %1").arg(ch)), QString::number(ch % 2));
            QCOMPARE(back.get(QStringLiteral("CHNAME%1").arg(ch + 1, 2, 10, QLatin1Char('0'))),
                     QStringLiteral("Ch %1").arg(ch));
        }
    }

    void userStoreLocation()
    {
        // Comes before the store is built, because a store without a path is expected under the
        // organization name.
        platform::initApplicationIdentity();
        platform::Settings s;
        QVERIFY(s.fileName().contains(QString::fromLatin1(platform::OrganizationName)));
        QVERIFY(s.fileName().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
        s.save(QStringLiteral("Speed"), QStringLiteral("9600"));
        QVERIFY(s.sync());
        QVERIFY(QFile::exists(s.fileName()));
    }

    void unwritableStoreReportsFailure()
    {
        // Even root cannot create a folder under /proc, so this fails whichever user runs the
        // tests.
        platform::Settings s(QStringLiteral("/proc/qtr-no-such-dir/store.ini"));
        s.save(QStringLiteral("Port"), QStringLiteral("COM1"));
        QVERIFY(!s.sync());
        QCOMPARE(s.lastError(), QStringLiteral("No such file or directory"));
    }

    // Other sections of the file, and keys outside any section, are kept as they are; ours
    // is written once, in the form QSettings reads.
    void otherSectionsKept()
    {
        // The quoted value runs over a line break, and its second line looks like a section
        // heading; a scan that goes line by line without minding quotes would start a section [y]
        // there.
        const QByteArray other = "[Other]\n; a note\nPort=COM7\nlist=a, b\nquoted=\"x\n[y]\"\n";
        // Our section stands here twice, once with a plain blank and once with %20, with [Other]
        // between them, and a subsection follows.
        QVERIFY(writeFileBytes(ini(), "top=1\n[QTR-100 Monitor]\nSpeed=19200\n\n" + other
                                          + "[QTR-100%20Monitor]\nPort=COM2\n[QTR-100 Monitor/sub]\nk=v\n"));
        {
            platform::Settings s(ini());
            // Port stands only under the second heading, so both must be read as one section.
            QCOMPARE(s.get(QStringLiteral("Port")), QStringLiteral("COM2"));
            s.save(QStringLiteral("Speed"), QStringLiteral("9600"));
            QVERIFY(s.sync());
        }
        const QByteArray text = fileBytes(ini());
        QVERIFY2(text.contains(other), text.constData());
        // Three headings went in and one comes out: the two spellings are merged, and the
        // subsection's key moves into the same section, where QSettings still finds it as sub/k.
        QCOMPARE(text.count("[QTR-100"), 1);
        QSettings plain(ini(), QSettings::IniFormat);
        QCOMPARE(plain.value(QStringLiteral("Other/Port")).toString(), QStringLiteral("COM7"));
        // Still a list for QSettings, which holds only if the line was not quoted on the way
        // through.
        QCOMPARE(plain.value(QStringLiteral("Other/list")).toStringList(), (QStringList{"a", "b"}));
        QCOMPARE(plain.value(QStringLiteral("Other/quoted")).toString(), QStringLiteral("x\n[y]"));
        QCOMPARE(plain.value(QStringLiteral("top")).toString(), QStringLiteral("1"));
        QCOMPARE(plain.value(QStringLiteral("QTR-100 Monitor/Speed")).toString(), QStringLiteral("9600"));
        QCOMPARE(plain.value(QStringLiteral("QTR-100 Monitor/Port")).toString(), QStringLiteral("COM2"));
        QCOMPARE(plain.value(QStringLiteral("QTR-100 Monitor/sub/k")).toString(), QStringLiteral("v"));
    }

    // Saves are gathered and written on the event loop's next turn: hundreds of keys cost
    // one write, not one each.
    void savesWrittenTogether()
    {
        platform::Settings s(ini());
        for (int ch = 0; ch < 95; ++ch) {
            s.save(QStringLiteral("LogName %1").arg(ch), QStringLiteral("1"));
            s.save(chnameKey(ch + 1), QStringLiteral("Zone %1").arg(ch + 1));
        }
        // No event loop has run since the first save, so nothing may be on disk yet.
        QVERIFY(!QFile::exists(ini()));
        // Runs the event loop while it waits. The store is still alive and sync() was not called,
        // so only the queued write can create the file.
        QTRY_VERIFY(QFile::exists(ini()));
        platform::Settings back(ini());
        QCOMPARE(back.get(QStringLiteral("LogName 94")), QStringLiteral("1"));
        QCOMPARE(back.get(chnameKey(95)), QStringLiteral("Zone 95"));
    }

    // Two stores on one file (two runs of the program): a write takes the file as it
    // stands and changes only the keys saved through it.
    void writeKeepsOtherWritersKeys()
    {
        // Both stores open before either writes, so b starts without a's key. Its write must read
        // the file again, or Chname01 would be lost.
        platform::Settings a(ini()), b(ini());
        a.save(QStringLiteral("Chname01"), QStringLiteral("A"));
        QVERIFY(a.sync());
        b.save(QStringLiteral("Port"), QStringLiteral("COM2"));
        QVERIFY(b.sync());
        QCOMPARE(b.get(QStringLiteral("chname01")), QStringLiteral("A"));
        platform::Settings back(ini());
        QCOMPARE(back.get(QStringLiteral("Chname01")), QStringLiteral("A"));
        QCOMPARE(back.get(QStringLiteral("Port")), QStringLiteral("COM2"));
    }

    // Replacements of the same size one after the other read back as written, however
    // quickly they follow each other.
    void quickSameSizeWrites()
    {
        for (int i = 0; i < 200; ++i) {
            // From 1000 to 1199, four digits each time, so the file size never changes. A reader
            // that judged a file unchanged by its size and a coarse time stamp would return the
            // value before.
            const QString value = QString::number(1000 + i);
            platform::Settings s(ini());
            s.save(QStringLiteral("Port"), value);
            QVERIFY(s.sync());
            platform::Settings back(ini());
            QCOMPARE(back.get(QStringLiteral("Port")), value);
        }
    }

    // A store that cannot be written (a full disk, a file size limit): the file stays byte
    // for byte, sync() says why, and the values stay pending until a write lands.
    void failedWriteKeepsOldFile_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("full disk") << int(FullDisk) << QStringLiteral("No space left on device");
        QTest::newRow("file size limit") << int(SizeLimit) << QStringLiteral("File too large");
    }
    void failedWriteKeepsOldFile()
    {
        QFETCH(int, fault);
        QFETCH(QString, reason);
        QTemporaryDir tmp;
        // Declared after the folder and before the store, so destruction runs in the order it
        // needs: the store, the file system, then the folder it is mounted in.
        std::unique_ptr<SmallTmpfs> fs;
        QString folder = tmp.path();
        if (fault == FullDisk) {
            folder = tmp.filePath(QStringLiteral("fs"));
            fs = std::make_unique<SmallTmpfs>(folder);
            // Only this row is skipped where mounting is not possible; the size limit row still
            // runs.
            if (!fs->mounted())
                QSKIP(qPrintable(fs->why()));
        }
        const QString path = folder + QStringLiteral("/store.ini");
        platform::Settings s(path);
        s.save(QStringLiteral("Port"), QStringLiteral("COM2"));
        s.save(QStringLiteral("Chname01"), QStringLiteral("Oven"));
        QVERIFY(s.sync());
        // The good contents that the failed write must leave untouched.
        const QByteArray old = fileBytes(path);

        // Makes the new contents far longer than the old ones, so they cannot fit within the limit
        // set below, and replaces "Oven" with "Zone 1".
        for (int ch = 1; ch <= 95; ++ch)
            s.save(chnameKey(ch), QStringLiteral("Zone %1").arg(ch));
        bool ok = true;
        if (fault == FullDisk) {
            // Filled only after the first sync(), which needed room for the file.
            QVERIFY(fs->fill());
            ok = s.sync();
        } else {
            // Lives only in this branch, so the limit is gone before the later sync() that must
            // succeed. Ten bytes over the old size is far too little for 95 keys.
            FileSizeLimit limit(old.size() + 10);
            ok = s.sync();
        }
        QVERIFY(!ok);
        QCOMPARE(s.lastError(), reason);
        QCOMPARE(fileBytes(path), old);
        // Hidden files are listed too, so a temporary file left by the failed write would show
        // whatever its name.
        QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        // Made by fill(); in the size limit row there is none, and this does nothing.
        left.removeOne(QStringLiteral("filler"));
        QCOMPARE(left, QStringList{QStringLiteral("store.ini")});
        // The store answers with the pending value although the file still says "Oven".
        QCOMPARE(s.get(QStringLiteral("Chname01")), QStringLiteral("Zone 1"));

        // The fault gone: the pending values land.
        QFile::remove(folder + QStringLiteral("/filler"));
        // No key is saved again before this, so what lands is what the failed write left pending.
        QVERIFY(s.sync());
        // A write that succeeds clears the earlier reason.
        QCOMPARE(s.lastError(), QString());
        platform::Settings back(path);
        QCOMPARE(back.get(QStringLiteral("Chname01")), QStringLiteral("Zone 1"));
        QCOMPARE(back.get(QStringLiteral("Chname95")), QStringLiteral("Zone 95"));
        // Saved before the fault and not touched since, so the later write must carry it over.
        QCOMPARE(back.get(QStringLiteral("Port")), QStringLiteral("COM2"));
    }
};

// Needs no display, but still provides the application object whose event loop
// savesWrittenTogether() depends on.
QTEST_GUILESS_MAIN(TstSettings)
#include "tst_settings.moc"
