// Alarm check and alarm history: events from status-word changes, the exact file lines,
// the 100-row table, and how a failing history file is reported.
#include "core/Model.h"
#include "line/AlarmHistory.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Drives AlarmHistory without a window or a line and compares the traces an event leaves: the
// historyLineAdded signal, the table in the model and the text file. An event enters either as a
// status word through AlarmChk, which reacts to the difference from the channel's last word, or
// directly through History_Write. Tests that write build their own Fixture, so table rows start at
// 1 and no status bit is set beforehand. The clock moves only when a test advances it, which lets
// whole file lines be compared as fixed text.
class TstAlarm : public QObject
{
    Q_OBJECT

    struct Fixture {
        // Declaration order matters: settings takes its path from dir, and history is built from
        // model, settings and clock. Destruction runs in reverse, so the folder is removed last.
        QTemporaryDir dir;
        Model model;
        platform::Settings settings{dir.filePath("store.ini")};
        platform::ManualClock clock{QDateTime(QDate(2024, 3, 7), QTime(15, 5, 7))};
        AlarmHistory history{model, settings, clock};
        Fixture() { model.His_File = dir.filePath("His_2024_3_7_15_5.txt"); }
        // Reads whatever path the model holds now, so it follows a test that switches His_File. A
        // file that cannot be opened gives the same empty result as an empty one.
        QByteArray file() const
        {
            QFile f(model.His_File);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }
        void status(int ch, int word)
        {
            // The cast through quint16 keeps the bit pattern of words above 0x7FFF: 0xC003 is
            // stored as -16381 with the same bits set.
            model.Stat_data[size_t(ch)] = qint16(quint16(word));
            history.AlarmChk(ch);
        }
    };

private slots:
    void initTestCase() { setLanguage(Language::English); }

    void statusChanges_data()
    {
        QTest::addColumn<QList<int>>("words");
        QTest::addColumn<QStringList>("messages");
        // 0x44 is 0x40 and 0x4 together, so one word yields two lines.
        QTest::newRow("first word with alarm 1 and HB1")
            << QList<int>{0x44} << QStringList{"Alarm 1 was turned on.", "Heater burnout alarm 1 was turned on."};
        QTest::newRow("same word twice writes once") << QList<int>{0x8, 0x8} << QStringList{"Alarm 2 was turned on."};
        QTest::newRow("AT bit never writes") << QList<int>{0x800, 0} << QStringList{};
        // In bit order 0x100, overscale, would come fourth; the loop break line is expected there
        // instead, ahead of both scale messages.
        QTest::newRow("row order, not bit order")
            << QList<int>{0x2000 | 0x1000 | 0x400 | 0x200 | 0x100 | 0x80 | 0x20 | 0x10}
            << QStringList{"Alarm 3 was turned on.",
                           "Alarm 4 was turned on.",
                           "Heater burnout alarm 2 was turned on.",
                           "Loop break alarm was turned on.",
                           "PV is in overscale.",
                           "PV is in underscale.",
                           "Actuator short circuit alarm 1 was turned on.",
                           "Actuator short circuit alarm 2 was turned on."};
        // Three words give four lines: going from 0x100 to 0x200 drops one bit and raises another,
        // and the overscale release is written before the underscale alarm.
        QTest::newRow("on then off") << QList<int>{0x100, 0x200, 0}
                                     << QStringList{
                                            "PV is in overscale.", "PV is now normal after overscale was released.",
                                            "PV is in underscale.", "PV is now normal after underscale is released."};
        QTest::newRow("untested bits 0x1 0x2 0x4000 0x8000") << QList<int>{0xC003, 0} << QStringList{};
    }
    void statusChanges()
    {
        QFETCH(QList<int>, words);
        QFETCH(QStringList, messages);
        Fixture f;
        // The spy must exist before the first status word, as it records only signals emitted
        // after it is attached.
        QSignalSpy added(&f.history, &AlarmHistory::historyLineAdded);
        for (int w : words)
            f.status(0, w);
        QStringList got;
        QByteArray expectedFile;
        for (const QList<QVariant> &a : added) {
            got << a.at(4).toString();
            QCOMPARE(a.at(3).toString(), QString("Ch01"));
            // Built from the signal's own text, which the comparison with messages below then ties
            // to the expected wording. With no messages the file must be empty or absent.
            expectedFile += "\"3:5:7 PM\",\"Ch01\",\"" + a.at(4).toString().toUtf8() + "\"\r\n";
        }
        QCOMPARE(got, messages);
        QCOMPARE(f.file(), expectedFile);
        // His_Row is the row the next event will take, so it stands at 1 before any event and at 3
        // after two.
        QCOMPARE(f.model.His_Row, 1 + messages.size());
        for (int r = 1; r <= messages.size(); ++r) {
            // The table is indexed column first, then row; row 0 is not used for events, hence
            // messages.at(r - 1).
            QCOMPARE(f.model.His_Data[0][size_t(r)], QString("2024/3/7"));
            QCOMPARE(f.model.His_Data[3][size_t(r)], messages.at(r - 1));
        }
    }

