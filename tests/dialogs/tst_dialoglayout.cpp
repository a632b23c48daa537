// Window layouts: the keypad's arrangement, one option frame on a common spot, and every
// control of each window inside its frame and clear of the others, in both languages, with
// a picture of each window for people (QTR_TEST_OUTPUT). Whether the texts fit their
// controls is tst_pagewalk's, in two font families; the room for a window's title is tested
// with its helper (tests/platform/tst_titleroom).
#include "DialogTestKit.h"

#include "core/RangeRules.h"
#include "dialogs/Select2_Disp.h"
#include "dialogs/Select_Disp.h"
#include "dialogs/Setting2_Disp.h"
#include "dialogs/Setting3_Disp.h"
#include "dialogs/Setting_Disp.h"
#include "dialogs/SubDisp_Chname.h"
#include "dialogs/SubDisp_comm.h"

#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QtTest>

#include <functional>
#include <iterator>
#include <memory>

namespace {
void savePicture(QWidget *w, const QString &name)
{
    const QString dir = qEnvironmentVariable("QTR_TEST_OUTPUT");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QVERIFY(w->grab().save(QDir(dir).filePath(QStringLiteral("dialog_%1.png").arg(name))));
}

QRect geo(QWidget *w)
{
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

// A widget that holds the controls of a window: the window, a frame, a plain panel. The
// parts a composite widget makes of itself (a spin box's entry, a scroll area's bars) are
// its own business.
bool holdsControls(const QWidget *w)
{
    const QMetaObject *mo = w->metaObject();
    return w->isWindow() || qobject_cast<const QGroupBox *>(w) || mo == &QWidget::staticMetaObject
           || mo == &QFrame::staticMetaObject;
}

QString describe(const QWidget *w)
{
    QString text;
    if (const auto *b = qobject_cast<const QAbstractButton *>(w))
        text = b->text();
    else if (const auto *l = qobject_cast<const QLabel *>(w))
        text = l->text();
    else if (const auto *g = qobject_cast<const QGroupBox *>(w))
        text = g->title();
    QString what = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        what += QLatin1Char(' ') + w->objectName();
    if (!text.isEmpty())
        what += QStringLiteral(" \"%1\"").arg(text);
    if (w->isWindow())
        return QStringLiteral("%1 of %2x%3").arg(what).arg(w->width()).arg(w->height());
    const QRect r = w->geometry();
    return QStringLiteral("%1 at %2,%3 %4x%5").arg(what).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The least size a layout gives a widget, as Qt's layouts work it out: its own minimum
// where it has one, else its minimum size hint, or its size hint when its policy does not
// let it shrink. Only a window too small for its layout squeezes a control below it.
QSize leastSize(const QWidget *w)
{
    const QSizePolicy policy = w->sizePolicy();
    auto least = [](int set, int hint, int minHint, QSizePolicy::Policy p) {
        if (set > 0)
            return set;
        if (p == QSizePolicy::Ignored)
            return 0;
        return (p & QSizePolicy::ShrinkFlag) ? minHint : hint;
    };
    return {least(w->minimumWidth(), w->sizeHint().width(), w->minimumSizeHint().width(), policy.horizontalPolicy()),
            least(w->minimumHeight(), w->sizeHint().height(), w->minimumSizeHint().height(), policy.verticalPolicy())};
}

// The shown controls of a holder, each whole inside it, none squeezed below the size it
// needs and none over another; then the same within each holder among them and within a
// scroll area's content.
void checkControls(const QWidget *holder, QStringList &faults)
{
    QList<const QWidget *> parts;
    for (const QWidget *w : holder->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!w->isWindow() && !w->isHidden())
            parts << w;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QWidget *w = parts[i];
        if (!holder->rect().contains(w->geometry()))
            faults << QStringLiteral("%1 reaches out of %2").arg(describe(w), describe(holder));
        if (const QSize least = leastSize(w); w->width() < least.width() || w->height() < least.height())
            faults << QStringLiteral("%1 is squeezed below the %2x%3 it needs")
                          .arg(describe(w))
                          .arg(least.width())
                          .arg(least.height());
        for (qsizetype j = 0; j < i; ++j)
            if (w->geometry().intersects(parts[j]->geometry()))
                faults << QStringLiteral("%1 lies over %2").arg(describe(w), describe(parts[j]));
        if (holdsControls(w))
            checkControls(w, faults);
        else if (const auto *area = qobject_cast<const QScrollArea *>(w); area && area->widget())
            checkControls(area->widget(), faults);
    }
}

// The windows checked and pictured, each as it stands open with a value or choice in it.
struct Window {
    const char *name;
    std::function<std::unique_ptr<QDialog>(DialogTestKit &)> open;
};

const Window Windows[] = {
    {"Setting_Disp",
     [](DialogTestKit &k) -> std::unique_ptr<QDialog> {
         auto d = std::make_unique<Setting_Disp>(k.m, *k.settings);
         d->prepare(SetRange_disp(k.m, QStringLiteral("250")));
         d->show();
         QTest::keyClicks(d->Disp_setdata, QStringLiteral("125"));
         return d;
     }},
    {"Setting2_Disp",
     [](DialogTestKit &k) -> std::unique_ptr<QDialog> { return std::make_unique<Setting2_Disp>(k.m); }},
    {"Setting3_Disp",
     [](DialogTestKit &k) -> std::unique_ptr<QDialog> {
         auto d = std::make_unique<Setting3_Disp>(k.m);
         d->prepare(QStringLiteral("400"));
         return d;
     }},
    {"Select_Disp_54",
     [](DialogTestKit &k) -> std::unique_ptr<QDialog> {
         k.m.Sel_item = 54;
         auto d = std::make_unique<Select_Disp>(k.m, *k.settings);
         d->prepare();
         return d;
     }},
    {"Select2_Disp_39",
     [](DialogTestKit &k) -> std::unique_ptr<QDialog> {
         k.m.Sel_item = 39;
         auto d = std::make_unique<Select2_Disp>(k.m);
         d->prepare();
         return d;
     }},
    {"SubDisp_comm",
     [](DialogTestKit &k) -> std::unique_ptr<QDialog> {
         auto d = std::make_unique<SubDisp_comm>(k.m, *k.settings);
         d->prepare();
         return d;
     }},
    {"SubDisp_Chname",
     [](DialogTestKit &k) -> std::unique_ptr<QDialog> {
         auto d = std::make_unique<SubDisp_Chname>(*k.settings);
         d->prepare();
         return d;
     }},
};
} // namespace

class TestDialogLayout : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { setLanguage(Language::English); }
    void keypad();
    void optionFrames();
    void controlsInPlace_data();
    void controlsInPlace();
};

