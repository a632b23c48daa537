// Frames, checksums, reply fields and the setting checks of STDComm: no line needed.
#include "link/STDComm.h"

#include <QtTest>

// Each slot with a _data twin runs once per row of that table. Every test makes its own STDComm,
// so no setting passes from one to the next; only the QTR_COM environment variables belong to the
// whole process.
class TstStdcommFrame : public QObject
{
    Q_OBJECT
private slots:
    void makeSum_data();
    void makeSum();
    void makeFrame_data();
    void makeFrame();
    void getNData_data();
    void getNData();
    void isDataNum_data();
    void isDataNum();
    void defaults();
    void portAndFlowChecks_data();
    void portAndFlowChecks();
    void portAnyCase();
    void uncheckedTextsStored();
    void sixteenBitLimits_data();
    void sixteenBitLimits();
    void openRejectsBadSettings_data();
    void openRejectsBadSettings();
    void openMissingDevice_data();
    void openMissingDevice();
    void lineCallsOnClosedPort();
    void factory();
};

// Refused settings and unusable devices are both expected to end in this one text, with number
// 30019.
static const QString kOpenFailed = QString::fromUtf8("通信コントロールの接続中に原因不明エラーが発生しました。");

// The expected sums are the two's complement of the character codes added up modulo 256, written
// as two upper-case hex digits.
void TstStdcommFrame::makeSum_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sum");
    // Nothing adds up to 0, and its complement, 100h, is cut to two digits.
    QTest::newRow("empty") << ""
                           << "00";
    QTest::newRow("one space") << " "
                               << "E0";
    // Three blanks give 60h and "0080" gives C8h, together 128h; the low byte 28h is taken from
    // 100h, which leaves D8h.
    QTest::newRow("PV read body") << "   0080"
                                  << "D8";
    QTest::newRow("leading zero kept") << QString("\x01") + QChar(0x0A) << "F5";
    QTest::newRow("below 10h padded") << QString(QChar(0xF5)) << "0B";
    QTest::newRow("sum of 1 gives FF") << "\x01"
                                       << "FF";
    // 80h + 80h is 100h, whose low byte is 0, so the result must be 00 and not a three-digit 100.
    QTest::newRow("wraps to exactly 256") << QString(QChar(0x80)) + QChar(0x80) << "00";
    QTest::newRow("upper case hex") << "V"
                                    << "AA";
    // Characters above 7Fh count with their full code: FFh + FFh is 1FEh, and 100h - FEh is 02h.
    QTest::newRow("high bytes wrap") << QString(QChar(0xFF)) + QChar(0xFF) << "02";
    QTest::newRow("write body") << "! P001000FA"
                                << "C7";
}

void TstStdcommFrame::makeSum()
{
    QFETCH(QString, text);
    QFETCH(QString, sum);
    QCOMPARE(STDComm::MakeSum(text), sum);
}

// A frame is STX (02h), the five fields joined, the two checksum digits and ETX (03h). The
// checksum covers the fields only, not the STX. The expected bytes are written out in hex so that
// they do not depend on MakeSum.
void TstStdcommFrame::makeFrame_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("PV read of channel index 0")
        << QStringList{" ", " ", " ", "0080", ""} << QByteArray::fromHex("0220202030303830443803");
    // The first character carries the channel index on top of 20h: index 0 is a blank, 1 is "!"
    // and 94 is "~" (7Eh).
    QTest::newRow("write 00FA to item 0010 of channel index 1")
        << QStringList{"!", " ", "P", "0010", "00FA"} << QByteArray::fromHex("022120503030313030304641433703");
    QTest::newRow("read of channel index 94")
        << QStringList{"~", " ", " ", "0081", ""} << QByteArray::fromHex("027e202030303831373903");
    QTest::newRow("start-up a without item")
        << QStringList{" ", " ", "a", "", ""} << QByteArray::fromHex("02202061354603");
    QTest::newRow("start-up q") << QStringList{" ", " ", "q", "0000", ""}
                                << QByteArray::fromHex("0220207130303030384603");
    QTest::newRow("write -1") << QStringList{"~", " ", "P", "00A0", "FFFF"}
                              << QByteArray::fromHex("027e20503030413046464646323903");
    // Even without any text the frame keeps its checksum "00" between STX and ETX.
    QTest::newRow("all empty") << QStringList{"", "", "", "", ""} << QByteArray::fromHex("02303003");
    // The literal is split after \x02 because A and B are hex digits and would be read as part of
    // the escape. The checksum comes from MakeSum here, so this row tests the joining and leaves
    // the value to makeSum.
    QTest::newRow("fields joined unchecked") << QStringList{"AB", "", "xyz", "1", "2"}
                                             << QByteArray("\x02"
                                                           "ABxyz12")
                                                    + STDComm::MakeSum("ABxyz12").toLatin1() + "\x03";
}

