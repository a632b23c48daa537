// The number a caption or a value text starts with, as the bar graph and the chart read it.
#include "core/LeadingNumber.h"

#include <QtTest>

#include <limits>

// Reads one text per table row through leadingNumber() and compares the double that comes back. Qt
// Test pairs table() with table_data() by the _data suffix and runs it once for each row, so a new
// case needs a row and no code.
class tst_LeadingNumber : public QObject
{
    Q_OBJECT
private slots:
    void table_data();
    void table();
};

void tst_LeadingNumber::table_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("plain") << "400" << 400.0;
    QTest::newRow("decimal") << "25.3" << 25.3;
    QTest::newRow("negative") << "-12.5" << -12.5;
    QTest::newRow("leading blanks") << "   7" << 7.0;
    // A blank does not end the number: the digits on both sides join, so "1 2" is 12 and not 1.
    QTest::newRow("blank inside") << "1 2" << 12.0;
    QTest::newRow("blank after sign") << "- 5" << -5.0;
    QTest::newRow("trailing text") << "123abc" << 123.0;
    QTest::newRow("two points") << "1.2.3" << 1.2;
    QTest::newRow("point first") << ".5" << 0.5;
    QTest::newRow("trailing point") << "5." << 5.0;
    QTest::newRow("exponent") << "1e3" << 1000.0;
    QTest::newRow("exponent D") << "2D2" << 200.0;
    QTest::newRow("exponent without digits") << "3e" << 3.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("no number") << "xxxxx" << 0.0;
    QTest::newRow("dashes") << "----" << 0.0;
    QTest::newRow("leading zeros") << "0400" << 400.0;
    QTest::newRow("plus") << "+8" << 8.0;
    // QChar::isDigit() accepts full-width digits too, so a reader built on it would return 12
    // here.
    QTest::newRow("full-width digits are not numbers") << QString::fromUtf8("１２") << 0.0;
    QTest::newRow("carriage return is a blank") << "1\r2" << 12.0;
    QTest::newRow("blanks around the exponent") << "1 e - 2" << 0.01;
    QTest::newRow("sign after a digit ends it") << "3-4" << 3.0;
    QTest::newRow("two signs") << "-+5" << 0.0;
    QTest::newRow("exponent before digits") << "e5" << 0.0;
    // Too large for a double: the largest of its sign, never infinite and never a false 0.
    QTest::newRow("overflow") << "1e999" << std::numeric_limits<double>::max();
    QTest::newRow("negative overflow") << "-1e999" << -std::numeric_limits<double>::max();
    QTest::newRow("long digit string overflow") << QString(400, QLatin1Char('9')) << std::numeric_limits<double>::max();
    QTest::newRow("underflow") << "1e-999" << 0.0;
    // Out of range either way: the magnitude, not the exponent's sign, tells which.
    QTest::newRow("underflow without an exponent") << "0." + QString(330, QLatin1Char('0')) + "1" << 0.0;
    QTest::newRow("negative underflow without an exponent") << "-0." + QString(330, QLatin1Char('0')) + "1" << 0.0;
    // The digits alone are 1e-341 and e5 lifts them to 1e-336, still below the smallest double of
    // about 4.9e-324, so 0 is due although the exponent is positive.
    QTest::newRow("underflow by a positive exponent") << "0." + QString(340, QLatin1Char('0')) + "1e5" << 0.0;
    // 1e400 times 1e-50 is 1e350, still above the largest double of about 1.8e308.
    QTest::newRow("overflow despite a negative exponent")
        << "1" + QString(400, QLatin1Char('0')) + "e-50" << std::numeric_limits<double>::max();
    QTest::newRow("large digits, larger negative exponent") << "1" + QString(400, QLatin1Char('0')) + "e-999" << 0.0;
    QTest::newRow("largest float as the bar graph writes it")
        << QString::number(double(std::numeric_limits<float>::max()), 'f', 1)
        << double(std::numeric_limits<float>::max());
}

void tst_LeadingNumber::table()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    // QCOMPARE allows doubles a tiny relative error, but an expected 0 is matched by a zero alone,
    // and an infinite result fails the overflow rows because their expected value is finite.
    QCOMPARE(leadingNumber(text), value);
}

QTEST_GUILESS_MAIN(tst_LeadingNumber)
#include "tst_leadingnumber.moc"
