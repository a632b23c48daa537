// The simulator's own framing: checksum, hex fields, request parsing, frame collection.
#include "sim/Frame.h"

#include <QTest>

using namespace sim;

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for its
// namesake, which then runs once for each row.
class tst_SimFrame : public QObject
{
    Q_OBJECT
private slots:
    void checksum_data();
    void checksum();
    void hex_data();
    void hex();
    void parseHexRejects_data();
    void parseHexRejects();
    void parseRequest_data();
    void parseRequest();
    void replies();
    void reader();
    void escape_data();
    void escape();
};

void tst_SimFrame::checksum_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("sum");
    QTest::newRow("empty") << QByteArray() << QByteArray("00");
    // The character codes add up to 128 hex. The low byte 28 is negated, 100 - 28 = D8, so body
    // and checksum value together come to 0 modulo 256.
    QTest::newRow("PV read ch1") << QByteArray("   0080") << QByteArray("D8");
    QTest::newRow("probe ch2") << QByteArray("!  0000") << QByteArray("DF");
    QTest::newRow("leading zero") << QByteArray("\xF5", 1) << QByteArray("0B");
    // 80 + 80 = 100 hex leaves a low byte of 0, whose negation must stay 00 and not grow to three
    // digits.
    QTest::newRow("sum wraps to 0") << QByteArray("\x80\x80", 2) << QByteArray("00");
    QTest::newRow("write SV 300") << QByteArray("  P0001012C") << QByteArray("D9");
    QTest::newRow("a exchange") << QByteArray("  a") << QByteArray("5F");
    QTest::newRow("ch95 status") << QByteArray("~  0085") << QByteArray("75");
}

void tst_SimFrame::checksum()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, sum);
    QCOMPARE(sim::checksum(body), sum);
}

void tst_SimFrame::hex_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("0") << 0 << QByteArray("0000");
    QTest::newRow("250") << 250 << QByteArray("00FA");
    QTest::newRow("-1") << -1 << QByteArray("FFFF");
    // Negative numbers travel as 16-bit two's complement: 65536 - 5 = 65531, which is FFFB.
    QTest::newRow("-5") << -5 << QByteArray("FFFB");
    QTest::newRow("-200") << -200 << QByteArray("FF38");
    QTest::newRow("32767") << 32767 << QByteArray("7FFF");
    QTest::newRow("-32768") << -32768 << QByteArray("8000");
}

void tst_SimFrame::hex()
{
    QFETCH(int, value);
    QFETCH(QByteArray, text);
    QCOMPARE(hex4(value), text);
    // The way back has to restore the sign as well: FFFF must come out as -1, not 65535.
    QCOMPARE(int(*parseHex4(text)), value);
}

// The parser accepts exactly four upper-case hex digits. A general number parser would let some of
// these through, "-001" and "00fa" among them.
void tst_SimFrame::parseHexRejects_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("lower case") << QByteArray("00fa");
    QTest::newRow("short") << QByteArray("0FA");
    QTest::newRow("long") << QByteArray("000FA");
    QTest::newRow("not hex") << QByteArray("00G0");
    QTest::newRow("sign") << QByteArray("-001");
}

void tst_SimFrame::parseHexRejects()
{
    QFETCH(QByteArray, text);
    QVERIFY(!parseHex4(text));
}

void tst_SimFrame::parseRequest_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<bool>("parsed");
    QTest::addColumn<bool>("sumOk");
    QTest::addColumn<QByteArray>("fields"); // addr|sub|cmd|item|data
    QTest::newRow("read") << QByteArray("\x02   0080D8\x03") << true << true << QByteArray(" | | |0080|");
    QTest::newRow("write") << QByteArray("\x02  P0001012CD9\x03") << true << true << QByteArray(" | |P|0001|012C");
    // The "a" request has no item. It still parses, with item and data left empty.
    QTest::newRow("a, no item") << QByteArray("\x02  a5F\x03") << true << true << QByteArray(" | |a||");
    // The right sum is D8. A wrong one does not make parsing fail; it only clears checksumOk, so
    // the caller still has the address and item it needs to answer.
    QTest::newRow("bad sum") << QByteArray("\x02   0080D9\x03") << true << false << QByteArray(" | | |0080|");
    // D7 is the right value here, but in lower case it does not count as a match.
    QTest::newRow("lower-case sum") << QByteArray("\x02   0081d7\x03") << true << false << QByteArray(" | | |0081|");
    // With XX taken as the checksum, only "00" is left of a four-character item, so there is no
    // request at all.
    QTest::newRow("item cut short") << QByteArray("\x02   00XX\x03") << false << false << QByteArray();
    QTest::newRow("too short") << QByteArray("\x02  \x03") << false << false << QByteArray();
    QTest::newRow("no STX") << QByteArray("    0080D8\x03") << false << false << QByteArray();
}

