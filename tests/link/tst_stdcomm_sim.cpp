// STDComm against the controller-network simulator: what the program sends and what it
// gets back for answered, refused, corrupted, late and missing replies, and a port that vanishes.
#include "link/STDComm.h"
#include "support/LineWait.h"
#include "support/SimProcess.h"

#include <QtTest>

namespace {
// Tries that are answered wait as long as a simulator on a loaded machine may take, so a
// late answer is never taken for a missing one and tried again; a met wait costs nothing.
constexpr int kAnsweredMs = 10000;
// Tries where silence is the case end at a short time-out.
constexpr int kSilentMs = 200;
} // namespace

class TstStdcommSim : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void readAndWrite();
    void faults_data();
    void faults();
    void lateReplyNotTakenAsNext();
    void absentChannel();
    void portVanishesAndReturns();

private:
    QString readPv(int ch, qint16 tries = 1)
    {
        return comm->RWcomm(QString(QChar(ch - 1 + 32)), " ", " ", "0080", "", tries);
    }
    std::unique_ptr<SimProcess> sim;
    std::unique_ptr<STDComm> comm;
};

void TstStdcommSim::init()
{
    sim = std::make_unique<SimProcess>(QStringList{"--channels", "1-3", "--still"});
    QVERIFY(sim->start());
    sim->pointCom(1);
    comm = std::make_unique<STDComm>();
    comm->setEventsCheck(true);
    comm->setTimeOut(kAnsweredMs);
    QVERIFY(comm->PortOpen());
}

void TstStdcommSim::cleanup()
{
    if (comm)
        comm->PortClose();
    comm.reset();
    sim.reset();
}

void TstStdcommSim::readAndWrite()
{
    sim->command("set 1 pv 291");
    const QString r = readPv(1);
    QCOMPARE(r.left(1), QString("\x06"));
    QCOMPARE(r.right(1), QString("\x03"));
    QCOMPARE(comm->GetNData(r, 1), QString("0123"));
    QCOMPARE(sim->received(), QStringList{"\x02   0080D8\x03"});

    // A write of -1 to item 0010 of channel 2, read back from the controller.
    sim->clearLog();
    const QString w = comm->RWcomm("!", " ", "P", "0010", "FFFF", 3);
    QCOMPARE(w.left(1), QString("\x06"));
    QCOMPARE(sim->received(), QStringList{STDComm::MakeFrame("!", " ", "P", "0010", "FFFF")});
    QCOMPARE(sim->command("get 2 item 0010"), QString("FFFF"));
}

void TstStdcommSim::faults_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("tries");
    QTest::addColumn<QString>("kind"); // ack, nak5, esc, empty
    QTest::addColumn<int>("sent");
    QTest::newRow("NAK 5 is an answer") << "nak 5" << 3 << "nak5" << 1;
    QTest::newRow("bad checksum every time") << "checksum" << 3 << "esc" << 3;
    QTest::newRow("bad checksum once") << "checksum x1" << 3 << "ack" << 2;
    QTest::newRow("no reply") << "noreply" << 2 << "empty" << 2;
    QTest::newRow("garbage before") << "garbage-before" << 1 << "ack" << 1;
    QTest::newRow("garbage after") << "garbage-after" << 1 << "ack" << 1;
}

void TstStdcommSim::faults()
{
    QFETCH(QString, fault);
    QFETCH(int, tries);
    QFETCH(QString, kind);
    QFETCH(int, sent);
    sim->command("fault 1 " + fault);
    QVERIFY(sim->lastCommandOk());
    sim->clearLog();
    comm->setTimeOut(kind == "empty" ? kSilentMs : kAnsweredMs);
    const QString r = readPv(1, qint16(tries));
    if (kind == "ack") {
        QCOMPARE(r.left(1), QString("\x06"));
        QCOMPARE(comm->isDataNum(r), qint16(1));
    } else if (kind == "nak5") {
        QCOMPARE(r.left(1), QString("\x15"));
        QCOMPARE(r.mid(2, 1), QString("5"));
    } else if (kind == "esc") {
        QCOMPARE(r, STDComm::ChecksumError);
    } else {
        QCOMPARE(r, QString());
    }
    QCOMPARE(sim->received().size(), sent);
}

void TstStdcommSim::lateReplyNotTakenAsNext()
{
    sim->command("set 1 pv 111");
    sim->command("fault 1 late 400 x1");
    comm->setTimeOut(kSilentMs);
    QCOMPARE(readPv(1), QString());
    // Its answer comes after the time-out and waits on the line for the next request.
    QVERIFY(testsupport::waitUnread(comm->CommID(), 15));
    sim->command("set 1 pv 222");
    comm->setTimeOut(kAnsweredMs);
    QCOMPARE(comm->GetNData(readPv(1), 1), QString("00DE"));
}

void TstStdcommSim::absentChannel()
{
    sim->clearLog();
    comm->setTimeOut(kSilentMs);
    QCOMPARE(readPv(40, 3), QString());
    QCOMPARE(sim->received().size(), 3);
}

void TstStdcommSim::portVanishesAndReturns()
{
    QVERIFY(!readPv(1).isEmpty());
    sim->command("hangup");
    try {
        readPv(1, 3);
        QFAIL("no error raised");
    } catch (const STDCommError &e) {
        QCOMPARE(e.number(), int(STDCommError::LineFailed));
    }
    try {
        comm->PortOpen();
        QFAIL("no error raised");
    } catch (const STDCommError &e) {
        QCOMPARE(e.number(), 30019);
    }
    sim->command("reopen"); // a new device behind the same port path
    QVERIFY(comm->PortOpen());
    QCOMPARE(readPv(1).left(1), QString("\x06"));
}

QTEST_GUILESS_MAIN(TstStdcommSim)
#include "tst_stdcomm_sim.moc"
