/*
 * Checks how writestyle turns texts into quoted, comma-separated records and puts them into files.
 * Each test slot takes its rows from the slot of the same name ending in _data, so a new case is
 * usually one more row there. The text tests compare returned values only. The file tests build a
 * fresh temporary folder for every row, and some rows also aim at an absolute path under /proc.
 * The class has no fields, so no row depends on what an earlier one left behind.
 */
#include "core/WriteStyle.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TstWriteStyle : public QObject
{
    Q_OBJECT
private slots:
    // The result is the text between two quotes, with each inner quote doubled and each control
    // character or line separator turned into one blank.
    void quoted_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("item");
        QTest::newRow("plain") << "Oven A"
                               << "\"Oven A\"";
        QTest::newRow("empty") << ""
                               << "\"\"";
        QTest::newRow("quote doubled") << "6\" pipe"
                                       << "\"6\"\" pipe\"";
        // Two quotes double to four, and the enclosing pair makes six.
        QTest::newRow("only quotes") << "\"\""
                                     << "\"\"\"\"\"\"";
        // CR and LF are replaced one by one, so the pair leaves two blanks, not one.
        QTest::newRow("CR LF") << "a\r\nb"
                               << "\"a  b\"";
        // The NUL is appended as a QChar because a C string literal would end at it and the row
        // would lose the character.
        QTest::newRow("tab and NUL") << QString("a\tb") + QChar(0) << "\"a b \"";
        // U+2028 and the U+2029 of the next row lie outside the ASCII control range, so a check
        // for codes below 32 alone would let them through.
        QTest::newRow("line separator") << QString("a") + QChar(0x2028) + "b"
                                        << "\"a b\"";
        QTest::newRow("paragraph separator") << QString("a") + QChar(0x2029) + "b"
                                             << "\"a b\"";
        QTest::newRow("comma kept") << "1,2"
                                    << "\"1,2\"";
        QTest::newRow("Japanese kept") << QString::fromUtf8("炉１") << QString::fromUtf8("\"炉１\"");
    }
    void quoted()
    {
        QFETCH(QString, text);
        QFETCH(QString, item);
        QCOMPARE(writestyle::quoted(text), item);
        // singleLine gets the raw text, not the quoted item, so the absence of line feeds is
        // checked apart from the quoting.
        QVERIFY(!writestyle::singleLine(text).contains(QLatin1Char('\n')));
    }

    // Covers the two ways to end a record: the last item directly before CR LF, or one more comma
    // in between. The expected values are bytes, so the encoding and the line end are compared
    // too.
    void line_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<bool>("trailingComma");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("joined") << QStringList{"Time", "Channel", "Contain"} << false
                                << QByteArray("\"Time\",\"Channel\",\"Contain\"\r\n");
        QTest::newRow("trailing") << QStringList{"2024/03/07", "9"} << true << QByteArray("\"2024/03/07\",\"9\",\r\n");
        QTest::newRow("one joined") << QStringList{"Title"} << false << QByteArray("\"Title\"\r\n");
        QTest::newRow("one trailing") << QStringList{"Title"} << true << QByteArray("\"Title\",\r\n");
        // No items still give a line end, which makes an empty line rather than no output.
        QTest::newRow("none") << QStringList{} << false << QByteArray("\r\n");
        // The line feed inside the item becomes a blank, so one record stays one line of the file.
        QTest::newRow("break in item") << QStringList{"a\nb", "c"} << false << QByteArray("\"a b\",\"c\"\r\n");
        // The literal is split after \xB0 because a hex escape takes every hex digit that follows,
        // and the C would be read as part of it.
        QTest::newRow("UTF-8") << QStringList{QString::fromUtf8("°C")} << false
                               << QByteArray("\"\xC2\xB0"
                                             "C\"\r\n");
    }
    void line()
    {
        QFETCH(QStringList, items);
        QFETCH(bool, trailingComma);
        QFETCH(QByteArray, bytes);
        QCOMPARE(writestyle::line(items, trailingComma), bytes);
    }

    // A name that a spreadsheet would take for a formula gets the apostrophe guard; any
    // other text is written as it is.
    void cellText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cell");
        QTest::newRow("equals") << "=1+2"
                                << "'=1+2";
        QTest::newRow("formula call") << "=HYPERLINK(\"x\")"
                                      << "'=HYPERLINK(\"x\")";
        QTest::newRow("plus") << "+1"
                              << "'+1";
        // The first character alone decides: an ordinary name that begins with a minus is guarded
        // like a formula.
        QTest::newRow("minus") << "-5 zone"
                               << "'-5 zone";
        QTest::newRow("at") << "@SUM(A1)"
                            << "'@SUM(A1)";
        // An equals sign further in does not make a formula, so no apostrophe is added.
        QTest::newRow("inside only") << "Zone=1-2"
                                     << "Zone=1-2";
        QTest::newRow("plain") << "Oven A"
                               << "Oven A";
        QTest::newRow("empty") << ""
                               << "";
        // A text that already starts with an apostrophe does not get a second one.
        QTest::newRow("apostrophe already") << "'=x"
                                            << "'=x";
        QTest::newRow("Japanese") << QString::fromUtf8("炉１") << QString::fromUtf8("炉１");
    }
    void cellText()
    {
        QFETCH(QString, text);
        QFETCH(QString, cell);
        QCOMPARE(writestyle::cellText(text), cell);
    }

    // The locale's short numeric date with a four-digit year and its short time with
    // seconds: texts a spreadsheet reads as a date and a time.
    void dateAndTimeTexts_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("timeText");
        // The locales are named outright instead of taken from the system, so the expected texts
        // do not change with the machine's settings.
        const QLocale ja(QLocale::Japanese, QLocale::Japan);
        const QLocale en(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("Japanese morning") << ja << QTime(8, 6, 53) << "2026/03/07"
                                          << "8:06:53";
        QTest::newRow("Japanese evening") << ja << QTime(20, 0, 5) << "2026/03/07"
                                          << "20:00:05";
        QTest::newRow("English morning") << en << QTime(8, 6, 53) << "3/7/2026"
                                         << "8:06:53 AM";
        QTest::newRow("English evening") << en << QTime(20, 0, 5) << "3/7/2026"
                                         << "8:00:05 PM";
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << QTime(8, 6, 53) << "07.03.2026"
                                << "08:06:53";
        // Finnish puts dots between hours, minutes and seconds, so a colon must not be assumed in
        // the time.
        QTest::newRow("Finnish separators")
            << QLocale(QLocale::Finnish, QLocale::Finland) << QTime(8, 6, 53) << "7.3.2026"
            << "8.06.53";
        QTest::newRow("C: month name gives way") << QLocale::c() << QTime(8, 6, 53) << "2026-03-07"
                                                 << "08:06:53";
    }
    void dateAndTimeTexts()
    {
        QFETCH(QLocale, locale);
        QFETCH(QTime, time);
        QFETCH(QString, date);
        QFETCH(QString, timeText);
        // Every row uses 7 March 2026. With one-digit day and month, a row shows both their order
        // and whether they are padded: 3/7/2026 against 07.03.2026.
        const QDateTime t(QDate(2026, 3, 7), time);
        QCOMPARE(writestyle::dateText(t, locale), date);
        QCOMPARE(writestyle::timeText(t, locale), timeText);
        // Both come from the one pair of forms.
        const writestyle::DateTimeForms forms = writestyle::dateTimeForms(locale);
        // Formatting with the forms must give the same text as dateText and timeText, so code that
        // keeps the forms and formats by itself agrees with them.
        QCOMPARE(locale.toString(t.date(), forms.date), date);
        QCOMPARE(locale.toString(t.time(), forms.time), timeText);
    }

    // Lines are appended; a file that cannot be written says why and whether it refused.
    void addLines_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("refused");
        QTest::newRow("new file") << "new.txt" << true << false;
        QTest::newRow("folder missing") << "gone/x.txt" << false << false;
        // Here a plain file stands where the path needs a folder. That is a failure, but not a
        // refusal.
        QTest::newRow("folder is a file") << "plain/x.txt" << false << false;
        // An existing file that takes no writes. The path belongs to Linux, so this row depends on
        // that system.
        QTest::newRow("refused") << "/proc/sys/kernel/version" << false << true;
        QTest::newRow("no name") << "" << false << false;
    }
    void addLines()
    {
        QFETCH(QString, where);
        QFETCH(bool, ok);
        QFETCH(bool, refused);
        QTemporaryDir dir;
        {
            // Makes the empty file that the "plain/x.txt" row runs into. The inner block closes it
            // before the path is used.
            QFile plain(dir.filePath(QStringLiteral("plain")));
            QVERIFY(plain.open(QIODevice::WriteOnly));
        }
        // An empty name is passed on as it is, since joining it to the folder would name the
        // folder itself. Absolute paths also stay unchanged.
        const QString path = where.isEmpty() || QDir::isAbsolutePath(where) ? where : dir.filePath(where);
        const writestyle::FileWrite w = writestyle::addLines(path, "\"a\"\r\n");
        QCOMPARE(w.ok, ok);
        QCOMPARE(w.refused, refused);
        // A reason is given exactly when the write failed, so success must leave it empty.
        QCOMPARE(w.reason.isEmpty(), ok);
        // The reason has to name a cause; a text containing "Unknown" does not count as one.
        QVERIFY2(ok || !w.reason.contains(QLatin1String("Unknown")), qPrintable(w.reason));
        if (ok) {
            // The second call must add to the first record, and the later replaceLines must leave
            // neither of the two.
            QVERIFY(writestyle::addLines(path, "\"b\"\r\n").ok);
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("\"a\"\r\n\"b\"\r\n"));
            QVERIFY(writestyle::replaceLines(path, "\"c\"\r\n").ok);
            // A new QFile opens the path again after the replacement, because f has already been
            // read to its end.
            QFile replaced(path);
            QVERIFY(replaced.open(QIODevice::ReadOnly));
            QCOMPARE(replaced.readAll(), QByteArray("\"c\"\r\n"));
        }
    }

    // The header goes before lines that open an empty or missing file, never between lines.
    void addLinesHeader_data()
    {
        QTest::addColumn<QByteArray>("before"); // "<missing>": no file
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QByteArray>("after");
        // The header is itself two complete lines, so it can be put in front of the record without
        // anything in between.
        const QByteArray h = "\"H\"\r\n\"C\"\r\n";
        QTest::newRow("missing file") << QByteArray("<missing>") << h << h + "\"a\"\r\n";
        // An empty file counts like a missing one: the header is written although the file exists.
        QTest::newRow("empty file") << QByteArray() << h << h + "\"a\"\r\n";
        QTest::newRow("file with lines") << QByteArray("\"x\"\r\n") << h << QByteArray("\"x\"\r\n\"a\"\r\n");
        QTest::newRow("no header") << QByteArray("<missing>") << QByteArray() << QByteArray("\"a\"\r\n");
    }
    void addLinesHeader()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, header);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("f.txt"));
        // The marker text separates "no file" from "file with nothing in it", which an empty array
        // alone could not tell apart.
        if (before != "<missing>") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(before), before.size());
        }
        QVERIFY(writestyle::addLines(path, "\"a\"\r\n", header).ok);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), after);
    }

    // A file replaced by new lines: a failure keeps the old file, says why and whether the
    // file refused writing.
    void replaceLinesFailures_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("refused");
        QTest::newRow("folder missing") << "gone/x.txt" << false;
        // The test makes this folder itself, so the target exists but cannot be replaced by a
        // file.
        QTest::newRow("a folder in its place") << "folder" << false;
        QTest::newRow("refused") << "/proc/sys/kernel/version" << true;
    }
    void replaceLinesFailures()
    {
        QFETCH(QString, where);
        QFETCH(bool, refused);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        const QString path = QDir::isAbsolutePath(where) ? where : dir.filePath(where);
        QFile before(path);
        // A path that cannot be read counts as empty, both here and after the call. For the
        // missing folder and the folder row the comparison therefore shows that no readable
        // content appeared; for the /proc file it compares real text.
        const QByteArray old = before.open(QIODevice::ReadOnly) ? before.readAll() : QByteArray();
        const writestyle::FileWrite w = writestyle::replaceLines(path, "\"a\"\r\n");
        QVERIFY(!w.ok);
        QCOMPARE(w.refused, refused);
        QVERIFY(!w.reason.isEmpty());
        QFile after(path);
        QCOMPARE(after.open(QIODevice::ReadOnly) ? after.readAll() : QByteArray(), old);
    }
};

// Starts the tests with a QCoreApplication, so this suite needs no display. The moc file is
// included below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TstWriteStyle)
#include "tst_writestyle.moc"
