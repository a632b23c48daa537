// What the simulated controllers answer on the pty: reads, writes and read-back, the
// start-up exchanges, the data clear, absent channels, NAK codes, and the log.
#include "PortClient.h"
#include "support/FrameChecksum.h"
#include "support/SimProcess.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The checksum covers the body only, not the ACK before it, just as PortClient::frame() leaves out
// the STX.
QByteArray ack(const QByteArray &body)
{
    return '\x06' + body + frameChecksum(body) + '\x03';
}
// The body's second character is the error code: " 3 9999" is code 3 for item 9999 on channel 1.
QByteArray nak(const QByteArray &body)
{
    return '\x15' + body + frameChecksum(body) + '\x03';
}

// Every item code the program exchanges with a controller.
const char *const kItems[] = {
    "0000", "0080", "0081", "0082", "0085", "0088", "0089", "00A0", "00A1", "00A2", "0001", "0003", "0004",
    "0005", "0006", "0007", "0008", "0009", "000A", "000B", "000C", "000D", "000E", "000F", "0010", "0011",
    "0012", "0015", "0016", "0018", "0019", "001B", "001C", "001D", "001E", "001F", "0020", "0021", "0022",
    "0023", "0024", "0025", "0026", "0027", "0028", "0029", "002A", "002B", "002C", "0037", "0038", "0040",
    "0042", "0043", "0044", "0045", "0047", "0048", "0049", "004A", "004B", "004C", "004D", "0050", "0051",
};
} // namespace

// Each test talks to a simulator of its own, started by init(), so values written in one test
// cannot reach the next. m_sim gives the harness side, with commands and log, and m_port the
// program's side of the same pty.
class tst_SimReplies : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void firstLineIsThePty();
    void everyItemReads();
    void readsAndWrites_data();
    void readsAndWrites();
    void writeThenReadBack();
    void startupExchanges();
    void dataClearRestoresDefaults();
    void inputTypeBringsItsRange();
    void absentChannelsStaySilent();
    void presentAtRunTime();
    void pinnedMonitorValues();
    void keyEditRaisesRereadRequest();
    void keyLockRefusesWrites();
    void autoTuningRunsAndEnds();
    void logRecordsTheLine();
    void controlLineErrors_data();
    void controlLineErrors();
    void startOptionsAndConfig();
    void endsOnStdinCloseAndSignal();

private:
    bool startSim(const QStringList &args = {});
    std::unique_ptr<SimProcess> m_sim;
    PortClient m_port;
};

// Also called inside tests that need other options; it then replaces the simulator init() started.
// The port is closed first because it belongs to the old simulator's pty. The result is false if
// either the start or the opening fails.
bool tst_SimReplies::startSim(const QStringList &args)
{
    m_port.close();
    m_sim = std::make_unique<SimProcess>(args);
    return m_sim->start() && m_port.open(m_sim->devicePath());
}

void tst_SimReplies::init()
{
    QVERIFY(startSim({"--still", "--channels", "1-3,95"}));
}

void tst_SimReplies::cleanup()
{
    m_port.close();
    m_sim.reset();
}

void tst_SimReplies::firstLineIsThePty()
{
    QVERIFY(m_sim->devicePath().startsWith("/dev/pts/"));
    // The variable holds the port path, which is a symlink, and the link in turn leads to the pty.
    m_sim->pointCom(3);
    QCOMPARE(qEnvironmentVariable("QTR_COM3"), m_sim->portPath());
    QCOMPARE(QFileInfo(m_sim->portPath()).symLinkTarget(), m_sim->devicePath());
}

void tst_SimReplies::everyItemReads()
{
    for (const char *item : kItems) {
        // The address character is the channel number plus 1F hex: a space is channel 1, "!"
        // channel 2 and "~" channel 95.
        const QByteArray body = QByteArray("   ") + item;
        const QByteArray reply = PortClient::replyOf(m_port.exchange(body));
        QVERIFY2(reply.size() == 15, item);
        // Offsets in the reply: ACK at 0, the request body echoed at 1 to 7, data at 8 to 11,
        // checksum at 12 and 13, ETX at 14.
        QCOMPARE(reply.left(8), '\x06' + body);
        QVERIFY2(QRegularExpression("^[0-9A-F]{4}$").match(QString::fromLatin1(reply.mid(8, 4))).hasMatch(), item);
        // The eleven characters from offset 1 are the echoed body and the data.
        QCOMPARE(reply.mid(12, 2), frameChecksum(reply.mid(1, 11)));
    }
}