void TstStdcommFrame::makeFrame()
{
    QFETCH(QStringList, fields);
    QFETCH(QByteArray, bytes);
    // Latin-1 turns each character into one byte, so the comparison is byte for byte.
    QCOMPARE(STDComm::MakeFrame(fields[0], fields[1], fields[2], fields[3], fields[4]).toLatin1(), bytes);
}

// A reply with a correct checksum around the given type, item and data.
static QString reply(QChar type, const QString &data, QChar first = QChar(0x06))
{
    // With the first character at index 0, the type stands at index 3, the item at 4 to 7 and the
    // data from 8 on. Checksum and ETX follow, so a reply is 11 characters longer than its data.
    // The first character is left out of the sum.
    const QString body = QString("  ") + type + "0080" + data;
    return first + body + STDComm::MakeSum(body) + QChar(0x03);
}

// The type character decides how wide a data field is: 8 characters for "!" and "#", 4 for a
// blank, both quotes, "a" and "b". Fields count from 1, and 0 asks for the data as a whole.
// Whatever cannot be delivered is expected as an empty string, not as an error.
void TstStdcommFrame::getNData_data()
{
    QTest::addColumn<QString>("recv");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("field");
    const QString pv = reply(' ', "0123");
    QTest::newRow("field 1") << pv << 1 << "0123";
    QTest::newRow("field 0 is all data") << pv << 0 << "0123";
    QTest::newRow("field 2 missing") << pv << 2 << "";
    QTest::newRow("negative field") << pv << -1 << "";
    // A reply with one 4-wide field has 15 characters. One fewer is refused outright, even for
    // field 0 in the next row.
    QTest::newRow("14 characters") << pv.left(14) << 1 << "";
    QTest::newRow("14 characters, n 0") << pv.left(14) << 0 << "";
    QTest::newRow("empty") << "" << 1 << "";
    QTest::newRow("! two 8-wide, 1") << reply('!', "0001000200030004") << 1 << "00010002";
    QTest::newRow("! two 8-wide, 2") << reply('!', "0001000200030004") << 2 << "00030004";
    QTest::newRow("! two 8-wide, 3") << reply('!', "0001000200030004") << 3 << "";
    QTest::newRow("# 8-wide") << reply('#', "ABCDEF01") << 1 << "ABCDEF01";
    // These 15 characters pass the length limit, but four characters of data do not fill an 8-wide
    // field.
    QTest::newRow("# short of one field") << reply('#', "ABCD") << 1 << "";
    QTest::newRow("double quote 4-wide") << reply('"', "11112222") << 2 << "2222";
    QTest::newRow("back quote 4-wide") << reply('`', "11112222") << 2 << "2222";
    QTest::newRow("a 4-wide") << reply('a', "0301") << 1 << "0301";
    QTest::newRow("b 4-wide here") << reply('b', "55556666") << 2 << "6666";
    // GetNData and isDataNum treat "r" and "b" differently: here "r" yields no field and "b" does,
    // while isDataNum counts fields for "r" and none for "b". Keep the two tables apart when
    // changing either.
    QTest::newRow("r has no fields here") << reply('r', "55556666") << 1 << "";
    QTest::newRow("r, n 0 still all data") << reply('r', "55556666") << 0 << "55556666";
    QTest::newRow("P has no fields") << reply('P', "0010") << 1 << "";
    // Field 2 would be just "45", and a field that is not whole is not returned in part.
    QTest::newRow("partial last field") << reply(' ', "012345") << 2 << "";
    // A reply that starts with 15h is split up in the same way as one that starts with 06h.
    QTest::newRow("NAK layout") << reply(' ', "0000", QChar(0x15)) << 1 << "0000";
}

void TstStdcommFrame::getNData()
{
    QFETCH(QString, recv);
    QFETCH(int, n);
    QFETCH(QString, field);
    STDComm comm;
    // The object was never opened: splitting a reply needs no line. The column is an int because
    // QFETCH must name the column's exact type, so the narrowing happens here.
    QCOMPARE(comm.GetNData(recv, qint16(n)), field);
}

