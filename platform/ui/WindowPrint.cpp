#include "platform/ui/WindowPrint.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

namespace platform {

QPageLayout::Orientation fitOrientation(const QSizeF &picture)
{
    return picture.height() >= picture.width() ? QPageLayout::Portrait : QPageLayout::Landscape;
}

QRectF fitRect(const QSizeF &picture, const QSizeF &printable)
{
    if (!(picture.width() > 0 && picture.height() > 0 && printable.width() > 0 && printable.height() > 0))
        return {};
    const double pictureRatio = picture.width() / picture.height();
    const double pageRatio = printable.width() / printable.height();
    if (pictureRatio >= pageRatio)
        return {0, 0, printable.width(), printable.width() / pictureRatio};
    return {0, 0, printable.height() * pictureRatio, printable.height()};
}

QWidget *activeProgramWindow(QWidget *fallback)
{
    // Only a window of this program: while another program has the focus there is no
    // active window here, and the window the menu belongs to is taken instead.
    if (QWidget *w = QApplication::activeWindow())
        return w;
    return fallback ? fallback->window() : nullptr;
}

QImage windowToPicture(QWidget *window)
{
    if (!window)
        return {};
    return window->grab().toImage();
}

QImage activeWindowToPicture(QWidget *fallback)
{
    return windowToPicture(activeProgramWindow(fallback));
}

bool printPictureFit(QPrinter &printer, const QImage &picture)
{
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return false;
    // The orientation is set before anything of the page is measured.
    printer.setPageOrientation(fitOrientation(picture.size()));
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The painter's origin is the top-left corner of the printable area.
    const QRectF target = fitRect(picture.size(), printer.pageRect(QPrinter::DevicePixel).size());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture);
    return painter.end();
}

QStringList installedPrinterNames()
{
    return QPrinterInfo::availablePrinterNames();
}

QString defaultPrinterName()
{
    return QPrinterInfo::defaultPrinterName();
}

} // namespace platform
