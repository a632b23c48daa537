// The window while the line is held, against the controller simulator, with input queued
// as the window system queues it. A job (a re-read, a transfer, the data clear) keeps the
// window painted, but a click or a key made during it is dropped, not carried out when it
// returns; a busy cursor shows meanwhile, and a close request is served after it. Input
// during one poll exchange waits for its end and is then carried out. While a job runs
// the logger and the chart take no sample; the one that fell due is taken once after it.
#include "controls/chart/Varkel_ChartCtl.h"
#include "core/Model.h"
#include "core/WriteStyle.h"
#include "line/LineWork.h"
#include "link/STDComm.h"
#include "mainwindow/MainDisp.h"
#include "mainwindow/MainMenus.h"
#include "mainwindow/pages/ChartPage.h"
#include "mainwindow/pages/LoggingPage.h"
#include "mainwindow/pages/SettingPage.h"
#include "platform/AppIdentity.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Messages.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/mainwindow/LineKit.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/SimProcess.h"
#include "tests/support/WindowSystemInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

constexpr int LoggingTab = 4;

// The main window on the simulator, shown, with channel 1 present and polled.
struct Kit : LineKit {
    explicit Kit(QStringList simArgs = {}) : LineKit(simArgs << QStringLiteral("--channels") << QStringLiteral("1-2"))
    {
        platform::initApplicationIdentity();
    }

    bool open(int timeCount = 1)
    {
        if (!LineKit::open({0}, timeCount))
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
    void noSampleWhileJobHoldsLine();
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
    QTRY_COMPARE(k.msgs.texts.count(LoadResString(str::AskCloseProgram)), 1);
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
    QTRY_VERIFY(!k.w->loggingPage()->ui().Timer1->isActive());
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

    QTRY_VERIFY(!k.w->loggingPage()->ui().Timer1->isActive());
    QTRY_COMPARE(k.w->SSTab2->currentIndex(), LoggingTab + 1);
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
    QTRY_COMPARE(k.logLines().size(), linesBefore + 1);
    QTRY_COMPARE(chart->plotCount(), pointsBefore + 1);
    QTest::qWait(100);
    QCOMPARE(k.logLines().size(), linesBefore + 1);
    QCOMPARE(chart->plotCount(), pointsBefore + 1);
    QVERIFY2(k.logLines().last().contains(writestyle::timeText(end)), qPrintable(k.logLines().last()));
}

QTEST_MAIN(tst_LineHold)
#include "tst_linehold.moc"
