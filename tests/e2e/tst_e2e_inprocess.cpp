// The whole program in this process, started the way the program entry starts it, with
// the scheduler on its own timer against the simulator: an operator's change typed into
// the entry dialog reaches the controller and comes back on the setting page; auto-tuning
// started from the setting page ends in a re-read of that channel; a reply that carries
// another channel's address is never taken as data.
#include "app/ProgramEntry.h"
#include "controls/chart/ChartFiles.h"
#include "core/Model.h"
#include "dialogs/Setting_Disp.h"
#include "line/LineWork.h"
#include "link/STDComm.h"
#include "mainwindow/MainDisp.h"
#include "mainwindow/MainMenus.h"
#include "mainwindow/pages/ListPage.h"
#include "mainwindow/pages/LoggingPage.h"
#include "mainwindow/pages/SettingPage.h"
#include "platform/AppIdentity.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Messages.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/e2e/E2eHarness.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/SimProcess.h"
#include "tests/support/FrameChecksum.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

QString frame(int ch, const QString &cmd, const QString &item, const QString &data = QString())
{
    const QString body = QString(QChar(char16_t(ch + 32))) + QLatin1Char(' ') + cmd + item + data;
    return QChar(0x02) + body + frameChecksum(body) + QChar(0x03);
}

// A message box the operator leaves standing: show() returns only once release() holds
// (checked as the box's own event loop runs), or after waitMs.
class StandingMessages : public platform::MessageService
{
public:
    std::function<bool()> release;
    int waitMs = 120000;
    QStringList texts;
    bool released = false;

    platform::MsgAnswer show(const QString &text, const QString &, platform::MsgButtons, platform::MsgIcon) override
    {
        texts << text;
        QEventLoop box;
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, &box, [&] {
            if (release && release()) {
                released = true;
                box.quit();
            }
        });
        check.start(10);
        QTimer::singleShot(waitMs, &box, &QEventLoop::quit);
        box.exec();
        return platform::MsgAnswer::Ok;
    }
};

// The program as the entry builds it: model, store, clock, the main window with its line
// work, the folders and this run's history file; started with the scheduler running.
struct Program {
    QTemporaryDir dir;
    Model model;
    platform::Settings settings{dir.filePath(QStringLiteral("store.ini"))};
    platform::SystemClock clock;
    platform::ScriptedMessages messages;
    SimProcess sim;
    std::unique_ptr<MainDisp> main;
    LineWork *line = nullptr;

    explicit Program(QStringList simArgs) : sim(std::move(simArgs))
    {
        platform::initApplicationIdentity();
        setLanguage(Language::English);
        platform::setMessages(&messages);
        platform::setBeepHook([] {});
    }
    ~Program()
    {
        if (line)
            line->shutdown();
        main.reset();
        platform::setBeepHook({});
        platform::setMessages(nullptr);
    }

    // Everything up to the end of the start-up scan. Where every channel answers, the
    // longest time-out (choice 14, 4 s) keeps a reply that load delays from being tried
    // again; a test whose replies go unheard chooses a short one.
    bool start(int timeCount = 14)
    {
        if (!sim.start())
            return false;
        sim.pointCom(1);
        settings.save(QStringLiteral("Time_Count"), QString::number(timeCount));
        model.Sel_item = 10;
        main = std::make_unique<MainDisp>(model, settings, clock);
        main->settingPage()->ui().Option1[0]->setChecked(true);
        main->listPage()->ui().Option2[0]->setChecked(true);
        model.His_Row = 1;
        model.Port_wait = false;
        prepareProgramFolder(model, clock);
        main->regRead();
        main->system_init();
        line = main->createLineWork();
        if (!line)
            return false;
        QSignalSpy scanned(line, &LineWork::startupScanDone);
        line->communicate();
        return scanned.wait(120000) || scanned.count() > 0;
    }

    // Runs the event loop (and so the scheduler at full speed) until cond() holds.
    bool runUntil(const std::function<bool()> &cond, int ms) { return e2e::Harness::waitFor(cond, ms); }

    QString held(int ch, const QString &code)
    {
        return sim.command(QStringLiteral("get %1 item %2").arg(ch + 1).arg(code));
    }
};

} // namespace

class tst_E2eInProcess : public QObject
{
    Q_OBJECT

private slots:
    void entryDialogWriteReachesController_data();
    void entryDialogWriteReachesController();
    void autoTuningEndRereads();
    void wrongAddressReplyNotStored();
    void faultTexts_data();
    void faultTexts();
    void standingMessageDoesNotStopTheLine();
    // Last: a Yes ends the application's event loops for the rest of the process.
    void exitPath_data();
    void exitPath();
};

