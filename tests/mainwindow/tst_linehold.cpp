// The window while the line is held, against the controller simulator, with input queued
// as the window system queues it. A job (a re-read, a transfer, the data clear) keeps the
// window painted, but a click or a key made during it is dropped, not carried out when it
// returns; a busy cursor shows meanwhile, and a close request is served after it. Input
// during one poll exchange waits for its end and is then carried out, and so does input
// during one channel's job of the all-channels Transmit. While a job runs the logger and
// the chart take no sample; the one that fell due is taken once after it. Only Yes to the
// exit question ends the program, however often the close box is clicked.
#include "controls/chart/Varkel_ChartCtl.h"
#include "core/Model.h"
#include "core/WriteStyle.h"
#include "line/LineWork.h"
#include "link/STDComm.h"
#include "mainwindow/MainDisp.h"
#include "mainwindow/MainMenus.h"
#include "dialogs/SettingDataFile.h"
#include "dialogs/SubDisp_AllSaveLoad.h"
#include "mainwindow/pages/AllChannelsPage.h"
#include "mainwindow/pages/ChartPage.h"
#include "mainwindow/pages/LoggingPage.h"
#include "mainwindow/pages/SettingPage.h"
#include "platform/AppIdentity.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/ui/Beep.h"
#include "platform/ui/ExitWatcher.h"
#include "platform/ui/Messages.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/mainwindow/LineKit.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/SchedulerTicker.h"
#include "tests/support/SimProcess.h"
#include "tests/support/WindowSystemInput.h"

#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>

namespace {

constexpr int LoggingTab = 4;
// Ceiling of the waits for what a turn, a poll or a job brings: a met condition returns at
// once, so it costs nothing unless the machine is very busy.
constexpr int WaitMs = 30000;

// The main window on the simulator, shown, with channel 1 present and polled.
struct Kit : LineKit {
    explicit Kit(QStringList simArgs = {}, const QString &channels = QStringLiteral("1-2"))
        : LineKit(simArgs << QStringLiteral("--channels") << channels)
    {
        platform::initApplicationIdentity();
    }

    bool open(int timeCount = 1, std::initializer_list<int> present = {0})
    {
        if (!LineKit::open(present, timeCount))
            return false;
        w->loggingPage()->loggingRestore(false);
        w->show();
        w->activateWindow();
        return QTest::qWaitForWindowExposed(w.get()) && QTest::qWaitForWindowActive(w.get());
    }

    // Logging of channel 1 into a file of the test's, every 10 s of the clock.
    bool startLogging()
    {
        LoggingPage *lp = w->loggingPage();
        lp->ui().log_Check1[0]->setChecked(true);
        lp->ui().Check1->setChecked(true); // continue: no question
        lp->ui().Logging_time->setCurrentIndex(0);
        lp->ui().Savename_text->setText(logPath());
        lp->Command1_Click(0);
        return lp->ui().Timer1->isActive();
    }
    // Sets up the all-channels file load of a file holding the channels' settings as they
    // are; the menu's dialog then loads it.
    bool prepareLoad()
    {
        const QString file = dir.filePath(QStringLiteral("all.dat"));
        std::vector<setdata::Block> blocks;
        for (int ch = 0; ch < setdata::Channels; ++ch)
            blocks.push_back(setdata::channelBlock(m, ch));
        w->services().setdataFileChooser = [file](QWidget *, bool, const QString &) { return file; };
        return setdata::saveAsked(file, setdata::encodeAll(blocks));
    }
    // The operator's Transmit of the ticked items, or Load in the all-channels dialog
    // (after prepareLoad()), with Yes to the question before it; returns when the send
    // loop does.
    void sendLoop(bool transmit)
    {
        msgs.answers.prepend(platform::MsgAnswer::Yes);
        if (transmit) {
            w->allChannelsPage()->Command2_Click(2);
            return;
        }
        w->mnuSave_ALL_Click();
        if (SubDisp_AllSaveLoad *d = w->subDispAllSaveLoad())
            d->Command1_Click(1);
    }

    QString logPath() const { return dir.filePath(QStringLiteral("log.csv")); }
    QStringList logLines() const { return fileLines(logPath()); }

    // Posts the job and runs it as the scheduler's tick.
    void runJob(int state)
    {
        if (state == Com_reread) {
            m.ReRead_ch = 0;
        } else {
            m.Write_ch = 0;
            m.Write_busy = true;
        }
        if (state == -1) { // the data clear, after the operator's Yes
            msgs.answers.prepend(platform::MsgAnswer::Yes);
            w->mnuClear_Click();
            return;
        }
        m.Com_state = state;
        lw->Timer4_Timer();
    }
};

// Runs `step` on every turn of the event loop while `when` holds, from a timer (inside a
// job, its turns are the line's yields).
class Inside : public QObject
{
public:
    Inside(std::function<bool()> when, std::function<void()> step) : m_when(std::move(when)), m_step(std::move(step))
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (m_when())
                m_step();
        });
        m_timer.start();
    }

private:
    std::function<bool()> m_when;
    std::function<void()> m_step;
    QTimer m_timer;
};

