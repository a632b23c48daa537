// STDComm on a real pseudo-terminal against a scripted controller: exchange outcomes,
// tries, time-outs, stale input, faulty replies, a vanishing device and a bounded close.
#include "PtyPeer.h"
#include "link/STDComm.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <algorithm>

using Script = QList<PtyPeer::Step>;
Q_DECLARE_METATYPE(PtyPeer::Step)

namespace {

QByteArray reply(const QByteArray &data, char type = ' ', char first = 0x06, const QByteArray &item = "0080",
                 char address = ' ')
{
    const QByteArray body = QByteArray(1, address) + ' ' + type + item + data;
    return first + body + STDComm::MakeSum(QString::fromLatin1(body)).toLatin1() + '\x03';
}

PtyPeer::Step say(const QByteArray &bytes, int delayMs = 0)
{
    PtyPeer::Step s;
    s.reply = bytes;
    s.delayMs = delayMs;
    return s;
}

QString text(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes);
}

const QByteArray kPvRead = QByteArray::fromHex("0220202030303830443803");

// The time-out of tries that are answered: a ceiling a loaded machine does not reach, so a
// late answer is never taken for a missing one. A met wait returns at once, so it costs nothing.
constexpr int kAnsweredMs = 10000;

// What a plain wait of `ms` takes on this machine now, in an event loop that gives `work`
// its turn WaitHookEveryMs after the previous turn ended, as the link gives the hook: the
// whole wait, and the longest time between the end of one turn and the start of the next
// (the wait's end included).
struct PlainWait {
    qint64 took = 0;
    qint64 longestGap = 0;
};

PlainWait plainWait(int ms, int workMs)
{
    PlainWait w;
    QElapsedTimer t;
    qint64 lastEnd = 0;
    QEventLoop loop;
    QTimer turn;
    turn.setSingleShot(true);
    turn.setTimerType(Qt::PreciseTimer);
    QObject::connect(&turn, &QTimer::timeout, &loop, [&] {
        w.longestGap = qMax(w.longestGap, t.elapsed() - lastEnd);
        QThread::msleep(ulong(workMs));
        lastEnd = t.elapsed();
        turn.start(STDComm::WaitHookEveryMs);
    });
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    t.start();
    turn.start(STDComm::WaitHookEveryMs);
    loop.exec();
    w.took = t.elapsed();
    w.longestGap = qMax(w.longestGap, w.took - lastEnd);
    return w;
}

} // namespace

class TstStdcommLine : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void workedExample();
    void outcomes_data();
    void outcomes();
    void lateReplyNotTakenAsNext_data();
    void lateReplyNotTakenAsNext();
    void timeOutFromSend();
    void replyTakenOnArrival_data();
    void replyTakenOnArrival();
    void eventsWhileWaiting_data();
    void eventsWhileWaiting();
    void waitHookKeepsTimeOut_data();
    void waitHookKeepsTimeOut();
    void waitHookAbandons();
    void waitHookNotWhereEventsRun();
    void deviceVanishes_data();
    void deviceVanishes();
    void closeIsBounded();
    void inputBufferAndClear();
    void reopenAndPtyCountsAsCtsOn();

private:
    bool openOn(PtyPeer &peer, bool eventsCheck = true);
    std::unique_ptr<PtyPeer> peer;
    std::unique_ptr<STDComm> comm;
    QStringList messages;
};

void TstStdcommLine::init()
{
    peer = std::make_unique<PtyPeer>();
    QVERIFY(peer->isValid());
    comm = std::make_unique<STDComm>();
    messages.clear();
    comm->setMessageHook([this](const QString &t, const QString &) { messages << t; });
    // The peer is a forked child: on a loaded machine its reply can take longer than the
    // link's default 100 ms. The cases about time-outs set their own.
    comm->setTimeOut(3000);
    QVERIFY(openOn(*peer));
}

void TstStdcommLine::cleanup()
{
    if (comm)
        comm->PortClose();
    comm.reset();
    peer.reset();
}