// The count is the data length divided by the field width, and it is 0 unless the division leaves
// no remainder.
void TstStdcommFrame::isDataNum_data()
{
    QTest::addColumn<QString>("recv");
    QTest::addColumn<int>("count");
    QTest::newRow("one field") << reply(' ', "0123") << 1;
    QTest::newRow("14 characters") << reply(' ', "0123").left(14) << 0;
    QTest::newRow("three 4-wide") << reply(' ', "000100020003") << 3;
    // Six characters hold one whole 4-wide field, yet the answer is 0, not 1. GetNData is less
    // strict and needs only the requested field to be whole.
    QTest::newRow("not whole fields") << reply(' ', "012345") << 0;
    QTest::newRow("! two 8-wide") << reply('!', "0001000200030004") << 2;
    // 12 characters would make three 4-wide fields, but "!" counts by 8, and 12 is no multiple of
    // 8.
    QTest::newRow("! 12 characters") << reply('!', "000100020003") << 0;
    QTest::newRow("# one 8-wide") << reply('#', "ABCDEF01") << 1;
    QTest::newRow("double quote") << reply('"', "11112222") << 2;
    QTest::newRow("back quote") << reply('`', "1111") << 1;
    QTest::newRow("a") << reply('a', "03010000") << 2;
    QTest::newRow("r counts 4-wide here") << reply('r', "55556666") << 2;
    QTest::newRow("b counts nothing here") << reply('b', "55556666") << 0;
    QTest::newRow("P") << reply('P', "0010") << 0;
}

void TstStdcommFrame::isDataNum()
{
    QFETCH(QString, recv);
    QFETCH(int, count);
    STDComm comm;
    QCOMPARE(int(comm.isDataNum(recv)), count);
}

void TstStdcommFrame::defaults()
{
    STDComm comm;
    QCOMPARE(comm.Port(), QString("COM1"));
    QCOMPARE(comm.BaudRate(), QString("9600"));
    QCOMPARE(comm.DataBit(), QString("7"));
    QCOMPARE(comm.Pality(), QString("EVEN"));
    QCOMPARE(comm.StopBit(), QString("1"));
    QCOMPARE(comm.Flow(), QString("NONE"));
    QCOMPARE(comm.InputBufSize(), 1024);
    QCOMPARE(comm.OutputBufSize(), 512);
    QCOMPARE(comm.RThreshold(), 4);
    QCOMPARE(comm.TimeOut(), 100);
    QCOMPARE(comm.EventsCheck(), false);
    QCOMPARE(comm.BSuccessFlag(), false);
    QCOMPARE(comm.OutputBuffer(), QString());
    QCOMPARE(comm.RecvError(), QString());
    // -1 means that no port is open; failed opens are checked against the same value.
    QCOMPARE(comm.CommID(), -1);
}

// One table serves two setters, and isPort selects which one a row goes to. The port values lie
// outside COM1 to COM8 or carry extra characters, blanks included.
void TstStdcommFrame::portAndFlowChecks_data()
{
    QTest::addColumn<bool>("isPort");
    QTest::addColumn<QString>("value");
    for (const char *bad : {"COM9", "COM10", "COM0", "COM", "", " COM1", "COM1 ", "CON1", "LPT1", "/dev/ttyS0", "COMx"})
        QTest::newRow(qPrintable(QString("Port '%1'").arg(bad))) << true << QString(bad);
    // Unlike port names, flow names must match exactly, in case too: "none" fails here while
    // "NONE" passes in portAnyCase.
    for (const char *bad : {"none", "Xon/Xoff", "RTS", "RTSXONXOFF", "", "NONE "})
        QTest::newRow(qPrintable(QString("Flow '%1'").arg(bad))) << false << QString(bad);
}

