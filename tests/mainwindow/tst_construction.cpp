// The main window's load: captions from the string table in both languages, the two
// lists, the all-channels buttons, the unit labels, the item table and the poll start,
// a closed port with nothing sent, and a window that builds and goes away cleanly.
#include "core/ItemTable.h"
#include "core/Model.h"
#include "line/LineWork.h"
#include "link/STDComm.h"
#include "mainwindow/MainDisp.h"
#include "mainwindow/MainMenus.h"
#include "mainwindow/pages/AllChannelsPage.h"
#include "mainwindow/pages/ListPage.h"
#include "mainwindow/pages/LoggingPage.h"
#include "mainwindow/pages/OneChannelPage.h"
#include "mainwindow/pages/SettingPage.h"
#include "platform/AppIdentity.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Messages.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/support/ItemReference.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/SimProcess.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Members are built in the order written and destroyed in reverse, so w goes first, while the
// model, settings and clock it was given still exist. A member added for the window's use belongs
// above w.
struct Window {
    explicit Window(Language lang = Language::English)
    {
        // The language is one setting for the whole process, and the load reads its captions under
        // it, so it has to be set before MainDisp is built. Building a second Window changes what
        // LoadResString returns from then on, but not the texts the first one already shows.
        setLanguage(lang);
        w = std::make_unique<MainDisp>(model, settings, clock);
    }
    QTemporaryDir dir;
    Model model;
    // The store lies in the temporary directory, so a test neither reads nor changes the settings
    // of the user who runs it. dir must stay declared above this line, because its path is used
    // here.
    platform::Settings settings{dir.filePath("store.ini")};
    // A fixed start moment keeps the load independent of the machine's date and time.
    platform::ManualClock clock{QDateTime(QDate(2024, 3, 7), QTime(9, 5))};
    std::unique_ptr<MainDisp> w;
};

// One text the load sets: where it shows and the string id it must come from.
struct Caption {
    // Used only to name the control in a failure text; the check itself rests on text and id.
    QString control;
    // A function rather than a string, so the table can be built without a window and then applied
    // to one loaded in either language.
    std::function<QString(const MainDisp &)> text;
    int id;
};