bool TstStdcommLine::openOn(PtyPeer &p, bool eventsCheck)
{
    qputenv("QTR_COM1", p.devicePath().toLocal8Bit());
    comm->setPort("COM1");
    comm->setEventsCheck(eventsCheck);
    return comm->PortOpen();
}

void TstStdcommLine::workedExample()
{
    const QByteArray answer = reply("0123");
    peer->start({say(answer)});
    const QString r = comm->RWcomm(" ", " ", " ", "0080", "", 3);
    QCOMPARE(r, text(answer));
    QCOMPARE(r.size(), 15);
    QCOMPARE(comm->GetNData(r, 1), QString("0123"));
    QCOMPARE(comm->GetNData(r, 0), QString("0123"));
    QCOMPARE(comm->GetNData(r, 2), QString());
    QCOMPARE(comm->isDataNum(r), qint16(1));
    QCOMPARE(comm->OutputBuffer(), text(kPvRead));
    QCOMPARE(peer->received(), QList<QByteArray>{kPvRead});
}

void TstStdcommLine::outcomes_data()
{
    QTest::addColumn<Script>("script");
    QTest::addColumn<int>("tries");
    QTest::addColumn<int>("timeOut");
    QTest::addColumn<QByteArray>("result");
    QTest::addColumn<int>("sent");
    // The rows whose peer answers at once wait for it as long as a forked child may take to
    // answer on a loaded machine; the rows that end in a time-out keep short ones.
    const int answered = 3000;

    const QByteArray good = reply("0123");
    const QByteArray nak = [] { // error code "5" in third place
        QByteArray body = " 5 0080";
        return QByteArray("\x15") + body + STDComm::MakeSum(QString::fromLatin1(body)).toLatin1() + '\x03';
    }();
    QByteArray lower = reply("00FF"); // checksum "EC"
    lower.replace(12, 2, "ec");
    QByteArray changed = good;
    changed[10] = '9';
    const QByteArray esc("\x1b");
    const QByteArray high = reply(QByteArray(1, char(0xB0)) + "123");
    QByteArray big(1100, '0');
    big = reply(big);
    PtyPeer::Step chunked = say(good);
    chunked.chunk = 3;
    chunked.gapMs = 15;
    PtyPeer::Step flooded = say(good);
    flooded.floodMs = 400;
    PtyPeer::Step floodOnly;
    floodOnly.floodMs = 600;

    QTest::newRow("reply") << Script{say(good)} << 3 << answered << good << 1;
    QTest::newRow("NAK is an answer, not retried") << Script{say(nak)} << 3 << answered << nak << 1;
    QTest::newRow("lower-case checksum, twice") << Script{say(lower), say(lower)} << 2 << answered << esc << 2;
    QTest::newRow("one data character changed") << Script{say(changed)} << 1 << answered << esc << 1;
    QTest::newRow("bad checksum, then good") << Script{say(changed), say(good)} << 3 << answered << good << 2;
    QTest::newRow("no reply, three tries") << Script{} << 3 << 100 << QByteArray() << 3;
    QTest::newRow("no tries") << Script{say(good)} << 0 << 100 << QByteArray() << 0;
    QTest::newRow("negative tries") << Script{say(good)} << -2 << 100 << QByteArray() << 0;
    QTest::newRow("noise with ETX before ACK") << Script{say("xx\x03\x02"
                                                             "ab\x03"
                                                             + good)}
                                               << 1 << answered << good << 1;
    QTest::newRow("second ACK restarts") << Script{say("\x06 12" + good)} << 1 << answered << good << 1;
    QTest::newRow("NAK then ACK restarts") << Script{say("\x15 1" + good)} << 1 << answered << good << 1;
    QTest::newRow("no ETX") << Script{say(good.chopped(1))} << 1 << 150 << QByteArray() << 1;
    QTest::newRow("no ACK") << Script{say(good.mid(1))} << 1 << 150 << QByteArray() << 1;
    QTest::newRow("ETX only") << Script{say("\x03\x03\x03")} << 1 << 150 << QByteArray() << 1;
    QTest::newRow("ACK ETX") << Script{say("\x06\x03")} << 1 << answered << esc << 1;
    QTest::newRow("ACK, one character, ETX") << Script{say("\x06x\x03")} << 1 << answered << esc << 1;
    QTest::newRow("bare checksum of nothing") << Script{say("\x06"
                                                            "00\x03")}
                                              << 1 << answered
                                              << QByteArray("\x06"
                                                            "00\x03")
                                              << 1;
    QTest::newRow("bytes above 7Fh before ACK") << Script{say("\xff\x80\xfe" + good)} << 1 << answered << good << 1;
    QTest::newRow("byte above 7Fh inside, summed") << Script{say(high)} << 1 << answered << high << 1;
    QTest::newRow("reply in small pieces") << Script{{chunked}} << 1 << answered << good << 1;
    QTest::newRow("trailing bytes after ETX") << Script{say(good + "zz\x06")} << 1 << answered << good << 1;
    QTest::newRow("reply, then a flood") << Script{{flooded}} << 1 << answered << good << 1;
    QTest::newRow("flood without ETX") << Script{{floodOnly}} << 1 << 200 << QByteArray() << 1;
    QTest::newRow("over-long reply is not taken") << Script{say(big)} << 1 << 300 << QByteArray() << 1;
    QTest::newRow("over-long run, then a reply") << Script{say(big.chopped(1) + good)} << 1 << answered << good << 1;
    QTest::newRow("slow reply times out") << Script{say(good, 250)} << 1 << 100 << QByteArray() << 1;

    // Frames of other exchanges on the line (another address, another item): not this
    // request's reply; the try waits on for its own until its time-out.
    const QByteArray otherAddress = reply("0055", ' ', 0x06, "0080", '!');
    const QByteArray otherItem = reply("0004", ' ', 0x06, "0085");
    const QByteArray otherNak = [] {
        QByteArray body = "!1 0080";
        return QByteArray("\x15") + body + STDComm::MakeSum(QString::fromLatin1(body)).toLatin1() + '\x03';
    }();
    PtyPeer::Step strayThenOwn = say(otherAddress + good);
    strayThenOwn.chunk = int(otherAddress.size());
    strayThenOwn.gapMs = 60;
    QTest::newRow("another address's reply first") << Script{say(otherAddress + good)} << 1 << answered << good << 1;
    QTest::newRow("another item's reply first") << Script{say(otherItem + good)} << 1 << answered << good << 1;
    QTest::newRow("another address's NAK first") << Script{say(otherNak + good)} << 1 << answered << good << 1;
    QTest::newRow("own reply 60 ms after a stray one") << Script{{strayThenOwn}} << 1 << answered << good << 1;
    QTest::newRow("only stray replies: time-out, tried again")
        << Script{say(otherAddress), say(otherItem)} << 2 << 100 << QByteArray() << 2;
}

