/*
 * Builds the main window's menu bar and does the work of the menus that need no line: printer
 * choice, printing, alarm colours, alarm history, version and help. The constructor makes the
 * actions without most of their captions, and setCaptions fills these in from the string table.
 * MainDisp connects the remaining actions itself and calls back here for the time-out ticks, alarm
 * colours and history lines. Printers, file choice and the help viewer are reached through service
 * functions that may be unset, so each is tested before use. Colours in use live in the model,
 * which the dialogs share.
 */
#include "mainwindow/MainMenus.h"

#include "mainwindow/MainDispServices.h"

#include "core/Model.h"
#include "dialogs/SubDisp_About.h"
#include "dialogs/SubDisp_Alarm.h"
#include "dialogs/SubDisp_History.h"
#include "dialogs/prnselect.h"
#include "platform/AppIdentity.h"
#include "platform/WholeFile.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowPrint.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "resources/StringTableFile.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QUrl>

#include <memory>

// Outside any namespace: the help documents live in a static library, where the linker
// would otherwise drop their registration.
static void initHelpResources()
{
    Q_INIT_RESOURCE(help);
}

// The window is the Qt parent and deletes this object. The settings are captured by reference for
// the alarm dialog, so they must outlive the menus. The ended state comes as a function because it
// can change while a dialog is open.
MainMenus::MainMenus(QMainWindow &window, Model &model, platform::Settings &settings, const MainDispServices &services,
                     std::function<bool()> ended)
    : QObject(&window), m_window(&window), m_model(model), m_services(services), m_ended(std::move(ended)),
      m_alarm([this, &settings] { return new SubDisp_Alarm(m_model, settings, m_window); }),
      m_history([this] { return new SubDisp_History(m_model, m_window); }),
      m_about([this] { return new SubDisp_About(m_window); })
{
    // Must come before the connections, which need the actions to exist.
    build(window);
    connect(mnuFilePrint, &QAction::triggered, this, [this] { mnuFilePrint_Click(); });
    connect(mnupsel, &QAction::triggered, this, [this] { mnupsel_Click(); });
    connect(mnuColor, &QAction::triggered, this, [this] { mnuColor_Click(); });
    connect(numhyst, &QAction::triggered, this, [this] { numhyst_Click(); });
    connect(numhelp2, &QAction::triggered, this, [this] { numhelp2_Click(); });
    connect(numabout, &QAction::triggered, this, [this] { numabout_Click(); });
}

MainMenus::~MainMenus() = default;

// The order of the calls is the order on screen. Texts stay empty until setCaptions, except the
// time-out entries, whose captions are fixed here.
void MainMenus::build(QMainWindow &window)
{
    QMenuBar *bar = window.menuBar();
    mnuFile = bar->addMenu(QString());
    mnupsel = mnuFile->addAction(QString());
    mnuFilePrint = mnuFile->addAction(QString());
    mnuFile->addSeparator();
    mnuEnd = mnuFile->addAction(QString());

    mnuSetting = bar->addMenu(QString());
    mnuCHname = mnuSetting->addAction(QString());
    mnuColor = mnuSetting->addAction(QString());
    mnuClear = mnuSetting->addAction(QString());
    mnuTime = mnuSetting->addMenu(QString());
    static const char *const timeCaptions[] = {"100 msec(&Q)",  "200 msec(&W)",  "300 msec(&E)",  "400 msec(&R)",
                                               "500 msec(&T)",  "600 msec(&Y)",  "700 msec(&U)",  "800 msec(&I)",
                                               "900 msec(&O)",  "1000 msec(&P)", "1500 msec(&A)", "2000 msec(&S)",
                                               "3000 msec(&D)", "4000 msec(&F)"};
    // Choices count from 1 while the captions count from 0: choice 1 is "100 msec" and choice 14
    // is "4000 msec". The same number is stored as Time_Count and passed to
    // PortSetup::timeoutForChoice, so a change to this list must be matched there, in the range
    // checks and in the other loops to 14.
    for (int i = 1; i <= 14; ++i) {
        mnuTime1[i] = mnuTime->addAction(QString::fromLatin1(timeCaptions[i - 1]));
        mnuTime1[i]->setCheckable(true);
    }

    mnuUser = bar->addMenu(QString());
    mnuSave = mnuUser->addMenu(QString());
    mnuSave_CH = mnuSave->addAction(QString());
    mnuSave_ALL = mnuSave->addAction(QString());
    mnuUser->addSeparator();
    numhyst = mnuUser->addAction(QString());

    numhelp = bar->addMenu(QString());
    numhelp2 = numhelp->addAction(QString());
    numhelp->addSeparator();
    numabout = numhelp->addAction(QString());
}