// Pairs each control with a string id and holds no expected text, so one table serves both
// languages. The helpers below differ only in where they look for the control: in the window, a
// page, the tabs inside a page, or the menus.
QList<Caption> captionTable()
{
    QList<Caption> t;
    auto add = [&](const QString &name, std::function<QString(const MainDisp &)> f, int id) {
        t.append({name, std::move(f), id});
    };
    // Takes a pointer to member because no window exists yet; it is applied when the check runs.
    // The inner lambda captures m by value, since the helper's parameter is gone by the time the
    // stored function is called.
    auto label = [&](const QString &name, QLabel *MainDisp::*m, int id) {
        add(
            name, [m](const MainDisp &w) { return (w.*m)->text(); }, id);
    };
    auto oneLabel = [&](const QString &name, QLabel *OneChannelPage::Ui::*m, int id) {
        add(
            name, [m](const MainDisp &w) { return (w.oneChannelPage()->ui().*m)->text(); }, id);
    };
    auto oneFrame = [&](const QString &name, QGroupBox *OneChannelPage::Ui::*m, int id) {
        add(
            name, [m](const MainDisp &w) { return (w.oneChannelPage()->ui().*m)->title(); }, id);
    };
    // These frames lie one level deeper than those of oneFrame: the one-channel page holds SSTab1,
    // which has a Ui of its own.
    auto tabFrame = [&](const QString &name, QGroupBox *InformationTabs::Ui::*m, int id) {
        add(
            name, [m](const MainDisp &w) { return (w.oneChannelPage()->ui().SSTab1->ui().*m)->title(); }, id);
    };
    auto menu = [&](const QString &name, QMenu *MainMenus::*m, int id) {
        add(
            name, [m](const MainDisp &w) { return (w.menus()->*m)->title(); }, id);
    };
    auto action = [&](const QString &name, QAction *MainMenus::*m, int id) {
        add(
            name, [m](const MainDisp &w) { return (w.menus()->*m)->text(); }, id);
    };
    // Puts the index into the name, so a mismatch in the fourth entry of Option1 is reported as
    // "Option1(3)".
    auto indexed = [&](const QString &name, int i, std::function<QString(const MainDisp &)> f, int id) {
        add(QStringLiteral("%1(%2)").arg(name).arg(i), std::move(f), id);
    };

    add(
        "window caption", [](const MainDisp &w) { return w.windowTitle(); }, 1);
    menu("mnuFile", &MainMenus::mnuFile, 3);
    action("mnuEnd", &MainMenus::mnuEnd, 4);
    menu("mnuSetting", &MainMenus::mnuSetting, 5);
    action("mnuCHname", &MainMenus::mnuCHname, 6);
    menu("mnuUser", &MainMenus::mnuUser, 7);
    menu("mnuSave", &MainMenus::mnuSave, 8);
    action("mnuSave_CH", &MainMenus::mnuSave_CH, 9);
    action("mnuSave_ALL", &MainMenus::mnuSave_ALL, 10);
    menu("numhelp", &MainMenus::numhelp, 11);
    action("numhelp2", &MainMenus::numhelp2, 12);
    action("numabout", &MainMenus::numabout, 13);
    action("numhyst", &MainMenus::numhyst, 15);
    action("mnupsel", &MainMenus::mnupsel, 33);
    action("mnuFilePrint", &MainMenus::mnuFilePrint, 34);
    action("mnuColor", &MainMenus::mnuColor, 47);
    menu("mnuTime", &MainMenus::mnuTime, 48);
    action("mnuClear", &MainMenus::mnuClear, 36);

    // The place in the array is the tab's index. The ids are spelled out because the last one,
    // 560, does not follow on from 304.
    const int tabIds[] = {300, 301, 302, 303, 304, 560};
    for (int p = 0; p < 6; ++p)
        indexed(
            "SSTab2 tab", p, [p](const MainDisp &w) { return w.SSTab2->tabText(p); }, tabIds[p]);
    add(
        "Frame7", [](const MainDisp &w) { return w.settingPage()->ui().Frame7->title(); }, 51);
    // The ids run in step with the index: the last button, i = 4, takes string 31, which
    // englishTextsAsQuoted expects to read "81 to 95".
    for (int i = 0; i < 5; ++i)
        indexed(
            "Option1", i, [i](const MainDisp &w) { return w.settingPage()->ui().Option1[size_t(i)]->text(); }, 27 + i);
    add(
        "Frame6", [](const MainDisp &w) { return w.listPage()->ui().Frame6->title(); }, 52);
    // Same scheme from 23: i = 1 takes string 24, quoted below as "Bargraph 1 to 40".
    for (int i = 0; i < 4; ++i)
        indexed(
            "Option2", i, [i](const MainDisp &w) { return w.listPage()->ui().Option2[size_t(i)]->text(); }, 23 + i);

    oneLabel("Label15", &OneChannelPage::Ui::Label15, 305);
    oneFrame("Frame1", &OneChannelPage::Ui::Frame1, 306);
    oneLabel("Label12", &OneChannelPage::Ui::Label12, 307);
    oneLabel("Label13", &OneChannelPage::Ui::Label13, 308);
    indexed(
        "Cmd_Alm", 0, [](const MainDisp &w) { return w.oneChannelPage()->ui().Cmd_Alm[0]->text(); }, 157);
    indexed(
        "Cmd_Alm", 1, [](const MainDisp &w) { return w.oneChannelPage()->ui().Cmd_Alm[1]->text(); }, 158);
    oneFrame("Frame2", &OneChannelPage::Ui::Frame2, 309);
    oneLabel("Label_mv", &OneChannelPage::Ui::Label_mv, 310);
    oneLabel("Label_mvb", &OneChannelPage::Ui::Label_mvb, 311);
    oneLabel("Label_atm", &OneChannelPage::Ui::Label_atm, 312);
    // From here on most label groups have ids in no regular order, so each group lists them by
    // index. An array and the bound of the loop that reads it have to change together.
    const int l19[] = {124, 125, 128, 129};
    for (int i = 0; i < 4; ++i)
        indexed(
            "Label19", i, [i](const MainDisp &w) { return w.oneChannelPage()->ui().Label19[size_t(i)]->text(); },
            l19[i]);
    indexed(
        "SSTab1 tab", 0, [](const MainDisp &w) { return w.oneChannelPage()->ui().SSTab1->tabText(0); }, 321);
    indexed(
        "SSTab1 tab", 1, [](const MainDisp &w) { return w.oneChannelPage()->ui().SSTab1->tabText(1); }, 322);
    oneLabel("Label_notConnect", &OneChannelPage::Ui::Label_notConnect, 329);

    tabFrame("Frame_Alarm1", &InformationTabs::Ui::Frame_Alarm1, 323);
    tabFrame("Frame_Alarm2", &InformationTabs::Ui::Frame_Alarm2, 324);
    tabFrame("Frame_Alarm3", &InformationTabs::Ui::Frame_Alarm3, 194);
    tabFrame("Frame_Alarm4", &InformationTabs::Ui::Frame_Alarm4, 195);
    // The first alarm has six labels, one more than alarms 2 to 4, and so has a loop of its own.
    const int a1[] = {110, 135, 139, 145, 131, 146};
    for (int i = 0; i < 6; ++i)
        indexed(
            "Label_Alm1", i,
            [i](const MainDisp &w) { return w.oneChannelPage()->ui().SSTab1->ui().Label_Alm1[size_t(i)]->text(); },
            a1[i]);
    const int a2[] = {111, 136, 140, 147, 132};
    const int a3[] = {112, 137, 141, 148, 133};
    const int a4[] = {113, 138, 142, 149, 134};
    // Alarms 2, 3 and 4 have five labels each and share the loop; each still has its own id array,
    // as the distance between their ids is not constant (111, 112, 113 at i = 0, but 147, 148, 149
    // at i = 3).
    for (int i = 0; i < 5; ++i) {
        indexed(
            "Label_Alm2", i,
            [i](const MainDisp &w) { return w.oneChannelPage()->ui().SSTab1->ui().Label_Alm2[size_t(i)]->text(); },
            a2[i]);
        indexed(
            "Label_Alm3", i,
            [i](const MainDisp &w) { return w.oneChannelPage()->ui().SSTab1->ui().Label_Alm3[size_t(i)]->text(); },
            a3[i]);
        indexed(
            "Label_Alm4", i,
            [i](const MainDisp &w) { return w.oneChannelPage()->ui().SSTab1->ui().Label_Alm4[size_t(i)]->text(); },
            a4[i]);
    }
    tabFrame("Frame_HB", &InformationTabs::Ui::Frame_HB, 325);
    const int hb[] = {168, 169, 166, 167};
    for (int i = 0; i < 4; ++i)
        indexed(
            "Label_Alm_HB", i,
            [i](const MainDisp &w) { return w.oneChannelPage()->ui().SSTab1->ui().Label_Alm_HB[size_t(i)]->text(); },
            hb[i]);
    tabFrame("Frame_LP", &InformationTabs::Ui::Frame_LP, 326);
    indexed(
        "Label_Alm_LP", 0,
        [](const MainDisp &w) { return w.oneChannelPage()->ui().SSTab1->ui().Label_Alm_LP[0]->text(); }, 116);
    indexed(
        "Label_Alm_LP", 1,
        [](const MainDisp &w) { return w.oneChannelPage()->ui().SSTab1->ui().Label_Alm_LP[1]->text(); }, 117);
    tabFrame("Frame_Other", &InformationTabs::Ui::Frame_Other, 322);
    // Seventeen ids for the seventeen labels read by the loop below; the order is that of the
    // control array, not of the ids.
    const int oth[] = {118, 103, 105, 106, 107, 153, 121, 122, 119, 123, 126, 156, 109, 144, 152, 154, 155};
    for (int i = 0; i < 17; ++i)
        indexed(
            "Label_oth", i,
            [i](const MainDisp &w) { return w.oneChannelPage()->ui().SSTab1->ui().Label_oth[size_t(i)]->text(); },
            oth[i]);
    tabFrame("Frame_Cool", &InformationTabs::Ui::Frame_Cool, 327);
    const int cool[] = {127, 104, 108, 130, 120};
    for (int i = 0; i < 5; ++i)
        indexed(
            "Label_cool", i,
            [i](const MainDisp &w) { return w.oneChannelPage()->ui().SSTab1->ui().Label_cool[size_t(i)]->text(); },
            cool[i]);
    // Unit labels: seconds, minutes, and the logging file name's caption.
    for (int i : {0, 1, 4, 5, 6, 8, 9, 10, 13})
        indexed(
            "Label1", i,
            [i](const MainDisp &w) { return w.oneChannelPage()->ui().SSTab1->ui().Label1[size_t(i)]->text(); }, 374);
    // Index 3 is left out of the loop above because its unit is string 371, where the others take
    // 374.
    indexed(
        "Label1", 3, [](const MainDisp &w) { return w.oneChannelPage()->ui().SSTab1->ui().Label1[3]->text(); }, 371);
    // Reported under index 80, although the control is a plain member of the logging page and not
    // an element of the Label1 array.
    indexed(
        "Label1", 80, [](const MainDisp &w) { return w.loggingPage()->ui().fileNameCaption->text(); }, 553);

    // All twenty row buttons carry the same caption, so the id does not depend on r.
    for (int r = 0; r < 20; ++r)
        indexed(
            "Command_OUT", r, [r](const MainDisp &w) { return w.settingPage()->ui().Command_OUT[size_t(r)]->text(); },
            313);

    add(
        "Label10", [](const MainDisp &w) { return w.loggingPage()->ui().Label10->text(); }, 550);
    add(
        "Label57", [](const MainDisp &w) { return w.loggingPage()->ui().Label57->text(); }, 551);
    indexed(
        "Label61", 1, [](const MainDisp &w) { return w.loggingPage()->ui().intervalCaption->text(); }, 552);
    add(
        "Check1", [](const MainDisp &w) { return w.loggingPage()->ui().Check1->text(); }, 554);
    // Only panels 2 and 3 get a caption from the load; hiddenAndIdle checks that panels 1 and 4
    // are still empty.
    indexed(
        "StatusBar1 panel", 2, [](const MainDisp &w) { return w.panelText(2); }, 18);
    indexed(
        "StatusBar1 panel", 3, [](const MainDisp &w) { return w.panelText(3); }, 20);
    const int c1[] = {330, 331, 334};
    for (int i = 0; i < 3; ++i)
        indexed(
            "Command1", i, [i](const MainDisp &w) { return w.loggingPage()->ui().Command1[size_t(i)]->text(); }, c1[i]);
    // All-channels buttons: a few spelled out, the rest by the item table's names.
    const std::pair<int, int> named[] = {{0, 101}, {13, 114}, {48, 133}, {49, 134}, {50, 148}, {51, 149}, {52, 115}};
    // These ids are written out here so that a wrong name in the item table cannot hide: the loop
    // below takes its expectation from that table, while these seven buttons are checked against
    // fixed numbers as well.
    for (const auto &[i, id] : named)
        indexed(
            "Cmd_change2", i,
            [i](const MainDisp &w) { return w.allChannelsPage()->ui().Cmd_change2[size_t(i)]->text(); }, id);
    // Button i stands for item i + 10, so button 0 is item 10 and button 53 is item 63. Places
    // without a button are skipped, because their pointer is null and reading the text would
    // crash; which places those are is checked by allChannelsButtons.
    for (int i = 0; i <= 53; ++i)
        if (AllChannelsPage::hasBatchButton(i))
            indexed(
                "Cmd_change2", i,
                [i](const MainDisp &w) { return w.allChannelsPage()->ui().Cmd_change2[size_t(i)]->text(); },
                itemInfo(i + 10)->nameId);
    const int c2[] = {562, 563, 564};
    for (int i = 0; i < 3; ++i)
        indexed(
            "Command2", i, [i](const MainDisp &w) { return w.allChannelsPage()->ui().Command2[size_t(i)]->text(); },
            c2[i]);
    // These two texts are members of the main window itself and get their captions at load,
    // although both stay hidden until needed.
    label("Text_readmsg2", &MainDisp::Text_readmsg2, 451);
    label("Text_readmsg3", &MainDisp::Text_readmsg3, 452);
    return t;
}

} // namespace