// Lets the event loop run for ms as a message box's own loop runs it (QTest::qWait's turns
// would let the scheduler's ticks go first every time).
void turnFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The item codes of the writes the simulator received, by channel index.
std::map<int, std::set<QString>> writtenCodes(const QStringList &frames)
{
    std::map<int, std::set<QString>> out;
    for (const QString &f : frames)
        if (f.size() > 8 && f.at(3) == QLatin1Char('P'))
            out[f.at(1).unicode() - 32].insert(f.mid(4, 4));
    return out;
}

int writeCount(const QStringList &frames)
{
    int n = 0;
    for (const auto &[ch, codes] : writtenCodes(frames))
        n += int(codes.size());
    return n;
}

std::set<QString> codesOf(const Model &m, const std::vector<int> &items)
{
    std::set<QString> out;
    for (int item : items)
        out.insert(m.Item_code[size_t(item)]);
    return out;
}

QCheckBox *box(MainDisp &w, int item)
{
    return w.allChannelsPage()->ui().Option_Check[size_t(item - setdata::FirstItem)];
}

// The all-channels page shown with exactly these items ticked.
bool showTicked(MainDisp &w, const std::vector<int> &items)
{
    AllChannelsPage *page = w.allChannelsPage();
    for (QCheckBox *b : page->ui().Option_Check)
        if (b)
            b->setChecked(false);
    for (int item : items)
        box(w, item)->setChecked(true);
    for (int i = 0; i < w.SSTab2->count(); ++i)
        if (w.SSTab2->widget(i)->isAncestorOf(page) || w.SSTab2->widget(i) == page)
            w.SSTab2->setCurrentIndex(i);
    QTest::qWait(50);
    for (int item : items)
        if (!box(w, item)->visibleRegion().contains(box(w, item)->rect().center()))
            return false;
    return true;
}

// Ready for Kit::sendLoop(): three items ticked on the shown all-channels page for the
// Transmit, or the file for the load.
bool prepareSend(Kit &k, bool transmit)
{
    return transmit ? showTicked(*k.w, {item::Sv, item::IntegralTime, item::DerivativeTime}) : k.prepareLoad();
}

// Every input an operator might try on the logging page: Stop, another page by its tab,
// another page by the keyboard, and the close box.
void queueOperatorInput(MainDisp &w)
{
    wsinput::click(w.loggingPage()->ui().Command1[1]);
    QTabBar *bar = w.SSTab2->tabBar();
    wsinput::click(bar, bar->tabRect(0).center());
    wsinput::key(w.SSTab2, Qt::Key_Tab, Qt::ControlModifier);
    wsinput::key(w.SSTab2, Qt::Key_Tab, Qt::ControlModifier);
    wsinput::closeRequest(&w);
}

} // namespace

class tst_LineHold : public QObject
{
    Q_OBJECT

private slots:
    void inputDuringJobIsDropped_data();
    void inputDuringJobIsDropped();
    void inputDuringPollIsCarriedOut();
    void inputLeftByYieldComesAtNextTurn();
    void inputDuringBackToBackPollsIsCarriedOut_data();
    void inputDuringBackToBackPollsIsCarriedOut();
    void noSampleWhileJobHoldsLine();
    void transmitTakesInputBetweenChannels();
    void allChannelsLoadTakesInputBetweenChannels();
    void closeWhileExitQuestionStands_data();
    void closeWhileExitQuestionStands();
    void closeWhileExitBoxStands_data();
    void closeWhileExitBoxStands();
    void sendLoopsPollNotBetweenChannels_data();
    void sendLoopsPollNotBetweenChannels();
    void closeDuringSendLoopAsksBeforeNextChannel_data();
    void closeDuringSendLoopAsksBeforeNextChannel();
    void releaseDuringJobLeavesNothingPressed();
};

void tst_LineHold::inputDuringJobIsDropped_data()
{
    QTest::addColumn<int>("state");
    QTest::newRow("settings re-read") << int(Com_reread);
    QTest::newRow("transfer of a channel's settings") << int(Com_sendAll);
    QTest::newRow("data clear") << -1;
}