void TstStdcommLine::outcomes()
{
    QFETCH(Script, script);
    QFETCH(int, tries);
    QFETCH(int, timeOut);
    QFETCH(QByteArray, result);
    QFETCH(int, sent);
    peer->start(script);
    comm->setTimeOut(timeOut);
    QElapsedTimer t;
    t.start();
    const QString r = comm->RWcomm(" ", " ", " ", "0080", "", qint16(tries));
    const qint64 ms = t.elapsed();
    QCOMPARE(r.toLatin1(), result);
    // No try outlasts its time-out: each may end as late as a plain wait of its length
    // ends on this machine now (measured only when it matters: it takes a try's time).
    const qint64 slack = qMax(tries, 0) * qint64(timeOut) + 250;
    const qint64 late = ms <= slack ? 0 : qMax<qint64>(plainWait(timeOut, 0).took - timeOut, 0);
    const qint64 most = slack + qMax(tries, 0) * late;
    QVERIFY2(ms <= most,
             qPrintable(QString("took %1 ms, at most %2 ms (a wait came %3 ms late)").arg(ms).arg(most).arg(late)));
    const QList<QByteArray> frames = peer->received();
    QCOMPARE(frames.size(), sent);
    for (const QByteArray &f : frames)
        QCOMPARE(f, kPvRead);
}