// The tests share two things: the process-wide language, put back by cleanup, and m_msgs, which
// keeps collecting across tests. A test that counts messages therefore empties the lists first.
class tst_Construction : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Qt Test runs this after each test function and each data row, also after a failed one, so a
    // Japanese row cannot leave its language to the next test.
    void cleanup() { setLanguage(Language::English); }
    // The registered pointer leads to a member of this object, so it is withdrawn before the
    // object goes.
    void cleanupTestCase() { platform::setMessages(nullptr); }

    void captions_data();
    void captions();
    void englishTextsAsQuoted();
    // The language rows are reused: Qt Test looks for a data function by the test's name plus
    // "_data", hence one forwarding function for each test.
    void itemList_data() { captions_data(); }
    void itemList();
    void loggingIntervals_data() { captions_data(); }
    void loggingIntervals();
    void timeoutMenuKeepsLayoutCaptions_data() { captions_data(); }
    void timeoutMenuKeepsLayoutCaptions();
    void allChannelsButtons();
    void unitLabelsSetOrKept();
    void itemTableAndPollStart_data();
    void itemTableAndPollStart();
    void hiddenAndIdle();
    void portClosedNothingSent();
    void linkMessageShownLater();
    void lineWorkAsksReachTheOperator();
    void buildsAndGoesCleanly();