// Only sets texts on actions that build() has made, so it can be repeated without touching ticks
// or connections.
void MainMenus::setCaptions()
{
    mnuFile->setTitle(LoadResString(str::MenuFile));
    mnuEnd->setText(LoadResString(str::MenuEnd));
    mnuSetting->setTitle(LoadResString(str::MenuSetting));
    mnuCHname->setText(LoadResString(str::MenuChannelName));
    mnuUser->setTitle(LoadResString(str::MenuUser));
    mnuSave->setTitle(LoadResString(str::MenuSaveLoad));
    mnuSave_CH->setText(LoadResString(str::MenuSaveLoadChannel));
    mnuSave_ALL->setText(LoadResString(str::MenuSaveLoadAll));
    numhelp->setTitle(LoadResString(str::MenuHelp));
    numhelp2->setText(LoadResString(str::MenuHelpContents));
    numabout->setText(LoadResString(str::MenuVersion));
    numhyst->setText(LoadResString(str::MenuAlarmHistory));
    mnupsel->setText(LoadResString(str::MenuPrinterSelection));
    mnuFilePrint->setText(LoadResString(str::MenuPrint));
    mnuColor->setText(LoadResString(str::MenuAlarmColour));
    mnuTime->setTitle(LoadResString(str::MenuTimeOut));
    mnuClear->setText(LoadResString(str::MenuDataClear));
}

// ---- Reply time-out -------------------------------------------------------------------

void MainMenus::setTimeoutChecks(int timeCount)
{
    // Every entry is written, not just the new one, because a click has already toggled the
    // clicked entry: choosing the ticked one again would otherwise leave none ticked. setChecked
    // does not emit triggered, so mnuTime1_Click is not entered again. A number outside 1 to 14
    // clears all ticks.
    for (int k = 1; k <= 14; ++k)
        mnuTime1[size_t(k)]->setChecked(k == timeCount);
}

// ---- Printer and print ----------------------------------------------------------------

QString MainMenus::currentPrinter() const
{
    // The operator's choice comes first, then the system default, then the first in the list. With
    // no printer at all the result is an empty string, since value(0) of an empty list gives one.
    if (!m_printer.isEmpty())
        return m_printer;
    QString def = m_services.defaultPrinterName ? m_services.defaultPrinterName() : QString();
    if (!def.isEmpty())
        return def;
    // Without a default the first installed printer prints.
    return m_services.printerNames ? m_services.printerNames().value(0) : QString();
}

void MainMenus::mnupsel_Click()
{
    const QStringList printers = m_services.printerNames ? m_services.printerNames() : QStringList();
    // Nothing to choose from: the dialog could only come back again and again.
    if (printers.isEmpty()) {
        platform::messages().show(LoadResString(str::NoPrinter), LoadResString(str::ProgramName),
                                  platform::MsgButtons::Ok, platform::MsgIcon::Information);
        return;
    }
    // The ended state is tested before each round and again after the dialog, because the program
    // can end while a box is open and no further dialog may then appear.
    while (!m_ended()) {
        std::unique_ptr<prnselect> dlg(new prnselect(m_model, printers, currentPrinter(), m_window));
        if (m_services.runPrinterDialog)
            m_services.runPrinterDialog(*dlg);
        // The dialog's answer comes back through the model. -2 leaves the choice as it was and a
        // valid list index picks a printer. With three printers, 2 takes the third, while 3 or -1
        // leads to the message and another round.
        const int index = m_model.Prn_Index;
        if (m_ended() || index == -2)
            return;
        if (index >= 0 && index < printers.size()) {
            m_printer = printers.at(index);
            return;
        }
        // A name that matches no printer: say which, then the dialog again.
        const QString name = dlg->prnName->currentText();
        // The name is copied out before the dialog is destroyed, and the dialog goes before the
        // message is shown.
        dlg.reset();
        platform::messages().show(LoadResString(str::PrinterNotFound) + QLatin1Char('\n') + name,
                                  LoadResString(str::ProgramName), platform::MsgButtons::Ok,
                                  platform::MsgIcon::Warning);
    }
}

void MainMenus::mnuFilePrint_Click()
{
    // The picture first: a file dialog must not become the active window.
    const QImage picture = platform::activeWindowToPicture(m_window);
    // The printers are listed again for each print, so one added or removed since the last time is
    // taken into account.
    const QStringList printers = m_services.printerNames ? m_services.printerNames() : QStringList();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(LoadResString(str::ProgramName));
    if (printers.isEmpty()) {
        // No printer installed: the page goes into a PDF file of the operator's choice.
        const QString file = m_services.choosePdfFile ? m_services.choosePdfFile() : QString();
        // An empty name ends the print quietly: nothing has been written and no message is due.
        if (file.isEmpty())
            return;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
    } else {
        printer.setPrinterName(currentPrinter());
    }
    if (!platform::printPictureFit(printer, picture))
        platform::messages().show(LoadResString(str::PrintFailed), LoadResString(str::ProgramName),
                                  platform::MsgButtons::Ok, platform::MsgIcon::Warning);
}

// ---- Dialogs --------------------------------------------------------------------------

SubDisp_Alarm *MainMenus::alarmDialog()
{
    // Makes the dialog if there is none yet, unlike existingAlarmDialog, which returns null in
    // that case.
    return m_alarm.get();
}

SubDisp_Alarm *MainMenus::existingAlarmDialog() const
{
    return m_alarm.existing();
}

