// The end that nobody is asked about: SIGTERM, SIGINT and SIGHUP (a logout, a shutdown,
// a service manager) and the desktop session's end run the exit save, leave logging and
// a running chart marked as running, close the port and end with status 0.
//
// The program as a child process against the simulator for the signals themselves; the
// program in this process, run by its own loop (communicate), for the order of things
// when the end comes while a job, the port test or the exit question is under way.
#include "tests/e2e/E2eHarness.h"

#include "app/ProgramEntry.h"
#include "core/Model.h"
#include "line/LineWork.h"
#include "mainwindow/MainDisp.h"
#include "mainwindow/MainMenus.h"
#include "platform/AppIdentity.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/ui/Beep.h"
#include "platform/ui/ExitWatcher.h"
#include "platform/ui/Messages.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/SimProcess.h"
#include "tests/support/FileBytes.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>

using e2e::Harness;
using e2e::readFrame;

namespace {

QString S(const char *t)
{
    return QString::fromUtf8(t);
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

// A chart file (199 little-endian records of 4 bytes): long axis, 5 s, Y 400 to 0, four
// divisions, channel 1 selected or none, and the run flag (record 195).
QByteArray chartFile(bool running, bool channel1Selected)
{
    QByteArray b(199 * 4, '\0');
    auto put = [&](int rec, qint32 v) { qToLittleEndian<qint32>(v, b.data() + (rec - 1) * 4); };
    put(96, 1);
    put(97, 5);
    put(98, 400);
    put(100, channel1Selected ? 1 : 0);
    put(195, running ? 1 : 0);
    put(198, 1);
    put(199, 4);
    return b;
}

int runFlag(const QByteArray &chart)
{
    return chart.size() == 199 * 4 ? qFromLittleEndian<qint16>(chart.constData() + 194 * 4) : -1;
}

// Empty when every line of the file is whole (ends in CR LF) and matches one of the
// patterns, in the given order of first matches; else what is wrong.
QString wholeLinesProblem(const QByteArray &data, const QList<QRegularExpression> &patterns)
{
    if (data.isEmpty() || !data.endsWith("\r\n"))
        return QStringLiteral("does not end in CR LF: ") + QString::fromUtf8(data.right(40));
    const QList<QByteArray> lines = data.chopped(1).split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray &l = lines[i];
        if (!l.endsWith('\r'))
            return QStringLiteral("line %1 without CR").arg(i + 1);
        const QString text = QString::fromUtf8(l.chopped(1));
        const QRegularExpression &re = patterns.at(qMin<qsizetype>(i, patterns.size() - 1));
        if (!re.match(text).hasMatch())
            return QStringLiteral("line %1: %2").arg(i + 1).arg(text);
    }
    return QString();
}

const QRegularExpression kQuoted3(QStringLiteral("^\"[^\"]*\",\"[^\"]*\",\"[^\"]*\"$"));

// The program in this process: the main window with its line work against the simulator,
// run by its own loop until it ends.
struct Program {
    QTemporaryDir dir;
    Model model;
    platform::Settings settings{dir.filePath(QStringLiteral("store.ini"))};
    platform::SystemClock clock;
    platform::ScriptedMessages messages;
    SimProcess sim{{QStringLiteral("--channels"), QStringLiteral("1-95"), QStringLiteral("--still")}};
    std::unique_ptr<MainDisp> main;
    LineWork *line = nullptr;
    int polls = 0; // poll jobs so far

    Program()
    {
        platform::initApplicationIdentity();
        setLanguage(Language::English);
        platform::setMessages(&messages);
        platform::setBeepHook([] {});
    }
    ~Program()
    {
        main.reset();
        platform::setBeepHook({});
        platform::setMessages(nullptr);
    }

