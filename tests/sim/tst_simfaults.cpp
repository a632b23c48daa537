// Faults on demand and at a rate, line timing, and the port going away.
#include "PortClient.h"
#include "support/FrameChecksum.h"
#include "support/SimProcess.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace {
QByteArray ack(const QByteArray &body)
{
    return '\x06' + body + frameChecksum(body) + '\x03';
}
QByteArray nak(const QByteArray &body)
{
    return '\x15' + body + frameChecksum(body) + '\x03';
}
const QByteArray kPv1 = ack("   008000C8"); // --still: PV = SV = 200
} // namespace

class tst_SimFaults : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void channelFault_data();
    void channelFault();
    void faultLeavesOtherChannelsAlone();
    void refusedWriteIsNotCarriedOut();
    void countedFaultRunsOut();
    void faultsCombine();
    void lateReplyComesAfterItsTime();
    void lateReplyIsReadByTheNextExchange();
    void garbageAfterPrecedesNextReply();
    void rates();
    void paceTakesLineTime_data();
    void paceTakesLineTime();
    void pacedCharactersTrickle();
    void baudMismatchIsNotUnderstood();
    void hangupAndReopen();
    void hungUpPortReachesNoOtherSimulator();

private:
    bool startSim(const QStringList &args);
    std::unique_ptr<SimProcess> m_sim;
    PortClient m_port;
};

bool tst_SimFaults::startSim(const QStringList &args)
{
    m_port.close();
    m_sim = std::make_unique<SimProcess>(QStringList{"--still"} + args);
    return m_sim->start() && m_port.open(m_sim->devicePath());
}

void tst_SimFaults::init()
{
    QVERIFY(startSim({"--channels", "1-3"}));
}

void tst_SimFaults::cleanup()
{
    m_port.close();
    m_sim.reset();
}

void tst_SimFaults::channelFault_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QByteArray>("raw"); // everything that arrives for a PV read of channel 1
    QTest::newRow("none") << "none" << kPv1;
    QTest::newRow("noreply") << "noreply" << QByteArray();
    QTest::newRow("nak 5") << "nak 5" << nak(" 5 0080");
    QTest::newRow("nak 9") << "nak 9" << nak(" 9 0080");
    {
        QByteArray bad = kPv1;
        const int good = frameChecksum(QByteArray("   008000C8")).toInt(nullptr, 16);
        bad.replace(12, 2, QByteArray::number((good + 1) & 0xFF, 16).toUpper().rightJustified(2, '0'));
        QTest::newRow("checksum") << "checksum" << bad;
    }
    QTest::newRow("garbage-before") << "garbage-before" << QByteArray("#\x03~") + kPv1;
    QTest::newRow("garbage-before hex") << "garbage-before 7E0341"
                                        << QByteArray("~\x03"
                                                      "A")
                                               + kPv1;
    QTest::newRow("wrongaddr") << "wrongaddr" << ack("!  008000C8");
    QTest::newRow("wrongaddr 95") << "wrongaddr 95" << ack("~  008000C8");
}

void tst_SimFaults::channelFault()
{
    QFETCH(QString, fault);
    QFETCH(QByteArray, raw);
    QCOMPARE(m_sim->command("fault 1 " + fault), QString());
    QCOMPARE(m_port.exchange("   0080", 300), raw);
    // Stays until cleared.
    QCOMPARE(m_port.exchange("   0080", 300), raw);
    m_sim->command("fault 1 none");
    QCOMPARE(m_port.exchange("   0080"), kPv1);
}

void tst_SimFaults::faultLeavesOtherChannelsAlone()
{
    m_sim->command("fault 1,3 noreply");
    QCOMPARE(m_port.exchange("!  0080"), ack("!  008000C8"));
    QCOMPARE(m_port.exchange("\"  0080", 200), QByteArray());
    m_sim->command("fault all none");
    QCOMPARE(m_port.exchange("\"  0080"), ack("\"  008000C8"));
}

void tst_SimFaults::refusedWriteIsNotCarriedOut()
{
    m_sim->command("fault 1 nak 5");
    QCOMPARE(m_port.exchange("  P000101F4"), nak(" 5P0001"));
    m_sim->command("fault 1 noreply");
    QCOMPARE(m_port.exchange("  P000101F4", 200), QByteArray());
    QCOMPARE(m_sim->command("get 1 item 0001"), QString("00C8"));
    // A corrupted reply still means the controller did it.
    m_sim->command("fault 1 none");
    m_sim->command("fault 1 checksum");
    m_port.exchange("  P000101F4");
    QCOMPARE(m_sim->command("get 1 item 0001"), QString("01F4"));
}