void TstStdcommLine::lateReplyNotTakenAsNext_data()
{
    QTest::addColumn<bool>("eventsCheck");
    QTest::newRow("blocking wait") << true;
    QTest::newRow("wait runs events") << false;
}

void TstStdcommLine::lateReplyNotTakenAsNext()
{
    QFETCH(bool, eventsCheck);
    comm->setEventsCheck(eventsCheck);
    const QByteArray first = reply("1111");
    const QByteArray second = reply("2222");
    peer->start({say(first, 250), say(second)});
    comm->setTimeOut(100);
    QCOMPARE(comm->RWcomm(" ", " ", " ", "0080", "", 1), QString());
    // The first answer arrives, too late: it waits on the line when the next request goes.
    QVERIFY(peer->waitArrived(int(first.size())));
    comm->setTimeOut(kAnsweredMs);
    QCOMPARE(comm->RWcomm(" ", " ", " ", "0080", "", 1), text(second));
    QCOMPARE(peer->received().size(), 2);
}

void TstStdcommLine::timeOutFromSend()
{
    const QByteArray good = reply("0123");
    peer->start({say(good, 150), say(good, 500)});
    // The reply ends the wait: not before it came, and well before the time-out (long, so
    // that a forked peer on a loaded machine meets it).
    comm->setTimeOut(3000);
    QElapsedTimer t;
    t.start();
    QCOMPARE(comm->RWcomm(" ", " ", " ", "0080", "", 1), text(good));
    const qint64 answeredMs = t.elapsed();
    QVERIFY2(answeredMs >= 140 && answeredMs < 3000, qPrintable(QString::number(answeredMs)));
    // A short try ends at its time-out, not at the reply 500 ms after the request (later
    // than any wake-up of this try on a loaded machine), and no later than a plain wait of
    // its length on this machine now, before or after it.
    comm->setTimeOut(20);
    const PlainWait before = plainWait(20, 0);
    t.restart();
    QCOMPARE(comm->RWcomm(" ", " ", " ", "0080", "", 1), QString());
    const qint64 ms = t.elapsed();
    const PlainWait after = plainWait(20, 0);
    const qint64 plainMs = qMax(before.took, after.took);
    QVERIFY2(ms >= 19 && ms < plainMs + 130,
             qPrintable(QStringLiteral("%1 ms; a plain wait of 20 ms: %2 ms").arg(ms).arg(plainMs)));
}

// A reply that has arrived is taken then, however the wait is made: an exchange with a
// peer that answers at once ends about when that answer reaches the line. How long that
// takes on this machine now is measured in the same row, beside each exchange: a request
// written on the link's side, its answer counted on arrival and left unread. Load
// stretches both at random; a link that leaves an answer unread for a while does so in
// every exchange, so the quickest of each are compared.
void TstStdcommLine::replyTakenOnArrival_data()
{
    QTest::addColumn<bool>("eventsCheck");
    QTest::addColumn<bool>("hook");
    QTest::newRow("blocking wait") << true << false;
    QTest::newRow("blocking wait, hook every 50 ms") << true << true;
    QTest::newRow("wait runs events") << false << false;
}

