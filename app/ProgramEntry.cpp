#include "app/ProgramEntry.h"

#include "app/OpuningDisp.h"
#include "core/Model.h"
#include "mainwindow/AlarmHistory.h"
#include "mainwindow/MainDisp.h"
#include "platform/AppIdentity.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Settings.h"
#include "resources/StringTable.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProgressBar>
#include <QRadioButton>

QString historyFileName(const QString &programFolder, const platform::Clock &clock)
{
    const QDateTime t = clock.now();
    return programFolder + QStringLiteral("/History/His_%1_%2_%3_%4_%5.txt")
                               .arg(t.date().year())
                               .arg(t.date().month())
                               .arg(t.date().day())
                               .arg(t.time().hour())
                               .arg(t.time().minute());
}

QStringList prepareProgramFolder(Model &model, const platform::Clock &clock)
{
    QStringList failed;
    const QString folder = platform::programFolder();
    QDir dir(folder);
    for (const char *name : {"Logging", "History"}) {
        if (!dir.exists(QString::fromLatin1(name)) && !dir.mkpath(QString::fromLatin1(name)))
            failed << dir.filePath(QString::fromLatin1(name));
    }

    model.His_File = historyFileName(folder, clock);
    // A start within the same minute as the previous one finds that run's file: its lines
    // stay, and this run's header and events follow them.
    QFile f(model.His_File);
    if (f.open(QIODevice::WriteOnly | QIODevice::Append)) {
        const QString date = QLocale::system().toString(clock.now().date(), QLocale::ShortFormat);
        f.write(AlarmHistory::fileLine(QStringLiteral("QTR-100 Alarm history"), QStringLiteral("    Data  : "), date));
        f.write(AlarmHistory::fileLine(QStringLiteral("Time"), QStringLiteral("Channel"), QStringLiteral("Contain")));
        if (!f.flush())
            failed << model.His_File;
        f.close();
    } else {
        failed << model.His_File;
    }

    if (!dir.exists(QStringLiteral("Setdata")) && !dir.mkpath(QStringLiteral("Setdata")))
        failed << dir.filePath(QStringLiteral("Setdata"));
    return failed;
}

int Main()
{
    platform::initApplicationIdentity();
    setLanguage(languageFromEnvironment());

    Model model;
    platform::Settings settings;
    platform::SystemClock clock;

    model.Sel_item = 10;
    MainDisp main(model, settings, clock);
    main.Option1[0]->setChecked(true);
    main.Option2[0]->setChecked(true);
    model.His_Row = 1;
    model.Port_wait = false;

    const QStringList failed = prepareProgramFolder(model, clock);

    OpuningDisp opening;
    opening.show();
    opening.repaint();
    QApplication::processEvents();

    if (!failed.isEmpty()) {
        platform::messages().show(LoadResString(900) + QLatin1Char('\n') + failed.join(QLatin1Char('\n')),
                                  LoadResString(1), platform::MsgButtons::Ok, platform::MsgIcon::Warning);
    }

    QObject::connect(&main, &MainDisp::openingProgress, opening.ProgressBar1, &QProgressBar::setValue);
    QObject::connect(&main, &MainDisp::openingDone, &opening, &QWidget::close);

    main.regRead();
    main.system_init();
    return main.communicate();
}