private:
    platform::ScriptedMessages m_msgs;
};

void tst_Construction::initTestCase()
{
    platform::initApplicationIdentity();
    // Installed before the first window is built, so messages raised by the program end up in
    // m_msgs for the whole run.
    platform::setMessages(&m_msgs);
}

void tst_Construction::captions_data()
{
    // The language travels as an int, a type QFETCH can read without registration, and is cast
    // back to Language in the test.
    QTest::addColumn<int>("language");
    QTest::newRow("English") << int(Language::English);
    QTest::newRow("Japanese") << int(Language::Japanese);
}

void tst_Construction::captions()
{
    QFETCH(int, language);
    // Has to come before any LoadResString below: building the window also selects the language in
    // which the expected texts are looked up.
    Window win{Language(language)};
    const QList<Caption> table = captionTable();
    for (const Caption &c : table) {
        const QString expected = LoadResString(c.id);
        // A text beginning with '#' is taken as the mark of an id without a string. It is checked
        // first, because a caption loaded from the same missing id could show the same mark and
        // the comparison would pass.
        QVERIFY2(!expected.startsWith(QLatin1Char('#')), qPrintable(QStringLiteral("string %1 missing").arg(c.id)));
        const QString actual = c.text(*win.w);
        // A plain comparison would show only the two texts; this message adds the control and the
        // string id. The first mismatch ends the row, so later captions are not reported in that
        // run.
        QVERIFY2(actual == expected,
                 qPrintable(
                     QStringLiteral("%1: \"%2\", string %3 is \"%4\"").arg(c.control, actual).arg(c.id).arg(expected)));
    }
}

