/*
 * Exercises the bar widget through its setters, its Qt properties and a property store, checking
 * both the geometry it reports and the pixels it paints. A test starts a widget along one of two
 * paths: InitProperties sets the bar from the defaults at once, while ReadProperties loads stored
 * values and leaves the bar as laid out until a getter or setter brings it up to date. Rectangles
 * in twips use 15 units to a pixel.
 */
#include "controls/mvbar/MV_BerGraph.h"

#include "platform/PropertyStore.h"

#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QtTest>

namespace {

class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        // False passes the event on; true would swallow the paint and the widget would never draw.
        return false;
    }
};

// Pixel columns of the bar's middle row painted in colour c.
int columnsOfColour(const QImage &img, const MV_BerGraph &g, const QColor &c)
{
    const QRect back = g.backRect();
    const int y = back.top() + back.height() / 2;
    int cols = 0;
    for (int x = 0; x < img.width(); ++x)
        cols += img.pixelColor(x, y) == c;
    return cols;
}

void saveShot(const QImage &img, const QString &name)
{
    const QString dir = qEnvironmentVariable("QTR_TEST_OUTPUT");
    // Without the environment variable no file is written.
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    img.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

const QColor Blue(0, 0, 255), Yellow(255, 255, 0);

} // namespace

class TestMvBar : public QObject
{
    Q_OBJECT
private slots:
    void newInstance();
    void barWidth_data();
    void barWidth();
    void heldPropertiesChangeNothing();
    void colour_data();
    void colour();
    void storedInstanceKeepsLayoutBar();
    void getterSetsAStaleBar();
    void sameValueDoesNotRepaint();
    void notices_data();
    void notices();
    void storedProperties();
    void screenshots();
};

void TestMvBar::newInstance()
{
    MV_BerGraph g;
    QCOMPARE(g.barTwips(), QRect(241, 121, 15, 370)); // as laid out
    QCOMPARE(g.triggerText(), QStringLiteral("Text1"));
    g.InitProperties();
    // InitProperties moves the bar as well as widening it: the corner goes from (241, 121) to
    // (240, 120).
    QCOMPARE(g.barTwips(), QRect(240, 120, 100, 370)); // ends on the 0 % tick
    QCOMPARE(g.triggerText(), QStringLiteral("0"));
    QCOMPARE(g.mvValue(), qint16(0));
    QCOMPARE(g.maxValue(), qint16(1050));
    QCOMPARE(g.minValue(), qint16(-50));
    // Colours are integers with red in the lowest byte, so 0xFF0000 is blue and 0x00FFFF is
    // yellow.
    QCOMPARE(g.mvColor(), QVariant(qint32(0xFF0000)));
    QCOMPARE(g.barColor(), Blue);
    QCOMPARE(g.storedEnabled(), false);
    QCOMPARE(g.size(), QSize(173, 55));
}

void TestMvBar::barWidth_data()
{
    // The value counts tenths of a percent, and the width is 100 + 2 * mv twips, held between 0
    // and 2200. For 300 that is 100 + 600 = 700; for -50 it is exactly 0.
    QTest::addColumn<int>("mv");
    QTest::addColumn<int>("width");
    QTest::newRow("0 %") << 0 << 100;
    QTest::newRow("30 %") << 300 << 700;
    QTest::newRow("100 %") << 1000 << 2100;
    QTest::newRow("-5 %") << -50 << 0;
    QTest::newRow("-20 %") << -200 << 0;
    QTest::newRow("105 %") << 1050 << 2200;
    // Beyond the scale the bar stops at the background's end.
    QTest::newRow("150 %") << 1500 << 2200;
    // Doubling 32767 or -32768 leaves the 16-bit range, so these two rows would catch a width that
    // wraps round before it is limited.
    QTest::newRow("largest") << 32767 << 2200;
    QTest::newRow("smallest") << -32768 << 0;
}

void TestMvBar::barWidth()
{
    QFETCH(int, mv);
    QFETCH(int, width);
    MV_BerGraph g;
    g.InitProperties();
    g.setMvValue(qint16(mv));
    QCOMPARE(g.barTwips().width(), width);
    QCOMPARE(g.triggerText(), QString::number(mv));
    // Never past the background.
    QVERIFY(g.barTwips().left() + g.barTwips().width() <= 240 + 2202);

    const QImage img = g.grab().toImage();
    const int cols = columnsOfColour(img, g, Blue);
    // Inside a 1-pixel black border.
    const int expect = qMax(0, int(std::lround(width / 15.0)) - 2);
    QVERIFY2(qAbs(cols - expect) <= 1, qPrintable(QStringLiteral("%1 columns, expected %2").arg(cols).arg(expect)));
}