void TstStdcommLine::replyTakenOnArrival()
{
    QFETCH(bool, eventsCheck);
    QFETCH(bool, hook);
    constexpr int rounds = 5;
    const QByteArray good = reply("0123");
    peer->start(Script(2 * rounds, say(good)));
    comm->setEventsCheck(eventsCheck);
    comm->setTimeOut(kAnsweredMs);
    if (hook)
        comm->setWaitHook([] { return true; });
    QList<qint64> plain;
    QList<qint64> exchanges;
    for (int i = 0; i < rounds; ++i) {
        comm->RecvBufClear();
        QElapsedTimer t;
        t.start();
        peer->writeAsLink(kPvRead);
        QVERIFY2(peer->waitArrived(int(good.size()), kAnsweredMs), "the peer did not answer the test's request");
        plain << t.elapsed();
        t.restart();
        QCOMPARE(comm->RWcomm(" ", " ", " ", "0080", "", 1), text(good));
        exchanges << t.elapsed();
    }
    comm->setWaitHook({});
    QCOMPARE(peer->received().size(), 2 * rounds);
    const qint64 quickestPlain = *std::min_element(plain.begin(), plain.end());
    const qint64 quickest = *std::min_element(exchanges.begin(), exchanges.end());
    auto list = [](const QList<qint64> &ms) {
        QStringList l;
        for (qint64 v : ms)
            l << QString::number(v);
        return l.join(QLatin1Char(' '));
    };
    QVERIFY2(quickest < quickestPlain + 2 * qint64(STDComm::WaitHookEveryMs),
             qPrintable(QStringLiteral("exchanges took %1 ms; the answer reached the line in %2 ms")
                            .arg(list(exchanges), list(plain))));
}

void TstStdcommLine::eventsWhileWaiting_data()
{
    QTest::addColumn<bool>("eventsCheck");
    QTest::newRow("EventsCheck False: events run") << false;
    QTest::newRow("EventsCheck True: blocks") << true;
}

void TstStdcommLine::eventsWhileWaiting()
{
    QFETCH(bool, eventsCheck);
    comm->setEventsCheck(eventsCheck);
    const QByteArray good = reply("0123");
    peer->start({say(good, 200), say(QByteArray(), 0)});
    comm->setTimeOut(kAnsweredMs);
    int ticks = 0;
    QTimer timer;
    timer.setInterval(10);
    connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    QCOMPARE(comm->RWcomm(" ", " ", " ", "0080", "", 1), text(good));
    const int during = ticks;
    if (eventsCheck)
        QCOMPARE(during, 0);
    else
        QVERIFY2(during >= 5, qPrintable(QString::number(during)));
    // Waiting through a whole time-out costs one try, not two: less than a plain wait of
    // its length, the same timer running, takes on this machine now, plus half a try.
    comm->setTimeOut(500);
    const PlainWait before = plainWait(500, 0);
    QElapsedTimer t;
    t.start();
    QCOMPARE(comm->RWcomm(" ", " ", " ", "0080", "", 1), QString());
    const qint64 ms = t.elapsed();
    const PlainWait after = plainWait(500, 0);
    const qint64 plainMs = qMax(before.took, after.took);
    QVERIFY2(ms >= 495 && ms < plainMs + 500 / 2,
             qPrintable(QStringLiteral("%1 ms; a plain wait of 500 ms: %2 ms").arg(ms).arg(plainMs)));
}

// A blocked wait still gives the thread back through the hook, and the line stays as exact
// as without: every try is made and waits its whole time-out, a reply that comes while the
// hook runs is taken, and the hook stretches neither a try nor the time between its turns.
// Those last two are upper bounds on time, which a loaded machine stretches for any wait:
// they are taken against a plain wait of the same length, with the same work every
// WaitHookEveryMs, measured in the same row before and after the exchange. How often the
// running program's thread comes back while a controller is silent is measured by
// bench/wait.
void TstStdcommLine::waitHookKeepsTimeOut_data()
{
    QTest::addColumn<int>("hookWorkMs");   // what the hook itself takes
    QTest::addColumn<int>("replyAfterMs"); // from the peer; -1: the peer stays silent
    QTest::addColumn<bool>("hookReplies"); // the hook's first run writes the reply itself
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<int>("tries");
    QTest::newRow("silent, idle hook") << 0 << -1 << false << 400 << 2;
    QTest::newRow("silent, busy hook") << 20 << -1 << false << 300 << 2;
    // The reply is on the line before the hook returns, and the hook returns after the
    // try's time-out: no peer's timing decides which comes first.
    QTest::newRow("reply while the hook runs") << 0 << -1 << true << 500 << 1;
    QTest::newRow("reply after a few hooks") << 5 << 230 << false << 3000 << 1;
}

