// The menu bar's items and the switches of the display pages: time-out, printer and
// print, alarm colours, alarm history, help and version; the main tabs and the
// one-channel display's channel.
#include "mainwindow/MainDisp.h"

#include "core/Model.h"
#include "dialogs/DialogOwner.h"
#include "dialogs/SubDisp_About.h"
#include "dialogs/SubDisp_Alarm.h"
#include "dialogs/SubDisp_History.h"
#include "dialogs/prnselect.h"
#include "line/PortSetup.h"
#include "mainwindow/pages/SettingPage.h"
#include "link/STDComm.h"
#include "platform/AppIdentity.h"
#include "platform/Settings.h"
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
#include <QLabel>
#include <QPrinter>
#include <QTabWidget>
#include <QUrl>

#include <exception>
#include <memory>

// Outside any namespace: the help documents live in a static library, where the linker
// would otherwise drop their registration.
static void initHelpResources()
{
    Q_INIT_RESOURCE(help);
}

struct MainDisp::MenuSet {
    explicit MenuSet(MainDisp *w)
        : alarm([w] { return new SubDisp_Alarm(w->m_model, w->m_settings, w); }),
          history([w] { return new SubDisp_History(w->m_model, w); }),
          about([w] { return new SubDisp_About(w); })
    {
    }
    DialogOwner<SubDisp_Alarm> alarm;
    DialogOwner<SubDisp_History> history;
    DialogOwner<SubDisp_About> about;
    QString printer;       // chosen in the printer selection; empty: the platform's default
    int previousTab = 0;   // of SSTab2
};

void MainDisp::MenuSetDeleter::operator()(MenuSet *d) const
{
    delete d;
}

void MainDisp::connectMenus()
{
    m_menus.reset(new MenuSet(this));
    m_menus->previousTab = SSTab2->currentIndex();

    for (int i = 1; i <= 14; ++i)
        connect(mnuTime1[size_t(i)], &QAction::triggered, this, [this, i] { mnuTime1_Click(i); });
    connect(mnuFilePrint, &QAction::triggered, this, [this] { mnuFilePrint_Click(); });
    connect(mnupsel, &QAction::triggered, this, [this] { mnupsel_Click(); });
    connect(mnuColor, &QAction::triggered, this, [this] { mnuColor_Click(); });
    connect(numhyst, &QAction::triggered, this, [this] { numhyst_Click(); });
    connect(numhelp2, &QAction::triggered, this, [this] { numhelp2_Click(); });
    connect(numabout, &QAction::triggered, this, [this] { numabout_Click(); });

    connect(SSTab2, &QTabWidget::currentChanged, this, [this](int index) {
        const int previous = m_menus->previousTab;
        m_menus->previousTab = index;
        SSTab2_Click(previous);
    });
}

// ---- Reply time-out -------------------------------------------------------------------

void MainDisp::setTimeoutChecks(int timeCount)
{
    for (int k = 1; k <= 14; ++k)
        mnuTime1[size_t(k)]->setChecked(k == timeCount);
}

void MainDisp::mnuTime1_Click(int Index)
{
    if (Index < 1 || Index > 14)
        return;
    setTimeoutChecks(Index);
    m_model.Time_Count = qint16(Index);
    // From the next exchange on.
    if (QTR100Com) {
        try {
            QTR100Com->setTimeOut(PortSetup::timeoutForChoice(Index));
        } catch (const std::exception &) {
        }
    }
}

// ---- Printer and print ----------------------------------------------------------------

QString MainDisp::currentPrinter() const
{
    if (!m_menus->printer.isEmpty())
        return m_menus->printer;
    const QString def = m_services.defaultPrinterName ? m_services.defaultPrinterName() : QString();
    if (!def.isEmpty())
        return def;
    // Without a default the first installed printer prints.
    return m_services.printerNames ? m_services.printerNames().value(0) : QString();
}

void MainDisp::mnupsel_Click()
{
    const QStringList printers = m_services.printerNames ? m_services.printerNames() : QStringList();
    // Nothing to choose from: the dialog could only come back again and again.
    if (printers.isEmpty()) {
        platform::messages().show(LoadResString(str::NoPrinter), LoadResString(str::ProgramName),
                                  platform::MsgButtons::Ok, platform::MsgIcon::Information);
        return;
    }
    while (!m_ended) {
        std::unique_ptr<prnselect> dlg(new prnselect(m_model, printers, currentPrinter(), this));
        if (m_services.runPrinterDialog)
            m_services.runPrinterDialog(*dlg);
        const int index = m_model.Prn_Index;
        if (m_ended || index == -2)
            return;
        if (index >= 0 && index < printers.size()) {
            m_menus->printer = printers.at(index);
            return;
        }
        // A name that matches no printer: say which, then the dialog again.
        const QString name = dlg->prnName->currentText();
        dlg.reset();
        platform::messages().show(LoadResString(str::PrinterNotFound) + QLatin1Char('\n') + name,
                                  LoadResString(str::ProgramName), platform::MsgButtons::Ok,
                                  platform::MsgIcon::Warning);
    }
}