    void atBitFallClearsAtItem()
    {
        Fixture f;
        f.model.Para_data[3][11] = 1;
        // The bit has to be seen set first, since only its fall from 0x800 to 0 clears item 11.
        // While it is set the item keeps its 1.
        f.status(3, 0x800);
        QCOMPARE(f.model.Para_data[3][11], qint16(1));
        f.status(3, 0);
        QCOMPARE(f.model.Para_data[3][11], qint16(0));
        QVERIFY(f.file().isEmpty());
    }

    void timeAndDateTexts_data()
    {
        QTest::addColumn<QDateTime>("t");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("date");
        // Hours run on a 12-hour clock, so hour 0 becomes 12 AM, and no part is padded: 00:30:05
        // reads 12:30:5.
        QTest::newRow("after midnight") << QDateTime(QDate(2024, 3, 7), QTime(0, 30, 5)) << "12:30:5 AM"
                                        << "2024/3/7";
        QTest::newRow("afternoon") << QDateTime(QDate(2024, 12, 31), QTime(15, 5, 7)) << "3:5:7 PM"
                                   << "2024/12/31";
        QTest::newRow("noon") << QDateTime(QDate(2025, 1, 1), QTime(12, 0, 0)) << "12:0:0 PM"
                              << "2025/1/1";
        QTest::newRow("morning") << QDateTime(QDate(2025, 10, 9), QTime(11, 59, 59)) << "11:59:59 AM"
                                 << "2025/10/9";
    }
    void timeAndDateTexts()
    {
        QFETCH(QDateTime, t);
        QFETCH(QString, time);
        QFETCH(QString, date);
        QCOMPARE(AlarmHistory::eventTime(t), time);
        QCOMPARE(AlarmHistory::eventDate(t), date);
    }

    void kindsAndNames()
    {
        Fixture f;
        // Name keys count from 1 and channels from 0, so Chname12 names channel 11. A channel
        // without a saved name falls back to its number, as channel 94 does with Ch95.
        f.settings.save("Chname12", "Oven \"A\"\n2");
        f.history.History_Write("NAK", 11, -1);
        f.history.History_Write("NAK", 11, 0);
        f.history.History_Write("CHKSUM", 94, 0);
        // An unknown kind still writes a line, with an empty message.
        f.history.History_Write("Bogus", 0, -1);
        QCOMPARE(f.file(),
                 QByteArray(
                     "\"3:5:7 PM\",\"Oven \"\"A\"\" 2\",\"Negative acknowledgement was returned from controller.\"\r\n"
                     "\"3:5:7 PM\",\"Oven \"\"A\"\" 2\",\"Negative acknowledgement was returned from controller.\"\r\n"
                     "\"3:5:7 PM\",\"Ch95\",\"Checksum error occurred.\"\r\n"
                     "\"3:5:7 PM\",\"Ch01\",\"\"\r\n"));
        // The table keeps the quotes and the line break as saved; only the file doubles the quotes
        // and turns the break into a space, so that one event stays on one line.
        QCOMPARE(f.model.His_Data[2][1], QString("Oven \"A\"\n2"));
    }

    void ringOfHundredRows()
    {
        Fixture f;
        QSignalSpy added(&f.history, &AlarmHistory::historyLineAdded);
        for (int i = 0; i < 101; ++i) {
            // A different second per event lets the time in row 1 tell the 101st event, at 3:6:48
            // PM, from the first, at 3:5:8 PM.
            f.clock.advanceSecs(1);
            f.history.History_Write("NAK", 0, 0);
        }
        QCOMPARE(added.at(99).at(0).toInt(), 100);
        QCOMPARE(added.at(100).at(0).toInt(), 1);
        QCOMPARE(f.model.His_Row, 2);
        QCOMPARE(f.model.His_Data[1][1], AlarmHistory::eventTime(f.clock.now()));
        // Only the table wraps round; the file keeps the line whose row was overwritten.
        QCOMPARE(f.file().count("\r\n"), 101);
    }

