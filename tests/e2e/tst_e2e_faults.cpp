// Faults on the line while the whole program polls: a controller that falls silent and
// comes back, a storm of negative replies, checksum noise, and the serial device that
// disappears and returns under another name. The program must keep running, keep
// polling the others, write exactly the history lines the faults call for, and carry on.
#include "tests/e2e/E2eHarness.h"

#include <QTest>

#include <algorithm>

using e2e::Harness;
using e2e::readFrame;
using e2e::SimEvent;

namespace {

constexpr char16_t ACK = 0x06, NAK = 0x15;

// Runs the program on all 95 channels, until it polls. The shortest time-out (choice 1,
// 100 ms) keeps a silent channel's tries short; where every channel answers, the longest
// (14, 4 s) keeps a reply that load delays from being taken for a missing one.
constexpr int ShortestTimeOut = 1, LongestTimeOut = 14;
bool startPolling(Harness &h, int timeCount)
{
    if (!h.startSim())
        return false;
    h.setSetting(QStringLiteral("Time_Count"), QString::number(timeCount));
    return h.startApp() && h.waitForPolling();
}

QString channelName(int ch)
{
    return QStringLiteral("Ch%1").arg(ch + 1, 2, 10, QLatin1Char('0'));
}

// Requests and replies in line order, each reply paired with the latest request before it
// that has none and asks for what the reply answers (address, command and item). A
// simulator that a loaded machine holds back reads several requests at once and logs them
// before its replies: the nearest request alone could be the wrong one.
struct Exchange {
    QString request;
    QString reply; // empty when none came
};

QList<Exchange> exchanges(const QList<SimEvent> &events)
{
    QList<Exchange> out;
    for (const SimEvent &e : events) {
        if (e.tag == QLatin1String("RX")) {
            out.append({e.payload, QString()});
            continue;
        }
        if (e.tag != QLatin1String("TX") || out.isEmpty())
            continue;
        qsizetype to = -1;
        for (qsizetype i = out.size() - 1; i >= 0 && out[i].reply.isEmpty(); --i)
            if (e2e::replyAnswers(e.payload, out[i].request)) {
                to = i;
                break;
            }
        if (to < 0 && out.last().reply.isEmpty())
            to = out.size() - 1;
        if (to >= 0)
            out[to].reply = e.payload;
    }
    return out;
}

// The events after the simulator carried out a control line: replies to requests that
// came before it follow the old rules.
QList<SimEvent> after(const QList<SimEvent> &events, const QString &command)
{
    for (qsizetype i = events.size() - 1; i >= 0; --i)
        if (events[i].tag == QLatin1String("EV") && events[i].payload == QStringLiteral("cmd ") + command)
            return events.mid(i + 1);
    return {};
}

// The history lines' channel names for one message, in order.
QStringList channelsWith(const QStringList &events, const QString &message)
{
    QStringList out;
    const QString tail = QStringLiteral("\",\"%1\"").arg(message);
    for (const QString &l : events) {
        if (!l.endsWith(tail))
            continue;
        const QStringList items = l.split(QStringLiteral("\",\""));
        if (items.size() == 3)
            out << items.at(1);
    }
    return out;
}

// Waits until the program has answered for the faults in force so far: the fault is
// switched off, then a few more exchanges go by.
bool settle(Harness &h)
{
    return h.waitForNextRequest() && h.waitForNextRequest();
}

} // namespace

class tst_E2eFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void silentController();
    void nakStorm();
    void checksumNoise();
    void portVanishesAndReturns();
};

void tst_E2eFaults::initTestCase()
{
    if (Harness::appPath().isEmpty())
        QSKIP("QTR_APP (the program to run) is not set");
}