void TstStdcommFrame::portAndFlowChecks()
{
    QFETCH(bool, isPort);
    QFETCH(QString, value);
    STDComm comm;
    // Neither value is the default, so the checks at the end can tell a kept setting from one that
    // was reset.
    comm.setPort("COM2");
    comm.setFlow("RTS/CTS");
    try {
        isPort ? comm.setPort(value) : comm.setFlow(value);
        QFAIL("no error raised");
    } catch (const STDCommError &e) {
        if (isPort) {
            QCOMPARE(e.number(), 30001);
            QCOMPARE(e.text(), QString::fromUtf8("このプロパティにはCOM1～COM8までの値を代入してください。"));
        } else {
            QCOMPARE(e.number(), 30006);
            QCOMPARE(
                e.text(),
                QString::fromUtf8("このプロパティには None, Xon/Xoff, RTS/CTS, RTSXonXoff 中の一つを代入してください"));
        }
        // what() has to begin with the error number in decimal, so it shows even where only a
        // std::exception is caught.
        QVERIFY(QByteArray(e.what()).startsWith(QByteArray::number(e.number())));
    }
    // The line keeps what it had, and reading back says so.
    QCOMPARE(comm.Port(), QString("COM2"));
    QCOMPARE(comm.Flow(), QString("RTS/CTS"));
    // Still usable.
    comm.setFlow("NONE");
    QCOMPARE(comm.Flow(), QString("NONE"));
}

void TstStdcommFrame::portAnyCase()
{
    STDComm comm;
    for (const char *ok : {"com2", "Com3", "cOM8", "COM1"}) {
        comm.setPort(ok);
        // The port reads back in upper case however it was written: "cOM8" gives "COM8". The digit
        // is the fourth character of the input.
        QCOMPARE(comm.Port(), QString("COM") + QChar(ok[3]));
    }
    for (const char *ok : {"NONE", "XON/XOFF", "RTS/CTS", "BOTH"}) {
        comm.setFlow(ok);
        QCOMPARE(comm.Flow(), QString(ok));
    }
}

// These setters take any text and keep it as it is. A speed of 38400, 9 data bits or 1.5 stop bits
// are refused only by PortOpen, as openRejectsBadSettings shows, so a caller learns of a bad value
// at the open and not at the assignment.
void TstStdcommFrame::uncheckedTextsStored()
{
    STDComm comm;
    comm.setBaudRate("38400");
    comm.setPality("mark");
    comm.setDataBit("9");
    comm.setStopBit("1.5");
    comm.setOutputBuffer("abc");
    comm.setRecvError("x");
    comm.setBSuccessFlag(true);
    comm.setEventsCheck(true);
    comm.setTimeOut(500);
    QCOMPARE(comm.BaudRate(), QString("38400"));
    QCOMPARE(comm.Pality(), QString("mark"));
    QCOMPARE(comm.DataBit(), QString("9"));
    QCOMPARE(comm.StopBit(), QString("1.5"));
    QCOMPARE(comm.OutputBuffer(), QString("abc"));
    QCOMPARE(comm.RecvError(), QString("x"));
    QCOMPARE(comm.BSuccessFlag(), true);
    QCOMPARE(comm.EventsCheck(), true);
    QCOMPARE(comm.TimeOut(), 500);
}

// The values sit on both sides of the signed 16-bit range, -32768 to 32767. The setters take
// 32-bit numbers, so one that does not fit arrives whole and can be refused instead of wrapping
// around.
void TstStdcommFrame::sixteenBitLimits_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("fits");
    // The index picks the name here and the setter and getter in sixteenBitLimits, so both places
    // must keep the same order. Three properties with four values each make 12 rows.
    for (int which = 0; which < 3; ++which) {
        const char *name[] = {"InputBufSize", "OutputBufSize", "RThreshold"};
        QTest::newRow(qPrintable(QString("%1 32767").arg(name[which]))) << which << 32767 << true;
        QTest::newRow(qPrintable(QString("%1 -32768").arg(name[which]))) << which << -32768 << true;
        QTest::newRow(qPrintable(QString("%1 32768").arg(name[which]))) << which << 32768 << false;
        QTest::newRow(qPrintable(QString("%1 -32769").arg(name[which]))) << which << -32769 << false;
    }
}

void TstStdcommFrame::sixteenBitLimits()
{
    QFETCH(int, which);
    QFETCH(int, value);
    QFETCH(bool, fits);
    STDComm comm;
    auto set = [&](qint32 v) {
        which == 0 ? comm.setInputBufSize(v) : which == 1 ? comm.setOutputBufSize(v) : comm.setRThreshold(v);
    };
    auto get = [&] { return which == 0 ? comm.InputBufSize() : which == 1 ? comm.OutputBufSize() : comm.RThreshold(); };
    // Read before the attempt, because a refused value must leave the old one in place.
    const qint32 before = get();
    try {
        set(value);
        // Reached only if the setter did not throw, so a value that is too large but accepted
        // fails here.
        QVERIFY(fits);
        QCOMPARE(get(), value);
    } catch (const STDCommError &e) {
        QVERIFY(!fits);
        QCOMPARE(e.number(), 6);
        QCOMPARE(get(), before);
    }
}

