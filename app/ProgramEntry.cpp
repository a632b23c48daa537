#include "app/ProgramEntry.h"

#include "app/OpuningDisp.h"
#include "controls/chart/ChartFiles.h"
#include "core/Model.h"
#include "core/WriteStyle.h"
#include "line/AlarmHistory.h"
#include "link/STDComm.h"
#include "mainwindow/MainDisp.h"
#include "mainwindow/MainMenus.h"
#include "mainwindow/pages/ListPage.h"
#include "mainwindow/pages/SettingPage.h"
#include "platform/AppIdentity.h"
#include "platform/Clock.h"
#include "platform/FileSizeLimit.h"
#include "platform/Settings.h"
#include "platform/WholeFile.h"
#include "platform/ui/ExitWatcher.h"
#include "platform/ui/Messages.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProgressBar>
#include <QRadioButton>
#include <QTimer>

#include <cstdio>
#include <exception>

namespace {

// Start-up goes on past a step that fails.
template<class F>
void step(F &&f)
{
    try {
        f();
    } catch (const std::exception &) {
    }
}

// The opening window waits this long at most for its first paint before start-up goes
// on; it is painted within a few milliseconds on a working display.
constexpr int OpeningPaintWaitMs = 1000;

} // namespace

QString historyFileName(const QString &programFolder, const platform::Clock &clock)
{
    const QDateTime t = clock.now();
    return programFolder
           + QStringLiteral("/History/His_%1_%2_%3_%4_%5.txt")
                 .arg(t.date().year())
                 .arg(t.date().month())
                 .arg(t.date().day())
                 .arg(t.time().hour())
                 .arg(t.time().minute());
}

QByteArray historyHeader(const platform::Clock &clock)
{
    // The start date in the same short form as the logging files' dates.
    return AlarmHistory::fileLine(QStringLiteral("QTR-100 Alarm history"), QStringLiteral("    Data  : "),
                                  writestyle::dateText(clock.now()))
           + AlarmHistory::fileLine(QStringLiteral("Time"), QStringLiteral("Channel"), QStringLiteral("Contain"));
}

QStringList prepareProgramFolder(Model &model, const platform::Clock &clock)
{
    QStringList failed;
    const QString folder = platform::programFolder();
    const QDir dir(folder);
    // A file of the folder's name counts as missing: nothing could be stored in it.
    auto ensureFolder = [&](const QString &name) {
        if (!QFileInfo(dir.filePath(name)).isDir() && !dir.mkpath(name))
            failed << QDir::toNativeSeparators(dir.filePath(name));
    };
    ensureFolder(QStringLiteral("Logging"));
    ensureFolder(QStringLiteral("History"));

    model.His_File = historyFileName(folder, clock);
    model.His_Header = historyHeader(clock);
    // Appending keeps the lines of a run started earlier in the same minute.
    if (!writestyle::addLines(model.His_File, model.His_Header).ok)
        failed << QDir::toNativeSeparators(model.His_File);

    ensureFolder(QStringLiteral("Setdata"));
    return failed;
}

int removeWriteLeftovers(const platform::Settings &settings)
{
    const chart::ChartFiles charts;
    int removed = 0;
    for (const QString &path :
         QStringList{settings.fileName(), charts.path(chart::Trace::Pv), charts.path(chart::Trace::Sv)}
             + MainMenus::helpCopyPaths())
        removed += platform::removeLeftoverTemporaries(path);
    return removed;
}

ProgramEntry::ProgramEntry(platform::Settings &settings, platform::Clock &clock)
    : m_settings(settings), m_clock(clock), m_model(std::make_unique<Model>())
{
}

ProgramEntry::~ProgramEntry()
{
    // The opening window first (the main window's signals reach it), then the main
    // window, which releases the link object; the model goes last.
    m_opening.reset();
    m_main.reset();
}