void TstStdcommLine::waitHookKeepsTimeOut()
{
    QFETCH(int, hookWorkMs);
    QFETCH(int, replyAfterMs);
    QFETCH(bool, hookReplies);
    QFETCH(int, timeoutMs);
    QFETCH(int, tries);
    const QByteArray good = reply("0123");
    const bool answered = hookReplies || replyAfterMs >= 0;
    const qint64 wanted = replyAfterMs < 0 ? qint64(timeoutMs) * tries : replyAfterMs;
    Script script;
    for (int i = 0; i < tries; ++i)
        script << (replyAfterMs < 0 ? say(QByteArray()) : say(good, replyAfterMs));
    comm->setTimeOut(timeoutMs);
    // The silent rows set one exchange against one plain wait, and a machine loaded enough
    // stalls either of them now and then, for longer than a try's slack. A link that
    // stretches a try or keeps the thread does so in every exchange, a stall hits one: the
    // upper bounds are measured up to three times and must hold once; everything else is
    // checked every time.
    const int attempts = answered ? 1 : 3;
    QStringList missed;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        const PlainWait before = answered ? PlainWait() : plainWait(int(wanted), hookWorkMs);
        peer->start(script);
        QElapsedTimer t;
        QList<qint64> calls; // start and end of every run, in ms since the request
        bool replied = false;
        comm->setWaitHook([&] {
            calls << t.elapsed();
            QThread::msleep(ulong(hookWorkMs));
            if (hookReplies && !replied) {
                replied = true;
                peer->write(good);
                if (!peer->waitArrived(int(good.size())))
                    qWarning("the reply did not reach the line");
                // Past the try's time-out (which started after t) before the link looks again.
                while (t.elapsed() <= timeoutMs + 10)
                    QThread::msleep(5);
            }
            calls << t.elapsed();
            return true;
        });
        t.start();
        const QString got = comm->RWcomm(" ", " ", " ", "0080", "", qint16(tries));
        const qint64 took = t.elapsed();
        comm->setWaitHook({});
        QCOMPARE(got, answered ? text(good) : QString());
        QCOMPARE(peer->received().size(), tries * attempt);
        QVERIFY(!calls.isEmpty());
        if (hookReplies) {
            // Taken although the hook that saw it come ran past the try's end. Nothing here
            // is timed: the rows before and after time the wait and the hook's turns.
            QVERIFY(replied);
            QVERIFY2(calls[1] > timeoutMs, qPrintable(QStringLiteral("hook ended at %1 ms").arg(calls[1])));
            return;
        }
        // Every try whole, however loaded the machine.
        QVERIFY2(took >= wanted - 5, qPrintable(QStringLiteral("%1 ms for %2 wanted").arg(took).arg(wanted)));
        qint64 longestGap = 0;
        qint64 last = 0;
        for (int i = 0; i < calls.size(); i += 2) {
            longestGap = qMax(longestGap, calls[i] - last);
            last = calls[i + 1];
        }
        if (answered) {
            // The reply, not the time-out, ended the wait: the hook's turns did not hide it.
            QVERIFY2(took < timeoutMs, qPrintable(QStringLiteral("%1 ms, time-out %2 ms").arg(took).arg(timeoutMs)));
            return;
        }
        longestGap = qMax(longestGap, took - last);
        const PlainWait after = plainWait(int(wanted), hookWorkMs);
        const qint64 plainTook = qMax(before.took, after.took);
        const qint64 plainGap = qMax(before.longestGap, after.longestGap);
        // The hook's time is part of the try, not added to it. Each try ends on a wake-up of
        // its own, which may come as late as the plain wait's end did.
        const qint64 late = qMax<qint64>(plainTook - wanted, 0);
        const bool triesKept = took < wanted + tries * late + STDComm::WaitHookEveryMs;
        // The thread comes back about as often as a plain wait lets the same work run.
        const bool turnsKept = longestGap < plainGap + 2 * qint64(STDComm::WaitHookEveryMs);
        if (triesKept && turnsKept)
            return;
        missed << QStringLiteral("the exchange %1 ms with at most %2 ms without the hook; a plain wait of %3 ms: "
                                 "%4 ms with at most %5 ms without its work")
                      .arg(took)
                      .arg(longestGap)
                      .arg(wanted)
                      .arg(plainTook)
                      .arg(plainGap);
    }
    QFAIL(qPrintable(QStringLiteral("in none of %1 exchanges were the tries and the hook's turns kept: ").arg(attempts)
                     + missed.join(QStringLiteral("; "))));
}

