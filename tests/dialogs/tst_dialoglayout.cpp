// Window layouts: the keypad's arrangement, one option frame on a common spot, and a
// picture of every window for people (QTR_TEST_OUTPUT). The room for a window's title is
// tested with its helper (tests/platform/tst_titleroom).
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
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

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
} // namespace

class TestDialogLayout : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { setLanguage(Language::English); }
    void keypad();
    void optionFrames();
    void pictures();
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

void TestDialogLayout::pictures()
{
    DialogTestKit k;
    k.m.EditCh = 0;
    k.m.Sel_item = 10;
    k.m.Para_data[0][29] = 1370;
    k.m.Para_data[0][30] = -200;
    Setting_Disp s1(k.m, *k.settings);
    s1.prepare(SetRange_disp(k.m, QStringLiteral("250")));
    s1.show();
    QTest::keyClicks(s1.Disp_setdata, QStringLiteral("125"));
    savePicture(&s1, QStringLiteral("Setting_Disp"));
    Setting2_Disp s2(k.m);
    s2.show();
    savePicture(&s2, QStringLiteral("Setting2_Disp"));
    Setting3_Disp s3(k.m);
    s3.prepare(QStringLiteral("400"));
    s3.show();
    savePicture(&s3, QStringLiteral("Setting3_Disp"));
    k.m.Sel_item = 54;
    Select_Disp o1(k.m, *k.settings);
    o1.prepare();
    o1.show();
    savePicture(&o1, QStringLiteral("Select_Disp_54"));
    k.m.Sel_item = 39;
    Select2_Disp o2(k.m);
    o2.prepare();
    o2.show();
    savePicture(&o2, QStringLiteral("Select2_Disp_39"));
    SubDisp_comm c(k.m, *k.settings);
    c.prepare();
    c.show();
    savePicture(&c, QStringLiteral("SubDisp_comm"));
    SubDisp_Chname n(*k.settings);
    n.prepare();
    n.show();
    savePicture(&n, QStringLiteral("SubDisp_Chname"));
}

QTEST_MAIN(TestDialogLayout)
#include "tst_dialoglayout.moc"