    // Up to the run loop: the window loaded, its settings restored, the line work made.
    bool load()
    {
        if (!sim.start())
            return false;
        sim.pointCom(1);
        settings.save(S("Time_Count"), S("1"));
        main = std::make_unique<MainDisp>(model, settings, clock);
        model.His_File = dir.filePath(QStringLiteral("His.txt"));
        main->regRead();
        line = main->createLineWork();
        if (!line)
            return false;
        QObject::connect(line, &LineWork::refreshRequested, main.get(), [this] { ++polls; });
        return true;
    }

    // The run loop until the program ends: its exit status, or 99 when it has not ended
    // within the time.
    int run(int ms = 60000)
    {
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QApplication::exit(99); });
        guard.start(ms);
        return main->communicate();
    }

    // fn inside the n-th poll job (at its display refresh).
    void inPollJob(int n, const std::function<void()> &fn)
    {
        QObject::connect(line, &LineWork::refreshRequested, main.get(), [this, n, fn] {
            if (polls == n)
                fn();
        });
    }
    // fn from the event loop, once the n-th poll job has returned.
    void afterPollJob(int n, const std::function<void()> &fn)
    {
        inPollJob(n, [fn] { QTimer::singleShot(0, fn); });
    }

    // Saved only at exit, and absent from a store that regRead left behind.
    bool exitSaved() const { return settings.contains(S("SSTab2")); }
};

} // namespace

class tst_E2eExit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    // The program as a child process.
    void endSignal_data();
    void endSignal();
    void signalWhileMessageStands_data();
    void signalWhileMessageStands();
    void storeUnwritable();
    void signalCutsScanShort_data();
    void signalCutsScanShort();
    void furtherSignalsChangeNothing_data();
    void furtherSignalsChangeNothing();
    void endBeforeRestoresKeepsStoredValues();
    void signalDuringReplyWait();

    // The program in this process.
    void endWhileJobRuns();
    void signalCutsTransferShort();
    void endDuringPortTest();
    void endWhileQuestionOpen();
    void sessionEnd();

private:
    // Store and files of a plant that logs channel 1 and plots it: channel 95 absent, so
    // the start-up unticks its logging box and only the exit save stores that.
    void preparePlant(Harness &h, bool chartSelection = true);
    // Exit status 0, the exit save in the store, the port released.
    void verifyCleanEnd(Harness &h);
};

void tst_E2eExit::initTestCase()
{
    if (Harness::appPath().isEmpty())
        QSKIP("QTR_APP (the program to run) is not set");
}

void tst_E2eExit::preparePlant(Harness &h, bool chartSelection)
{
    const QString logFile = h.programFolder() + QStringLiteral("/Logging/plant.csv");
    h.setSetting(S("Time_Count"), S("1"));
    h.setSetting(S("log_start"), S("1"));
    h.setSetting(S("Check1"), S("1"));
    h.setSetting(S("Log_Filename"), logFile);
    h.setSetting(S("LogName 0"), S("1"));
    h.setSetting(S("LogName 94"), S("1"));
    QVERIFY(writeFile(h.programFolder() + QStringLiteral("/PVCHART1.DAT"), chartFile(true, chartSelection)));
    QVERIFY(writeFile(h.programFolder() + QStringLiteral("/SVCHART2.DAT"), chartFile(true, false)));
}

void tst_E2eExit::verifyCleanEnd(Harness &h)
{
    QVERIFY2(h.appExitCode() == 0, qPrintable(h.describe()));
    QCOMPARE(h.unexpectedStderr(), QStringList());
    QCOMPARE(h.setting(S("LogName 94")), S("0"));
    QCOMPARE(h.setting(S("LogName 0")), S("1"));
    QCOMPARE(h.setting(S("SSTab2")), S("0"));
    QCOMPARE(h.setting(S("Time_Count")), S("1"));
    QCOMPARE(h.portLockFiles(), QStringList());
}

void tst_E2eExit::endSignal_data()
{
    QTest::addColumn<QList<int>>("sent");
    QTest::newRow("SIGTERM") << QList<int>{SIGTERM};
    QTest::newRow("SIGINT") << QList<int>{SIGINT};
    QTest::newRow("SIGHUP") << QList<int>{SIGHUP};
    QTest::newRow("SIGTERM, SIGINT and SIGHUP at once") << QList<int>{SIGTERM, SIGINT, SIGHUP};
}