void tst_SimFrame::parseRequest()
{
    QFETCH(QByteArray, frame);
    QFETCH(bool, parsed);
    QFETCH(bool, sumOk);
    QFETCH(QByteArray, fields);
    const std::optional<Request> r = sim::parseRequest(frame);
    QCOMPARE(r.has_value(), parsed);
    // Rows that must not parse end here, because r holds nothing to compare.
    if (!r)
        return;
    QCOMPARE(r->checksumOk, sumOk);
    const QByteArray got = QByteArray(1, r->address) + '|' + r->subAddress + '|' + r->command + '|' + r->item + '|'
                           + r->data;
    QCOMPARE(got, fields);
}

void tst_SimFrame::replies()
{
    // The 15-character reply to a one-item read, checksum over everything between ACK and it.
    const QByteArray ack = ackReply(' ', ' ', ' ', "0080", "0123");
    // ACK 1, address, sub-address and command 3, item 4, data 4, checksum 2 and ETX 1 make 15.
    QCOMPARE(ack.size(), 15);
    QCOMPARE(ack, QByteArray("\x06   00800123") + sim::checksum("   00800123") + '\x03');
    const QByteArray nak = nakReply('!', '5', 'P', "0001");
    QCOMPARE(nak, QByteArray("\x15!5P0001") + sim::checksum("!5P0001") + '\x03');
    // A NAK carries its error code in the place where an ACK has the sub-address.
    QCOMPARE(nak.at(2), '5');
}

void tst_SimFrame::reader()
{
    FrameReader r;
    QList<QByteArray> frames, junk;
    // Four pieces in a row: noise with an ETX in it, a frame without its end, a whole frame, and
    // trailing noise.
    const QByteArray stream = QByteArray("x\x03y") + "\x02   00" + "\x02   0080D8\x03" + "zz";
    for (char c : stream) {
        switch (r.push(c)) {
        case FrameReader::Event::Frame:
            frames << r.takeFrame();
            break;
        case FrameReader::Event::Junk:
            junk << r.takeJunk();
            break;
        case FrameReader::Event::None:
            break;
        }
    }
    // Noise before a frame, an ETX in it included, and a frame cut off by a new STX are junk.
    QCOMPARE(frames, QList<QByteArray>{QByteArray("\x02   0080D8\x03")});
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    QCOMPARE(junk, (QList<QByteArray>{QByteArray("x\x03y"), QByteArray("\x02   00")}));
    QVERIFY(r.hasJunk()); // "zz" waits for the next frame or a long run

    // A frame that never ends is dropped once it is longer than any request.
    FrameReader longOne;
    bool dropped = false;
    longOne.push('\x02');
    // With the STX already pushed, maxFrame more characters make the frame one longer than the
    // limit.
    for (int i = 0; i < FrameReader::maxFrame; ++i)
        dropped |= longOne.push('0') == FrameReader::Event::Junk;
    QVERIFY(dropped);
    // After the drop the reader is outside a frame, so this ETX must not complete one.
    QCOMPARE(longOne.push('\x03'), FrameReader::Event::Junk);
}

void tst_SimFrame::escape_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QString>("text");
    QTest::newRow("request") << QByteArray("\x02   0080D8\x03") << QString("<STX>   0080D8<ETX>");
    QTest::newRow("replies") << QByteArray("\x06\x15\x1B") << QString("<ACK><NAK><ESC>");
    // The explicit length keeps the zero byte, which would otherwise end the string. "<" is
    // written as <3C> so that it cannot be mistaken for the start of an escape.
    QTest::newRow("angle and 8-bit") << QByteArray("<\xFF\x7F\x00", 4) << QString("<3C><FF><7F><00>");
}

void tst_SimFrame::escape()
{
    QFETCH(QByteArray, raw);
    QFETCH(QString, text);
    QCOMPARE(sim::escape(raw), text);
}

// These tests need no event loop, so no application object is created.
QTEST_APPLESS_MAIN(tst_SimFrame)
#include "tst_simframe.moc"