void TestMvBar::heldPropertiesChangeNothing()
{
    MV_BerGraph g;
    g.InitProperties();
    g.setMvValue(300);
    // Taken after the value is set, so a later difference can come only from the held properties.
    const QImage before = g.grab().toImage();
    g.setMaxValue(500);
    g.setMinValue(100);
    g.setBackColor(0x00FF00);
    g.setForeColor(0x0000FF);
    g.setStoredEnabled(true);
    g.setBackStyle(1);
    g.setBorderStyle(1);
    g.setStoredFont(QFont(QStringLiteral("Serif"), 30));
    QCOMPARE(g.grab().toImage(), before);
    QVERIFY(g.isEnabled());
    // MaxValue limits nothing.
    g.setMvValue(800);
    QCOMPARE(g.barTwips().width(), 1700);
}

void TestMvBar::colour_data()
{
    QTest::addColumn<QVariant>("colour");
    QTest::addColumn<QColor>("shown");
    QTest::newRow("yellow as int") << QVariant(qint32(0x00FFFF)) << Yellow;
    // 65535 is 0x00FFFF, so the double gives the same yellow as the integer.
    QTest::newRow("yellow as double") << QVariant(65535.0) << Yellow;
    QTest::newRow("red as int64") << QVariant(qint64(0x0000FF)) << QColor(255, 0, 0);
    // No number, or one beyond 32 bits: the bar keeps its colour.
    QTest::newRow("text") << QVariant(QStringLiteral("yellow")) << Blue;
    QTest::newRow("too large") << QVariant(1e12) << Blue;
}

void TestMvBar::colour()
{
    QFETCH(QVariant, colour);
    QFETCH(QColor, shown);
    MV_BerGraph g;
    g.InitProperties();
    g.setMvValue(500);
    g.setMvColor(colour);
    QCOMPARE(g.barColor(), shown);
    // Kept as given.
    QCOMPARE(g.mvColor(), colour);
    // QVariant compares numbers across types, so an equal value alone would not show that the type
    // was kept.
    QCOMPARE(g.mvColor().metaType(), colour.metaType());
    const QImage img = g.grab().toImage();
    QCOMPARE(img.pixelColor(g.barRect().center()), shown);
}

void TestMvBar::storedInstanceKeepsLayoutBar()
{
    platform::PropertyStore store;
    // The store drops a value equal to the default passed with it, so both entries differ from
    // theirs.
    store.write(QStringLiteral("MvValue"), QVariant::fromValue(qint16(300)), QVariant::fromValue(qint16(0)));
    store.write(QStringLiteral("MvColor"), qint32(0x00FFFF), qint32(0xFF0000));
    MV_BerGraph g;
    g.ReadProperties(store);
    QCOMPARE(g.barTwips(), QRect(241, 121, 15, 370));
    QCOMPARE(g.barColor(), Blue);
    QCOMPARE(g.triggerText(), QStringLiteral("Text1"));
    // The setter corrects the width but keeps the corner at (241, 121), unlike InitProperties.
    g.setMvValue(0);
    QCOMPARE(g.barTwips(), QRect(241, 121, 100, 370));
}

void TestMvBar::getterSetsAStaleBar()
{
    platform::PropertyStore store;
    store.write(QStringLiteral("MvValue"), QVariant::fromValue(qint16(300)), QVariant::fromValue(qint16(0)));
    store.write(QStringLiteral("MvColor"), qint32(0x00FFFF), qint32(0xFF0000));
    MV_BerGraph g;
    g.ReadProperties(store);
    // Reading the property is what resizes the bar, to 100 + 2 * 300 = 700, so it must come before
    // the width check. Reading MvColor does the same for the colour.
    QCOMPARE(g.property("MvValue").toInt(), 300);
    QCOMPARE(g.barTwips().width(), 700);
    QCOMPARE(g.property("MvColor").toInt(), 0x00FFFF);
    QCOMPARE(g.barColor(), Yellow);
}