void tst_E2eExit::endSignal()
{
    QFETCH(QList<int>, sent);
    Harness h({S("--channels"), S("1-94"), S("--still")});
    QVERIFY(h.startSim());
    preparePlant(h);
    const QString logFile = h.programFolder() + QStringLiteral("/Logging/plant.csv");
    QVERIFY(h.startApp());
    QVERIFY2(h.waitForPolling(), qPrintable(h.describe()));
    // Logging resumed (header and first line), an alarm event in the history.
    QVERIFY(h.waitFor([&] { return fileBytes(logFile).count('\n') >= 3; }, 60000));
    h.sim().command(S("set 2 stat 0x0004"));
    QVERIFY(h.waitFor([&] { return h.historyEvents().size() == 1; }, 60000));
    QCOMPARE(h.portLockFiles().size(), 1);

    for (qsizetype i = 0; i + 1 < sent.size(); ++i)
        QCOMPARE(::kill(pid_t(h.appPid()), sent[i]), 0);
    QVERIFY2(h.signalApp(sent.last()), qPrintable(h.describe()));
    verifyCleanEnd(h);

    // Logging and the chart stay marked as running, so both resume at the next start.
    QCOMPARE(h.setting(S("log_start")), S("1"));
    QCOMPARE(h.setting(S("Log_Filename")), logFile);
    QCOMPARE(runFlag(fileBytes(h.programFolder() + QStringLiteral("/PVCHART1.DAT"))), 1);
    QCOMPARE(runFlag(fileBytes(h.programFolder() + QStringLiteral("/SVCHART2.DAT"))), 1);
    // The log and the history end in whole lines.
    const QRegularExpression dataLine(QStringLiteral("^\"[^\"]+\",\"[^\"]+\",\"[^\"]*\",$"));
    const QString logProblem = wholeLinesProblem(
        fileBytes(logFile), {QRegularExpression(QStringLiteral("^\"Process variable data\"$")),
                             QRegularExpression(QStringLiteral("^\"Date  : \",\"Time  :\",\"Ch01\",$")), dataLine});
    QVERIFY2(logProblem.isEmpty(), qPrintable(logProblem));
    const QString hisProblem = wholeLinesProblem(h.historyBytes(), {kQuoted3});
    QVERIFY2(hisProblem.isEmpty(), qPrintable(hisProblem));
    QCOMPARE(h.historyEvents().size(), 1);
}

// A message that waits for the operator does not keep the signal from ending the
// program: one shown from the event loop (folders that could not be made) and the chart's
// own at its restart with no trace selected, which may come from inside the start-up job.
void tst_E2eExit::signalWhileMessageStands_data()
{
    QTest::addColumn<bool>("setdataBlocked");
    QTest::addColumn<bool>("chartSelection");
    QTest::newRow("start-up folder message") << true << true;
    QTest::newRow("chart restart message") << false << false;
}

void tst_E2eExit::signalWhileMessageStands()
{
    QFETCH(bool, setdataBlocked);
    QFETCH(bool, chartSelection);
    Harness h({S("--channels"), S("1-94"), S("--still")});
    QVERIFY(h.startSim());
    preparePlant(h, chartSelection);
    if (setdataBlocked)
        QVERIFY(writeFile(h.programFolder() + QStringLiteral("/Setdata"), "not a folder"));
    QVERIFY(h.startApp());
    // The scan's last probe: the message comes right after the scan, and nobody answers
    // it. Then the first status poll, which does not come while the message holds the
    // start-up job: the signal finds the message standing either way.
    QVERIFY2(h.waitForFrame(readFrame(94, S("0000")), 60000), qPrintable(h.describe()));
    h.waitForFrame(readFrame(0, S("0085")), 2000);
    QVERIFY2(h.signalApp(SIGTERM), qPrintable(h.describe()));
    verifyCleanEnd(h);
}