// The English texts word for word as the operators know them, for a sample of the table.
void tst_Construction::englishTextsAsQuoted()
{
    // captions() compares the window with the string table, so a wrong text in the table itself
    // would pass there. The literals here do not depend on the table.
    Window win(Language::English);
    MainDisp &w = *win.w;
    QCOMPARE(w.windowTitle(), QStringLiteral("QTR-100 Monitoring software"));
    QCOMPARE(w.menus()->mnuFile->title(), QStringLiteral("File(&F)"));
    QCOMPARE(w.menus()->mnuSave->title(), QStringLiteral("Setting value Save/Load(&G)"));
    QCOMPARE(w.menus()->mnuClear->text(), QStringLiteral("Data clear(&L)"));
    QCOMPARE(w.SSTab2->tabText(5), QStringLiteral("All channels"));
    QCOMPARE(w.settingPage()->ui().Option1[4]->text(), QStringLiteral("81 to 95"));
    QCOMPARE(w.listPage()->ui().Option2[1]->text(), QStringLiteral("Bargraph 1 to 40"));
    QCOMPARE(w.oneChannelPage()->ui().Label_notConnect->text(),
             QStringLiteral("This channel is not connected to the control unit."));
    // The comparison is exact: the space at the end of this text, and of the Check1 text below, is
    // part of what is expected.
    QCOMPARE(w.loggingPage()->ui().Label10->text(), QStringLiteral("Data logging conditions "));
    QCOMPARE(w.loggingPage()->ui().fileNameCaption->text(), QStringLiteral("File name for saving data logging. "));
    QCOMPARE(w.loggingPage()->ui().Check1->text(), QStringLiteral("Continue to save data "));
    // The two heater burnout buttons are far apart: by the i + 10 rule, button 13 is item 23 and
    // button 52 is item 62.
    QCOMPARE(w.allChannelsPage()->ui().Cmd_change2[13]->text(), QStringLiteral("Heater burnout 1 alarm setting"));
    QCOMPARE(w.allChannelsPage()->ui().Cmd_change2[52]->text(), QStringLiteral("Heater burnout 2 alarm setting"));
    QCOMPARE(w.Text_readmsg3->text(),
             QStringLiteral("The controller is being operated with key. Setting value cannot be changed."));
    QCOMPARE(w.settingPage()->ui().Select_Command->itemText(0), QStringLiteral("Main setting value"));
    QCOMPARE(w.settingPage()->ui().Select_Command->itemText(55), QStringLiteral("Decimal point place selection"));
}

// One entry for each item the reference places in the item list, in its place and under
// the item's name; the first chosen, and its handler ran inside the load: the set value is
// the edited item and the numeric rows show.
void tst_Construction::itemList()
{
    QFETCH(int, language);
    Window win{Language(language)};
    MainDisp &w = *win.w;
    // Compared before the texts, because the loop runs over the reference's size and would not
    // notice extra entries at the end of the list.
    QCOMPARE(w.settingPage()->ui().Select_Command->count(), itemref::listSize());
    for (int l = 0; l < itemref::listSize(); ++l)
        QCOMPARE(w.settingPage()->ui().Select_Command->itemText(l), LoadResString(itemref::listed(l)->name));
    QCOMPARE(w.settingPage()->ui().Select_Command->currentIndex(), 0);
    // The list starts at item 10, so place 0 in the list and item number 10 mean the same entry.
    // Setting the index alone would not change the model; this value shows that the selection was
    // handled.
    QCOMPARE(win.model.Sel_item, 10);
    QCOMPARE(w.settingPage()->ui().Frame_main->title(), LoadResString(101));
    // isHidden is asked rather than isVisible: the window was never shown, so isVisible would be
    // false for each row and could not tell them apart. Row 0 is the numeric one; rows 1 and 2
    // must have been hidden explicitly.
    for (auto *subs : {&w.settingPage()->ui().Frame_sub1, &w.settingPage()->ui().Frame_sub2}) {
        QVERIFY(!(*subs)[0]->isHidden());
        QVERIFY((*subs)[1]->isHidden());
        QVERIFY((*subs)[2]->isHidden());
    }
}

