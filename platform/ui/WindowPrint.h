#pragma once
// A picture of one of the program's windows, printed fitted to one page, and what the
// platform knows of its printers.
//
// The picture is the program's own active window (not whatever window of another
// program has the focus), taken with QWidget::grab: the window's contents without the
// frame the window manager draws around it.
#include <QImage>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

namespace platform {

// Portrait when the picture is at least as high as it is wide, otherwise landscape.
QPageLayout::Orientation fitOrientation(const QSizeF &picture);

// Where the picture goes on a printable area of the given size: at (0, 0), aspect kept,
// one side filling the area (the width when the picture is at least as wide, relative
// to its height, as the area; else the height). Not centred. Empty for an empty picture
// or area.
QRectF fitRect(const QSizeF &picture, const QSizeF &printable);

// The program's active window, or fallback when none of its windows is active.
QWidget *activeProgramWindow(QWidget *fallback);
// A picture of the whole of that window (null image when there is no window).
QImage activeWindowToPicture(QWidget *fallback);
QImage windowToPicture(QWidget *window);

// Sets the orientation for the picture, then draws it fitted on one page of the printer
// and ends the document. False when the picture is empty or the printer cannot start
// (an output file that cannot be written, a printer that refuses the job).
bool printPictureFit(QPrinter &printer, const QImage &picture);

// Device names of the installed printers in the platform's order (may repeat a name),
// and the platform's default printer (empty when it names none).
QStringList installedPrinterNames();
QString defaultPrinterName();

} // namespace platform