// The store cannot be written: the end still closes the port, says why on the error
// output and tells a service manager with status 1.
void tst_E2eExit::storeUnwritable()
{
    Harness h;
    QVERIFY(h.startSim());
    QVERIFY(QDir().mkpath(h.settingsPath())); // a folder where the store's file would be
    QVERIFY(h.startApp());
    QVERIFY2(h.waitForPolling(), qPrintable(h.describe()));
    QVERIFY2(h.signalApp(SIGTERM), qPrintable(h.describe()));
    QVERIFY2(h.appExitCode() == 1, qPrintable(h.describe()));
    setLanguage(Language::English);
    QVERIFY2(h.appStderr().contains(LoadResString(str::SettingsNotSaved)), qPrintable(h.appStderr()));
    QCOMPARE(h.portLockFiles(), QStringList());
}

// A signal during the start-up scan of absent channels (one probe per time-out, 93 to go)
// cuts the scan short between two probes: the program ends within about one time-out,
// with its exit save and status 0, instead of after the whole scan.
void tst_E2eExit::signalCutsScanShort_data()
{
    QTest::addColumn<QString>("timeCount");
    QTest::addColumn<int>("timeoutMs");
    QTest::newRow("default time-out") << S("2") << 200;
    QTest::newRow("longest time-out") << S("14") << 4000;
}

void tst_E2eExit::signalCutsScanShort()
{
    QFETCH(QString, timeCount);
    QFETCH(int, timeoutMs);
    Harness h({S("--channels"), S("1"), S("--still")});
    QVERIFY(h.startSim());
    h.setSetting(S("Time_Count"), timeCount);
    QVERIFY(h.startApp());
    QVERIFY2(h.waitForFrame(readFrame(2, S("0000")), 3 * timeoutMs + 60000), qPrintable(h.describe()));
    QElapsedTimer took;
    took.start();
    QVERIFY2(h.signalApp(SIGTERM, timeoutMs + 3000), qPrintable(h.describe()));
    qInfo("ended %lld ms after the signal (time-out %d ms)", took.elapsed(), timeoutMs);
    // The probe that waits is given up: the end does not wait out a long time-out.
    if (timeoutMs >= 4000)
        QVERIFY2(took.elapsed() < 3000, qPrintable(QString::number(took.elapsed())));
    QVERIFY2(h.appExitCode() == 0, qPrintable(h.describe()));
    QCOMPARE(h.unexpectedStderr(), QStringList());
    QCOMPARE(h.setting(S("SSTab2")), S("0"));
    QCOMPARE(h.setting(S("Time_Count")), timeCount);
    QCOMPARE(h.portLockFiles(), QStringList());
}

// Signals that keep coming while the first is served, and after, until the program has
// ended, change nothing: status 0 and the exit save, with or without a message standing.
// The store as the program keeps it: every key and value.
static QMap<QString, QString> storeValues(const Harness &h)
{
    QSettings ini(h.settingsPath(), QSettings::IniFormat);
    ini.beginGroup(S("QTR-100 Monitor"));
    QMap<QString, QString> out;
    for (const QString &k : ini.allKeys())
        out.insert(k.toLower(), ini.value(k).toString());
    return out;
}

