#include "core/WriteStyle.h"

#include <QTest>

class TstWriteStyle : public QObject {
    Q_OBJECT
private slots:
    void quoted_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("item");
        QTest::newRow("plain") << "Oven A" << "\"Oven A\"";
        QTest::newRow("empty") << "" << "\"\"";
        QTest::newRow("quote doubled") << "6\" pipe" << "\"6\"\" pipe\"";
        QTest::newRow("only quotes") << "\"\"" << "\"\"\"\"\"\"";
        QTest::newRow("CR LF") << "a\r\nb" << "\"a  b\"";
        QTest::newRow("tab and NUL") << QString("a\tb") + QChar(0) << "\"a b \"";
        QTest::newRow("line separator") << QString("a") + QChar(0x2028) + "b" << "\"a b\"";
        QTest::newRow("paragraph separator") << QString("a") + QChar(0x2029) + "b" << "\"a b\"";
        QTest::newRow("comma kept") << "1,2" << "\"1,2\"";
        QTest::newRow("Japanese kept") << QString::fromUtf8("炉１") << QString::fromUtf8("\"炉１\"");
    }
    void quoted()
    {
        QFETCH(QString, text);
        QFETCH(QString, item);
        QCOMPARE(writestyle::quoted(text), item);
        QVERIFY(!writestyle::singleLine(text).contains(QLatin1Char('\n')));
    }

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
        QTest::newRow("none") << QStringList{} << false << QByteArray("\r\n");
        QTest::newRow("break in item") << QStringList{"a\nb", "c"} << false << QByteArray("\"a b\",\"c\"\r\n");
        QTest::newRow("UTF-8") << QStringList{QString::fromUtf8("°C")} << false << QByteArray("\"\xC2\xB0" "C\"\r\n");
    }
    void line()
    {
        QFETCH(QStringList, items);
        QFETCH(bool, trailingComma);
        QFETCH(QByteArray, bytes);
        QCOMPARE(writestyle::line(items, trailingComma), bytes);
    }
};

QTEST_GUILESS_MAIN(TstWriteStyle)
#include "tst_writestyle.moc"