void tst_Construction::loggingIntervals()
{
    QFETCH(int, language);
    Window win{Language(language)};
    MainDisp &w = *win.w;
    // Eight entries with ids 783 to 790 in list order; the last, i = 7, is string 790, which must
    // read "1 h" in English.
    QCOMPARE(w.loggingPage()->ui().Logging_time->count(), 8);
    for (int i = 0; i < 8; ++i)
        QCOMPARE(w.loggingPage()->ui().Logging_time->itemText(i), LoadResString(783 + i));
    QCOMPARE(w.loggingPage()->ui().Logging_time->currentIndex(), 0);
    if (Language(language) == Language::English)
        QCOMPARE(w.loggingPage()->ui().Logging_time->itemText(7), QStringLiteral("1 h"));
}

void tst_Construction::timeoutMenuKeepsLayoutCaptions()
{
    QFETCH(int, language);
    Window win{Language(language)};
    // The steps are not even: entries 1 to 10 rise by 100 ms, then come 1500, 2000, 3000 and 4000.
    // The captions are therefore written out, and the same list is expected for both languages.
    const char *const captions[] = {"100 msec(&Q)",  "200 msec(&W)",  "300 msec(&E)",  "400 msec(&R)", "500 msec(&T)",
                                    "600 msec(&Y)",  "700 msec(&U)",  "800 msec(&I)",  "900 msec(&O)", "1000 msec(&P)",
                                    "1500 msec(&A)", "2000 msec(&S)", "3000 msec(&D)", "4000 msec(&F)"};
    // The actions are numbered from 1 and place 0 stays null, so code that walks the array must
    // start at 1. Entry 11 is compared with captions[10], "1500 msec(&A)".
    QVERIFY(!win.w->menus()->mnuTime1[0]);
    for (int i = 1; i <= 14; ++i)
        QCOMPARE(win.w->menus()->mnuTime1[size_t(i)]->text(), QString::fromLatin1(captions[i - 1]));
}

// 51 item buttons; none for items 11, 18 and 54, and no tick box or value either.
void tst_Construction::allChannelsButtons()
{
    Window win;
    MainDisp &w = *win.w;
    int buttons = 0;
    for (int i = 0; i <= 53; ++i) {
        // Places 1, 8 and 44 are items 11, 18 and 54. They are written out rather than taken from
        // AllChannelsPage::hasBatchButton, on which captionTable relies, so a change there shows
        // up here.
        const bool exists = i != 1 && i != 8 && i != 44;
        QCOMPARE(bool(w.allChannelsPage()->ui().Cmd_change2[size_t(i)]), exists);
        QCOMPARE(bool(w.allChannelsPage()->ui().Option_Check[size_t(i)]), exists);
        QCOMPARE(bool(w.allChannelsPage()->ui().Setdata_Para2[size_t(i)]), exists);
        // Adds 1 for a place with a button and 0 for one without: 54 places less 3 give the 51
        // checked below.
        buttons += exists;
    }
    QCOMPARE(buttons, 51);
}

// Label1(0, 1, 3..6, 8..10, 13, 80) take their units from the table; 2, 7, 11 and 12 keep
// the layout's own captions, the same in both languages.
void tst_Construction::unitLabelsSetOrKept()
{
    // Both windows live at once, which works because captions are set at load: the English one
    // keeps its texts when the next line switches the language.
    Window en(Language::English);
    Window ja(Language::Japanese);
    const QString sec = LoadResString(374), min = LoadResString(371); // Japanese now
    // Makes sure that each label exists before the loop below reads its text through the pointer.
    for (int i = 0; i <= 13; ++i)
        QVERIFY(en.w->oneChannelPage()->ui().SSTab1->ui().Label1[size_t(i)]);
    QVERIFY(en.w->loggingPage()->ui().fileNameCaption); // Label1(80)
    for (int i : {2, 7, 11, 12}) {
        // The two checks belong together: equal text in both windows means the language had no
        // influence, and a text unlike either unit means the load did not put a unit there.
        const QString kept = ja.w->oneChannelPage()->ui().SSTab1->ui().Label1[size_t(i)]->text();
        QCOMPARE(kept, en.w->oneChannelPage()->ui().SSTab1->ui().Label1[size_t(i)]->text());
        QVERIFY(kept != sec && kept != min);
    }
    // The counter-check: a label that does take its unit from the table must differ between the
    // windows. Without it, two windows loaded in the same language would pass the loop above.
    QVERIFY(ja.w->oneChannelPage()->ui().SSTab1->ui().Label1[0]->text()
            != en.w->oneChannelPage()->ui().SSTab1->ui().Label1[0]->text());
}