// On the setting page, the change button of a channel's row opens the entry dialog for
// the set value; the typed value with OK is written to that controller, read back, and
// shown in the row.
void tst_E2eInProcess::entryDialogWriteReachesController_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("keys"); // digits, 's' for "+/-"
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("shown");
    QTest::newRow("channel 2, 123") << 1 << "123"
                                    << "007B"
                                    << "123";
    QTest::newRow("channel 20, -45") << 19 << "45s"
                                     << "FFD3"
                                     << "-45";
}

void tst_E2eInProcess::entryDialogWriteReachesController()
{
    QFETCH(int, row);
    QFETCH(QString, keys);
    QFETCH(QString, data);
    QFETCH(QString, shown);

    Program p({QStringLiteral("--channels"), QStringLiteral("1-95"), QStringLiteral("--still")});
    QVERIFY(p.start());
    MainDisp &w = *p.main;
    QVERIFY(w.isVisible());
    w.SSTab2->setCurrentIndex(2);                             // setting display
    w.settingPage()->ui().Select_Command->setCurrentIndex(0); // SV
    QCOMPARE(p.model.Sel_item, 10);
    // The set value as the scan read it.
    QVERIFY(p.runUntil([&] { return w.settingPage()->ui().Setdata_Para[size_t(row)]->text() == QLatin1String("200"); },
                       60000));

    w.settingPage()->ui().Command_change[size_t(row)]->click();
    Setting_Disp *d = w.settingDisp();
    QVERIFY(d);
    p.sim.clearLog();
    const QString write = frame(row, QStringLiteral("P"), QStringLiteral("0001"), data);
    const QString readBack = frame(row, QStringLiteral(" "), QStringLiteral("0001"));
    // The status panel as the write's job leaves it: the next poll step empties it before
    // its own exchange, so it is read when that job returns.
    QStringList panelAtJobEnd;
    const QMetaObject::Connection watch = connect(p.line, &LineWork::jobHold, this, [&](bool held) {
        if (!held && p.sim.received().contains(write))
            panelAtJobEnd << w.panelText(1);
    });
    const auto unwatch = qScopeGuard([&] { disconnect(watch); });
    for (QChar c : keys) {
        if (c == QLatin1Char('s'))
            d->Command1->click();
        else
            d->Ten_key[size_t(c.digitValue())]->click();
    }
    d->Command3->click();

    QVERIFY(p.runUntil([&] { return p.sim.received().contains(readBack) && !panelAtJobEnd.isEmpty(); }, 60000));
    const QStringList rx = p.sim.received();
    QCOMPARE(rx.count(write), 1);
    QCOMPARE(rx.indexOf(readBack), rx.indexOf(write) + 1);
    QCOMPARE(p.held(row, QStringLiteral("0001")), data);
    QVERIFY(p.runUntil([&] { return w.settingPage()->ui().Setdata_Para[size_t(row)]->text() == shown; }, 60000));
    QCOMPARE(panelAtJobEnd.first(), QStringLiteral("OK"));
    QVERIFY(p.messages.texts.isEmpty());
}

// The setting page's AT button starts auto-tuning at the controller; when it ends there,
// the program reads all settings of that channel again, once.
void tst_E2eInProcess::autoTuningEndRereads()
{
    Program p({QStringLiteral("--channels"), QStringLiteral("1-95"), QStringLiteral("--still"),
               QStringLiteral("--at-time"), QStringLiteral("2")});
    QVERIFY(p.start());
    MainDisp &w = *p.main;
    w.SSTab2->setCurrentIndex(2);
    constexpr int Row = 3; // channel 4

    p.sim.clearLog();
    w.settingPage()->ui().Command_AT[Row]->click();
    QVERIFY(p.runUntil(
        [&] {
            return p.sim.received().contains(
                frame(Row, QStringLiteral("P"), QStringLiteral("0003"), QStringLiteral("0001")));
        },
        60000));
    QVERIFY(p.runUntil([&] { return p.model.At_run[Row]; }, 60000));
    // Auto-tuning runs for two seconds at the controller; then the re-read (its first item
    // is the set value, which polling never reads). The end is seen when the poll rotation
    // over 95 channels comes round to it, at line speed: on a loaded machine that can take
    // many seconds, hence the wide bounds.
    const QString firstOfReread = frame(Row, QStringLiteral(" "), QStringLiteral("0001"));
    QVERIFY(p.runUntil([&] { return p.sim.received().contains(firstOfReread); }, 120000));
    QVERIFY(!p.model.At_run[Row]);
    QCOMPARE(p.model.Para_data[Row][11], qint16(0));
    QVERIFY(
        p.runUntil([&] { return p.sim.received().size() > p.sim.received().lastIndexOf(firstOfReread) + 100; }, 60000));
    QCOMPARE(p.sim.received().count(firstOfReread), 1);
    QVERIFY(p.messages.texts.isEmpty());
}