// An end before a step of the start has restored a value leaves that value as stored: at
// the scan's start, in its middle, and after it (when every restore has run, the store
// gets back what it gave). The store is first written by a whole run of the program, so
// every value is in the form the program writes.
void tst_E2eExit::endBeforeRestoresKeepsStoredValues()
{
    Harness h({S("--channels"), S("1-3"), S("--still")});
    QVERIFY(h.startSim());
    preparePlant(h);
    for (const auto &[key, value] : std::initializer_list<std::pair<const char *, const char *>>{
             {"Logtim", "2"},
             {"SSTab2", "4"},
             {"SSTab1", "2"},
             {"LogName 5", "1"}, // channel 6 is absent: the first run unticks it
             {"UNIT001", "mm"},
             {"Decimalpoint001", "2"},
             {"Alm2color", "65280"},
             {"LogSetting 12", "1"},
             {"LogSetting_data 12", "-150"}})
        h.setSetting(S(key), S(value));
    QVERIFY(h.startApp());
    QVERIFY2(h.waitForPolling(), qPrintable(h.describe()));
    Harness::pause(500);
    QVERIFY2(h.signalApp(SIGTERM), qPrintable(h.describe()));
    QVERIFY2(h.appExitCode() == 0, qPrintable(h.describe()));
    const QMap<QString, QString> stored = storeValues(h);
    QCOMPARE(stored.value(S("sstab2")), S("4"));
    QCOMPARE(stored.value(S("log_filename")), h.programFolder() + S("/Logging/plant.csv"));
    QCOMPARE(stored.value(S("logname 5")), S("0"));
    const QByteArray pvChart = fileBytes(h.programFolder() + S("/PVCHART1.DAT"));
    QCOMPARE(runFlag(pvChart), 1);

    struct Point {
        const char *name;
        std::function<bool()> reached;
    };
    const QList<Point> points{
        {"start of the scan", [&] { return h.waitForFrame(readFrame(0, S("0000")), 60000); }},
        {"middle of the scan", [&] { return h.waitForFrame(readFrame(40, S("0000")), 60000); }},
        {"after the scan", [&] { return h.waitForPolling() && (Harness::pause(500), true); }},
    };
    for (const Point &p : points) {
        h.sim().clearLog();
        QVERIFY(h.startApp());
        QVERIFY2(p.reached(), qPrintable(QString::fromLatin1(p.name) + QLatin1Char('\n') + h.describe()));
        QVERIFY2(h.signalApp(SIGTERM), qPrintable(h.describe()));
        QVERIFY2(h.appExitCode() == 0, qPrintable(h.describe()));
        const QMap<QString, QString> after = storeValues(h);
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            QVERIFY2(after.value(it.key()) == it.value(),
                     qPrintable(QStringLiteral("%1: %2 is \"%3\", stored \"%4\"")
                                    .arg(QString::fromLatin1(p.name), it.key(), after.value(it.key()), it.value())));
        QCOMPARE(after.size(), stored.size());
        QCOMPARE(fileBytes(h.programFolder() + S("/PVCHART1.DAT")), pvChart);
    }
}

// One silent controller at the longest time-out: an end that comes while the program waits
// for its reply ends it within moments, with the exit save; the exchange is given up and no
// later one starts.
void tst_E2eExit::signalDuringReplyWait()
{
    // Every channel present: the scan meets no time-out.
    Harness h({S("--channels"), S("1-95"), S("--still")});
    QVERIFY(h.startSim());
    h.setSetting(S("Time_Count"), S("14")); // 4000 ms a try
    QVERIFY(h.startApp());
    QVERIFY2(h.waitForPolling(60000), qPrintable(h.describe()));
    h.sim().command(S("present 1 off"));
    h.sim().clearLog();
    // A request the controller leaves unanswered, and a moment of its wait.
    auto toSilent = [&] {
        const QStringList got = h.sim().received();
        return std::any_of(got.cbegin(), got.cend(), [](const QString &f) { return e2e::frameChannel(f) == 0; });
    };
    QVERIFY2(Harness::waitFor(toSilent, 60000), qPrintable(h.describe()));
    Harness::pause(300);
    const int sent = int(h.sim().received().size());
    QElapsedTimer took;
    took.start();
    QVERIFY2(h.signalApp(SIGTERM, 6000), qPrintable(h.describe()));
    qInfo("ended %lld ms after the signal during a 4000 ms reply wait", took.elapsed());
    // Waiting out the two tries would take another 7.7 s. The bound leaves room for the
    // exit save's flush to disk on a busy machine (near 1 s seen beside a build).
    QVERIFY2(took.elapsed() < 3000, qPrintable(QString::number(took.elapsed())));
    QVERIFY2(h.appExitCode() == 0, qPrintable(h.describe()));
    QCOMPARE(h.setting(S("SSTab2")), S("0")); // the exit save
    QCOMPARE(int(h.sim().received().size()), sent);
    QCOMPARE(h.portLockFiles(), QStringList());
}

