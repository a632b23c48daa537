// Fitted printing of a window picture: orientation and placement on the printable area,
// the program's own active window as the picture, and real PDF pages written.
#include "platform/ui/WindowPrint.h"
#include "tests/support/FileBytes.h"

#include <QApplication>
#include <QFile>
#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

namespace {

// Width and height of the first page's media box, in points.
QSizeF mediaBox(const QByteArray &pdf)
{
    // Captures the four corner numbers. It accepts digits and dots only, so a box with a minus
    // sign would not match. Only the first match in the file is used.
    static const QRegularExpression re(
        QStringLiteral(R"(/MediaBox\s*\[\s*([\d.]+)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)\s*\])"));
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(pdf));
    // A default QSizeF is -1 x -1 and counts as empty, which is how pdfPage() notices a missing
    // box.
    if (!m.hasMatch())
        return {};
    // Far corner minus near corner, so [0 0 595 842] gives 595 x 842 and a box that starts off the
    // origin is measured correctly too.
    return {m.captured(3).toDouble() - m.captured(1).toDouble(), m.captured(4).toDouble() - m.captured(2).toDouble()};
}

// Width and height of every image the PDF carries.
QList<QSize> pdfImages(const QByteArray &pdf)
{
    QList<QSize> sizes;
    // Excluding '>' keeps a match inside one image dictionary. The keys have to come in the order
    // Subtype, Width, Height; an image written in another order is not listed.
    static const QRegularExpression re(QStringLiteral(R"(/Subtype\s*/Image[^>]*?/Width\s+(\d+)[^>]*?/Height\s+(\d+))"));
    auto it = re.globalMatch(QString::fromLatin1(pdf));
    while (it.hasNext()) {
        const auto m = it.next();
        sizes << QSize(m.captured(1).toInt(), m.captured(2).toInt());
    }
    return sizes;
}

} // namespace

// Qt Test runs the slots in declaration order and calls each test once per row of the _data slot
// with the same name.
class TestPrintFit : public QObject
{
    Q_OBJECT
private slots:
    void orientation_data();
    void orientation();
    void placement_data();
    void placement();
    void pictureIsTheProgramsActiveWindow();
    void pdfPage_data();
    void pdfPage();
    void failuresAreReported();
};

void TestPrintFit::orientation_data()
{
    QTest::addColumn<QSizeF>("picture");
    QTest::addColumn<int>("orientation");
    QTest::newRow("wide") << QSizeF(1024, 760) << int(QPageLayout::Landscape);
    // Landscape needs a width strictly greater than the height: 501 x 500 turns the page, 500 x
    // 500 does not.
    QTest::newRow("one pixel wider") << QSizeF(501, 500) << int(QPageLayout::Landscape);
    QTest::newRow("square") << QSizeF(500, 500) << int(QPageLayout::Portrait);
    QTest::newRow("tall") << QSizeF(300, 900) << int(QPageLayout::Portrait);
}

void TestPrintFit::orientation()
{
    QFETCH(QSizeF, picture);
    QFETCH(int, orientation);
    QCOMPARE(int(platform::fitOrientation(picture)), orientation);
}

void TestPrintFit::placement_data()
{
    QTest::addColumn<QSizeF>("picture");
    QTest::addColumn<QSizeF>("printable");
    QTest::addColumn<QRectF>("target");
    // Ratio 2 on a landscape page of ratio 1.4: the width fills, the height is half of it.
    QTest::newRow("wide on landscape") << QSizeF(800, 400) << QSizeF(1400, 1000) << QRectF(0, 0, 1400, 700);
    // Square on a portrait page of ratio 0.7: the width fills, the height equals it.
    QTest::newRow("square on portrait") << QSizeF(500, 500) << QSizeF(700, 1000) << QRectF(0, 0, 700, 700);
    // Narrower than the page: the height fills, left-aligned, not centred.
    QTest::newRow("tall on portrait") << QSizeF(300, 900) << QSizeF(700, 1000) << QRectF(0, 0, 1000.0 / 3, 1000);
    // Ratio 1.463 against 1.4: filling the height would need a width of about 1463, more than the
    // 1400 available, so the width fills and the height becomes about 957.
    QTest::newRow("just wider than landscape page")
        << QSizeF(1024, 700) << QSizeF(1400, 1000) << QRectF(0, 0, 1400, 1400 * 700.0 / 1024);
    // Both ratios are 1.4, so filling by width or by height must give the same full rectangle.
    QTest::newRow("ratio equal to the page") << QSizeF(140, 100) << QSizeF(1400, 1000) << QRectF(0, 0, 1400, 1000);
    // Enlarging is expected as well: the factor here is 140.
    QTest::newRow("small picture grows") << QSizeF(10, 5) << QSizeF(1400, 1000) << QRectF(0, 0, 1400, 700);
    // With a zero side there is no ratio to keep, so this row and the next expect an empty
    // rectangle at the origin.
    QTest::newRow("empty picture") << QSizeF(0, 500) << QSizeF(1400, 1000) << QRectF();
    QTest::newRow("no printable area") << QSizeF(500, 500) << QSizeF(0, 0) << QRectF();
}

void TestPrintFit::placement()
{
    QFETCH(QSizeF, picture);
    QFETCH(QSizeF, printable);
    QFETCH(QRectF, target);
    const QRectF got = platform::fitRect(picture, printable);
    QCOMPARE(got.topLeft(), target.topLeft());
    // Sizes such as 1000 / 3 are not exact in floating point, hence the tolerance. On failure the
    // message shows the size that came back.
    QVERIFY2(qAbs(got.width() - target.width()) < 1e-6 && qAbs(got.height() - target.height()) < 1e-6,
             qPrintable(QStringLiteral("%1 x %2").arg(got.width()).arg(got.height())));
    // The empty rows stop here, because the ratio below would divide by a zero height.
    if (!target.isEmpty()) {
        // The aspect is kept and nothing sticks out of the printable area.
        QVERIFY(qAbs(got.width() / got.height() - picture.width() / picture.height()) < 1e-9);
        QVERIFY(got.width() <= printable.width() + 1e-9 && got.height() <= printable.height() + 1e-9);
    }
}