void TestDialogLayout::keypad()
{
    DialogTestKit k;
    Setting_Disp d(k.m, *k.settings);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    auto at = [&](QWidget *w) { return geo(w).center(); };
    // Rows 7 8 9 / 4 5 6 / 1 2 3 / 0 +/- CE.
    const QList<QList<QWidget *>> rows{{d.Ten_key[7], d.Ten_key[8], d.Ten_key[9]},
                                       {d.Ten_key[4], d.Ten_key[5], d.Ten_key[6]},
                                       {d.Ten_key[1], d.Ten_key[2], d.Ten_key[3]},
                                       {d.Ten_key[0], d.Command1, d.Command2}};
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < 3; ++c) {
            if (c > 0) {
                QCOMPARE(at(rows[r][c]).y(), at(rows[r][0]).y());
                QVERIFY(at(rows[r][c]).x() > at(rows[r][c - 1]).x());
            }
            if (r > 0)
                QVERIFY(at(rows[r][c]).y() > at(rows[r - 1][c]).y());
            QCOMPARE(rows[r][c]->size(), rows[0][0]->size()); // equal square buttons
            QCOMPARE(rows[r][c]->width(), rows[r][c]->height());
        }
    }
    // OK above Cancel, right of the keypad; Cancel level with the last row.
    QVERIFY(geo(d.Command3).left() > geo(d.Command2).right());
    QCOMPARE(at(d.Command4).y(), at(d.Command2).y());
    QVERIFY(at(d.Command3).y() < at(d.Command4).y());
    // The entry box above the keypad, first to have the focus.
    QVERIFY(geo(d.Disp_setdata).bottom() < geo(d.Ten_key[7]).top());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(d.Disp_setdata));
}

void TestDialogLayout::optionFrames()
{
    DialogTestKit k;
    k.m.EditCh = 0;
    Select_Disp d(k.m, *k.settings);
    d.show();
    QRect first;
    for (int item : {26, 35, 39, 50, 51, 52, 54, 55, 63, 65, 66}) {
        k.m.Sel_item = item;
        d.prepare();
        int shown = 0;
        for (QGroupBox *g : d.frames())
            if (g->isVisible())
                ++shown;
        QCOMPARE(shown, 1);
        const QRect r = geo(d.frameForItem(item));
        if (first.isNull())
            first = r;
        QCOMPARE(r.topLeft(), first.topLeft());
    }
    // Input types in three columns of twelve.
    QCOMPARE(geo(d.Option_sensor[12]).top(), geo(d.Option_sensor[0]).top());
    QCOMPARE(geo(d.Option_sensor[24]).top(), geo(d.Option_sensor[0]).top());
    QVERIFY(geo(d.Option_sensor[12]).left() > geo(d.Option_sensor[11]).left());
}

// Each window as its picture shows it, in both languages: every control whole inside the
// window or frame that holds it, not squeezed below the least its layout gives it, and
// none over another.
void TestDialogLayout::controlsInPlace_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("window");
    for (Language lang : {Language::English, Language::Japanese})
        for (int i = 0; i < int(std::size(Windows)); ++i)
            QTest::addRow("%s, %s", Windows[i].name, lang == Language::English ? "en" : "ja") << int(lang) << i;
}

void TestDialogLayout::controlsInPlace()
{
    QFETCH(int, language);
    QFETCH(int, window);
    setLanguage(Language(language));
    const auto english = qScopeGuard([] { setLanguage(Language::English); });
    DialogTestKit k;
    k.m.EditCh = 0;
    k.m.Sel_item = 10;
    k.m.Para_data[0][29] = 1370;
    k.m.Para_data[0][30] = -200;
    const Window &w = Windows[window];
    const std::unique_ptr<QDialog> d = w.open(k);
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    QStringList faults;
    checkControls(d.get(), faults);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    const QString suffix = Language(language) == Language::English ? QString() : QStringLiteral("_ja");
    savePicture(d.get(), QString::fromLatin1(w.name) + suffix);
}

QTEST_MAIN(TestDialogLayout)
#include "tst_dialoglayout.moc"