void tst_E2eExit::furtherSignalsChangeNothing_data()
{
    QTest::addColumn<bool>("setdataBlocked");
    QTest::newRow("polling") << false;
    QTest::newRow("start-up folder message standing") << true;
}

void tst_E2eExit::furtherSignalsChangeNothing()
{
    QFETCH(bool, setdataBlocked);
    Harness h({S("--channels"), S("1-94"), S("--still")});
    QVERIFY(h.startSim());
    preparePlant(h);
    if (setdataBlocked)
        QVERIFY(writeFile(h.programFolder() + QStringLiteral("/Setdata"), "not a folder"));
    QVERIFY(h.startApp());
    QVERIFY2(h.waitForPolling(), qPrintable(h.describe()));
    const pid_t pid = pid_t(h.appPid());
    const int ends[] = {SIGTERM, SIGINT, SIGHUP};
    int sent = 0;
    // Every millisecond until it has ended; appRunning() turns false only once the
    // process has been reaped, so no signal can reach another process.
    const bool ended = Harness::waitFor(
        [&] {
            if (!h.appRunning())
                return true;
            ::kill(pid, ends[sent++ % 3]);
            return false;
        },
        10000, 1);
    QVERIFY2(ended, qPrintable(h.describe()));
    QVERIFY(sent > 1);
    verifyCleanEnd(h);
}

// The end asked for while a job waits in an event loop of its own: no further exchange,
// and the save runs once, after the job has returned.
void tst_E2eExit::endWhileJobRuns()
{
    Program p;
    QVERIFY(p.load());
    bool savedInJob = true;
    bool linkInJob = false;
    qsizetype framesAtEnd = -1;
    p.inPollJob(1, [&] {
        p.main->endWithoutQuestion();
        p.main->endWithoutQuestion(); // a second signal
        savedInJob = p.exitSaved();
        linkInJob = p.line->jobRunning() && p.main->QTR100Com != nullptr;
        framesAtEnd = p.sim.received().size();
    });
    QSignalSpy closed(p.line, &LineWork::lineClosed);
    QCOMPARE(p.run(), 0);
    QVERIFY(linkInJob);
    QVERIFY(!savedInJob);
    QVERIFY(p.exitSaved());
    QCOMPARE(closed.count(), 1);
    QVERIFY(p.main->QTR100Com == nullptr);
    QCOMPARE(p.messages.texts, QStringList());
    p.sim.command(S("ping")); // whatever was sent has reached the simulator
    QCOMPARE(p.sim.received().size(), framesAtEnd);
    // Ended: nothing runs or is saved again.
    p.settings.remove(S("SSTab2"));
    p.main->endWithoutQuestion();
    p.main->commitData();
    int cancel = 0;
    p.main->Form_Unload(cancel);
    QVERIFY(!p.exitSaved());
    QCOMPARE(p.messages.texts, QStringList());
}

