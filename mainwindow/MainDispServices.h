#pragma once
// What the main window and its pages need from outside the program: file dialogs,
// printers and the help viewer. The window fills every member left empty with the
// platform's own; tests pass their own.

#include <QString>
#include <QStringList>

#include <functional>

class QUrl;
class QWidget;
class prnselect;

struct MainDispServices {
    // The logging file dialog (open, "*.csv", starting in initialDir with fileName
    // chosen): the chosen path, or an empty string for Cancel.
    std::function<QString(const QString &initialDir, const QString &fileName)> logFileDialog;
    // File dialog of the all-channels page's Save and Load and of both setting data
    // dialogs: the chosen path, empty for Cancel.
    std::function<QString(QWidget *parent, bool save, const QString &startFolder)> setdataFileChooser;
    // Installed printers in the platform's order, and the default one (empty when none).
    std::function<QStringList()> printerNames;
    std::function<QString()> defaultPrinterName;
    // Runs the printer selection modally (exec).
    std::function<void(prnselect &)> runPrinterDialog;
    // No printer installed: the PDF file the page goes into, empty for Cancel.
    std::function<QString()> choosePdfFile;
    // Opens the help document; false when it could not.
    std::function<bool(const QUrl &)> openHelp;

    // Sets every empty member to the platform's own; its dialogs open over parent.
    void fillDefaults(QWidget *parent);
};