// The hook's false gives the exchange up at once: no further try, and the next exchange
// is a whole one again.
void TstStdcommLine::waitHookAbandons()
{
    const QByteArray good = reply("0123");
    peer->start({say(QByteArray()), say(good, 150)});
    comm->setTimeOut(kAnsweredMs);
    int runs = 0;
    comm->setWaitHook([&] { return ++runs < 3; });
    QElapsedTimer t;
    t.start();
    QCOMPARE(comm->RWcomm(" ", " ", " ", "0080", "", 3), QString());
    // Given up at the third run, not at the end of the try.
    QVERIFY2(t.elapsed() < kAnsweredMs / 2, qPrintable(QStringLiteral("given up after %1 ms").arg(t.elapsed())));
    QCOMPARE(runs, 3);
    runs = -100;
    t.restart();
    QCOMPARE(comm->RWcomm(" ", " ", " ", "0080", "", 3), text(good));
    QVERIFY(t.elapsed() >= 140);
    comm->setWaitHook({});
    QCOMPARE(peer->received().size(), 2);
}

// The hook is for a wait that blocks: where the wait runs events itself it is not used,
// and its first turn is due WaitHookEveryMs after the request, never before a wait (a
// reply that comes at once needs none). The peer's reply is not timed: on a loaded machine
// it may come after that turn.
void TstStdcommLine::waitHookNotWhereEventsRun()
{
    const QByteArray good = reply("0123");
    peer->start({say(good, 200), say(good)});
    comm->setTimeOut(kAnsweredMs);
    QElapsedTimer t;
    QList<qint64> runs; // ms since the request
    comm->setWaitHook([&] {
        runs << t.elapsed();
        return true;
    });
    comm->setEventsCheck(false);
    t.start();
    QCOMPARE(comm->RWcomm(" ", " ", " ", "0080", "", 1), text(good));
    QCOMPARE(runs.size(), 0);
    comm->setEventsCheck(true);
    t.restart();
    QCOMPARE(comm->RWcomm(" ", " ", " ", "0080", "", 1), text(good));
    const qint64 answeredMs = t.elapsed();
    comm->setWaitHook({});
    for (qint64 at : runs)
        QVERIFY2(
            at >= STDComm::WaitHookEveryMs - 1,
            qPrintable(QStringLiteral("the hook ran at %1 ms; the reply was taken at %2 ms").arg(at).arg(answeredMs)));
}

void TstStdcommLine::deviceVanishes_data()
{
    QTest::addColumn<bool>("eventsCheck");
    QTest::addColumn<bool>("whileWaiting");
    QTest::newRow("gone while waiting, blocking") << true << true;
    QTest::newRow("gone while waiting, events") << false << true;
    QTest::newRow("gone before the request") << true << false;
}

