// qtr-screenshots: runs the real main window against the simulator, in a throw-away set
// of user folders, and saves a picture of each page for the README.
//
//   QT_QPA_PLATFORM=offscreen qtr-screenshots [--out docs/screenshots] [--sim path/qtr-sim]
#include "ScreenshotRun.h"
#include "SimRunner.h"

#include "core/Model.h"
#include "mainwindow/MainDisp.h"
#include "mainwindow/pages/ListPage.h"
#include "mainwindow/pages/SettingPage.h"
#include "platform/AppIdentity.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/ui/Messages.h"
#include "resources/StringTable.h"
#include "tests/support/OffscreenScreens.h"
#include "tests/support/ScriptedMessages.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// Nothing may wait for a click: every message is answered with its first button and
// written to stderr, so a surprise shows up in the run's output.
class LoggedMessages : public platform::ScriptedMessages
{
public:
    platform::MsgAnswer show(const QString &text, const QString &title, platform::MsgButtons buttons,
                             platform::MsgIcon icon) override
    {
        std::fprintf(stderr, "qtr-screenshots: message \"%s\": %s\n", qPrintable(title),
                     qPrintable(QString(text).replace(QLatin1Char('\n'), QLatin1String(" / "))));
        return ScriptedMessages::show(text, title, buttons, icon);
    }
};

// Channels 1 to 8 with a few options and alarm states, so every kind of lamp shows.
QStringList simArguments()
{
    QStringList a{QStringLiteral("--channels"), QStringLiteral("1-8"), QStringLiteral("--at-time"),
                  QStringLiteral("100000")};
    const char *lines[] = {
        "set 1-8 opt 0x0023", // alarms 1, 2 and heater burnout 1
        "set 3-4 opt 0x012F", // four alarms, heating/cooling
        "set 1 item 0001 200", "set 2 item 0001 350", "set 3 item 0001 120", "set 4 item 0001 80",
        "set 5 item 0001 300", "set 6 item 0001 600", "set 7 item 0001 250", "set 8 item 0001 180",
        // Channels 5 and 8: linear input over a wide scale, so their PV swings visibly on the chart.
        "set 5,8 item 0044 30", "set 5,8 item 0018 9999", "set 5,8 item 0019 -1999", "set 2 item 0023 1",
        "set 2 item 000B 20", "set 2 item 0024 2", "set 2 item 000C 400",
        "set 7 item 0003 1", // auto-tuning
        "set 2 stat 0x0005", // output 1, alarm 1
        "set 4 stat 0x001B", // outputs 1 and 2, alarms 2 and 3
        "set 6 stat 0x0100", // over scale
        "set 7 stat 0x0841", // output 1, heater burnout 1, auto-tuning
    };
    for (const char *l : lines)
        a << QStringLiteral("--exec") << QString::fromLatin1(l);
    return a;
}

} // namespace

int main(int argc, char *argv[])
{
    // A user of its own: settings, program folder and runtime folder in a temporary
    // folder, set before anything reads them.
    QTemporaryDir home;
    if (!home.isValid()) {
        std::fprintf(stderr, "qtr-screenshots: no temporary folder\n");
        return 1;
    }
    QDir(home.path()).mkpath(QStringLiteral("run"));
    QFile::setPermissions(home.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", home.filePath(QStringLiteral("run")).toLocal8Bit());

    // The pictures show the window as it opens on a desktop with room for it.
    testscreens::useOffscreenScreens({{QStringLiteral("1280x1024"), 1280, 1024}});
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Saves a picture of each page of the main window, run against qtr-sim."));
    parser.addHelpOption();
    const QCommandLineOption outOpt(QStringLiteral("out"),
                                    QStringLiteral("Folder of the pictures (default docs/screenshots)."),
                                    QStringLiteral("DIR"), QStringLiteral("docs/screenshots"));
    const QCommandLineOption simOpt(QStringLiteral("sim"), QStringLiteral("The simulator program."),
                                    QStringLiteral("PATH"), QStringLiteral(QTR_SIM_PATH));
    const QCommandLineOption chartOpt(QStringLiteral("chart-seconds"),
                                      QStringLiteral("How long the chart runs before its picture (default 120)."),
                                      QStringLiteral("S"), QStringLiteral("120"));
    parser.addOptions({outOpt, simOpt, chartOpt});
    parser.process(app);

    platform::initApplicationIdentity();
    setLanguage(Language::English);
    LoggedMessages messages;
    platform::setMessages(&messages);

    ScreenshotRun::Options options;
    options.outDir = parser.value(outOpt);
    options.chartSeconds = qBound(1, parser.value(chartOpt).toInt(), 600);
    if (!QDir().mkpath(options.outDir)) {
        std::fprintf(stderr, "qtr-screenshots: cannot create %s\n", qPrintable(options.outDir));
        return 1;
    }

    SimRunner sim(parser.value(simOpt), simArguments());
    if (!sim.start()) {
        std::fprintf(stderr, "qtr-screenshots: %s\n", qPrintable(sim.error()));
        return 1;
    }
    qputenv("QTR_COM1", sim.devicePath().toLocal8Bit());

    int code = 1;
    {
        platform::Settings settings;
        platform::SystemClock clock;
        Model model;
        model.Sel_item = 10;
        // The start-up's order: the main window loaded hidden with its first choices, the
        // program folder with this run's history file, settings and chart files read.
        auto window = std::make_unique<MainDisp>(model, settings, clock);
        window->settingPage()->ui().Option1[0]->setChecked(true);
        window->listPage()->ui().Option2[0]->setChecked(true);
        model.His_Row = 1;
        model.Port_wait = false;
        const QDir folder(platform::programFolder());
        for (const char *sub : {"Logging", "History", "Setdata"})
            folder.mkpath(QString::fromLatin1(sub));
        model.His_File = folder.filePath(QStringLiteral("History/His_screenshots.txt"));
        window->regRead();
        window->system_init();

        ScreenshotRun run(*window, options);
        QObject::connect(&run, &ScreenshotRun::finished, &app, [](int c) { QCoreApplication::exit(c); });
        QTimer::singleShot(0, &run, &ScreenshotRun::start);
        code = QApplication::exec();
        std::fprintf(stderr, "qtr-screenshots: %lld pictures in %s\n", static_cast<long long>(run.saved().size()),
                     qPrintable(QDir(options.outDir).absolutePath()));
        window.reset();
    }
    platform::setMessages(nullptr);
    sim.stop();
    return code;
}