void tst_SimFaults::countedFaultRunsOut()
{
    // Two bad tries, then a good one: what a retrying reader sees.
    m_sim->command("fault 1 checksum x2");
    QVERIFY(m_port.exchange("   0080") != kPv1);
    QVERIFY(m_port.exchange("   0080") != kPv1);
    QCOMPARE(m_port.exchange("   0080"), kPv1);
    // Requests to other channels do not use it up.
    m_sim->command("fault 1 noreply x1");
    QCOMPARE(m_port.exchange("!  0080"), ack("!  008000C8"));
    QCOMPARE(m_port.exchange("   0080", 200), QByteArray());
    QCOMPARE(m_port.exchange("   0080"), kPv1);
}

void tst_SimFaults::faultsCombine()
{
    m_sim->command("fault 1 garbage-before");
    m_sim->command("fault 1 nak 5");
    QCOMPARE(m_port.exchange("   0080"), QByteArray("#\x03~") + nak(" 5 0080"));
    m_sim->command("fault 1 noreply");
    QCOMPARE(m_port.exchange("   0080", 200), QByteArray());
}

void tst_SimFaults::lateReplyComesAfterItsTime()
{
    m_sim->command("fault 1 late 300");
    QElapsedTimer t;
    t.start();
    QCOMPARE(m_port.exchange("   0080", 10000), kPv1);
    QVERIFY2(t.elapsed() >= 280, qPrintable(QString::number(t.elapsed())));
}

void tst_SimFaults::lateReplyIsReadByTheNextExchange()
{
    // The first try gives up after 200 ms; the late answer to it is what the second try
    // reads. It comes well after the first try's end, however late a loaded machine wakes it.
    m_sim->command("fault 1 late 1000 x1");
    QCOMPARE(m_port.exchange("   0080", 200), QByteArray());
    QCOMPARE(m_port.exchange("   0081", 10000), kPv1);
    // And the reply to the second request follows it.
    QCOMPARE(m_port.readReply(1000), ack("   008101F4"));
}

void tst_SimFaults::garbageAfterPrecedesNextReply()
{
    m_sim->command("fault 1 garbage-after x1");
    QCOMPARE(m_port.exchange("   0080"), kPv1); // the reply ends at its ETX
    QCOMPARE(m_port.exchange("   0080"), QByteArray("~\x03") + kPv1);
}

void tst_SimFaults::rates()
{
    QCOMPARE(m_sim->command("rate noreply 1"), QString());
    QCOMPARE(m_port.exchange("   0080", 200), QByteArray());
    QCOMPARE(m_port.exchange("!  0080", 200), QByteArray());
    m_sim->command("rate none");
    QCOMPARE(m_port.exchange("   0080"), kPv1);

    m_sim->command("rate nak 1 5");
    QCOMPARE(m_port.exchange("   0080"), nak(" 5 0080"));
    m_sim->command("rate nak 0");
    QCOMPARE(m_port.exchange("   0080"), kPv1);

    // About one in four replies corrupted; drawn the same way for the same seed.
    auto countBad = [&] {
        int bad = 0;
        for (int i = 0; i < 200; ++i)
            bad += m_port.exchange("   0080") != kPv1;
        return bad;
    };
    m_sim->command("seed 7");
    m_sim->command("rate checksum 0.25");
    const int bad = countBad();
    QVERIFY2(bad > 20 && bad < 80, qPrintable(QString::number(bad)));
    m_sim->command("seed 7");
    QCOMPARE(countBad(), bad);
}

void tst_SimFaults::paceTakesLineTime_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("turnaround");
    QTest::newRow("9600") << 9600 << 0;
    QTest::newRow("19200") << 19200 << 0;
    QTest::newRow("9600 + 40 ms turnaround") << 9600 << 40;
}

void tst_SimFaults::paceTakesLineTime()
{
    QFETCH(int, baud);
    QFETCH(int, turnaround);
    QVERIFY(startSim({"--pace", "--baud", QString::number(baud), "--turnaround", QString::number(turnaround)}));
    m_port.setBaud(baud);
    // 11 characters out, 15 back, 10 bits each; machines are noisy, so a lower bound only.
    const double lineMs = (11 + 15) * 10 * 1000.0 / baud + turnaround;
    QElapsedTimer t;
    t.start();
    QCOMPARE(m_port.exchange("   0080", 10000), kPv1);
    const qint64 ms = t.elapsed();
    QVERIFY2(ms >= qint64(lineMs * 0.95), qPrintable(QString("%1 ms, line time %2 ms").arg(ms).arg(lineMs)));

    // Runtime switch back to immediate answers.
    m_sim->command("pace off");
    t.restart();
    QCOMPARE(m_port.exchange("   0080", 10000), kPv1);
}