void TstStdcommLine::deviceVanishes()
{
    QFETCH(bool, eventsCheck);
    QFETCH(bool, whileWaiting);
    comm->setEventsCheck(eventsCheck);
    comm->setTimeOut(kAnsweredMs);
    PtyPeer::Step gone;
    gone.vanish = true;
    if (whileWaiting) {
        peer->start({gone});
        peer->releaseMaster();
    } else {
        peer->vanish();
    }
    QElapsedTimer t;
    t.start();
    try {
        comm->RWcomm(" ", " ", " ", "0080", "", 3);
        QFAIL("no error raised");
    } catch (const STDCommError &e) {
        QCOMPARE(e.number(), int(STDCommError::LineFailed));
        QVERIFY(!e.text().isEmpty());
    }
    // Raised when the device went, not at the end of a try.
    QVERIFY2(t.elapsed() < kAnsweredMs / 2, qPrintable(QString("raised after %1 ms").arg(t.elapsed())));
    // Later calls fail at once; the object stays usable.
    try {
        comm->RWcomm(" ", " ", " ", "0080", "", 1);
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
    comm->PortClose();
    PtyPeer fresh;
    fresh.start({say(reply("0042"))});
    QVERIFY(openOn(fresh));
    QCOMPARE(comm->GetNData(comm->RWcomm(" ", " ", " ", "0080", "", 1), 1), QString("0042"));
    comm->PortClose();
}

void TstStdcommLine::closeIsBounded()
{
    // A peer that never reads: the request cannot leave, and closing must not wait for it.
    peer->start({}, true);
    comm->setTimeOut(50);
    QCOMPARE(comm->RWcomm(" ", " ", "P", "0010", QString(300000, 'A'), 1), QString());
    QElapsedTimer t;
    t.start();
    comm->PortClose();
    const qint64 ms = t.elapsed();
    // The drain's bound, as late as a plain wait of its length ends on this machine now.
    const qint64 plainMs = plainWait(STDComm::CloseDrainMaxMs, 0).took;
    QVERIFY2(
        ms < plainMs + 500,
        qPrintable(
            QString("took %1 ms; a plain wait of %2 ms: %3 ms").arg(ms).arg(STDComm::CloseDrainMaxMs).arg(plainMs)));
    QCOMPARE(comm->CommID(), -1);
    comm->PortClose();
}

void TstStdcommLine::inputBufferAndClear()
{
    peer->write("abc");
    QVERIFY(peer->waitArrived(3));
    QCOMPARE(comm->InputBuffer(), QString("abc")); // all of it before any exchange

    // Characters after the reply's ETX came in the same write as the reply, so they are
    // in with it; then a character written now: one character per read after an exchange.
    const QByteArray good = reply("0123");
    peer->start({say(good + "XY")});
    QCOMPARE(comm->RWcomm(" ", " ", " ", "0080", "", 1), text(good));
    QCOMPARE(comm->InputBuffer(), QString("X"));
    QCOMPARE(comm->InputBuffer(), QString("Y"));
    peer->stop();
    peer->write("!");
    QVERIFY(peer->waitArrived(1));
    QCOMPARE(comm->InputBuffer(), QString("!"));
    QCOMPARE(comm->InputBuffer(), QString());

    peer->write("junk");
    QVERIFY(peer->waitArrived(4));
    comm->RecvBufClear();
    QCOMPARE(comm->InputBuffer(), QString());
    comm->SendBufClear();
}

void TstStdcommLine::reopenAndPtyCountsAsCtsOn()
{
    QVERIFY(comm->CommID() >= 0);
    QVERIFY(comm->PortOpen()); // open again over an open port
    QVERIFY(comm->CommID() >= 0);
    QVERIFY(messages.isEmpty());
    const QByteArray good = reply("0123");
    peer->start({say(good)});
    QCOMPARE(comm->RWcomm(" ", " ", " ", "0080", "", 1), text(good));
    comm->PortClose();
    QCOMPARE(comm->CommID(), -1);
    QVERIFY(comm->PortOpen());
}

QTEST_MAIN(TstStdcommLine)
#include "tst_stdcomm_line.moc"
