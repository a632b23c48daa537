// The whole program on the line, as the controllers see it: the connection test, the
// start-up scan of every address, then the poll rotation; a failed connection test that
// waits for the operator without touching the line; a setting changed at a controller's
// keys that makes the program read that channel's settings again.
#include "tests/e2e/E2eHarness.h"
#include "tests/support/ItemReference.h"

#include <QTest>

#include <map>

using e2e::frame;
using e2e::Harness;
using e2e::readFrame;

namespace {

// The codes of the settings a channel with these option words is read for, in order.
QStringList readSetCodes(int opt, int opt2)
{
    QStringList out;
    for (int k : itemref::readSet(opt, opt2))
        out << QString::fromLatin1(itemref::Rows[k].code);
    return out;
}

// The monitor item a pass reads from a channel with this option word.
QString pollCode(int pass, int opt)
{
    switch (pass) {
    case 0:
        return QStringLiteral("0080");
    case 1:
        return QStringLiteral("0085");
    case 2:
        return QStringLiteral("0003");
    case 3:
        return QStringLiteral("0081");
    case 4:
        return QString::fromLatin1((opt & 0x100) ? "0082" : "0080");
    case 5:
        return QString::fromLatin1((opt & 0x20) ? "0088" : "0081");
    default:
        return QString::fromLatin1((opt & 0x40) ? "0089" : "0080");
    }
}

QString show(const QString &f)
{
    return SimProcess::escape(f);
}

// First difference of two frame lists, for a readable failure.
QString firstDifference(const QStringList &got, const QStringList &want)
{
    for (qsizetype i = 0; i < want.size(); ++i) {
        if (i >= got.size())
            return QStringLiteral("frame %1: nothing received, expected %2").arg(i).arg(show(want[i]));
        if (got[i] != want[i])
            return QStringLiteral("frame %1: got %2, expected %3 (previous %4)")
                .arg(i)
                .arg(show(got[i]), show(want[i]), i > 0 ? show(want[i - 1]) : QStringLiteral("-"));
    }
    return QString();
}

} // namespace

class tst_E2eLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startupToPolling();
    void connectionTestFails();
    void frontKeyChangeRereads();
    void restartAfterKilledRun();
};

void tst_E2eLine::initTestCase()
{
    if (Harness::appPath().isEmpty())
        QSKIP("QTR_APP (the program to run) is not set");
}

// From the first byte on: one connection test, a probe of each of the 95 addresses (one
// try: absent channels answer nothing), the fixed start-up exchanges and the fitted
// setting items of each present channel, then two full poll rotations.
void tst_E2eLine::startupToPolling()
{
    // Channels 1, 2 and 5 present; channel 2 with heating/cooling and both heater
    // currents fitted and the output-at-abnormal item enabled.
    Harness h({QStringLiteral("--channels"), QStringLiteral("1,2,5"), QStringLiteral("--still")});
    QVERIFY(h.startSim());
    h.sim().command(QStringLiteral("set 2 opt 0x160"));
    h.sim().command(QStringLiteral("set 2 opt2 0x10"));
    QVERIFY(h.sim().lastCommandOk());
    h.setSetting(QStringLiteral("Time_Count"), QStringLiteral("1"));
    h.sim().clearLog();

    QVERIFY(h.startApp());
    QVERIFY2(h.waitForPolling(), qPrintable(h.appExitDescription()));

    const QList<int> present{0, 1, 4};
    const std::map<int, std::pair<int, int>> options{{0, {0, 0}}, {1, {0x160, 0x10}}, {4, {0, 0}}};

    QStringList want{readFrame(0, QStringLiteral("0080"))};
    for (int ch = 0; ch < 95; ++ch) {
        want << readFrame(ch, QStringLiteral("0000"));
        if (!present.contains(ch))
            continue;
        want << readFrame(ch, QStringLiteral("00A2")) << readFrame(ch, QStringLiteral("00A1"))
             << e2e::writeFrame(ch, QStringLiteral("0000"), QStringLiteral("0001"))
             << frame(ch, QStringLiteral("a"), QString())
             << frame(ch, QStringLiteral("q"), QStringLiteral("0000"), QStringLiteral("0000"));
        const auto [opt, opt2] = options.at(ch);
        for (const QString &code : readSetCodes(opt, opt2))
            want << readFrame(ch, code);
    }
    const qsizetype scanFrames = want.size();
    for (int round = 0; round < 2; ++round)
        for (int pass = 0; pass < 7; ++pass)
            for (int ch : present)
                want << readFrame(ch, pollCode(pass, options.at(ch).first));

    // The 100 ms time-out keeps the probes of absent addresses short; a present channel's
    // reply that a loaded machine delays past it is rightly tried again, and the log shows
    // it late. Only such tries are left out of the count.
    int dueRetries = 0;
    const auto requests = [&] { return e2e::requestsLessDueRetries(h.simEvents(), 100, &dueRetries); };
    QVERIFY2(h.waitFor([&] { return requests().size() >= want.size(); }, 60000),
             qPrintable(QStringLiteral("%1 of %2 frames").arg(requests().size()).arg(want.size())));
    const QStringList got = requests().mid(0, want.size());
    QVERIFY(h.appRunning());
    QVERIFY2(got == want, qPrintable(firstDifference(got, want)
                                     + QStringLiteral(" (%1 due second tries left out)").arg(dueRetries)));
    // Two channels without options and one whose fittings add setting reads.
    const qsizetype plain = readSetCodes(0, 0).size(), fitted = readSetCodes(0x160, 0x10).size();
    QVERIFY(fitted > plain);
    QCOMPARE(scanFrames, 1 + 95 + 3 * 5 + plain + fitted + plain);

    // Every request so far got its answer from a present channel: no frame went twice.
    const QList<e2e::SimEvent> ev = h.simEvents();
    int junk = 0;
    for (const e2e::SimEvent &e : ev)
        junk += e.tag == QLatin1String("JUNK");
    QCOMPARE(junk, 0);

    QVERIFY(h.stopApp());
    QCOMPARE(h.unexpectedStderr(), QStringList());
}