void tst_LineHold::inputDuringJobIsDropped()
{
    QFETCH(int, state);
    // Exchanges of some 50 ms, as at 9600 baud: the job takes a few seconds.
    Kit k({QStringLiteral("--pace"), QStringLiteral("--turnaround"), QStringLiteral("30")});
    QVERIFY(k.open());
    QVERIFY(k.startLogging());
    k.w->SSTab2->setCurrentIndex(LoggingTab);
    k.w->SSTab2->setFocus();
    QTest::qWait(50);
    QCOMPARE(k.w->SSTab2->currentIndex(), LoggingTab);

    int turns = 0;
    bool cursorBusy = true;
    bool actedInside = false;
    bool queued = false;
    Inside in([&] { return k.lw->jobHoldsLine(); },
              [&] {
                  ++turns;
                  const QCursor *c = QGuiApplication::overrideCursor();
                  cursorBusy = cursorBusy && c && c->shape() == Qt::WaitCursor;
                  if (!queued && turns >= 3) {
                      queueOperatorInput(*k.w);
                      queued = true;
                  } else if (queued) {
                      actedInside = actedInside || k.w->SSTab2->currentIndex() != LoggingTab
                                    || !k.w->loggingPage()->ui().Timer1->isActive()
                                    || k.msgs.texts.contains(LoadResString(str::AskCloseProgram));
                  }
              });
    k.msgs.answers = {platform::MsgAnswer::No};
    k.runJob(state);
    QVERIFY(!k.lw->jobRunning());
    QVERIFY2(turns >= 10, qPrintable(QString::number(turns)));
    QVERIFY(queued);
    QVERIFY(!actedInside);

    // The job has returned: the close box is answered, and the clicks and keys that came
    // before it are gone.
    QTRY_COMPARE_WITH_TIMEOUT(k.msgs.texts.count(LoadResString(str::AskCloseProgram)), 1, WaitMs);
    QTest::qWait(100);
    QCOMPARE(k.w->SSTab2->currentIndex(), LoggingTab);
    QVERIFY(k.w->loggingPage()->ui().Timer1->isActive());
    QCOMPARE(k.msgs.texts.count(LoadResString(str::AskCloseProgram)), 1);
    QVERIFY(!k.w->isHidden());
    // Busy while it ran, not after.
    QVERIFY(cursorBusy);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

    // What comes after the job is the operator's again.
    wsinput::click(k.w->loggingPage()->ui().Command1[1]);
    QTRY_VERIFY_WITH_TIMEOUT(!k.w->loggingPage()->ui().Timer1->isActive(), WaitMs);
}