void MainDisp::mnuFilePrint_Click()
{
    // The picture first: a file dialog must not become the active window.
    const QImage picture = platform::activeWindowToPicture(this);
    const QStringList printers = m_services.printerNames ? m_services.printerNames() : QStringList();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(LoadResString(str::ProgramName));
    if (printers.isEmpty()) {
        // No printer installed: the page goes into a PDF file of the operator's choice.
        const QString file = m_services.choosePdfFile ? m_services.choosePdfFile() : QString();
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

SubDisp_Alarm *MainDisp::alarmDialog()
{
    return m_menus->alarm.get();
}

SubDisp_Alarm *MainDisp::existingAlarmDialog() const
{
    return m_menus->alarm.existing();
}

SubDisp_History *MainDisp::historyDialog()
{
    return m_menus->history.get();
}

SubDisp_History *MainDisp::existingHistoryDialog() const
{
    return m_menus->history.existing();
}

SubDisp_About *MainDisp::existingAboutDialog() const
{
    return m_menus->about.existing();
}

// The alarm colours kept at exit are the confirmed ones (the colours in use), never a
// working copy in the open colour window that its OK has not confirmed.
qint32 MainDisp::alarmSwatch(int k) const
{
    return SubDisp_Alarm::colourInUse(m_model, k);
}

void MainDisp::setAlarmSwatch(int k, qint32 colour)
{
    SubDisp_Alarm::colourInUse(m_model, k) = colour;
    if (SubDisp_Alarm *d = m_menus->alarm.existing())
        d->setSwatch(k, colour);
}

void MainDisp::mnuColor_Click()
{
    platform::beep();
    m_menus->alarm.show();
}

void MainDisp::writeHistoryGrid(int row, const QString &date, const QString &time, const QString &channel,
                                const QString &message)
{
    historyDialog()->History_Line(row, date, time, channel, message);
}

void MainDisp::numhyst_Click()
{
    historyDialog()->fillFrom(m_model);
    m_menus->history.show();
}

void MainDisp::numabout_Click()
{
    m_menus->about.show();
}

// ---- Help -----------------------------------------------------------------------------

QString MainDisp::helpName()
{
    // The English table in use gives the English help, any other the Japanese one.
    const QString english = parseStringTable(builtInStringTableData(QStringLiteral("en"))).value(str::MakerName);
    return LoadResString(str::MakerName) == english ? QStringLiteral("KDV-QTR01M_E") : QStringLiteral("KDV-QTR01M_J");
}

QUrl MainDisp::helpFileUrl(const QString &name, QString *reason)
{
    const QString file = name + QStringLiteral(".html");
    // Installed beside the program.
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/help/") + file;
    if (QFileInfo::exists(beside))
        return QUrl::fromLocalFile(beside);
    // Otherwise the built-in copy, put where a browser can read it: the "Help" folder of
    // the program folder, rewritten only when it differs.
    initHelpResources();
    QFile res(QStringLiteral(":/help/") + file);
    if (!res.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = res.readAll();
    const QString dir = platform::programFolder() + QStringLiteral("/Help");
    const QString path = dir + QLatin1Char('/') + file;
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == data)
        return QUrl::fromLocalFile(path);
    existing.close();
    if (!QDir().mkpath(dir))
        return {};
    if (!platform::writeWholeFile(path, data, reason))
        return {};
    return QUrl::fromLocalFile(path);
}

void MainDisp::numhelp2_Click()
{
    QString reason;
    const QUrl url = helpFileUrl(helpName(), &reason);
    if (url.isEmpty() || !m_services.openHelp || !m_services.openHelp(url)) {
        QString text = LoadResString(str::HelpFailed);
        if (!reason.isEmpty())
            text += QLatin1Char('\n') + reason;
        platform::messages().show(text, LoadResString(str::ProgramName), platform::MsgButtons::Ok,
                                  platform::MsgIcon::Warning);
    }
}

// ---- Page switches --------------------------------------------------------------------

void MainDisp::SSTab2_Click(int /*PreviousTab*/)
{
    m_setting->Select_Command_Click();
}