// Channel 3 stops answering: each of its requests is tried twice, the others are polled
// as before, and no history line is written for a missing reply. When it answers again
// it is polled as before, without a new scan.
void tst_E2eFaults::silentController()
{
    Harness h;
    QVERIFY2(startPolling(h, ShortestTimeOut), qPrintable(h.describe()));
    constexpr int Silent = 2; // channel 3

    h.sim().clearLog();
    h.sim().command(QStringLiteral("present 3 off"));
    // Long enough for every item of the channel to be asked for at least once.
    const auto silentAsked = [&] {
        int asked = 0;
        for (const QString &f : h.sim().received())
            asked += e2e::frameChannel(f) == Silent;
        return asked;
    };
    QVERIFY2(h.waitFor([&] { return silentAsked() >= 2 * 7; }, 120000, 200),
             qPrintable(QStringLiteral("%1 requests to the silent channel, %2 in all")
                            .arg(silentAsked())
                            .arg(h.sim().received().size())));
    const QList<Exchange> silent = exchanges(after(h.simEvents(), QStringLiteral("present 3 off")));
    QVERIFY(h.appRunning());

    QList<int> asked(95, 0);
    for (qsizetype i = 0; i < silent.size(); ++i) {
        const Exchange &x = silent[i];
        if (e2e::frameChannel(x.request) != Silent) {
            ++asked[e2e::frameChannel(x.request)];
            QVERIFY2(!x.reply.isEmpty(), qPrintable(SimProcess::escape(x.request)));
            continue;
        }
        QVERIFY(x.reply.isEmpty());
        // Two tries, back to back, then on to the next channel.
        if (i + 1 < silent.size() && (i == 0 || silent[i - 1].request != x.request)) {
            QCOMPARE(silent[i + 1].request, x.request);
            if (i + 2 < silent.size())
                QVERIFY(silent[i + 2].request != x.request);
        }
    }
    // Every other channel was polled all the while: at least five whole passes.
    asked.removeAt(Silent);
    QVERIFY2(*std::min_element(asked.begin(), asked.end()) >= 5,
             qPrintable(QString::number(*std::min_element(asked.begin(), asked.end()))));
    QCOMPARE(h.historyEvents(), QStringList());

    // Back again.
    h.sim().clearLog();
    h.sim().command(QStringLiteral("present 3 on"));
    QVERIFY2(h.waitForFrame(readFrame(Silent, QStringLiteral("0085")), 60000), qPrintable(h.describe()));
    QVERIFY(h.waitForNextRequest());
    int answered = 0;
    for (const Exchange &x : exchanges(h.simEvents())) {
        QVERIFY2(e2e::frameItem(x.request) != QLatin1String("0000"), "a new scan");
        if (e2e::frameChannel(x.request) == Silent && !x.reply.isEmpty())
            ++answered;
    }
    QVERIFY(answered >= 1);
    QCOMPARE(h.historyEvents(), QStringList());
    QVERIFY(h.stopApp());
    QCOMPARE(h.unexpectedStderr(), QStringList());
}

// Half of all replies negative: every negative reply is one "NAK" history line of the
// channel that sent it, in line order, and nothing else is written.
void tst_E2eFaults::nakStorm()
{
    Harness h;
    QVERIFY2(startPolling(h, LongestTimeOut), qPrintable(h.describe()));

    h.sim().command(QStringLiteral("seed 11"));
    h.sim().clearLog();
    h.sim().command(QStringLiteral("rate nak 0.5 1"));
    QVERIFY(h.sim().lastCommandOk());
    // Until more than 100 negative replies went out, however slowly the machine runs.
    const auto naksSent = [&] {
        int n = 0;
        for (const SimEvent &e : h.simEvents())
            n += e.tag == QLatin1String("TX") && e.payload.startsWith(QChar(NAK));
        return n;
    };
    QVERIFY2(Harness::waitFor([&] { return naksSent() > 100; }, 120000, 100),
             qPrintable(QStringLiteral("%1 negative replies; ").arg(naksSent()) + h.describe()));
    h.sim().command(QStringLiteral("rate none"));
    QVERIFY2(settle(h), qPrintable(h.describe()));
    QVERIFY(h.appRunning());

    QStringList nakFrom;
    for (const Exchange &x : exchanges(after(h.simEvents(), QStringLiteral("rate nak 0.5 1"))))
        if (!x.reply.isEmpty() && x.reply.at(0) == QChar(NAK))
            nakFrom << channelName(e2e::frameChannel(x.request));
    QVERIFY2(nakFrom.size() > 100, qPrintable(QString::number(nakFrom.size())));

    const QStringList events = h.historyEvents();
    QCOMPARE(channelsWith(events, QStringLiteral("Negative acknowledgement was returned from controller.")), nakFrom);
    QCOMPARE(events.size(), nakFrom.size());
    QVERIFY(h.historyBytes().endsWith("\r\n"));

    // Polling goes on with positive replies.
    h.sim().clearLog();
    QVERIFY(h.waitForNextRequest());
    const QList<Exchange> after = exchanges(h.simEvents());
    QVERIFY(!after.isEmpty() && !after.first().reply.isEmpty() && after.first().reply.at(0) == QChar(ACK));
    QVERIFY(h.stopApp());
    QCOMPARE(h.unexpectedStderr(), QStringList());
}