void TestMvBar::sameValueDoesNotRepaint()
{
    MV_BerGraph g;
    g.InitProperties();
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    g.setMvColor(0xFF0000);
    g.setMvValue(300);
    // Lets the paints from showing the widget and setting its first values run before counting
    // starts.
    QCoreApplication::processEvents();
    PaintCounter counter;
    g.installEventFilter(&counter);
    for (int i = 0; i < 5; ++i) {
        g.setMvColor(0xFF0000);
        g.setMvValue(300);
        QCoreApplication::processEvents();
    }
    QCOMPARE(counter.paints, 0);
    QCOMPARE(g.barTwips().width(), 700);
    // 702 twips round to 47 pixels just as 700 do, yet a changed value must still cause a paint.
    g.setMvValue(301);
    QCoreApplication::processEvents();
    QVERIFY(counter.paints >= 1);
}

void TestMvBar::notices_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("BackColor") << QByteArray("BackColor") << QVariant(1);
    QTest::newRow("ForeColor") << QByteArray("ForeColor") << QVariant(2);
    QTest::newRow("Enabled") << QByteArray("Enabled") << QVariant(true);
    QTest::newRow("Font") << QByteArray("Font") << QVariant(QFont(QStringLiteral("Serif"), 12));
    QTest::newRow("BackStyle") << QByteArray("BackStyle") << QVariant(1);
    QTest::newRow("BorderStyle") << QByteArray("BorderStyle") << QVariant(1);
    QTest::newRow("MaxValue") << QByteArray("MaxValue") << QVariant(500);
    QTest::newRow("MinValue") << QByteArray("MinValue") << QVariant(0);
    QTest::newRow("MvValue") << QByteArray("MvValue") << QVariant(250);
    QTest::newRow("MvColor") << QByteArray("MvColor") << QVariant(0x00FFFF);
}

void TestMvBar::notices()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    MV_BerGraph g;
    g.InitProperties();
    QSignalSpy spy(&g, &MV_BerGraph::propertyChanged);
    // setProperty returns false for a name that is not a declared property, so this also checks
    // that the property exists and can be written.
    QVERIFY(g.setProperty(property.constData(), value));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QString::fromLatin1(property));
}

void TestMvBar::storedProperties()
{
    platform::PropertyStore store;
    {
        MV_BerGraph g;
        g.InitProperties();
        g.WriteProperties(store);
        // Values still at their defaults are not stored. The count of 10 further down is therefore
        // one entry for each property changed in between.
        QCOMPARE(store.size(), 0);

        g.setBackColor(0x123456);
        g.setForeColor(7);
        g.setStoredEnabled(true);
        g.setStoredFont(QFont(QStringLiteral("Serif"), 14));
        g.setBackStyle(1);
        g.setBorderStyle(1);
        g.setMaxValue(900);
        g.setMinValue(-10);
        g.setMvValue(456);
        g.setMvColor(QVariant(65535.0));
        g.WriteProperties(store);
    }
    QCOMPARE(store.size(), 10);
    // The first widget is gone by now, so these values can come only from the store.
    MV_BerGraph h;
    h.ReadProperties(store);
    QCOMPARE(h.backColor(), 0x123456);
    QCOMPARE(h.foreColor(), 7);
    QCOMPARE(h.storedEnabled(), true);
    QCOMPARE(h.storedFont().pointSize(), 14);
    QCOMPARE(h.backStyle(), qint16(1));
    QCOMPARE(h.borderStyle(), qint16(1));
    QCOMPARE(h.maxValue(), qint16(900));
    QCOMPARE(h.minValue(), qint16(-10));
    QCOMPARE(h.mvColor(), QVariant(65535.0)); // unconverted
    QCOMPARE(h.mvValue(), qint16(456));
}

void TestMvBar::screenshots()
{
    QWidget host;
    host.resize(180, 120);
    // Declared after host, so both bars are destroyed first and leave its child list; otherwise
    // host would try to delete objects on the stack.
    MV_BerGraph main(&host), cooling(&host);
    main.InitProperties();
    cooling.InitProperties();
    cooling.move(0, 60);
    main.setMvColor(0xFF0000);
    main.setMvValue(735);
    cooling.setMvColor(0x00FFFF);
    // 1200 would give 2500 twips, so this bar stops at 2200, while 735 gives the other one 1570.
    cooling.setMvValue(1200);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    const QImage img = host.grab().toImage();
    QVERIFY(!img.isNull());
    saveShot(img, QStringLiteral("mvbar_states"));
}

QTEST_MAIN(TestMvBar)
#include "tst_mvbar.moc"