void ProgramEntry::start()
{
    Model &model = *m_model;
    model.Sel_item = item::Sv;
    // The first reference loads the main window (link object, item table, captions),
    // hidden; its first channel group and the 20-channel display are the defaults.
    step([&] { m_main = std::make_unique<MainDisp>(model, m_settings, m_clock); });
    step([&] {
        if (m_main)
            m_main->settingPage()->ui().Option1[0]->setChecked(true);
    });
    step([&] {
        if (m_main)
            m_main->listPage()->ui().Option2[0]->setChecked(true);
    });
    model.His_Row = 1;
    model.Port_wait = false;

    step([&] { m_failed = prepareProgramFolder(model, m_clock); });
    step([&] { removeWriteLeftovers(m_settings); });

    step([&] { showOpening(); });
    if (!m_failed.isEmpty())
        reportFailedPaths();

    if (!m_main)
        return;
    step([&] { m_main->regRead(); });
    step([&] { m_main->system_init(); });
}

int ProgramEntry::run()
{
    if (!m_main)
        return 1;
    int code = 1;
    step([&] { code = m_main->communicate(); });
    return code;
}

void ProgramEntry::showOpening()
{
    m_opening = std::make_unique<OpuningDisp>();
    if (qEnvironmentVariableIsSet("QTR_STARTUP_PROBE")) {
        // For start-up timing: the moment of the first paint on the monotonic clock.
        QObject::connect(m_opening.get(), &OpuningDisp::firstPaint, [] {
            const qint64 ns = QDeadlineTimer::current(Qt::PreciseTimer).deadlineNSecs();
            std::fprintf(stderr, "opening-painted %lld.%06lld\n", ns / 1000000000, ns % 1000000000 / 1000);
            std::fflush(stderr);
        });
    }
    if (m_main) {
        QObject::connect(m_main.get(), &MainDisp::openingProgress, m_opening->ProgressBar1, &QProgressBar::setValue);
        QObject::connect(m_main.get(), &MainDisp::openingDone, m_opening.get(), &QWidget::close);
        QObject::connect(m_opening.get(), &OpuningDisp::endRequested, m_main.get(), &MainDisp::endWithoutQuestion);
    }
    m_opening->show();
    m_opening->repaint();
    if (m_opening->painted())
        return;
    // Not exposed yet (a display that maps windows asynchronously): wait for the first
    // paint, so the window is on screen before the long steps that follow.
    QEventLoop wait;
    QObject::connect(m_opening.get(), &OpuningDisp::firstPaint, &wait, &QEventLoop::quit);
    QTimer::singleShot(OpeningPaintWaitMs, &wait, &QEventLoop::quit);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
}

void ProgramEntry::reportFailedPaths()
{
    // Later, never inside the start-up scan, which lets the window repaint as it runs.
    platform::showLater(LoadResString(str::FoldersNotCreated) + QLatin1Char('\n') + m_failed.join(QLatin1Char('\n')),
                        LoadResString(str::ProgramName), platform::MsgButtons::Ok, platform::MsgIcon::Warning);
}

void watchEnds(platform::ExitWatcher &exits, MainDisp &main)
{
    QObject::connect(&exits, &platform::ExitWatcher::exitRequested, &main, &MainDisp::endWithoutQuestion);
    QObject::connect(&exits, &platform::ExitWatcher::saveRequested, &main, &MainDisp::commitData, Qt::DirectConnection);
    exits.start();
}

int Main()
{
    platform::failWritesPastFileSizeLimit();
    platform::initApplicationIdentity();
    setLanguage(languageFromEnvironment());

    // From here on a signal waits for the main window instead of killing the program.
    platform::ExitWatcher exits;
    platform::Settings settings;
    platform::SystemClock clock;
    ProgramEntry entry(settings, clock);
    entry.start();
    if (MainDisp *main = entry.mainDisp())
        watchEnds(exits, *main);
    const int code = entry.run();
    // Only the tear-down is left: a further end signal changes nothing now.
    exits.ending();
    return code;
}