// One poll exchange waiting on a slow controller: the window answers meanwhile, the input
// waits for the exchange's end and is then carried out, none of it lost.
void tst_LineHold::inputDuringPollIsCarriedOut()
{
    Kit k({QStringLiteral("--pace")});
    QVERIFY(k.open(10)); // 1 s a try
    QVERIFY(k.startLogging());
    k.w->SSTab2->setCurrentIndex(LoggingTab);
    k.w->SSTab2->setFocus();
    QTest::qWait(50);
    k.sim.command(QStringLiteral("turnaround 600"));

    bool queued = false;
    bool actedInside = false;
    int turns = 0;
    Inside in([&] { return k.lw->jobRunning() && k.lw->line().inExchange(); },
              [&] {
                  ++turns;
                  if (!queued) {
                      wsinput::click(k.w->loggingPage()->ui().Command1[1]);
                      wsinput::key(k.w->SSTab2, Qt::Key_Tab, Qt::ControlModifier);
                      queued = true;
                  } else {
                      actedInside = actedInside || k.w->SSTab2->currentIndex() != LoggingTab
                                    || !k.w->loggingPage()->ui().Timer1->isActive();
                  }
                  QVERIFY(!QGuiApplication::overrideCursor());
              });
    QElapsedTimer t;
    t.start();
    k.lw->Timer4_Timer(); // one poll exchange, answered after 600 ms
    QVERIFY2(t.elapsed() >= 600, qPrintable(QString::number(t.elapsed())));
    QCOMPARE(k.w->panelText(1), QStringLiteral("OK"));
    QVERIFY2(turns >= 10, qPrintable(QString::number(turns)));
    QVERIFY(queued);
    QVERIFY(!actedInside);

    QTRY_VERIFY_WITH_TIMEOUT(!k.w->loggingPage()->ui().Timer1->isActive(), WaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(k.w->SSTab2->currentIndex(), LoggingTab + 1, WaitMs);
}

void tst_LineHold::inputDuringBackToBackPollsIsCarriedOut_data()
{
    QTest::addColumn<bool>("close");
    QTest::newRow("a click") << false;
    QTest::newRow("the close box") << true;
}

// The scheduler polls back to back and every poll waits long enough to yield (replies
// 60 ms late, a silent controller in the rotation): input made during a poll is carried
// out after it, before the next one, rather than waiting behind tick after tick.
void tst_LineHold::inputDuringBackToBackPollsIsCarriedOut()
{
    QFETCH(bool, close);
    Kit k({QStringLiteral("--pace"), QStringLiteral("--turnaround"), QStringLiteral("60")});
    QVERIFY(k.open(1, {0, 4})); // channel 5 answered the scan and is silent now
    QVERIFY(k.startLogging());
    k.w->SSTab2->setCurrentIndex(LoggingTab);
    QTest::qWait(50);
    Ticker ticker(*k.lw);

    bool queued = false;
    bool actedInside = false;
    Inside in([&] { return !queued && k.lw->jobRunning() && k.lw->line().inExchange(); },
              [&] {
                  if (close)
                      wsinput::closeRequest(k.w.get());
                  else
                      wsinput::click(k.w->loggingPage()->ui().Command1[1]);
                  queued = true;
              });
    // Where the input is carried out, seen when it is.
    QObject::connect(k.w->loggingPage()->ui().Command1[1], &QPushButton::clicked, k.w.get(),
                     [&] { actedInside = actedInside || k.lw->jobRunning(); });
    k.msgs.whileShown = [&](const QString &) { actedInside = actedInside || k.lw->jobRunning(); };
    k.msgs.answers = {platform::MsgAnswer::No};
    if (close)
        QVERIFY(QTest::qWaitFor([&] { return k.msgs.texts.contains(LoadResString(str::AskCloseProgram)); }, WaitMs));
    else
        QVERIFY(QTest::qWaitFor([&] { return !k.w->loggingPage()->ui().Timer1->isActive(); }, WaitMs));
    QVERIFY(queued);
    QVERIFY(!actedInside);
}

// Outside a job the line's yield leaves input waiting; the event loop's next turn carries
// it out, even when nothing else wakes the loop.
void tst_LineHold::inputLeftByYieldComesAtNextTurn()
{
    Kit k;
    QVERIFY(k.open());
    QVERIFY(k.startLogging());
    k.w->SSTab2->setCurrentIndex(LoggingTab);
    QTest::qWait(50);
    wsinput::click(k.w->loggingPage()->ui().Command1[1]);
    QVERIFY(k.lw->line().yieldInWait());
    QVERIFY(k.w->loggingPage()->ui().Timer1->isActive());
    QCoreApplication::processEvents();
    QVERIFY(!k.w->loggingPage()->ui().Timer1->isActive());
}

// The logger's line and the chart's point that fall due while a job holds the line are
// taken once it has returned, at the time they are taken.
void tst_LineHold::noSampleWhileJobHoldsLine()
{
    Kit k({QStringLiteral("--pace"), QStringLiteral("--turnaround"), QStringLiteral("30")});
    QVERIFY(k.open());
    QVERIFY(k.startLogging());
    Varkel_ChartCtl *chart = k.w->chartPage()->ui().Varkel_ChartCtl1;
    chart->cmdChartsel_Click();
    chart->cmdDev_Click(0);
    chart->cmdSelend_Click();
    chart->cmdRUN_Click();
    chart->setCharttime(1000);
    QCOMPARE(chart->plotRun(), qint16(1));
    const int linesBefore = k.logLines().size();
    const int pointsBefore = chart->plotCount();

    // The clock runs 5 s every 100 ms while the job holds the line: a line falls due
    // every 200 ms, a chart point every second.
    QElapsedTimer sinceClock;
    sinceClock.start();
    int linesInside = 0;
    int pointsInside = 0;
    Inside in([&] { return k.lw->jobHoldsLine(); },
              [&] {
                  if (sinceClock.elapsed() >= 100) {
                      k.clock.advanceSecs(5);
                      sinceClock.restart();
                  }
                  linesInside = qMax(linesInside, int(k.logLines().size()) - linesBefore);
                  pointsInside = qMax(pointsInside, chart->plotCount() - pointsBefore);
              });
    QElapsedTimer job;
    job.start();
    k.runJob(Com_reread);
    QVERIFY2(job.elapsed() >= 1500, qPrintable(QString::number(job.elapsed())));
    QCOMPARE(linesInside, 0);
    QCOMPARE(pointsInside, 0);
    const QDateTime end = k.clock.now();

    // One of each, once the job has returned, with the time it was taken at.
    QTRY_COMPARE_WITH_TIMEOUT(k.logLines().size(), linesBefore + 1, WaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(chart->plotCount(), pointsBefore + 1, WaitMs);
    QTest::qWait(100);
    QCOMPARE(k.logLines().size(), linesBefore + 1);
    QCOMPARE(chart->plotCount(), pointsBefore + 1);
    QVERIFY2(k.logLines().last().contains(writestyle::timeText(end)), qPrintable(k.logLines().last()));
}

// The all-channels Transmit leaves the window the operator's: boxes unticked during one
// channel's chain are unticked once that chain has ended, and the channels sent after it
// lack those items. Nothing is dropped and no busy cursor shows.
void tst_LineHold::transmitTakesInputBetweenChannels()
{
    // Replies 30 ms late: each channel's chain of writes takes a few hundred ms.
    Kit k({QStringLiteral("--pace"), QStringLiteral("--turnaround"), QStringLiteral("30")}, QStringLiteral("1-4"));
    QVERIFY(k.open(1, {0, 1, 2, 3}));
    const std::vector<int> ticked{item::Sv, item::IntegralTime, item::DerivativeTime, item::Alarm1Value};
    const std::vector<int> untickedLater{item::IntegralTime, item::Alarm1Value};
    QVERIFY(showTicked(*k.w, ticked));
    Ticker ticker(*k.lw);

    bool queued = false;
    bool actedInside = false;
    bool busy = false;
    Inside in([&] { return k.lw->jobHoldsLine(); },
              [&] {
                  busy = busy || QGuiApplication::overrideCursor();
                  if (!queued && k.m.Write_ch == 1) {
                      for (int item : untickedLater)
                          wsinput::click(box(*k.w, item));
                      queued = true;
                  } else if (queued && k.m.Write_ch == 1) {
                      actedInside = actedInside || !box(*k.w, untickedLater.front())->isChecked();
                  }
              });
    k.msgs.answers = {platform::MsgAnswer::Yes}; // replace the data of all units
    k.w->allChannelsPage()->Command2_Click(2);
    const int expected = 2 * int(ticked.size()) + 2 * int(ticked.size() - untickedLater.size());
    QVERIFY(QTest::qWaitFor([&] { return writeCount(k.sim.received()) >= expected && !k.m.Write_busy; }, 120000));
    QTest::qWait(200);

    QVERIFY(queued);
    const auto written = writtenCodes(k.sim.received());
    const std::set<QString> all = codesOf(k.m, ticked);
    std::set<QString> rest = all;
    for (const QString &c : codesOf(k.m, untickedLater))
        rest.erase(c);
    QCOMPARE(written.size(), size_t(4));
    QVERIFY(written.at(0) == all);
    QVERIFY(written.at(1) == all); // its chain was running when the clicks came
    QVERIFY(written.at(2) == rest);
    QVERIFY(written.at(3) == rest);
    for (int item : untickedLater)
        QVERIFY(!box(*k.w, item)->isChecked());
    QVERIFY(!actedInside);
    QVERIFY(!busy);
}

// The all-channels file load sends one channel after another too: a page tab clicked
// during the first channel's writes is carried out when they are done, while the load
// goes on, with no busy cursor.
void tst_LineHold::allChannelsLoadTakesInputBetweenChannels()
{
    Kit k({QStringLiteral("--pace"), QStringLiteral("--turnaround"), QStringLiteral("30")});
    QVERIFY(k.open(1, {0, 1}));
    const QString file = k.dir.filePath(QStringLiteral("all.dat"));
    std::vector<setdata::Block> blocks;
    for (int ch = 0; ch < setdata::Channels; ++ch)
        blocks.push_back(setdata::channelBlock(k.m, ch));
    QVERIFY(setdata::saveAsked(file, setdata::encodeAll(blocks)));
    k.w->services().setdataFileChooser = [&](QWidget *, bool, const QString &) { return file; };
    k.w->SSTab2->setCurrentIndex(LoggingTab);
    QTest::qWait(50);
    Ticker ticker(*k.lw);

    bool queued = false;
    bool actedInside = false;
    bool busy = false;
    int switchedAtWrites = -1;
    Inside in([&] { return k.lw->jobHoldsLine(); },
              [&] {
                  busy = busy || QGuiApplication::overrideCursor();
                  if (!queued && k.m.Write_ch == 0) {
                      QTabBar *bar = k.w->SSTab2->tabBar();
                      wsinput::click(bar, bar->tabRect(0).center());
                      queued = true;
                  } else if (queued && k.m.Write_ch == 0) {
                      actedInside = actedInside || k.w->SSTab2->currentIndex() != LoggingTab;
                  }
              });
    QObject::connect(k.w->SSTab2, &QTabWidget::currentChanged, k.w.get(),
                     [&] { switchedAtWrites = writeCount(k.sim.received()); });
    k.msgs.answers = {platform::MsgAnswer::Yes}; // replace the data of all channels
    k.w->mnuSave_ALL_Click();
    SubDisp_AllSaveLoad *d = k.w->subDispAllSaveLoad();
    QVERIFY(d);
    d->Command1_Click(1);
    QVERIFY(QTest::qWaitFor([&] { return !k.m.Write_busy && writtenCodes(k.sim.received()).size() == 2; }, 120000));

    QVERIFY(queued);
    QCOMPARE(k.w->SSTab2->currentIndex(), 0);
    // After the first channel's writes, before the second channel's.
    const int perChannel = int(writtenCodes(k.sim.received()).at(0).size());
    QVERIFY2(switchedAtWrites >= perChannel && switchedAtWrites < 2 * perChannel,
             qPrintable(QString::number(switchedAtWrites)));
    QVERIFY(!actedInside);
    QVERIFY(!busy);
}

void tst_LineHold::closeWhileExitQuestionStands_data()
{
    QTest::addColumn<bool>("transmit");
    QTest::addColumn<bool>("yes");
    QTest::newRow("Transmit, No: it goes on") << true << false;
    QTest::newRow("Transmit, Yes: it ends unfinished") << true << true;
    QTest::newRow("settings re-read, No") << false << false;
    QTest::newRow("settings re-read, Yes") << false << true;
}

// The close box during a job asks once, after the job; closes made while the question
// stands change nothing, and the line polls and the logger writes its lines while it
// stands. During a Transmit the question comes between two channels and the next channel
// waits for the answer: Yes ends the program with no further channel written; No leaves
// it running, the Transmit going on to its end.
void tst_LineHold::closeWhileExitQuestionStands()
{
    QFETCH(bool, transmit);
    QFETCH(bool, yes);
    Kit k({QStringLiteral("--pace"), QStringLiteral("--turnaround"), QStringLiteral("30")}, QStringLiteral("1-4"));
    QVERIFY(k.open(1, {0, 1, 2, 3}));
    const std::vector<int> ticked{item::Sv, item::IntegralTime, item::DerivativeTime};
    QVERIFY(showTicked(*k.w, ticked));
    QVERIFY(k.startLogging());
    platform::ExitWatcher watcher;
    QSignalSpy ends(&watcher, &platform::ExitWatcher::exitRequested);
    watcher.start();
    Ticker ticker(*k.lw);

    bool queued = false;
    Inside in([&] { return k.lw->jobHoldsLine(); },
              [&] {
                  if (!queued && (!transmit || k.m.Write_ch == 1)) {
                      wsinput::closeRequest(k.w.get());
                      queued = true;
                  }
              });
    int asked = 0;
    bool answered = false;
    bool askedInsideJob = false;
    std::map<int, std::set<QString>> writtenWhenAsked;
    std::map<int, std::set<QString>> writtenWhenAnswered;
    qsizetype framesWhileAsked = 0;
    qsizetype linesWhileAsked = 0;
    k.msgs.whileShown = [&](const QString &text) {
        if (text != LoadResString(str::AskCloseProgram))
            return;
        ++asked;
        askedInsideJob = askedInsideJob || k.lw->jobRunning();
        writtenWhenAsked = writtenCodes(k.sim.received());
        // The operator clicks the close box again.
        ticker.timer.stop();
        wsinput::closeRequest(k.w.get());
        turnFor(200);
        ticker.timer.start();
        // The operator takes a while to answer: longer than a channel's chain, and long
        // enough for a log line to fall due.
        const qsizetype framesBefore = k.sim.received().size();
        const qsizetype linesBefore = k.logLines().size();
        k.clock.advanceSecs(10);
        turnFor(800);
        framesWhileAsked = k.sim.received().size() - framesBefore;
        linesWhileAsked = k.logLines().size() - linesBefore;
        writtenWhenAnswered = writtenCodes(k.sim.received());
        answered = true;
    };
    k.msgs.answers = {platform::MsgAnswer::Yes, yes ? platform::MsgAnswer::Yes : platform::MsgAnswer::No};
    if (!transmit)
        k.msgs.answers.removeFirst();

    // Inside the program's own event loop, which a Yes leaves.
    const int all = transmit ? 4 * int(ticked.size()) : 0;
    QTimer::singleShot(0, k.w.get(), [&] {
        if (transmit)
            k.w->allChannelsPage()->Command2_Click(2);
        else
            k.runJob(Com_reread);
    });
    // Not while the question stands: exit() would end its event loop at once, and with it
    // every timer the check above counts on.
    QTimer done;
    QObject::connect(&done, &QTimer::timeout, &done, [&] {
        if (answered && writeCount(k.sim.received()) >= all && !k.m.Write_busy)
            QCoreApplication::exit(5);
    });
    done.start(50);
    QTimer::singleShot(120000, &done, [] { QCoreApplication::exit(9); });
    const int code = QCoreApplication::exec();
    done.stop();

    QCOMPARE(asked, 1);
    QVERIFY(!askedInsideJob);
    QCOMPARE(ends.count(), 0);
    // While it stood the line polled and the logger took its line.
    QVERIFY2(framesWhileAsked > 0, qPrintable(QString::number(framesWhileAsked)));
    QCOMPARE(linesWhileAsked, qsizetype(1));
    if (transmit) {
        // Asked after channel 2's chain, before channel 3's; while it stood no channel
        // was written.
        QCOMPARE(writtenWhenAsked.size(), size_t(2));
        QVERIFY(writtenWhenAsked.at(1) == codesOf(k.m, ticked));
        QCOMPARE(writtenWhenAnswered.size(), size_t(2));
    }
    if (yes) {
        // The program ended with no further channel written.
        QCOMPARE(code, 0);
        QTest::qWait(200);
        if (transmit)
            QCOMPARE(writtenCodes(k.sim.received()).size(), size_t(2));
        return;
    }
    QCOMPARE(code, 5);
    QVERIFY(k.w->isVisible());
    QVERIFY(k.w->windowHandle() && k.w->windowHandle()->handle());
    QVERIFY(!k.lw->End_flag());
    if (transmit) {
        const auto written = writtenCodes(k.sim.received());
        QCOMPARE(written.size(), size_t(4));
        for (const auto &[ch, codes] : written)
            QVERIFY2(codes == codesOf(k.m, ticked), qPrintable(QString::number(ch)));
    }
    // The close box after all that asks again, once.
    ticker.timer.stop();
    k.msgs.whileShown = {};
    k.msgs.answers = {platform::MsgAnswer::No};
    wsinput::closeRequest(k.w.get());
    QTRY_COMPARE_WITH_TIMEOUT(k.msgs.texts.count(LoadResString(str::AskCloseProgram)), 2, WaitMs);
}

void tst_LineHold::closeWhileExitBoxStands_data()
{
    QTest::addColumn<bool>("storeUnwritable");
    QTest::newRow("settings not saved") << true;
    QTest::newRow("exit question") << false;
}

// The boxes of the close (the store could not be written, then the exit question): a
// further close from the window system while either stands leaves the window as it is,
// and the question is asked once; No keeps the program running.
void tst_LineHold::closeWhileExitBoxStands()
{
    QFETCH(bool, storeUnwritable);
    Kit k;
    QVERIFY(k.open());
    if (storeUnwritable) {
        const QString store = k.dir.filePath(QStringLiteral("store.ini"));
        QFile::remove(store);
        QVERIFY(QDir().mkpath(store)); // a folder where the store's file would be
    }
    const QString boxText = storeUnwritable ? LoadResString(str::SettingsNotSaved)
                                            : LoadResString(str::AskCloseProgram);
    int shown = 0;
    bool closedPast = false;
    k.msgs.whileShown = [&](const QString &text) {
        if (!text.startsWith(boxText))
            return;
        ++shown;
        wsinput::closeRequest(k.w.get());
        turnFor(200);
        closedPast = !k.w->isVisible() || !k.w->windowHandle() || !k.w->windowHandle()->handle();
    };
    k.msgs.answers = {platform::MsgAnswer::No};
    if (storeUnwritable)
        k.msgs.answers.prepend(platform::MsgAnswer::Ok);
    wsinput::closeRequest(k.w.get());
    QTRY_COMPARE_WITH_TIMEOUT(k.msgs.texts.count(LoadResString(str::AskCloseProgram)), 1, WaitMs);
    QCOMPARE(shown, 1);
    QVERIFY(!closedPast);
    QTest::qWait(200);
    QVERIFY(k.w->isVisible());
    QVERIFY(!k.lw->End_flag());
    QCOMPARE(k.msgs.texts.count(LoadResString(str::AskCloseProgram)), 1);

    // The close box after that asks again.
    k.msgs.whileShown = {};
    k.msgs.answers = {platform::MsgAnswer::No};
    if (storeUnwritable)
        k.msgs.answers.prepend(platform::MsgAnswer::Ok);
    wsinput::closeRequest(k.w.get());
    QTRY_COMPARE_WITH_TIMEOUT(k.msgs.texts.count(LoadResString(str::AskCloseProgram)), 2, WaitMs);
    QVERIFY(k.w->isVisible());
}

void tst_LineHold::sendLoopsPollNotBetweenChannels_data()
{
    QTest::addColumn<bool>("transmit");
    QTest::addColumn<QString>("answering");
    QTest::addColumn<QList<int>>("present");
    // Channel 5 answered the scan and is silent now: its poll takes all its tries.
    QTest::newRow("Transmit, a silent controller polled") << true << QStringLiteral("1-4") << QList<int>{0, 1, 2, 3, 4};
    QTest::newRow("all-channels file load") << false << QStringLiteral("1-3") << QList<int>{0, 1, 2};
}

// A send loop posts its next channel as soon as the input made during the last channel's
// chain has had its turn: the next chain's first write follows the last one's directly,
// with no poll between them, even when a silent controller is next in the rotation.
void tst_LineHold::sendLoopsPollNotBetweenChannels()
{
    QFETCH(bool, transmit);
    QFETCH(QString, answering);
    QFETCH(QList<int>, present);
    Kit k({QStringLiteral("--pace"), QStringLiteral("--turnaround"), QStringLiteral("30")}, answering);
    QVERIFY(k.open(1, {}));
    for (int ch : present) {
        k.m.Ch_noreply[size_t(ch)] = 0;
        k.m.Model_data[size_t(ch)] = 0x0101;
    }
    QVERIFY(prepareSend(k, transmit));
    Ticker ticker(*k.lw);
    // The rotation is under way (the silent controller among it) when the send starts.
    QVERIFY(QTest::qWaitFor([&] { return k.sim.received().size() >= 2 * present.size(); }, 60000));
    k.sim.clearLog();

    std::vector<int> chains; // the channel of every send-loop job, in order
    QObject::connect(k.lw, &LineWork::jobHold, k.w.get(), [&](bool held, bool inputWaits) {
        if (held && inputWaits)
            chains.push_back(k.m.Write_ch);
    });
    k.sendLoop(transmit);
    const size_t jobs = transmit ? size_t(present.size()) : size_t(ChCount);
    QVERIFY2(QTest::qWaitFor([&] { return chains.size() >= jobs && !k.m.Write_busy; }, 120000),
             qPrintable(QStringLiteral("%1 of %2 channels' jobs").arg(chains.size()).arg(jobs)));
    // Polling again after the last chain: the simulator's log holds the whole send.
    QStringList frames;
    auto isWrite = [](const QString &f) { return f.size() > 8 && f.at(3) == QLatin1Char('P'); };
    QVERIFY(QTest::qWaitFor(
        [&] {
            frames = k.sim.received();
            const auto last = std::find_if(frames.rbegin(), frames.rend(), isWrite);
            return last != frames.rend() && last != frames.rbegin()
                   && std::count_if(frames.rbegin(), last, [&](const QString &f) { return !isWrite(f); }) >= 2;
        },
        60000));

    const auto first = std::find_if(frames.begin(), frames.end(), isWrite);
    const auto last = std::find_if(frames.rbegin(), frames.rend(), isWrite).base();
    QVERIFY(first < last);
    QStringList between;
    int previous = -1;
    for (auto f = first; f != last; ++f) {
        if (isWrite(*f)) {
            previous = f->at(1).unicode() - 32;
            continue;
        }
        between << QStringLiteral("after a write to channel %1: %2").arg(previous + 1).arg(SimProcess::escape(*f));
    }
    QVERIFY2(between.isEmpty(), qPrintable(QStringLiteral("%1 frames other than writes between the first and the "
                                                          "last write of the send, first %2")
                                               .arg(between.size())
                                               .arg(between.value(0))));
    // Every present channel was written, one after another.
    QCOMPARE(writtenCodes(frames).size(), size_t(present.size()));
}

void tst_LineHold::closeDuringSendLoopAsksBeforeNextChannel_data()
{
    QTest::addColumn<bool>("transmit");
    QTest::addColumn<QString>("moment");
    for (bool transmit : {true, false}) {
        const char *loop = transmit ? "Transmit" : "file load";
        QTest::addRow("%s, inside channel 2's chain", loop) << transmit << QStringLiteral("inside");
        QTest::addRow("%s, as channel 2's chain ends", loop) << transmit << QStringLiteral("end");
        QTest::addRow("%s, during a poll of a silent controller", loop) << transmit << QStringLiteral("poll");
    }
}

// A close at any moment of a send loop (inside a chain, as a chain ends, while the line
// polls a controller that does not answer) brings the exit question before any channel
// not yet begun is written; Yes ends the program with none of them written.
void tst_LineHold::closeDuringSendLoopAsksBeforeNextChannel()
{
    QFETCH(bool, transmit);
    QFETCH(QString, moment);
    Kit k({QStringLiteral("--pace"), QStringLiteral("--turnaround"), QStringLiteral("30")}, QStringLiteral("1-2"));
    // Channel 5 answered the scan and is silent now.
    QVERIFY(k.open(1, {0, 1, 4}));
    QVERIFY(prepareSend(k, transmit));
    Ticker ticker(*k.lw);
    const QString silent = Model::address(4);

    std::vector<int> chains; // the channel of every send-loop job, in order
    std::vector<int> begunAtClose;
    bool queued = false;
    auto queueClose = [&] {
        wsinput::closeRequest(k.w.get());
        begunAtClose = chains;
        queued = true;
    };
    QObject::connect(k.lw, &LineWork::jobHold, k.w.get(), [&](bool held, bool inputWaits) {
        if (!inputWaits)
            return;
        if (held)
            chains.push_back(k.m.Write_ch);
        else if (!queued && moment == QLatin1String("end") && k.m.Write_ch == 1)
            queueClose();
    });
    Inside in([&] { return !queued && !chains.empty() && k.lw->jobRunning(); },
              [&] {
                  if (moment == QLatin1String("inside") && k.lw->jobHoldsLine() && k.m.Write_ch == 1)
                      queueClose();
                  else if (moment == QLatin1String("poll") && !k.lw->jobHoldsLine() && k.m.Com_Adr == silent)
                      queueClose();
              });
    int asked = 0;
    std::vector<int> chainsWhenAsked;
    k.msgs.whileShown = [&](const QString &text) {
        if (text != LoadResString(str::AskCloseProgram))
            return;
        ++asked;
        chainsWhenAsked = chains;
        turnFor(300); // the operator takes a moment to answer
    };
    k.msgs.answers = {platform::MsgAnswer::Yes};

    QTimer::singleShot(0, k.w.get(), [&] { k.sendLoop(transmit); });
    QTimer::singleShot(150000, k.w.get(), [] { QCoreApplication::exit(9); });
    const int code = QCoreApplication::exec();

    QVERIFY(queued);
    QCOMPARE(code, 0); // Yes ended the program
    QCOMPARE(asked, 1);
    auto text = [](const std::vector<int> &chs) {
        QStringList out;
        for (int ch : chs)
            out << QString::number(ch + 1);
        return out.join(QLatin1Char(' '));
    };
    QVERIFY2(chainsWhenAsked == begunAtClose,
             qPrintable(QStringLiteral("channels begun at the close: %1, when asked: %2")
                            .arg(text(begunAtClose), text(chainsWhenAsked))));
    QVERIFY2(chains == begunAtClose,
             qPrintable(
                 QStringLiteral("channels begun at the close: %1, in all: %2").arg(text(begunAtClose), text(chains))));
    // The controllers saw writes to those channels only.
    QTest::qWait(200);
    for (const auto &[ch, codes] : writtenCodes(k.sim.received()))
        QVERIFY2(std::find(begunAtClose.begin(), begunAtClose.end(), ch) != begunAtClose.end(),
                 qPrintable(QString::number(ch + 1)));
}

// A button pressed before a job and released during it: the release is not carried out
// as a click, and the button is not left drawn pressed after the job.
void tst_LineHold::releaseDuringJobLeavesNothingPressed()
{
    Kit k({QStringLiteral("--pace"), QStringLiteral("--turnaround"), QStringLiteral("30")});
    QVERIFY(k.open());
    QVERIFY(k.startLogging());
    k.w->SSTab2->setCurrentIndex(LoggingTab);
    QTest::qWait(50);
    QPushButton *stop = k.w->loggingPage()->ui().Command1[1];
    wsinput::press(stop);
    QTRY_VERIFY_WITH_TIMEOUT(stop->isDown(), WaitMs);

    bool released = false;
    bool actedInside = false;
    Inside in([&] { return k.lw->jobHoldsLine(); },
              [&] {
                  if (!released) {
                      wsinput::release(stop);
                      released = true;
                  } else {
                      actedInside = actedInside || !k.w->loggingPage()->ui().Timer1->isActive();
                  }
              });
    k.runJob(Com_reread);
    QVERIFY(released);
    QVERIFY(!actedInside);
    QTest::qWait(100);
    QVERIFY(!stop->isDown());
    QVERIFY(k.w->loggingPage()->ui().Timer1->isActive());

    // The next click is an ordinary one.
    wsinput::click(stop);
    QTRY_VERIFY_WITH_TIMEOUT(!k.w->loggingPage()->ui().Timer1->isActive(), WaitMs);
}

QTEST_MAIN(tst_LineHold)
#include "tst_linehold.moc"