// A reply to channel 2's request that carries channel 3's address: not stored for either
// channel while it lasts; channel 2's value arrives once the replies are right again.
void tst_E2eInProcess::wrongAddressReplyNotStored()
{
    Program p({QStringLiteral("--channels"), QStringLiteral("1-95"), QStringLiteral("--still")});
    QVERIFY(p.start(1)); // channel 2's replies all go unheard while the fault lasts
    p.sim.command(QStringLiteral("set 2 pv 0x1234"));
    p.sim.command(QStringLiteral("set 3 pv 0x0055"));
    p.sim.command(QStringLiteral("fault 2 wrongaddr 3"));
    QVERIFY(p.sim.lastCommandOk());

    bool leaked = false;
    QSignalSpy errors(p.line, &LineWork::communicationErrorVisible);
    QObject::connect(p.line, &LineWork::refreshRequested, p.line,
                     [&] { leaked = leaked || p.model.Pv_data[1] == 0x1234 || p.model.Pv_data[2] == 0x1234; });
    p.sim.clearLog();
    const QString pv2 = frame(1, QStringLiteral(" "), QStringLiteral("0080"));
    const QString pv3 = frame(2, QStringLiteral(" "), QStringLiteral("0080"));
    QVERIFY2(p.runUntil([&] { return p.sim.received().count(pv2) >= 6 && p.sim.received().count(pv3) >= 3; }, 120000),
             qPrintable(QStringLiteral("%1 reads of channel 2, %2 of channel 3")
                            .arg(p.sim.received().count(pv2))
                            .arg(p.sim.received().count(pv3))));
    QVERIFY(!leaked);
    QCOMPARE(p.model.Pv_data[2], qint16(0x0055));
    QVERIFY(errors.count() >= 1);
    // A missing reply writes no history line.
    QCOMPARE(p.model.His_Row, 1);

    p.sim.command(QStringLiteral("fault 2 none"));
    QVERIFY(p.runUntil([&] { return p.model.Pv_data[1] == 0x1234; }, 60000));
    QCOMPARE(p.model.Pv_data[2], qint16(0x0055));
    QVERIFY(p.messages.texts.isEmpty());
}

// One fault on channel 3's next replies, as the window reports it: the status bar's
// first panel, the "Communication error" text and the alarm history.
void tst_E2eInProcess::faultTexts_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("replies");     // faulted replies to wait for
    QTest::addColumn<QString>("history"); // message of the one history line, or none
    QTest::addColumn<bool>("ng");         // panel 1 showed "NG"
    QTest::addColumn<bool>("commError");  // the communication error text showed
    QTest::newRow("negative reply") << "nak 1 x1" << 1 << "Negative acknowledgement was returned from controller."
                                    << true << false;
    QTest::newRow("bad checksum on both tries") << "checksum x2" << 2 << "Checksum error occurred." << false << false;
    QTest::newRow("bad checksum once") << "checksum x1" << 1 << "" << false << false;
    QTest::newRow("no reply to both tries") << "noreply x2" << 2 << "" << false << true;
    QTest::newRow("no reply once") << "noreply x1" << 1 << "" << false << false;
}

void tst_E2eInProcess::faultTexts()
{
    QFETCH(QString, fault);
    QFETCH(int, replies);
    QFETCH(QString, history);
    QFETCH(bool, ng);
    QFETCH(bool, commError);

    Program p({QStringLiteral("--channels"), QStringLiteral("1-95"), QStringLiteral("--still")});
    QVERIFY(p.start());
    MainDisp &w = *p.main;
    QSignalSpy panel(p.line, &LineWork::panel1Changed);
    QSignalSpy error(p.line, &LineWork::communicationErrorVisible);
    p.sim.clearLog();
    p.sim.command(QStringLiteral("fault 3 ") + fault);
    QVERIFY(p.sim.lastCommandOk());
    auto faulted = [&] {
        int n = 0;
        for (const QString &l : p.sim.log())
            n += l.contains(QLatin1String(" EV ch 3 fault "));
        return n;
    };
    QVERIFY2(p.runUntil([&] { return faulted() >= replies; }, 120000),
             qPrintable(QStringLiteral("%1 of %2 faulted replies").arg(faulted()).arg(replies)));
    // Some exchanges later, all of it has been judged.
    const qsizetype at = p.sim.received().size();
    QVERIFY(p.runUntil([&] { return p.sim.received().size() >= at + 5; }, 60000));

    QStringList shown;
    for (const QList<QVariant> &a : panel)
        shown << a.at(0).toString();
    QCOMPARE(shown.contains(QStringLiteral("NG")), ng);
    QCOMPARE(!error.isEmpty() && error.first().at(0).toBool(), commError);
    QVERIFY(!w.Text_readmsg2->isVisible()); // hidden again after the next answer
    if (history.isEmpty()) {
        QCOMPARE(p.model.His_Row, 1);
    } else {
        QCOMPARE(p.model.His_Row, 2);
        QCOMPARE(p.model.His_Data[2][1], QStringLiteral("Ch03"));
        QCOMPARE(p.model.His_Data[3][1], history);
    }
    QCOMPARE(w.panelText(1), QStringLiteral("OK"));
    QVERIFY(p.messages.texts.isEmpty());
}