void tst_SimReplies::readsAndWrites_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");
    // Factory values, input type 0 (K, -200 to 1370), --still: PV = SV = 200.
    QTest::newRow("PV ch1") << QByteArray("   0080") << ack("   008000C8");
    QTest::newRow("SV ch2") << QByteArray("!  0001") << ack("!  000100C8");
    // 055A hex is 1370, and FF38 in the next row is -200: the two ends of the input range.
    QTest::newRow("scale high") << QByteArray("   0018") << ack("   0018055A");
    QTest::newRow("scale low negative") << QByteArray("   0019") << ack("   0019FF38");
    QTest::newRow("control output on") << QByteArray("   0037") << ack("   00370001");
    QTest::newRow("status: output 1 off at SV") << QByteArray("   0085") << ack("   00850000");
    QTest::newRow("model probe") << QByteArray("   0000") << ack("   00000101");
    QTest::newRow("option word") << QByteArray("   00A1") << ack("   00A10000");
    QTest::newRow("ch95 answers") << QByteArray("~  0080") << ack("~  008000C8");
    // The reply to a write repeats the command and item but carries no data.
    QTest::newRow("write SV") << QByteArray("  P0001012C") << ack("  P0001");
    QTest::newRow("write -1") << QByteArray("  P000AFFFF") << ack("  P000A");
    // The codes in these rows: 2 for an unknown command, 3 for an unknown item, 4 for data that is
    // malformed, out of range or not allowed for the item.
    QTest::newRow("unknown item") << QByteArray("   9999") << nak(" 3 9999");
    QTest::newRow("unknown command type") << QByteArray("  Z0080") << nak(" 2Z0080");
    QTest::newRow("read with data") << QByteArray("   00800001") << nak(" 4 0080");
    QTest::newRow("write lower-case hex") << QByteArray("  P000100fa") << nak(" 4P0001");
    QTest::newRow("write short data") << QByteArray("  P000112") << nak(" 4P0001");
    // The item exists but is read only, so the answer is code 4 and not the 3 of an unknown item.
    QTest::newRow("write monitor item") << QByteArray("  P00800001") << nak(" 4P0080");
    // 24 hex is 36, which is refused as an input type.
    QTest::newRow("input type 36") << QByteArray("  P00440024") << nak(" 4P0044");
    QTest::newRow("AT 2") << QByteArray("  P00030002") << nak(" 4P0003");
    QTest::newRow("alarm release") << QByteArray("  P00510001") << ack("  P0051");
    QTest::newRow("alarm reset") << QByteArray("  P00510002") << ack("  P0051");
    QTest::newRow("alarm command 3") << QByteArray("  P00510003") << nak(" 4P0051");
}

void tst_SimReplies::readsAndWrites()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    QCOMPARE(m_port.exchange(request), reply);
}

void tst_SimReplies::writeThenReadBack()
{
    // FFFB is -5, sent to channel 2, whose address is "!".
    QCOMPARE(m_port.exchange("! P000BFFFB"), ack("! P000B"));
    QCOMPARE(m_port.exchange("!  000B"), ack("!  000BFFFB"));
    // The harness reads the value back in the same four-digit hex form as the line uses.
    QCOMPARE(m_sim->command("get 2 item 000B"), QString("FFFB"));
    // Other channels keep their own value.
    QCOMPARE(m_port.exchange("   000B"), ack("   000B0000"));
    // A value set by the harness is what the next read gives.
    QCOMPARE(m_sim->command("set 1 item 0006 -7"), QString());
    // The harness gave -7 in decimal; on the line it is 65536 - 7, or FFF9.
    QCOMPARE(m_port.exchange("   0006"), ack("   0006FFF9"));
}

void tst_SimReplies::startupExchanges()
{
    m_sim->command("set 1 aword 0x0600");
    QCOMPARE(m_port.exchange("  P00000001"), ack("  P0000")); // start-up write
    // The request names no item, but the reply fills its place with 0000. Counting the ACK as
    // position 1, that puts the word 0600 at 9 to 12.
    QCOMPARE(m_port.exchange("  a"), ack("  a00000600"));     // data at positions 9..12
    QCOMPARE(m_port.exchange("  q00000000"), ack("  q0000"));
    // Item 0000 takes only particular values: 0001 is accepted above and 9999 is the data clear,
    // while 1234 gets code 4.
    QCOMPARE(m_port.exchange("  P00001234"), nak(" 4P0000")); // wrong guard code
    QCOMPARE(m_port.exchange("  q00000001"), nak(" 4q0000"));
}

