// The setting page on its own, without the window: for every entry of its item list, the
// kind of rows it shows and why each row of six differently fitted channels cannot be set;
// and a width that no name or reason changes.
#include "core/ChannelName.h"
#include "core/ItemTable.h"
#include "core/Model.h"
#include "mainwindow/pages/SettingPage.h"
#include "platform/Settings.h"
#include "platform/ui/Beep.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/support/ItemReference.h"
#include "tests/support/UiFonts.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

struct Page {
    Page()
    {
        page = std::make_unique<SettingPage>(model, settings, [](int, int, qint16) { return true; });
    }
    QTemporaryDir dir;
    Model model;
    platform::Settings settings{dir.filePath("store.ini")};
    std::unique_ptr<SettingPage> page;
};

// One letter per reason a row gives: upper case when the selection column shows it too.
QChar reasonLetter(const QString &inf, const QString &sel)
{
    const struct {
        int id;
        char letter;
    } reasons[] = {{str::UnsettableNoAlarmAction, 'a'},
                   {str::UnsettableNoAlarm2, '2'},
                   {str::UnsettableNoAlarm3, '3'},
                   {str::UnsettableNoAlarm4, '4'},
                   {str::UnsettableNoHb, 'h'},
                   {str::UnsettableNoLp, 'l'},
                   {str::UnsettableNoHeatCool, 'c'},
                   {str::UnsettableInput, 'i'},
                   {str::UnsettableAt, 't'},
                   {str::NotConnected, 'n'},
                   {str::Unsettable, 'u'}};
    if (inf.isEmpty())
        return QLatin1Char('-');
    for (const auto &r : reasons)
        if (inf == LoadResString(r.id)) {
            const QChar c = QLatin1Char(r.letter);
            return sel == inf ? c.toUpper() : c;
        }
    return QLatin1Char('?');
}

} // namespace

class tst_SettingPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        setLanguage(Language::English);
        platform::setBeepHook([] {});
    }
    void cleanup() { setLanguage(Language::English); }
    void cleanupTestCase() { platform::setBeepHook(nullptr); }

    void itemListInOrder_data();
    void itemListInOrder();
    void rowsOfEveryItem_data();
    void rowsOfEveryItem();
    void rowsFollowTheEditedItem_data();
    void rowsFollowTheEditedItem();
    void widthFollowsNoText_data();
    void widthFollowsNoText();
};

// The item list names the items the reference lists, in its order, and nothing else;
// choosing an entry edits its item under its name.
void tst_SettingPage::itemListInOrder_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("English") << int(Language::English);
    QTest::newRow("Japanese") << int(Language::Japanese);
}

void tst_SettingPage::itemListInOrder()
{
    QFETCH(int, language);
    setLanguage(Language(language));
    Page p;
    const SettingPage::Ui &ui = p.page->ui();
    QCOMPARE(ui.Select_Command->count(), itemref::listSize());
    for (int entry = 0; entry < itemref::listSize(); ++entry) {
        const itemref::Row *r = itemref::listed(entry);
        QVERIFY(r);
        const QString name = LoadResString(r->name);
        QCOMPARE(ui.Select_Command->itemText(entry), name);
        ui.Select_Command->setCurrentIndex(entry);
        QCOMPARE(p.model.Sel_item, r->item);
        QCOMPARE(ui.Frame_main->title(), name);
    }
}

// Kind: N numeric, S selection, O on/off. Reasons, one per channel 1 to 6 of the group:
//   1 nothing fitted, all zero          2 everything fitted, alarms typed, P 3.0, linear input
//   3 everything fitted, no alarm types 4 nothing fitted, alarms typed, P 3.0, linear input
//   5 not connected                     6 as 2, auto-tuning running
// '-' settable; a no alarm action, 2/3/4 alarm n not fitted, h no heater burnout, l no loop
// break, c no heating/cooling, i not a linear input, t auto-tuning, n not connected,
// u unsettable under this control mode.
void tst_SettingPage::rowsOfEveryItem_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reasons");
    const struct {
        int item;
        const char *kind, *reasons;
    } rows[] = {
        {10, "N", "----NT"}, {11, "O", "----NT"}, {12, "N", "----NT"}, {13, "N", "C--CNT"}, {14, "N", "----NT"},
        {15, "N", "----NT"}, {16, "N", "----NT"}, {17, "N", "C--CNT"}, {18, "N", "-U-UNT"}, {19, "N", "A-A-NT"},
        {20, "N", "2-A2NT"}, {21, "N", "3-A3NT"}, {22, "N", "4-A4NT"}, {23, "N", "h--hNT"}, {62, "N", "h--hNT"},
        {24, "N", "l--lNT"}, {25, "N", "l--lNT"}, {26, "S", "----NT"}, {27, "N", "----NT"}, {28, "N", "C--CNT"},
        {29, "N", "----NT"}, {30, "N", "----NT"}, {31, "N", "----NT"}, {32, "N", "----NT"}, {33, "N", "----NT"},
        {34, "N", "-U-UNT"}, {35, "S", "C--CNT"}, {36, "N", "C--CNT"}, {37, "N", "C--CNT"}, {38, "N", "C--CNT"},
        {39, "S", "----NT"}, {40, "S", "2--2NT"}, {58, "S", "3--3NT"}, {59, "S", "4--4NT"}, {41, "N", "A-A-NT"},
        {42, "N", "2-A2NT"}, {43, "N", "3-A3NT"}, {44, "N", "4-A4NT"}, {45, "N", "A-A-NT"}, {46, "N", "2-A2NT"},
        {47, "N", "3-A3NT"}, {48, "N", "4-A4NT"}, {49, "O", "----NT"}, {50, "S", "----NT"}, {51, "S", "A-A-NT"},
        {52, "S", "A-A-NT"}, {53, "S", "2-A2NT"}, {60, "S", "3-A3NT"}, {61, "S", "4-A4NT"}, {54, "S", "----NT"},
        {55, "S", "----NT"}, {56, "N", "----NT"}, {57, "N", "----NT"}, {63, "S", "----NT"}, {65, "S", "I-I-NT"},
        {66, "S", "I-I-NT"},
    };
    int entry = 0;
    for (const auto &r : rows)
        QTest::addRow("%d", r.item) << entry++ << r.item << QString::fromLatin1(r.kind)
                                    << QString::fromLatin1(r.reasons);
}