void TestPrintFit::pictureIsTheProgramsActiveWindow()
{
    // Neither window is shown yet, so the fallback has to be checked before other is activated
    // further down.
    QWidget main;
    main.resize(400, 200);
    QWidget other;
    other.resize(150, 300);
    // Nothing of the program active: the window the menu belongs to.
    QCOMPARE(platform::activeProgramWindow(&main), &main);
    // The picture is measured in device pixels: at a pixel ratio of 2, the 400 x 200 window gives
    // 800 x 400.
    QCOMPARE(platform::activeWindowToPicture(&main).size(), main.size() * main.devicePixelRatio());

    // Activation is asynchronous, so the test waits for it; asking too early could still return
    // the fallback.
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QCOMPARE(platform::activeProgramWindow(&main), &other);
    // main is still the argument, but the active window wins: the size follows 150 x 300, not 400
    // x 200.
    QCOMPARE(platform::activeWindowToPicture(&main).size(), other.size() * other.devicePixelRatio());
    QVERIFY(platform::windowToPicture(nullptr).isNull());
}

void TestPrintFit::pdfPage_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("landscape");
    QTest::newRow("wide") << QSize(640, 320) << true;
    QTest::newRow("tall") << QSize(240, 480) << false;
    QTest::newRow("square") << QSize(300, 300) << false;
}

void TestPrintFit::pdfPage()
{
    QFETCH(QSize, window);
    QFETCH(bool, landscape);
    // The folder and the PDF in it are deleted when the test function ends, which is why a copy is
    // made at the end on request.
    QTemporaryDir dir;
    QWidget w;
    w.setStyleSheet(QStringLiteral("background: #3060c0;"));
    w.resize(window);
    // The widget is not shown before the picture is taken; its size comes from resize() alone.
    const QImage picture = platform::windowToPicture(&w);
    QCOMPARE(picture.size(), window * w.devicePixelRatio());

    const QString path = dir.filePath(QStringLiteral("page.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // Only the page size was set above. The orientation is left to printPictureFit(), which
    // changes the caller's printer, as the next check reads back.
    QVERIFY(platform::printPictureFit(printer, picture));
    QCOMPARE(printer.pageLayout().orientation(), landscape ? QPageLayout::Landscape : QPageLayout::Portrait);

    const QByteArray pdf = fileBytes(path);
    QVERIFY(pdf.startsWith("%PDF-"));
    // The search text for a page also matches the page tree node, so one page and one node count
    // as 2 - 1 = 1.
    QCOMPARE(pdf.count("/Type /Page") - pdf.count("/Type /Pages"), 1); // one page
    const QSizeF box = mediaBox(pdf);
    QVERIFY(!box.isEmpty());
    // The orientation must reach the file itself: a landscape page has a box of 842 x 595, not a
    // portrait box.
    QCOMPARE(box.width() > box.height(), landscape);
    // A4: 595 x 842 points.
    QCOMPARE(qRound(qMin(box.width(), box.height())), 595);
    QCOMPARE(qRound(qMax(box.width(), box.height())), 842);
    // The whole picture went in, pixel for pixel.
    QVERIFY(pdfImages(pdf).contains(picture.size()));
    // Where it sits on the page: the geometry of the fit on this printer's printable area.
    const QRectF area = printer.pageRect(QPrinter::DevicePixel);
    const QRectF target = platform::fitRect(picture.size(), area.size());
    QCOMPARE(target.topLeft(), QPointF(0, 0));
    // A wide picture (ratio 2) and a square on a portrait page (1 against roughly 0.7) fill the
    // width; the tall one (0.5) fills the height.
    if (landscape)
        QCOMPARE(target.width(), area.width());
    else if (window.width() == window.height())
        QCOMPARE(target.width(), area.width());
    else
        QCOMPARE(target.height(), area.height());

    // With the variable set, each row leaves its page in that folder, for example
    // printfit_wide.pdf.
    if (const QByteArray out = qgetenv("QTR_TEST_OUTPUT"); !out.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(out));
        // QFile::copy() does not overwrite, so the result of an earlier run has to go first.
        QFile::remove(QString::fromLocal8Bit(out) + QStringLiteral("/printfit_%1.pdf").arg(QTest::currentDataTag()));
        QFile::copy(path,
                    QString::fromLocal8Bit(out) + QStringLiteral("/printfit_%1.pdf").arg(QTest::currentDataTag()));
    }
}

void TestPrintFit::failuresAreReported()
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("empty.pdf")));
    // A null picture must be refused before any output is opened, so that no empty PDF stays
    // behind.
    QVERIFY(!platform::printPictureFit(printer, QImage()));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("empty.pdf"))));

    // A valid picture, so the missing folder is the only reason left for the second failure.
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPrinter nowhere(QPrinter::HighResolution);
    nowhere.setOutputFormat(QPrinter::PdfFormat);
    nowhere.setOutputFileName(dir.filePath(QStringLiteral("missing/folder/page.pdf")));
    QVERIFY(!platform::printPictureFit(nowhere, picture));
}

// Creates the QApplication that the widgets need. The .moc include below is required because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestPrintFit)
#include "tst_printfit.moc"