void tst_SimReplies::dataClearRestoresDefaults()
{
    // SV goes to 500 and item 0037 to 0, so that the clear has something to undo.
    m_port.exchange("  P000101F4");
    m_port.exchange("  P00370000");
    m_sim->command("set 1 opt 0x0163");
    // Writing 9999 to item 0000 clears the data: SV returns to 200 and item 0037 to 1.
    QCOMPARE(m_port.exchange("  P00009999"), ack("  P0000"));
    QCOMPARE(m_port.exchange("   0001"), ack("   000100C8"));
    QCOMPARE(m_port.exchange("   0037"), ack("   00370001"));
    QCOMPARE(m_port.exchange("   00A1"), ack("   00A10163")); // fitted options stay
}

void tst_SimReplies::inputTypeBringsItsRange()
{
    QCOMPARE(m_port.exchange("  P00440001"), ack("  P0044")); // K, -199.9 to 500.0
    // This range counts in tenths: 1388 hex is 5000 for 500.0, and F831 is -1999 for -199.9.
    QCOMPARE(m_port.exchange("   0018"), ack("   00181388"));
    QCOMPARE(m_port.exchange("   0019"), ack("   0019F831"));
    // SV is moved to the top of the range, 5000, so that the next input type finds it too high.
    m_port.exchange("  P00011388");
    QCOMPARE(m_port.exchange("  P00440003"), ack("  P0044")); // R, 0 to 1760: SV kept inside
    // 5000 lies above the new limit of 1760, so SV is pulled down to it: 06E0 hex.
    QCOMPARE(m_port.exchange("   0001"), ack("   000106E0"));
    QCOMPARE(m_sim->command("set 1 item 0044 32"), QString()); // linear
    // A type set by the harness brings its range along too, here with a high end of 1000.
    QCOMPARE(m_port.exchange("   0018"), ack("   001803E8"));
}

void tst_SimReplies::absentChannelsStaySilent()
{
    // The counts at the end of the test must cover its own traffic only.
    m_sim->clearLog();
    QCOMPARE(m_port.exchange("#  0000", 200), QByteArray()); // channel 4
    QCOMPARE(m_port.exchange("}  0080", 200), QByteArray()); // channel 94
    QCOMPARE(m_port.exchange(" ! 0080", 200), QByteArray()); // other sub-address
    m_port.write("\x02  \x03");                              // too short to parse
    QCOMPARE(m_port.readFor(200), QByteArray());
    // A bad checksum to a present channel is refused, not ignored.
    m_port.write("\x02   0080D9\x03");
    // The right sum is D8, so the answer is code 1.
    QCOMPARE(m_port.readReply(), nak(" 1 0080"));
    // Silence does not mean unseen: the three unanswered requests, the short frame and the one
    // with the bad sum are all logged as received, but only the last got a reply.
    QCOMPARE(m_sim->received().size(), 5);
    QCOMPARE(m_sim->sent().size(), 1);
}

void tst_SimReplies::presentAtRunTime()
{
    QCOMPARE(m_sim->command("present 1,3 off"), QString());
    QCOMPARE(m_port.exchange("   0080", 200), QByteArray());
    QCOMPARE(m_port.exchange("\"  0080", 200), QByteArray());
    QCOMPARE(m_port.exchange("!  0080"), ack("!  008000C8"));
    m_sim->command("present 5-6 on");
    // "%" is channel 6, which was not among the channels given at the start.
    QCOMPARE(m_port.exchange("%  0000"), ack("%  00000101"));
    m_sim->command("present all off");
    QCOMPARE(m_port.exchange("!  0080", 200), QByteArray());
}

void tst_SimReplies::pinnedMonitorValues()
{
    // A pinned value replaces the simulated one until it is set to auto. Numbers may be given in
    // decimal or hex; on the line -5 becomes FFFB, 1000 becomes 03E8 and 123 becomes 007B.
    m_sim->command("set 2 pv -5");
    m_sim->command("set 2 stat 0x0104");
    m_sim->command("set 2 mv 1000");
    m_sim->command("set 2 opt 0x0160");
    m_sim->command("set 2 ct1 123");
    QCOMPARE(m_port.exchange("!  0080"), ack("!  0080FFFB"));
    QCOMPARE(m_port.exchange("!  0085"), ack("!  00850104"));
    QCOMPARE(m_port.exchange("!  0081"), ack("!  008103E8"));
    QCOMPARE(m_port.exchange("!  0088"), ack("!  0088007B"));
    QCOMPARE(m_port.exchange("!  00A1"), ack("!  00A10160"));
    // auto: simulated again (PV back at SV, output 1 on below SV).
    m_sim->command("set 2 pv auto");
    m_sim->command("set 2 stat auto");
    QCOMPARE(m_port.exchange("!  0080"), ack("!  008000C8"));
    m_sim->command("set 2 pv 100");
    // PV 100 is below SV 200, so output 1 is on and its bit, 0001, is set.
    QCOMPARE(m_port.exchange("!  0085"), ack("!  00850001"));
    m_sim->command("set 2 pv 1400"); // above the input range
    // 1400 is above the range's 1370. Output 1 is off again and the status reads 0102.
    QCOMPARE(m_port.exchange("!  0085"), ack("!  00850102"));
}