SubDisp_History *MainMenus::historyDialog()
{
    return m_history.get();
}

SubDisp_History *MainMenus::existingHistoryDialog() const
{
    return m_history.existing();
}

SubDisp_About *MainMenus::existingAboutDialog() const
{
    return m_about.existing();
}

// The alarm colours kept at exit are the confirmed ones (the colours in use), never a
// working copy in the open colour window that its OK has not confirmed.
qint32 MainMenus::alarmSwatch(int k) const
{
    // Reads the same model entry that setAlarmSwatch writes, so colours restored at start-up are
    // saved at exit unchanged unless the operator confirmed others. k runs from 0 to 4.
    return SubDisp_Alarm::colourInUse(m_model, k);
}

void MainMenus::setAlarmSwatch(int k, qint32 colour)
{
    // colourInUse gives a reference into the model, so this assignment changes the colour in use
    // at once. An alarm dialog is updated only if it exists; restoring colours at start-up need
    // not make one.
    SubDisp_Alarm::colourInUse(m_model, k) = colour;
    if (SubDisp_Alarm *d = m_alarm.existing())
        d->setSwatch(k, colour);
}

void MainMenus::mnuColor_Click()
{
    platform::beep();
    m_alarm.show();
}

void MainMenus::writeHistoryGrid(int row, const QString &date, const QString &time, const QString &channel,
                                 const QString &message)
{
    // Uses the making accessor, so the first history line creates the dialog even if the operator
    // has never opened it.
    historyDialog()->History_Line(row, date, time, channel, message);
}

void MainMenus::numhyst_Click()
{
    // Filled from the model before it is shown, so the list does not depend on which lines were
    // added earlier.
    historyDialog()->fillFrom(m_model);
    m_history.show();
}

void MainMenus::numabout_Click()
{
    m_about.show();
}

// ---- Help -----------------------------------------------------------------------------

namespace {

constexpr const char *EnglishHelp = "KDV-QTR01M_E";
constexpr const char *JapaneseHelp = "KDV-QTR01M_J";

QString helpCopyPath(const QString &file)
{
    return platform::programFolder() + QStringLiteral("/Help/") + file;
}

} // namespace

// The language is told by the maker's name: the text in use is compared with the one in the
// built-in English table. This works only while that name differs between the tables; if both held
// the same text, the English help would be chosen for either.
QString MainMenus::helpName()
{
    // The English table in use gives the English help, any other the Japanese one.
    const QString english = parseStringTable(builtInStringTableData(QStringLiteral("en"))).value(str::MakerName);
    return QString::fromLatin1(LoadResString(str::MakerName) == english ? EnglishHelp : JapaneseHelp);
}

// Lists where the copies of both languages would be written, whether or not they exist.
QStringList MainMenus::helpCopyPaths()
{
    return {helpCopyPath(QString::fromLatin1(EnglishHelp) + QStringLiteral(".html")),
            helpCopyPath(QString::fromLatin1(JapaneseHelp) + QStringLiteral(".html"))};
}

// Returns an empty URL on failure. The reason is passed only to the file write, so a missing
// resource or a folder that cannot be made leaves it unchanged, and the caller must cope with an
// empty one.
QUrl MainMenus::helpFileUrl(const QString &name, QString *reason)
{
    const QString file = name + QStringLiteral(".html");
    // Installed beside the program.
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/help/") + file;
    // A file installed beside the program is used as it stands, without comparing it with the
    // built-in copy.
    if (QFileInfo::exists(beside))
        return QUrl::fromLocalFile(beside);
    // Otherwise the built-in copy, put where a browser can read it: the "Help" folder of
    // the program folder, rewritten only when it differs.
    initHelpResources();
    QFile res(QStringLiteral(":/help/") + file);
    if (!res.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = res.readAll();
    const QString path = helpCopyPath(file);
    const QString dir = QFileInfo(path).absolutePath();
    QFile existing(path);
    // The whole content is compared, so a copy left by another build is replaced while an equal
    // one is not written again. A missing file fails to open and goes on to the write.
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == data)
        return QUrl::fromLocalFile(path);
    // Closed before the write, because an open handle can keep the file from being replaced on
    // Windows.
    existing.close();
    if (!QDir().mkpath(dir))
        return {};
    if (!platform::writeWholeFile(path, data, reason))
        return {};
    return QUrl::fromLocalFile(path);
}

void MainMenus::numhelp2_Click()
{
    QString reason;
    const QUrl url = helpFileUrl(helpName(), &reason);
    // Tested from left to right, so openHelp is called only with a usable address and only if it
    // is set. All three failures share one message, with the write's reason on a second line when
    // there is one.
    if (url.isEmpty() || !m_services.openHelp || !m_services.openHelp(url)) {
        QString text = LoadResString(str::HelpFailed);
        if (!reason.isEmpty())
            text += QLatin1Char('\n') + reason;
        platform::messages().show(text, LoadResString(str::ProgramName), platform::MsgButtons::Ok,
                                  platform::MsgIcon::Warning);
    }
}