void tst_SimFaults::pacedCharactersTrickle()
{
    // At 9600 baud the 15 reply characters take about 15.6 ms: they do not come in one read.
    // A loaded machine may still deliver them at once, so one split reply in three will do.
    QVERIFY(startSim({"--pace", "--baud", "9600", "--turnaround", "0"}));
    bool split = false;
    for (int i = 0; i < 3 && !split; ++i) {
        m_port.write(PortClient::frame("   0080"));
        pollfd p{m_port.fd(), POLLIN, 0};
        QVERIFY(::poll(&p, 1, 2000) == 1);
        char buf[64];
        const ssize_t first = ::read(m_port.fd(), buf, sizeof buf);
        QVERIFY(first > 0);
        split = first < 15;
        QCOMPARE(QByteArray(buf, int(first)) + (first < 15 ? m_port.readReply(1000) : QByteArray()), kPv1);
    }
    QVERIFY(split);
    // The log stamps the request when its last character has arrived, the reply after it.
    const QStringList log = m_sim->log();
    double rx = 0, tx = 0;
    for (const QString &l : log) {
        if (l.section(' ', 1, 1) == "RX")
            rx = l.section(' ', 0, 0).toDouble();
        if (l.section(' ', 1, 1) == "TX")
            tx = l.section(' ', 0, 0).toDouble();
    }
    QVERIFY(rx > 0 && tx >= rx);
}

void tst_SimFaults::baudMismatchIsNotUnderstood()
{
    QVERIFY(startSim({"--match-baud", "--baud", "9600"}));
    QVERIFY(m_port.setBaud(19200));
    QCOMPARE(m_port.exchange("   0080", 200), QByteArray());
    QVERIFY(m_port.setBaud(9600));
    QCOMPARE(m_port.exchange("   0080"), kPv1);
}

void tst_SimFaults::hangupAndReopen()
{
    QTemporaryDir dir;
    const QString link = dir.filePath("ttyQTR");
    QVERIFY(startSim({"--link", link}));
    m_sim->pointCom(2);
    const QString before = m_sim->devicePath();
    QCOMPARE(m_port.exchange("   0080"), kPv1);

    QCOMPARE(m_sim->command("hangup"), QString());
    // The program's side sees the line drop and the link is gone.
    pollfd p{m_port.fd(), POLLIN, 0};
    QCOMPARE(::poll(&p, 1, 1000), 1);
    QVERIFY(p.revents & POLLHUP);
    char c;
    QVERIFY(::read(m_port.fd(), &c, 1) <= 0);
    QVERIFY(!QFileInfo(link).isSymLink());
    m_port.close();
    QVERIFY(!QFileInfo::exists(before));

    const QString after = m_sim->command("reopen");
    QVERIFY(after.startsWith("/dev/pts/"));
    QCOMPARE(m_sim->devicePath(), after);
    QCOMPARE(qEnvironmentVariable("QTR_COM2"), link);
    QCOMPARE(QFileInfo(link).symLinkTarget(), after);
    QVERIFY(m_port.open(after));
    QCOMPARE(m_port.exchange("   0080"), kPv1);
}

// The port path goes with its pty: while hung up it leads nowhere, even when the pty number
// just freed already belongs to another test's simulator, and after "reopen" it leads to
// this simulator again.
void tst_SimFaults::hungUpPortReachesNoOtherSimulator()
{
    QVERIFY(startSim({"--channels", "1"}));
    m_sim->pointCom(1);
    const QString port = qEnvironmentVariable("QTR_COM1");
    const QString pty = m_sim->devicePath();
    m_port.close();
    QVERIFY(m_port.open(port));
    QCOMPARE(m_port.exchange("   0080"), kPv1);
    QCOMPARE(m_sim->command("hangup"), QString());
    m_port.close();

    // The kernel hands out the lowest free number: most likely the one just freed.
    SimProcess other({"--still", "--channels", "1"});
    QVERIFY(other.start());
    if (other.devicePath() != pty)
        qInfo("the other simulator got %s, not %s", qPrintable(other.devicePath()), qPrintable(pty));
    const bool reached = m_port.open(port);
    const int why = errno;
    QVERIFY2(!reached, "the hung-up port path reaches another simulator");
    QCOMPARE(why, ENOENT);

    QVERIFY(m_sim->command("reopen").startsWith("/dev/pts/"));
    QVERIFY(m_port.open(port));
    QCOMPARE(m_port.exchange("   0080"), kPv1);
    QVERIFY(other.received().isEmpty());
}

QTEST_GUILESS_MAIN(tst_SimFaults)
#include "tst_simfaults.moc"