void tst_SettingPage::rowsOfEveryItem()
{
    QFETCH(int, entry);
    QFETCH(int, item);
    QFETCH(QString, kind);
    QFETCH(QString, reasons);
    Page p;
    Model &m = p.model;
    auto channel = [&](int ch, bool connected, int opt, int alarmType, int pBand, int inputType) {
        m.Model_data[size_t(ch)] = connected ? 0x0101 : 0;
        m.Opt_data[size_t(ch)] = qint16(opt);
        for (int k : {39, 40, 58, 59})
            m.Para_data[size_t(ch)][size_t(k)] = qint16(alarmType);
        m.Para_data[size_t(ch)][12] = qint16(pBand);
        m.Para_data[size_t(ch)][54] = qint16(inputType);
    };
    channel(0, true, 0, 0, 0, 0);
    channel(1, true, 0x1FF, 1, 30, 30);
    channel(2, true, 0x1FF, 0, 0, 0);
    channel(3, true, 0, 1, 30, 30);
    channel(4, false, 0x1FF, 1, 0, 0);
    channel(5, true, 0x1FF, 1, 30, 30);
    m.Para_data[5][11] = 1;

    SettingPage &page = *p.page;
    page.ui().Option1[0]->setChecked(true);
    page.ui().Select_Command->setCurrentIndex(entry);
    QCOMPARE(m.Sel_item, item);
    page.refresh();

    QString shownKind;
    for (int k = 0; k < 3; ++k)
        if (page.ui().Frame_sub1[size_t(k)]->isVisibleTo(&page) && page.ui().Frame_sub2[size_t(k)]->isVisibleTo(&page))
            shownKind += QLatin1Char("NSO"[k]);
    QCOMPARE(shownKind, kind);
    QString shown;
    for (size_t row = 0; row < 6; ++row)
        shown += reasonLetter(page.ui().settin_inf[row]->text(), page.ui().Select_comand[row]->text());
    QCOMPARE(shown, reasons);
}

// The rows follow the edited item, also the alarm command that the one-channel page's
// buttons leave as the edited item (the item list never offers it); a monitor value never
// reaches them.
void tst_SettingPage::rowsFollowTheEditedItem_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("selection");
    QTest::newRow("alarm command") << int(item::AlarmCommand) << QString() << "2";
    QTest::newRow("status word") << int(item::Status) << QString() << QString();
    QTest::newRow("set value") << int(item::Sv) << "2" << QString();
}

void tst_SettingPage::rowsFollowTheEditedItem()
{
    QFETCH(int, item);
    QFETCH(QString, value);
    QFETCH(QString, selection);
    Page p;
    p.model.Model_data[0] = 0x0101;
    p.model.itemSlot(0, item) = 2;
    p.page->ui().Option1[0]->setChecked(true);
    p.model.Sel_item = item;
    p.page->refresh();
    QCOMPARE(p.page->ui().Setdata_Para[0]->text(), value);
    QCOMPARE(p.page->ui().Select_comand[0]->text(), selection);
}

void tst_SettingPage::widthFollowsNoText_data()
{
    uifonts::addLanguageFamilyRows();
}

// The window keeps its size whatever the page shows: wide names on every row (twelve of
// each printable character, one character per channel) and a reason on every row of both
// halves take no more width than short names and none. The group 81 to 95 is chosen last,
// so its five unused rows keep the texts of the group before.
void tst_SettingPage::widthFollowsNoText()
{
    const auto row = uifonts::languageFamilyRow();
    if (!row)
        return;
    setLanguage(row->language);
    uifonts::AppFamily use(row->family);
    static_assert(ChCount == '~' - ' ' + 1, "one printable character per channel");
    const auto minimumWidth = [](bool wide) {
        Page p;
        for (int ch = 0; ch < ChCount; ++ch) {
            p.model.Model_data[size_t(ch)] = 0x0101;
            p.model.Opt_data[size_t(ch)] = qint16(wide ? 0 : 0x1FF); // heating/cooling fitted or not
            if (wide)
                p.settings.save(chname::key(ch), QString(chname::MaxBytes, QLatin1Char(char(' ' + ch))));
        }
        SettingPage &page = *p.page;
        page.ui().Select_Command->setCurrentIndex(3);
        if (p.model.Sel_item != item::CoolPropBand)
            return -1;
        for (int group : {0, 1, 2, 3, 4}) {
            page.ui().Option1[size_t(group)]->setChecked(true);
            page.refresh();
        }
        page.layout()->activate();
        return page.minimumSizeHint().width();
    };
    const int narrow = minimumWidth(false);
    QVERIFY(narrow > 0);
    QCOMPARE(minimumWidth(true), narrow);
}

QTEST_MAIN(tst_SettingPage)
#include "tst_settingpage.moc"