// 5 % of replies with a wrong checksum: a request is tried again after one, and only a
// request whose both tries failed writes a "CHKSUM" line.
void tst_E2eFaults::checksumNoise()
{
    Harness h;
    QVERIFY2(startPolling(h, LongestTimeOut), qPrintable(h.describe()));

    h.sim().command(QStringLiteral("seed 5"));
    h.sim().clearLog();
    h.sim().command(QStringLiteral("rate checksum 0.05"));
    QVERIFY(h.sim().lastCommandOk());
    // Until more than 20 bad replies went out, however slowly the machine runs.
    const auto badSent = [&] {
        int n = 0;
        for (const SimEvent &e : h.simEvents())
            n += e.tag == QLatin1String("TX") && !e2e::replyChecksumOk(e.payload);
        return n;
    };
    QVERIFY2(Harness::waitFor([&] { return badSent() > 20; }, 120000, 100),
             qPrintable(QStringLiteral("%1 bad replies; ").arg(badSent()) + h.describe()));
    h.sim().command(QStringLiteral("rate none"));
    QVERIFY(settle(h));
    QVERIFY(h.appRunning());

    const QList<Exchange> xs = exchanges(after(h.simEvents(), QStringLiteral("rate checksum 0.05")));
    int bad = 0;
    for (const Exchange &x : xs)
        bad += !x.reply.isEmpty() && !e2e::replyChecksumOk(x.reply);
    QStringList bothFailed;
    int retried = 0;
    for (qsizetype i = 0; i < xs.size(); ++i) {
        if (xs[i].reply.isEmpty() || e2e::replyChecksumOk(xs[i].reply))
            continue;
        // A bad reply is always followed by the same request once more.
        QVERIFY2(i + 1 < xs.size(), "the last reply was bad");
        QCOMPARE(xs[i + 1].request, xs[i].request);
        ++retried;
        if (!xs[i + 1].reply.isEmpty() && !e2e::replyChecksumOk(xs[i + 1].reply))
            bothFailed << channelName(e2e::frameChannel(xs[i].request));
        ++i; // the second try was judged here
    }
    QVERIFY2(bad > 20, qPrintable(QString::number(bad)));
    QCOMPARE(retried + bothFailed.size(), bad);
    QCOMPARE(channelsWith(h.historyEvents(), QStringLiteral("Checksum error occurred.")), bothFailed);
    QCOMPARE(h.historyEvents().size(), bothFailed.size());
    QVERIFY(h.stopApp());
    QCOMPARE(h.unexpectedStderr(), QStringList());
}

// The serial device vanishes while the program polls: the program keeps running without
// spinning, and when the device is back (a new pty behind the same name) it polls on.
void tst_E2eFaults::portVanishesAndReturns()
{
    Harness h;
    QVERIFY2(startPolling(h, ShortestTimeOut), qPrintable(h.describe()));

    h.sim().command(QStringLiteral("hangup"));
    QVERIFY(h.sim().lastCommandOk());
    Harness::pause(500);
    const auto before = h.appStat();
    QVERIFY2(before, qPrintable(h.describe()));
    Harness::pause(3000);
    const auto after = h.appStat();
    QVERIFY2(after, qPrintable(h.describe()));
    QVERIFY2(after->cpuSecs - before->cpuSecs < 0.5,
             qPrintable(QStringLiteral("%1 s of CPU in 3 s without a port").arg(after->cpuSecs - before->cpuSecs)));

    const QString device = h.sim().command(QStringLiteral("reopen"));
    QVERIFY2(device.startsWith(QLatin1Char('/')), qPrintable(device));
    h.sim().clearLog();
    // Polling again on the new device: a status word read and answered.
    QVERIFY2(h.waitFor(
                 [&] {
                     for (const Exchange &x : exchanges(h.simEvents()))
                         if (e2e::frameItem(x.request) == QLatin1String("0085") && !x.reply.isEmpty())
                             return true;
                     return false;
                 },
                 60000, 200),
             qPrintable(h.describe()));
    QVERIFY(h.appRunning());
    QVERIFY(h.stopApp());
    QCOMPARE(h.unexpectedStderr(), QStringList());
}

QTEST_GUILESS_MAIN(tst_E2eFaults)
#include "tst_e2e_faults.moc"