void tst_SimReplies::keyEditRaisesRereadRequest()
{
    QCOMPARE(m_sim->command("set 3 key 0001 500"), QString());
    // A change made at the keys sets 8000 in the status. Reading the status clears it, so the
    // order of these two reads matters.
    QCOMPARE(m_port.exchange("\"  0085"), ack("\"  00858000"));
    QCOMPARE(m_port.exchange("\"  0085"), ack("\"  00850000")); // seen once
    QCOMPARE(m_port.exchange("\"  0001"), ack("\"  000101F4"));
}

void tst_SimReplies::keyLockRefusesWrites()
{
    m_sim->command("set 1 keylock on");
    QCOMPARE(m_port.exchange("  P000101F4"), nak(" 5P0001"));
    // The lock covers the data clear as well; reads still work, as the next line shows.
    QCOMPARE(m_port.exchange("  P00009999"), nak(" 5P0000"));
    QCOMPARE(m_port.exchange("   0001"), ack("   000100C8"));
    m_sim->command("set 1 keylock off");
    QCOMPARE(m_port.exchange("  P000101F4"), ack("  P0001"));
}

void tst_SimReplies::autoTuningRunsAndEnds()
{
    // A short tuning time lets the test see both the running state and the end.
    QVERIFY(startSim({"--still", "--at-time", "0.8"}));
    QCOMPARE(m_port.exchange("  P00030001"), ack("  P0003"));
    QCOMPARE(m_port.exchange("   0003"), ack("   00030001"));
    // The status carries 0800 while tuning runs.
    QCOMPARE(m_port.exchange("   0085"), ack("   00850800"));
    // Until the tuning time is over, then ended.
    QTRY_COMPARE_WITH_TIMEOUT(m_port.exchange("   0003"), ack("   00030000"), 30000);
    QCOMPARE(m_port.exchange("   0085"), ack("   00850000"));
    // New PID values found by the tuning.
    QCOMPARE(m_port.exchange("   0004"), ack("   00040018"));
    // Stopped by the operator.
    m_port.exchange("  P00030001");
    // Writing 0 ends the tuning without waiting for its time, and the status bit is gone at the
    // next read.
    QCOMPARE(m_port.exchange("  P00030000"), ack("  P0003"));
    QCOMPARE(m_port.exchange("   0085"), ack("   00850000"));
}

void tst_SimReplies::logRecordsTheLine()
{
    m_sim->clearLog();
    // These bytes have no STX before them, so they are logged as junk ahead of the request that
    // follows.
    m_port.write("x<");
    m_port.exchange("   0080");
    m_port.exchange("#  0080", 100);
    m_sim->command("mark here");
    const QStringList log = m_sim->log();
    const QRegularExpression line("^\\d+\\.\\d{6} (RX|TX|JUNK|EV) .*$");
    for (const QString &l : log)
        QVERIFY2(line.match(l).hasMatch(), qPrintable(l));
    QStringList tags;
    for (const QString &l : log)
        tags << l.section(' ', 1, 1);
    // Junk, then request and reply for channel 1, then the request to absent channel 4 with an
    // event in place of a reply, and last the mark command as an event.
    QCOMPARE(tags, (QStringList{"JUNK", "RX", "TX", "RX", "EV", "EV"}));
    QVERIFY(log[0].endsWith(" JUNK x<3C>"));
    QVERIFY(log[1].endsWith(" RX <STX>   0080D8<ETX>"));
    QVERIFY(log[2].endsWith(" TX " + SimProcess::escape(QString::fromLatin1(ack("   008000C8")))));
    QVERIFY(log[4].endsWith(" EV ch 4 absent"));
    QVERIFY(log[5].endsWith(" EV cmd mark here"));
    // received() gives raw frames, not the escaped text of the log, and includes the one that went
    // unanswered.
    QCOMPARE(m_sim->received(), (QStringList{"\x02   0080D8\x03", "\x02#  0080D5\x03"}));
    QCOMPARE(m_sim->sent(), QStringList{QString::fromLatin1(ack("   008000C8"))});
    // Timestamps are CLOCK_MONOTONIC seconds, never going back.
    double last = 0;
    for (const QString &l : log) {
        const double t = l.section(' ', 0, 0).toDouble();
        // Equal stamps are allowed, as two entries may fall within the same microsecond.
        QVERIFY(t >= last);
        last = t;
    }
    m_sim->clearLog();
    QVERIFY(m_sim->log().isEmpty());
}

