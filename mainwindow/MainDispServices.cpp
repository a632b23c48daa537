/*
 * Fills the services the caller left empty with Qt dialogs, the platform's printer queries and the
 * desktop's help viewer; members already set are kept, so a repeated call replaces nothing.
 */
#include "mainwindow/MainDispServices.h"

#include "dialogs/SubDisp_SaveLoad.h"
#include "dialogs/prnselect.h"
#include "platform/AppIdentity.h"
#include "platform/ui/WindowPrint.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QPointer>
#include <QUrl>

namespace {

QString logFileDialog(QWidget *parent, const QString &initialDir, const QString &fileName)
{
    QFileDialog dlg(parent, QString(), initialDir, QStringLiteral("*.csv"));
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile lets the operator type the name of a log that does not exist yet, which ExistingFile
    // would refuse even though the dialog opens rather than saves.
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setDefaultSuffix(QStringLiteral("csv"));
    if (!fileName.isEmpty())
        dlg.selectFile(fileName);
    if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
        return dlg.selectedFiles().constFirst();
    return QString();
}

QString pdfFileDialog(QWidget *parent)
{
    QFileDialog dlg(parent, LoadResString(str::ProgramName), platform::programFolder(), QStringLiteral("PDF (*.pdf)"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(QStringLiteral("pdf"));
    // value(0) gives an empty string for an empty list, so that case reads like Cancel; "report"
    // typed without a suffix comes back ending in "report.pdf".
    return dlg.exec() == QDialog::Accepted ? dlg.selectedFiles().value(0) : QString();
}

} // namespace

void MainDispServices::fillDefaults(QWidget *parent)
{
    // A copy may outlive the window: its dialogs then open without a parent.
    const QPointer<QWidget> p(parent);
    // The leading :: reaches the free function; the bare name would find the member being filled.
    if (!logFileDialog)
        logFileDialog = [p](const QString &dir, const QString &name) { return ::logFileDialog(p, dir, name); };
    // Needs no captured parent, as each call passes its own.
    if (!setdataFileChooser)
        setdataFileChooser = setdataFileDialog;
    if (!printerNames)
        printerNames = [] { return platform::installedPrinterNames(); };
    if (!defaultPrinterName)
        defaultPrinterName = [] { return platform::defaultPrinterName(); };
    // The result of exec is dropped, so a caller can learn the outcome only from d.
    if (!runPrinterDialog)
        runPrinterDialog = [](prnselect &d) { d.exec(); };
    if (!choosePdfFile)
        choosePdfFile = [p] { return pdfFileDialog(p); };
    if (!openHelp)
        openHelp = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
}