void tst_Construction::itemTableAndPollStart_data()
{
    // A sample from across the table. The codes cannot be computed from the item number: from item
    // 10 to item 14 is four steps, while the codes go from 0001 to 0006.
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("code");
    QTest::newRow("0 PV") << 0 << "0080";
    QTest::newRow("9 none") << 9 << "";
    QTest::newRow("10 SV") << 10 << "0001";
    QTest::newRow("14") << 14 << "0006";
    QTest::newRow("41") << 41 << "0025";
    QTest::newRow("64 release") << 64 << "0051";
    QTest::newRow("66 decimal point") << 66 << "0053";
}

void tst_Construction::itemTableAndPollStart()
{
    QFETCH(int, item);
    QFETCH(QString, code);
    QTemporaryDir dir;
    // Built by hand instead of through Window, because the model has to be filled with wrong
    // values before the main window is constructed, and Window constructs both in one go.
    Model model;
    // Whatever the table held before, the load fills it.
    for (QString &c : model.Item_code)
        c.clear();
    // Values the load must overwrite: if these fields began at 0, or Sel_item at 10, the checks at
    // the end would pass even when the load left them alone.
    model.Poll_ch = 17;
    model.Poll_type = 4;
    model.Sel_item = 0;
    platform::Settings settings(dir.filePath("store.ini"));
    platform::ManualClock clock;
    MainDisp w(model, settings, clock);
    QCOMPARE(model.Item_code[size_t(item)], code);
    QCOMPARE(model.Poll_ch, 0);
    QCOMPARE(model.Poll_type, 0);
    QCOMPARE(model.Sel_item, 10);
}

void tst_Construction::hiddenAndIdle()
{
    Window win;
    MainDisp &w = *win.w;
    QVERIFY(!w.isVisible());
    QVERIFY(!w.loggingPage()->ui().Timer1->isActive());
    QVERIFY(!w.Timer3->isActive());
    // The line work does not come with the window; it exists only after createLineWork, so code
    // running earlier has to expect null here.
    QVERIFY(!w.lineWork());
    QVERIFY(w.panelText(1).isEmpty());
    QVERIFY(w.panelText(4).isEmpty());
    QVERIFY(w.Text_readmsg2->isHidden());
    QVERIFY(w.Text_readmsg3->isHidden());
    // Names are not read by the load: the lists wait for the settings restore.
    QCOMPARE(w.oneChannelPage()->ui().tb3_CHName->count(), 0);
}

// The load and the steps before the run loop leave the port closed and the line silent.
void tst_Construction::portClosedNothingSent()
{
    SimProcess sim({"--channels", "1-3"});
    // The simulator runs and COM1 leads to it before the window is built, so a frame sent as early
    // as the constructor would still be noticed.
    QVERIFY(sim.start());
    sim.pointCom(1);
    QTemporaryDir dir;
    // Set before the window exists, so that files placed under the user's data directory go to the
    // temporary one.
    qputenv("XDG_DATA_HOME", dir.filePath("data").toLocal8Bit());
    Window win;
    // Stored after the load and before regRead, so the steps below have a port name they could
    // open. A port that stays closed is then not just the result of an empty setting.
    win.settings.save(QStringLiteral("Port"), QStringLiteral("COM1"));
    MainDisp &w = *win.w;
    QVERIFY(w.QTR100Com);
    QCOMPARE(w.QTR100Com->CommID(), -1);
    w.regRead();
    w.system_init();
    // A queued call could open the port only after system_init has returned; delivering it here
    // lets the second CommID check cover that case too.
    QCoreApplication::processEvents(); // whatever these steps left queued
    QCOMPARE(w.QTR100Com->CommID(), -1);
    QVERIFY(!w.lineWork());
    // A frame put on the line now reaches the simulator behind anything sent before it.
    const QString sentinel = QString::fromLatin1("\x02   00A0CF\x03");
    // The frame is complete, with its start and end characters and a check value: the seven body
    // characters add up to 3 x 32 + 3 x 48 + 65 = 305, hexadecimal 131, and CF is 100 less 31 in
    // hexadecimal. It is written past the window, whose own port is still closed.
    QVERIFY(sim.writeAsProgram(sentinel.toLatin1()));
    // An empty list is the proof of silence; no waiting time has to be guessed, as the frame's
    // arrival ends the search.
    QCOMPARE(sim.receivedBefore(sentinel), QStringList());
}