void tst_SimReplies::controlLineErrors_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("unknown") << "bogus 1 2";
    QTest::newRow("channel 0") << "present 0 on";
    // Channels end at 95, so 96 is the first number past the range.
    QTest::newRow("channel 96") << "fault 96 noreply";
    QTest::newRow("reversed range") << "present 5-2 on";
    QTest::newRow("fault kind") << "fault 1 explode";
    QTest::newRow("nak without code") << "fault 1 nak";
    QTest::newRow("late without ms") << "fault 1 late";
    QTest::newRow("bad count") << "fault 1 noreply x0";
    QTest::newRow("garbage not hex") << "fault 1 garbage-before zz";
    QTest::newRow("rate above 1") << "rate noreply 1.5";
    // Item 0080 is a monitor value; the harness pins it by name, as in "set 1 pv 5".
    QTest::newRow("monitor via item") << "set 1 item 0080 5";
    // 70000 does not fit the four hex digits a value has on the line.
    QTest::newRow("value too big") << "set 1 pv 70000";
    QTest::newRow("get two channels") << "get 1-2 item 0001";
    QTest::newRow("baud") << "baud 38400";
}

void tst_SimReplies::controlLineErrors()
{
    QFETCH(QString, line);
    // An err answer makes SimProcess print a warning. It is announced here, and the test fails if
    // it does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("SimProcess:.*"));
    QVERIFY(m_sim->command(line).startsWith("err "));
    QVERIFY(!m_sim->lastCommandOk());
    QVERIFY(m_sim->isRunning());
    // A refused line must leave the simulator running and answering, and the next good command
    // resets the error state.
    QCOMPARE(m_sim->command("ping"), QString());
    QVERIFY(m_sim->lastCommandOk());
}

void tst_SimReplies::startOptionsAndConfig()
{
    QTemporaryDir dir;
    const QString cfg = dir.filePath("sim.cfg");
    QFile f(cfg);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("# channel 2 is broken\nfault 2 noreply\nset 1 item 0001 300\n");
    // Closing flushes the text to disk before the simulator reads it.
    f.close();
    const QString link = dir.filePath("ttyQTR");
    QVERIFY(startSim({"--still", "--channels", "1-2", "--model", "0x0A01", "--opt", "0x0020", "--config", cfg, "--exec",
                      "set 1 ct1 55", "--link", link}));
    QCOMPARE(QFileInfo(link).symLinkTarget(), m_sim->devicePath());
    QCOMPARE(m_port.exchange("   0000"), ack("   00000A01"));
    QCOMPARE(m_port.exchange("   00A1"), ack("   00A10020"));
    // 012C is the 300 from the config file, and 0037 two lines down is the 55 from --exec, so both
    // sources were carried out.
    QCOMPARE(m_port.exchange("   0001"), ack("   0001012C"));
    QCOMPARE(m_port.exchange("   0088"), ack("   00880037"));
    // Channel 2 is present but silent because of the fault line in the config file.
    QCOMPARE(m_port.exchange("!  0000", 200), QByteArray());
    m_sim->stop();
    QVERIFY(!QFileInfo(link).isSymLink());

    // A bad start command stops it before it prints a path.
    QProcess p;
    // Run directly through QProcess, since the exit code and the empty output are what is checked.
    p.start(qEnvironmentVariable("QTR_SIM"), {"--exec", "fault 1 explode"});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 2);
    QVERIFY(p.readAllStandardOutput().isEmpty());
}

void tst_SimReplies::endsOnStdinCloseAndSignal()
{
    for (bool bySignal : {false, true}) {
        QProcess p;
        p.start(qEnvironmentVariable("QTR_SIM"), {});
        // The path line shows that the simulator is up before it is told to end.
        QVERIFY(p.waitForReadyRead(30000));
        QVERIFY(p.readLine().startsWith("/dev/pts/"));
        if (bySignal)
            p.terminate();
        else
            p.closeWriteChannel();
        QVERIFY(p.waitForFinished(30000));
        // A process killed by the signal would count as a crash, so a normal exit with code 0
        // shows that it handled SIGTERM and ended by itself.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
    }
}

// Provides a core application without needing a display.
QTEST_GUILESS_MAIN(tst_SimReplies)
#include "tst_simreplies.moc"