// A message waiting for the operator does not hold the line. The chart files say the chart
// was running but select no trace, so its restart after the scan has message 714 to show;
// while the box stands, requests keep going out, and the scan's job has ended before it.
void tst_E2eInProcess::standingMessageDoesNotStopTheLine()
{
    Program p({QStringLiteral("--channels"), QStringLiteral("1-95"), QStringLiteral("--still")});
    chart::ChartFiles files;
    QVERIFY(QDir().mkpath(platform::programFolder()));
    QVERIFY(files.create(chart::Trace::Pv) && files.create(chart::Trace::Sv));
    QVERIFY(files.writeSharedInteger(chart::Rec::Run, 1));
    // The later tests start from chart files of their own.
    const auto removeFiles = qScopeGuard([&] {
        QFile::remove(files.path(chart::Trace::Pv));
        QFile::remove(files.path(chart::Trace::Sv));
    });

    StandingMessages box;
    platform::setMessages(&box);
    qsizetype atShow = -1;
    bool jobRunning = true;
    box.release = [&] {
        if (atShow < 0) {
            atShow = p.sim.received().size();
            jobRunning = p.line->jobRunning();
        }
        return p.sim.received().size() >= atShow + 100;
    };
    QVERIFY(p.start());
    QVERIFY(p.runUntil([&] { return !box.texts.isEmpty(); }, 60000));
    QCOMPARE(box.texts, QStringList{LoadResString(str::NoTraceSelected)});
    QVERIFY(!jobRunning);
    QVERIFY2(box.released, "no request went out while the message stood");
}

// The exit menu stores the window's settings, then asks; No keeps everything running,
// Yes stops the line: no request goes out any more and the link object is released.
void tst_E2eInProcess::exitPath_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("No") << false;
    QTest::newRow("Yes") << true; // keep last
}

void tst_E2eInProcess::exitPath()
{
    QFETCH(bool, yes);

    Program p({QStringLiteral("--channels"), QStringLiteral("1-95"), QStringLiteral("--still")});
    QVERIFY(p.start());
    MainDisp &w = *p.main;
    w.menus()->mnuTime1[4]->trigger();
    QCOMPARE(p.model.Time_Count, qint16(4));
    QCOMPARE(w.QTR100Com->TimeOut(), 400);
    w.loggingPage()->ui().Logging_time->setCurrentIndex(3);
    w.loggingPage()->ui().log_Check1[2]->setChecked(true);

    // What went out so far is all on record: a sentinel read behind it through the link.
    const QString sentinel = frame(0, QStringLiteral(" "), QStringLiteral("00A0"));
    w.QTR100Com->RWcomm(QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("00A0"),
                        QString(), 1);
    p.sim.receivedBefore(sentinel);

    p.messages.answers << (yes ? platform::MsgAnswer::Yes : platform::MsgAnswer::No);
    w.menus()->mnuEnd->trigger();
    QCOMPARE(p.messages.texts, QStringList{LoadResString(str::AskCloseProgram)});

    const platform::Settings stored(p.dir.filePath(QStringLiteral("store.ini")));
    QCOMPARE(stored.get(QStringLiteral("Time_Count")), QStringLiteral("4"));
    QCOMPARE(stored.get(QStringLiteral("Logtim")), QStringLiteral("3"));
    QCOMPARE(stored.get(QStringLiteral("LogName 2")), QStringLiteral("1"));

    if (!yes) {
        QVERIFY(w.isVisible());
        p.sim.clearLog();
        QVERIFY(p.runUntil([&] { return p.sim.received().size() > 100; }, 60000));
        return;
    }
    // The application's loops are told to end: no event loop runs here. A frame put on the
    // line now reaches the simulator behind anything the program sent after the Yes.
    QVERIFY(p.line->End_flag());
    QCOMPARE(w.QTR100Com, nullptr);
    QVERIFY(p.sim.writeAsProgram(sentinel.toLatin1()));
    QCOMPARE(p.sim.receivedBefore(sentinel), QStringList());
    p.line = nullptr; // shut down already
}

QTEST_MAIN(tst_E2eInProcess)
#include "tst_e2e_inprocess.moc"