// A real signal during a transfer to a silent channel: the event loop turns between the
// transfer's exchanges, no tick starts another exchange there, and the signal, seen there,
// cuts the transfer short; the program ends with its exit save within about one exchange
// (two tries of 100 ms) instead of after the whole transfer (53 items, 10 s).
void tst_E2eExit::signalCutsTransferShort()
{
    Program p;
    QVERIFY(p.load());
    platform::ExitWatcher exits;
    watchEnds(exits, *p.main);
    int turnsInJob = 0;
    qsizetype framesAtSignal = -1;
    QElapsedTimer sinceSignal;
    QTimer turns;
    turns.setInterval(0);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        if (!p.line->jobRunning() || p.model.Com_state != Com_sendAll || ++turnsInJob != 3)
            return;
        p.sim.command(S("ping"));
        framesAtSignal = p.sim.received().size();
        sinceSignal.start();
        ::raise(SIGTERM);
    });
    p.afterPollJob(1, [&] {
        p.sim.command(S("fault 1 noreply"));
        p.sim.clearLog();
        p.model.Write_busy = true;
        p.model.post(ComRequest(Com_sendAll, 0));
        p.line->wake();
        turns.start();
    });
    QCOMPARE(p.run(), 0);
    QVERIFY(turnsInJob >= 3);
    QVERIFY2(sinceSignal.elapsed() < 1500, qPrintable(QString::number(sinceSignal.elapsed())));
    QVERIFY(p.exitSaved());
    QVERIFY(p.main->QTR100Com == nullptr);
    QCOMPARE(p.messages.texts, QStringList());
    p.sim.command(S("ping"));
    const QStringList frames = p.sim.received();
    QVERIFY(framesAtSignal > 0);
    QVERIFY2(frames.size() <= framesAtSignal + 2, qPrintable(QString::number(frames.size())));
    for (const QString &f : frames)
        QVERIFY2(e2e::frameChannel(f) == 0 && f.at(3) == QLatin1Char('P'), qPrintable(f));
}

// The end asked for during the port test, before the run loop has started: the program
// does not enter its loop but ends at once.
void tst_E2eExit::endDuringPortTest()
{
    Program p;
    QVERIFY(p.load());
    QObject::connect(p.line, &LineWork::timeoutChoiceApplied, p.main.get(), [&] { p.main->endWithoutQuestion(); });
    QSignalSpy scanned(p.line, &LineWork::startupScanDone);
    QCOMPARE(p.run(), 0);
    QVERIFY(p.exitSaved());
    QVERIFY(p.main->QTR100Com == nullptr);
    QCOMPARE(scanned.count(), 0);
}

// The end while the exit question is open: the question's answer changes nothing.
void tst_E2eExit::endWhileQuestionOpen()
{
    Program p;
    QVERIFY(p.load());
    struct Asking : platform::MessageService {
        MainDisp *main = nullptr;
        QStringList texts;
        platform::MsgAnswer show(const QString &text, const QString &, platform::MsgButtons, platform::MsgIcon) override
        {
            texts << text;
            main->endWithoutQuestion();
            return platform::MsgAnswer::No;
        }
    } asking;
    asking.main = p.main.get();
    platform::setMessages(&asking);
    p.afterPollJob(1, [&] { p.main->menus()->mnuEnd->trigger(); });
    const int code = p.run();
    platform::setMessages(&p.messages);
    QCOMPARE(code, 0);
    QCOMPARE(asking.texts, QStringList{LoadResString(str::AskCloseProgram)});
    QVERIFY(p.exitSaved());
    QVERIFY(p.main->QTR100Com == nullptr);
}

// The desktop session: its request for the data saves and the program goes on; its quit
// ends the program without the question.
void tst_E2eExit::sessionEnd()
{
    Program p;
    QVERIFY(p.load());
    platform::ExitWatcher exits;
    watchEnds(exits, *p.main);
    bool savedAndRunning = false;
    p.afterPollJob(1, [&] {
        p.main->commitData();
        savedAndRunning = p.exitSaved() && p.main->QTR100Com != nullptr;
        p.settings.remove(S("SSTab2"));
        // The next poll job shows the line goes on; then the session manager's quit.
        p.afterPollJob(p.polls + 1, [] {
            QEvent quit(QEvent::Quit);
            QCoreApplication::sendEvent(qApp, &quit);
        });
    });
    QCOMPARE(p.run(), 0);
    QVERIFY(savedAndRunning);
    QVERIFY(p.exitSaved());
    QVERIFY(p.main->QTR100Com == nullptr);
    QCOMPARE(p.messages.texts, QStringList());
}

QTEST_MAIN(tst_E2eExit)
#include "tst_e2e_exit.moc"