// No answer to the connection test: two tries, then the communication conditions dialog
// waits for the operator; nothing more goes on the line, and the program does not spin.
void tst_E2eLine::connectionTestFails()
{
    Harness h({QStringLiteral("--channels"), QStringLiteral("2-3"), QStringLiteral("--still")});
    QVERIFY(h.startSim());
    h.setSetting(QStringLiteral("Time_Count"), QStringLiteral("1"));
    h.sim().clearLog();

    QVERIFY(h.startApp());
    const QString test = readFrame(0, QStringLiteral("0080"));
    QVERIFY(h.waitForFrame(test, 10000, 2));
    Harness::pause(500);
    const auto before = h.appStat();
    QVERIFY(before);
    Harness::pause(2000);
    const auto after = h.appStat();
    QVERIFY2(after, qPrintable(h.appExitDescription()));

    QCOMPARE(h.sim().received(), (QStringList{test, test}));
    QVERIFY2(after->cpuSecs - before->cpuSecs < 0.3,
             qPrintable(QStringLiteral("%1 s of CPU in 2 s of waiting").arg(after->cpuSecs - before->cpuSecs)));
    // The alarm history file of the run exists with its header, whatever the line does.
    QCOMPARE(h.historyLines().size(), 2);

    QVERIFY(h.stopApp());
}

// A setting changed at a controller's keys raises the re-read request bit in its status
// word: after that status read the program reads all settings of that channel again,
// then polls on.
void tst_E2eLine::frontKeyChangeRereads()
{
    Harness h;
    QVERIFY(h.startSim());
    // Every channel answers: the longest time-out (4 s) keeps a reply that load delays
    // from being tried again in the middle of the frames counted here.
    h.setSetting(QStringLiteral("Time_Count"), QStringLiteral("14"));
    QVERIFY(h.startApp());
    QVERIFY2(h.waitForPolling(), qPrintable(h.appExitDescription()));

    constexpr int Ch = 6; // channel 7
    h.sim().command(QStringLiteral("set 7 key 0001 150"));
    QVERIFY(h.sim().lastCommandOk());
    h.sim().clearLog();
    const QString status = readFrame(Ch, QStringLiteral("0085"));
    const QStringList reread = [] {
        QStringList r;
        for (const QString &code : readSetCodes(0, 0))
            r << readFrame(Ch, code);
        return r;
    }();
    QVERIFY(h.waitFor(
        [&] {
            const QStringList got = h.sim().received();
            const qsizetype at = got.indexOf(status);
            return at >= 0 && got.size() >= at + 1 + reread.size() + 1;
        },
        60000, 100));

    const QStringList got = h.sim().received();
    const qsizetype at = got.indexOf(status);
    QCOMPARE(got.mid(at + 1, reread.size()), reread);
    // Then the rotation goes on with the next channel's status word.
    QCOMPARE(got.at(at + 1 + reread.size()), readFrame(Ch + 1, QStringLiteral("0085")));
    // The stored status word keeps the bit until the channel's next status read, so the
    // AT state read of the following pass asks for one more re-read; after that the
    // request is gone.
    const QString atState = readFrame(Ch, QStringLiteral("0003"));
    QVERIFY(h.waitFor(
        [&] {
            const QStringList all = h.sim().received();
            return all.count(status) >= 2 && all.size() > all.lastIndexOf(status) + 2;
        },
        60000, 100));
    const QStringList all = h.sim().received();
    const qsizetype at2 = all.indexOf(atState, at + 1 + reread.size());
    QVERIFY(at2 > at + reread.size());
    QCOMPARE(all.mid(at2 + 1, reread.size()), reread);
    QCOMPARE(all.count(reread.first()), 2);
    QVERIFY(h.appRunning());
    QVERIFY(h.stopApp());
    QCOMPARE(h.unexpectedStderr(), QStringList());
}

// A run killed with its port open leaves the terminal with the settings it had made; the
// next start opens the port all the same, passes its connection test and polls.
void tst_E2eLine::restartAfterKilledRun()
{
    Harness h({QStringLiteral("--channels"), QStringLiteral("1-3"), QStringLiteral("--still")});
    QVERIFY(h.startSim());
    h.setSetting(QStringLiteral("Time_Count"), QStringLiteral("1"));
    QVERIFY(h.startApp());
    QVERIFY2(h.waitForPolling(), qPrintable(h.appExitDescription()));
    QVERIFY(h.killApp());

    // What the killed run wrote last may still be on its way to the simulator: a sentinel
    // put on the line behind it (to an absent channel, so nothing answers) marks its end.
    const QString sentinel = readFrame(50, QStringLiteral("00A0"));
    QVERIFY(h.sim().writeAsProgram(sentinel.toLatin1()));
    QVERIFY(!h.sim().receivedBefore(sentinel).contains(QStringLiteral("(no sentinel)")));
    QVERIFY(h.startApp());
    QVERIFY2(h.waitForPolling(), qPrintable(h.describe()));
    QCOMPARE(h.sim().received().value(0), readFrame(0, QStringLiteral("0080")));
    QVERIFY(h.stopApp());
}

QTEST_GUILESS_MAIN(tst_E2eLine)
#include "tst_e2e_line.moc"