// Each row changes one setting and leaves the others at their defaults, so nothing else about the
// settings can cause the refusal.
void TstStdcommFrame::openRejectsBadSettings_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("value");
    QTest::newRow("speed 38400") << "BaudRate"
                                 << "38400";
    QTest::newRow("speed 1200") << "BaudRate"
                                << "1200";
    // The texts are compared as they stand; a trailing blank is enough to make a valid speed
    // invalid.
    QTest::newRow("speed with blank") << "BaudRate"
                                      << "9600 ";
    QTest::newRow("parity mark") << "Pality"
                                 << "MARK";
    QTest::newRow("parity E") << "Pality"
                              << "E";
    QTest::newRow("data bits 9") << "DataBit"
                                 << "9";
    QTest::newRow("data bits 5") << "DataBit"
                                 << "5";
    QTest::newRow("stop bits 1.5") << "StopBit"
                                   << "1.5";
    QTest::newRow("stop bits 0") << "StopBit"
                                 << "0";
}

void TstStdcommFrame::openRejectsBadSettings()
{
    QFETCH(QString, setting);
    QFETCH(QString, value);
    // The setting is checked before any device is touched.
    qputenv("QTR_COM1", "/nonexistent/qtr-no-device");
    // A new object uses COM1, the port whose device was just set.
    STDComm comm;
    if (setting == "BaudRate")
        comm.setBaudRate(value);
    if (setting == "Pality")
        comm.setPality(value);
    if (setting == "DataBit")
        comm.setDataBit(value);
    if (setting == "StopBit")
        comm.setStopBit(value);
    try {
        comm.PortOpen();
        QFAIL("no error raised");
    } catch (const STDCommError &e) {
        QCOMPARE(e.number(), 30019);
        QCOMPARE(e.text(), kOpenFailed);
    }
    QCOMPARE(comm.CommID(), -1);
}

void TstStdcommFrame::openMissingDevice_data()
{
    QTest::addColumn<QByteArray>("device");
    QTest::newRow("no such file") << QByteArray("/nonexistent/qtr-no-device");
    QTest::newRow("a directory") << QByteArray("/tmp");
    // It can be opened like a file but is no terminal, so being able to open the path must not be
    // enough.
    QTest::newRow("not a tty") << QByteArray("/dev/null");
}

void TstStdcommFrame::openMissingDevice()
{
    QFETCH(QByteArray, device);
    // PortOpen finds the device for COM3 through this variable, so it has to be set before the
    // call.
    qputenv("QTR_COM3", device);
    STDComm comm;
    comm.setPort("COM3");
    for (int i = 0; i < 2; ++i) { // and again: the object stays usable
        try {
            comm.PortOpen();
            QFAIL("no error raised");
        } catch (const STDCommError &e) {
            QCOMPARE(e.number(), 30019);
            QCOMPARE(e.text(), kOpenFailed);
        }
        // A failed open must leave no descriptor behind, or the second round would start from a
        // port that counts as open.
        QCOMPARE(comm.CommID(), -1);
    }
    qunsetenv("QTR_COM3");
}

// On a closed port just an exchange that would really send is an error. With zero tries RWcomm
// returns an empty string, and clearing or closing does nothing, the second close included; an
// exception from any of these calls would fail the test.
void TstStdcommFrame::lineCallsOnClosedPort()
{
    STDComm comm;
    try {
        comm.RWcomm(" ", " ", " ", "0080", "", 1);
        QFAIL("no error raised");
    } catch (const STDCommError &e) {
        QCOMPARE(e.number(), int(STDCommError::LineFailed));
    }
    QCOMPARE(comm.RWcomm(" ", " ", " ", "0080", "", 0), QString()); // nothing to send
    comm.RecvBufClear();
    comm.SendBufClear();
    comm.PortClose();
    comm.PortClose();
}

// An object from CreateSTDComm must be handed back to DestroySTDComm, which also has to accept
// null. The one held by STDCommPtr needs no such call.
void TstStdcommFrame::factory()
{
    STDCommPtr comm = createSTDComm();
    QVERIFY(comm);
    QCOMPARE(comm->Port(), QString("COM1"));
    STDComm *raw = CreateSTDComm();
    QVERIFY(raw);
    DestroySTDComm(raw);
    DestroySTDComm(nullptr);
}

// Runs without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(TstStdcommFrame)
#include "tst_stdcomm_frame.moc"