    // A file that cannot be written is reported once per run of failures, not per event,
    // with the system's reason unless it was refused; every event still reaches the table.
    // The window shows the report once the job has returned (tst_construction).
    void failingFileReportedOncePerStreak_data()
    {
        QTest::addColumn<QString>("bad"); // relative to the fixture's folder, or absolute
        QTest::addColumn<bool>("refused");
        QTest::newRow("folder missing") << "missing/His.txt" << false;
        // Relies on the sync in the test body, which puts store.ini on disk as a plain file, so a
        // path below it cannot be opened.
        QTest::newRow("folder is a file") << "store.ini/His.txt" << false;
        QTest::newRow("refused") << "/proc/sys/kernel/version" << true;
    }
    void failingFileReportedOncePerStreak()
    {
        QFETCH(QString, bad);
        QFETCH(bool, refused);
        Fixture f;
        QSignalSpy failed(&f.history, &AlarmHistory::historyFileFailed);
        f.settings.save("Chname01", "x");
        QVERIFY(f.settings.sync());
        // Kept so the test can return to a writable path and end the run of failures.
        const QString good = f.model.His_File;
        const QString badFile = QDir::isAbsolutePath(bad) ? bad : f.dir.filePath(bad);
        f.model.His_File = badFile;
        for (int i = 0; i < 5; ++i)
            f.history.History_Write("NAK", 0, 0);
        QCOMPARE(failed.size(), 1);
        const QString text = failed.at(0).at(0).toString();
        if (refused) {
            QCOMPARE(text, LoadResString(str::HistoryFileRefused));
        } else {
            // The report has three lines: the headline, the path in native form and the system's
            // reason, whose wording is not fixed here.
            const QStringList parts = text.split('\n');
            QCOMPARE(parts.size(), 3);
            QCOMPARE(parts.at(0), LoadResString(str::HistoryWriteFailed));
            QCOMPARE(parts.at(1), QDir::toNativeSeparators(badFile));
            QVERIFY(!parts.at(2).isEmpty());
        }
        // Five events move the next row from 1 to 6 although none reached the file.
        QCOMPARE(f.model.His_Row, 6);
        QVERIFY(f.history.fileFailing());

        f.model.His_File = good;
        f.history.History_Write("CHKSUM", 0, 0);
        QVERIFY(!f.history.fileFailing());
        // One line only: the five events that failed earlier are not written afterwards.
        QCOMPARE(f.file().count("\r\n"), 1);

        f.model.His_File = badFile;
        f.history.History_Write("NAK", 0, 0);
        f.history.History_Write("NAK", 0, 0);
        // The successful write ended the first run, so two more failures add a single report,
        // making two in all.
        QCOMPARE(failed.size(), 2);
    }

    // A name that a spreadsheet would run as a formula is guarded in the file; the table
    // and the viewer keep it as typed.
    void formulaNamesGuardedInFile()
    {
        Fixture f;
        f.settings.save("Chname01", "=HYPERLINK(\"x\")");
        f.settings.save("Chname02", "-5 zone");
        QSignalSpy added(&f.history, &AlarmHistory::historyLineAdded);
        f.status(0, 0x4);
        f.status(1, 0x4);
        // The apostrophe goes in front of the name inside the quotes, and quotes within the name
        // are still doubled. A leading minus is guarded like an equals sign.
        QCOMPARE(f.file(), QByteArray("\"3:5:7 PM\",\"'=HYPERLINK(\"\"x\"\")\",\"Alarm 1 was turned on.\"\r\n"
                                      "\"3:5:7 PM\",\"'-5 zone\",\"Alarm 1 was turned on.\"\r\n"));
        QCOMPARE(f.model.His_Data[2][1], QString("=HYPERLINK(\"x\")"));
        QCOMPARE(added.at(1).at(3).toString(), QString("-5 zone"));
    }

    // The file is appended and closed per line: lines written before stay, another
    // program may hold it open for reading between events.
    void appendsToExistingFile()
    {
        Fixture f;
        {
            QFile h(f.model.His_File);
            QVERIFY(h.open(QIODevice::WriteOnly));
            // The inner block closes the file, so this heading is on disk before the event is
            // appended.
            h.write(
                "\"QTR-100 Alarm history\",\"    Data  : \",\"2024/03/07\"\r\n\"Time\",\"Channel\",\"Contain\"\r\n");
        }
        // Stays open across the event, so the append happens while another handle is reading the
        // file.
        QFile reader(f.model.His_File);
        QVERIFY(reader.open(QIODevice::ReadOnly));
        f.status(1, 0x4);
        QVERIFY(f.file().startsWith("\"QTR-100 Alarm history\""));
        QVERIFY(f.file().endsWith("\"3:5:7 PM\",\"Ch02\",\"Alarm 1 was turned on.\"\r\n"));
    }
};

QTEST_GUILESS_MAIN(TstAlarm)
#include "tst_alarm.moc"