// The link's own message (CTS off when the port opens, which the start, the port retry and
// the reopen of a lost port do inside a job): shown once the caller has returned, titled
// with string 1, and not again while it stands.
void tst_Construction::linkMessageShownLater()
{
    Window win;
    MainDisp &w = *win.w;
    // Other tests share m_msgs, so both lists are emptied for the counts below to start at zero.
    m_msgs.texts.clear();
    m_msgs.titles.clear();
    w.linkMessage(QStringLiteral("CTS off"));
    // The second call comes while the first message is still waiting to be shown, and must be
    // dropped: the list below holds one text, not two.
    w.linkMessage(QStringLiteral("CTS off"));
    QVERIFY(m_msgs.texts.isEmpty());
    // Delivers what is already posted and returns, so the test needs no delay. The scripted
    // message has been answered by then and no longer counts as standing.
    QCoreApplication::sendPostedEvents(); // the event loop's turn
    QCOMPARE(m_msgs.texts, QStringList{QStringLiteral("CTS off")});
    QCOMPARE(m_msgs.titles, QStringList{LoadResString(str::ProgramName)});
    // Closed: the next one is shown again.
    w.linkMessage(QStringLiteral("CTS off"));
    QCoreApplication::sendPostedEvents();
    // One from the first pair of calls and one from the call after it.
    QCOMPARE(m_msgs.texts.size(), 2);
}

// What the line work asks of the window: a beep at once; a history file that cannot be
// written, once the job has returned, titled with string 1.
void tst_Construction::lineWorkAsksReachTheOperator()
{
    Window win;
    MainDisp &w = *win.w;
    // Creating the line work also connects its signals to the window, which is what both halves of
    // this test depend on.
    LineWork *lw = w.createLineWork();
    QVERIFY(lw);
    int beeps = 0;
    // The hook is global and refers to the local counter, so it has to be removed before this
    // function ends; otherwise a later beep would write to a variable that is gone.
    platform::setBeepHook([&beeps] { ++beeps; });
    // Counted without running the event loop in between, so the request must reach the beep during
    // the emit itself.
    emit lw->beepRequested();
    platform::setBeepHook({});
    QCOMPARE(beeps, 1);

    m_msgs.texts.clear();
    m_msgs.titles.clear();
    // The folder "missing" is never created, so the file cannot be opened for writing; this needs
    // no change of file permissions.
    win.model.His_File = win.dir.filePath("missing/His.txt");
    lw->history().History_Write(QStringLiteral("NAK"), 0, 0);
    QVERIFY(m_msgs.texts.isEmpty()); // not inside the job
    QCoreApplication::sendPostedEvents();
    QCOMPARE(m_msgs.texts.size(), 1);
    // Only the beginning is checked: string 952 and a line break. What follows is left open by the
    // test.
    QVERIFY(m_msgs.texts.at(0).startsWith(LoadResString(952) + QLatin1Char('\n')));
    QCOMPARE(m_msgs.titles, QStringList{LoadResString(1)});
}

// Built, shown with its dialogs opened, and destroyed: no warning, and no window left
// behind (every dialog goes with the main window).
void tst_Construction::buildsAndGoesCleanly()
{
    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", dir.filePath("data").toLocal8Bit());
    // Widgets that earlier tests marked for later deletion are removed first; otherwise they would
    // be counted in before and vanish during the test, which would upset the comparison at the
    // end.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const int before = QApplication::topLevelWidgets().size();
    // Static because the message handler is a plain function pointer: its lambda cannot capture a
    // local variable. A static list also survives a call, hence the clear.
    static QStringList warnings;
    warnings.clear();
    // While installed, this handler keeps messages to itself and passes nothing on to the previous
    // one, which is kept in old to be put back.
    const QtMessageHandler old = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &, const QString &m) {
            // The offscreen platform's remarks on what it cannot do are not ours.
            if (type != QtDebugMsg && type != QtInfoMsg && !m.startsWith(QLatin1String("This plugin does not support")))
                warnings << m;
        });
    {
        // The block ends the window's life before the checks, so warnings raised during
        // destruction are collected as well.
        Window win;
        MainDisp &w = *win.w;
        w.regRead();
        w.system_init();
        w.show();
        w.mnuCHname_Click();
        w.menus()->numhyst_Click();
        w.menus()->numabout_Click();
        w.mnuSave_CH_Click();
        w.mnuSave_ALL_Click();
        w.menus()->mnuColor_Click();
        // Gives the event loop time to show and paint the windows just opened, so they are
        // destroyed after real use and not straight after construction.
        QTest::qWait(20);
        // More than the main window alone must have appeared. If no dialog had opened, the final
        // count would say nothing about dialogs being cleaned up.
        QVERIFY(QApplication::topLevelWidgets().size() > before + 1);
    }
    // Objects released with deleteLater go only when this event is delivered, and no event loop is
    // running here to do it. It precedes putting back the handler, so warnings from these
    // deletions count too.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qInstallMessageHandler(old);
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    // The same number as at the start: a dialog without an owner would still be listed here.
    QCOMPARE(QApplication::topLevelWidgets().size(), before);
}

// Supplies main() with a QApplication, which the widgets need, and runs the private slots of the
// class as tests.
QTEST_MAIN(tst_Construction)
#include "tst_construction.moc"
