// Option dialogs: the frame and option the opener's preparation shows, what OK stores,
// when it sets ReRead_all and what it posts or saves.
#include "DialogTestKit.h"

#include "core/ItemTable.h"
#include "dialogs/Select2_Disp.h"
#include "dialogs/Select_Disp.h"
#include "tests/support/ItemReference.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Checks the option dialogs, where each item is edited by picking a radio button in a frame made
// for it. A test sets the item, and a channel where one is needed, in the model and calls
// prepare(), which shows one frame and checks the option matching the present value; OK then reads
// the choice back. Select_Disp works on one channel and usually posts a write, while Select2_Disp
// changes only the all-channels set in memory. Two table-driven tests compare the frames with an
// expected list and with the item reference, and the rest follow single sessions through OK,
// Cancel and a change of target.
constexpr int Ch = 4;

// An item without a frame gives an empty list, so callers need no null check of their own. The
// buttons come in the order the frame holds them, which the tests treat as value order.
QList<QRadioButton *> optionsOf(OptionDialog *d, int item)
{
    QGroupBox *g = d->frameForItem(item);
    return g ? g->findChildren<QRadioButton *>() : QList<QRadioButton *>{};
}

// Object name of the one checked option of a frame, empty when none.
QString checkedName(OptionDialog *d, int item)
{
    // Names are joined without a break: if two options were checked at once, the result would
    // match no single name and the comparison would fail.
    QString name;
    for (QRadioButton *b : optionsOf(d, item))
        if (b->isChecked())
            name += b->objectName();
    return name;
}

// A click on the option's indicator (a wide option is not hit in its middle).
void clickOption(QRadioButton *b)
{
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

// Only meaningful after show(), as isVisible() is false for every child of a dialog that is not on
// screen. Joining the names makes a second visible frame show up as a mismatch.
QString visibleFrames(OptionDialog *d)
{
    QStringList names;
    for (QGroupBox *g : d->frames())
        if (g->isVisible())
            names << g->objectName();
    return names.join(QLatin1Char(','));
}

} // namespace

// The kit and the dialogs are local to each test, but the language is global. Tests that switch to
// Japanese therefore set English again for those that follow.
class TestOptionDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { setLanguage(Language::English); }

    void captions();
    void framesOfEveryItem_data();
    void framesOfEveryItem();
    void everyChoiceHasItsFrame_data();
    void everyChoiceHasItsFrame();
    void select_data();
    void select();
    void select2_data();
    void select2();
    void unitAndDecimalPlaceAreSavedNotSent();
    void okKeepsToTheItemShown();
    void cancelChangesNothing();
    void retargetWhileShown();
};

// Samples fixed captions and the differences between the dialogs. Array places without a button
// are null: the channel dialog has no control output options, and the all-channels one has no
// input type options.
void TestOptionDialogs::captions()
{
    DialogTestKit k;
    Select_Disp d(k.m, *k.settings);
    QCOMPARE(d.windowTitle(), LoadResString(233));
    QCOMPARE(d.Select_alarm->title(), LoadResString(234));
    QCOMPARE(d.Option_alarm[7]->text(), LoadResString(202));
    QCOMPARE(d.Option_sensor[0]->text(), QStringLiteral("-200 to 1370 deg.C K"));
    QCOMPARE(d.Option_sensor[24]->text(), QStringLiteral("0 to 2500 deg.F PL-2"));
    QCOMPARE(d.Option_sensor[31]->text(), QStringLiteral("DC 0 to 20mA"));
    QCOMPARE(d.Option_dp[2]->text(), QStringLiteral("XX. XX"));
    QCOMPARE(d.Text_unit->text(), QStringLiteral("%"));
    // The lock options for 1 and 2 exist but are hidden. They have to be there because the model
    // may hold those values, and the preparation then checks the hidden button.
    QVERIFY(d.Select_lock && d.Option_lock[1] && d.Option_lock[2]);
    QVERIFY(d.Option_lock[1]->isHidden() && d.Option_lock[2]->isHidden());
    QVERIFY(!d.Option_out[0]);
    QCOMPARE(d.Select_lock->objectName(), QStringLiteral("Select_lock"));
    Select2_Disp d2(k.m);
    QVERIFY(!d2.Option_sensor[0]);
    QCOMPARE(d2.Select2_out->objectName(), QStringLiteral("Select2_out"));
    QCOMPARE(d2.Option_out[1]->text(), LoadResString(318));
    // Captions are taken when a dialog is constructed, so the language has to be switched before
    // creating the one to be examined.
    setLanguage(Language::Japanese);
    Select_Disp dj(k.m, *k.settings);
    QCOMPARE(dj.Option_sensor[9]->text(),
             QStringLiteral("0 to 1390 ") + LoadResString(215) + QStringLiteral(" ") + LoadResString(565));
    setLanguage(Language::English);
}

// The frame each item shows in each dialog, in both languages: its title, its options'
// texts in value order and which of them are hidden; the frames of the input type and of
// the unit are their own kinds. 'x' is a dialog without a frame for the item.
void TestOptionDialogs::framesOfEveryItem_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("allChannels");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QList<int>>("hidden");
    // The position in the list is the stored value, not the order of the ids: value 7 stands for
    // text 202, which captions() checks on the button itself.
    const QList<int> alarmTypes{200, 201, 203, 205, 207, 209, 211, 202, 204, 206};
    const struct {
        int item;
        const char *name; // frame name after the dialog's prefix
        int title;
        QList<int> options;
        QList<int> hidden;
        char dialogs; // 'b' both, '1' the channel's only, '2' the set's only
    } rows[] = {
        {26, "lock", 118, {244, 244, 244, 245}, {1, 2}, 'b'},
        {35, "cool", 127, {238, 239, 240}, {}, 'b'},
        {39, "alarm", 234, alarmTypes, {}, 'b'},
        {40, "alarm", 234, alarmTypes, {}, 'b'},
        {58, "alarm", 234, alarmTypes, {}, 'b'},
        {59, "alarm", 234, alarmTypes, {}, 'b'},
        {49, "out", 143, {317, 318}, {}, '2'},
        {50, "onoff", 144, {160, 161}, {}, 'b'},
        {51, "reigi", 241, {242, 243}, {}, 'b'},
        {52, "keep", 159, {268, 269}, {}, 'b'},
        {53, "keep", 159, {268, 269}, {}, 'b'},
        {60, "keep", 159, {268, 269}, {}, 'b'},
        {61, "keep", 159, {268, 269}, {}, 'b'},
        {54, "sensor", 150, {}, {}, '1'},
        {55, "hc", 151, {236, 237}, {}, 'b'},
        {63, "inout", 154, {164, 165}, {}, 'b'},
        {65, "unit", 235, {}, {}, 'b'},
        {66, "dp", 156, {}, {}, 'b'},
    };
    // 18 items, two languages and two dialogs make 72 rows. The expected texts are loaded here, so
    // the language must already be set when a row is built.
    for (Language lang : {Language::English, Language::Japanese}) {
        setLanguage(lang);
        for (bool all : {false, true}) {
            for (const auto &r : rows) {
                // For example item 49 is marked '2': the all-channels rows expect its frame, and
                // the channel rows get empty columns that mean "no frame".
                const bool has = r.dialogs == 'b' || r.dialogs == (all ? '2' : '1');
                QStringList options;
                for (int id : r.options)
                    options << LoadResString(id);
                // The decimal place options are number patterns, the same in both languages, so
                // they are not in the string resources.
                if (r.item == 66)
                    options = QStringList{"XXXX", "XXX. X", "XX. XX", "X. XXX"};
                // The input type has 36 options, whose captions come from the same function for
                // both languages instead of a list of ids.
                if (r.item == 54)
                    for (int type = 0; type < 36; ++type)
                        options << option::sensorCaption(type);
                QTest::addRow("%s %s %d", lang == Language::English ? "en" : "ja", all ? "set" : "channel", r.item)
                    << int(lang) << all << r.item
                    << (has ? QString::fromLatin1(all ? "Select2_" : "Select_") + QLatin1String(r.name) : QString())
                    << (has ? LoadResString(r.title) : QString()) << (has ? options : QStringList{})
                    << (has ? r.hidden : QList<int>{});
            }
        }
    }
    // The rows hold finished strings, so going back to English does not alter them.
    setLanguage(Language::English);
}

// Compares one frame with its row without showing the dialog. frameForItem() is enough, as title,
// texts and hide flags are set at construction.
void TestOptionDialogs::framesOfEveryItem()
{
    QFETCH(int, language);
    QFETCH(bool, allChannels);
    QFETCH(int, item);
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QStringList, options);
    QFETCH(QList<int>, hidden);
    setLanguage(Language(language));
    DialogTestKit k;
    k.m.Sel_item = item;
    std::unique_ptr<OptionDialog> d;
    if (allChannels)
        d = std::make_unique<Select2_Disp>(k.m);
    else
        d = std::make_unique<Select_Disp>(k.m, *k.settings);
    QGroupBox *g = d->frameForItem(item);
    // Back to English before the first check, because a failed comparison or the early return
    // below leaves the function at once. The dialog keeps the texts it was built with.
    setLanguage(Language::English);
    // An empty name is the row's way of saying that this dialog must not offer the item.
    if (name.isEmpty()) {
        QVERIFY(!g);
        return;
    }
    QVERIFY(g);
    QCOMPARE(g->objectName(), name);
    QCOMPARE(g->title(), title);
    QStringList texts;
    QList<int> hiddenNow;
    const QList<QRadioButton *> opts = g->findChildren<QRadioButton *>();
    // The index in the frame is also the option's value. For the lock frame the hidden list must
    // be exactly 1 and 2.
    for (int i = 0; i < opts.size(); ++i) {
        texts << opts[i]->text();
        if (opts[i]->isHidden())
            hiddenNow << i;
    }
    QCOMPARE(texts, options);
    QCOMPARE(hiddenNow, hidden);
}

// Every choice of the reference has its frame in each dialog that edits it: the channel's
// for every choice (the reference says which, not the item table's kind mark), the set's
// for an item of the all-channels set. The frame is the one shown for the item, titled,
// with one option per value that the preparation selects for that value, each with a
// text, in both languages.
void TestOptionDialogs::everyChoiceHasItsFrame_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("allChannels");
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("values");
    for (Language lang : {Language::English, Language::Japanese}) {
        for (bool all : {false, true}) {
            // The rows come from the reference table, so an item added there is tested without a
            // change here.
            for (const itemref::Row &r : itemref::Rows) {
                const ItemInfo *info = itemInfo(r.item);
                // Skips entries without a list of values and items missing from the item table.
                // After that the all-channels dialog is asked for whatever belongs to its set, and
                // the channel dialog for what the reference calls a choice.
                if (r.values == 0 || !info || !(all ? info->inBatch : r.kind == itemref::Kind::Choice))
                    continue;
                QTest::addRow("%s %s %d", lang == Language::English ? "en" : "ja", all ? "set" : "channel", r.item)
                    << int(lang) << all << r.item << r.values;
            }
        }
    }
}

// Goes through every value of one item in one dialog. prepare() is called again on the same dialog
// for each value, so a selection left over from the value before would show as well.
void TestOptionDialogs::everyChoiceHasItsFrame()
{
    QFETCH(int, language);
    QFETCH(bool, allChannels);
    QFETCH(int, item);
    QFETCH(int, values);
    setLanguage(Language(language));
    DialogTestKit k;
    k.m.EditCh = Ch;
    k.m.Sel_item = item;
    // Only one of the two pointers is filled and owns the dialog; d borrows it for the calls both
    // kinds share. The filled one also tells prepare below which kind is under test.
    std::unique_ptr<Select_Disp> channel;
    std::unique_ptr<Select2_Disp> set;
    OptionDialog *d = nullptr;
    if (allChannels)
        d = (set = std::make_unique<Select2_Disp>(k.m)).get();
    else
        d = (channel = std::make_unique<Select_Disp>(k.m, *k.settings)).get();
    setLanguage(Language::English);
    // Writes the value to both the channel and the all-channels set, so the same steps serve
    // either dialog, and then calls prepare() on the concrete class.
    auto prepare = [&](int value) {
        k.m.Para_data[Ch][size_t(item)] = qint16(value);
        k.m.Batch_data[size_t(item)] = qint16(value);
        if (set)
            set->prepare();
        else
            channel->prepare();
    };

    QGroupBox *g = d->frameForItem(item);
    QVERIFY2(g, qPrintable(QStringLiteral("the %1 option dialog has no frame for item %2")
                               .arg(allChannels ? QStringLiteral("all-channels") : QStringLiteral("channel's"))
                               .arg(item)));
    // A text beginning with '#' does not count as a caption; the option texts below are held to
    // the same rule.
    QVERIFY(!g->title().isEmpty() && !g->title().startsWith(QLatin1Char('#')));
    const std::span<QRadioButton *const> options = d->optionsFor(item);
    // One option per value: with fewer, some value could not be shown, and with more, the operator
    // could store one the item does not have.
    QCOMPARE(int(options.size()), values);
    for (QRadioButton *b : options) {
        // The option must exist and sit in this item's frame. A button listed for the item but
        // placed elsewhere would never be seen with it.
        QVERIFY(b && b->parent() == g);
        QVERIFY2(!b->text().isEmpty() && !b->text().startsWith(QLatin1Char('#')), qPrintable(b->objectName()));
    }
    // Values run from 0 and are used directly as the option index, so value 2 must check the third
    // option.
    for (int v = 0; v < values; ++v) {
        prepare(v);
        // Exactly one frame is open: g is not hidden, and every other frame is.
        for (QGroupBox *other : d->frames())
            QCOMPARE(other->isHidden(), other != g);
        QVERIFY2(options[size_t(v)]->isChecked(), qPrintable(options[size_t(v)]->objectName()));
    }
}

// Each row starts from a stored value, optionally clicks another option, and gives what OK should
// leave behind. -1 means OK without a click, which still stores and posts.
void TestOptionDialogs::select_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("current");    // Para_data before
    QTest::addColumn<QString>("frame");  // frame shown
    QTest::addColumn<QString>("preset"); // option checked by the preparation
    QTest::addColumn<int>("choose");     // option index the operator clicks, -1 none
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("reread");

    QTest::newRow("memory save 0") << 26 << 0 << "Select_lock"
                                   << "Option_lock_0" << -1 << 0 << false;
    // Value 1 checks a hidden option the operator cannot see. OK then stores 0, so the value is
    // brought back to one of the visible choices; 2 is treated the same way.
    QTest::newRow("memory save 1 hidden") << 26 << 1 << "Select_lock"
                                          << "Option_lock_1" << -1 << 0 << false;
    QTest::newRow("memory save 2 hidden") << 26 << 2 << "Select_lock"
                                          << "Option_lock_2" << -1 << 0 << false;
    // 3 is the other visible option and is kept as it is, unlike 1 and 2.
    QTest::newRow("memory save 3") << 26 << 3 << "Select_lock"
                                   << "Option_lock_3" << -1 << 3 << false;
    QTest::newRow("memory save to no save") << 26 << 0 << "Select_lock"
                                            << "Option_lock_0" << 3 << 3 << false;
    QTest::newRow("cooling") << 35 << 1 << "Select_cool"
                             << "Option_cool_1" << 2 << 2 << false;
    QTest::newRow("alarm 1 type") << 39 << 0 << "Select_alarm"
                                  << "Option_alarm_0" << 9 << 9 << true;
    // An alarm type asks for a re-read even when the operator leaves it at 3: the flag depends on
    // the item, not on whether the value changed.
    QTest::newRow("alarm 2 type") << 40 << 3 << "Select_alarm"
                                  << "Option_alarm_3" << -1 << 3 << true;
    QTest::newRow("alarm 3 type") << 58 << 1 << "Select_alarm"
                                  << "Option_alarm_1" << 7 << 7 << true;
    QTest::newRow("alarm 4 type") << 59 << 2 << "Select_alarm"
                                  << "Option_alarm_2" << 0 << 0 << true;
    // The frame has ten options, 0 to 9, so 12 checks none. With nothing checked OK must keep 12
    // and not fall back to the first option.
    QTest::newRow("alarm type without option") << 39 << 12 << "Select_alarm"
                                               << "" << -1 << 12 << true;
    QTest::newRow("power-on status") << 50 << 1 << "Select_onoff"
                                     << "Option_onoff_1" << 0 << 0 << false;
    QTest::newRow("energized") << 51 << 0 << "Select_reigi"
                               << "Option_reigi_0" << 1 << 1 << false;
    QTest::newRow("hold 1") << 52 << 0 << "Select_keep"
                            << "Option_keep_0" << 1 << 1 << false;
    QTest::newRow("hold 4") << 61 << 1 << "Select_keep"
                            << "Option_keep_1" << -1 << 1 << false;
    QTest::newRow("input type") << 54 << 0 << "Select_sensor"
                                << "Option_sensor_0" << 31 << 31 << true;
    // Confirming the same input type is treated like a new one: it is posted and followed by a
    // re-read.
    QTest::newRow("input type kept") << 54 << 16 << "Select_sensor"
                                     << "Option_sensor_16" << -1 << 16 << true;
    QTest::newRow("direct reverse") << 55 << 0 << "Select_hc"
                                    << "Option_hc_0" << 1 << 1 << false;
    QTest::newRow("abnormal input") << 63 << 1 << "Select_inout"
                                    << "Option_inout_1" << 0 << 0 << false;
    // No frame opens for item 49 in this dialog, yet OK still works: it stores and posts the
    // present value unchanged.
    QTest::newRow("control output has no frame here") << 49 << 1 << ""
                                                      << "" << -1 << 1 << false;
}

// Plays one row in the channel dialog: prepare, compare frame and preset, click if asked, press
// OK, then compare the stored value with the posted write.
void TestOptionDialogs::select()
{
    QFETCH(int, item);
    QFETCH(int, current);
    QFETCH(QString, frame);
    QFETCH(QString, preset);
    QFETCH(int, choose);
    QFETCH(int, stored);
    QFETCH(bool, reread);

    DialogTestKit k;
    k.m.Para_data[Ch][item] = qint16(current);
    k.m.EditCh = Ch;
    k.m.Sel_item = item;
    auto *d = new Select_Disp(k.m, *k.settings);
    QPointer<Select_Disp> guard(d);
    d->prepare();
    d->show();
    QCOMPARE(visibleFrames(d), frame);
    QCOMPARE(checkedName(d, item), preset);
    if (choose >= 0) {
        // Builds the button's name from the preset by replacing the last part: "Option_sensor_0"
        // with choice 31 becomes "Option_sensor_31". A row without a preset has no name to start
        // from and uses the alarm options.
        const QString name = QStringLiteral("%1_%2")
                                 .arg(preset.isEmpty() ? QStringLiteral("Option_alarm")
                                                       : preset.section(QLatin1Char('_'), 0, 1))
                                 .arg(choose);
        auto *b = d->frameForItem(item)->findChild<QRadioButton *>(name);
        QVERIFY(b);
        clickOption(b);
        // The click must also clear the earlier option, since checkedName() would otherwise return
        // both names.
        QCOMPARE(checkedName(d, item), name);
    }
    QSignalSpy finished(d, &QDialog::finished);
    QTest::mouseClick(d->Command1, Qt::LeftButton);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(int(k.m.Para_data[Ch][item]), stored);
    QCOMPARE(k.m.ReRead_all, reread);
    QCOMPARE(k.beeps, 1);
    // The write is posted, also when nothing changed.
    QCOMPARE(k.m.Com_state, int(Com_sendOne));
    // The posted write must name the same channel, item and value as the store, so that the
    // instrument receives what the model shows.
    QCOMPARE(k.m.Write_ch, Ch);
    QCOMPARE(k.m.Write_item, item);
    QCOMPARE(int(k.m.Write_value), stored);
    QCOMPARE(k.m.Write_reread, reread);
    delete guard.data();
}

// The all-channels counterpart of select_data(). There is no "preset" column, as the checked
// option is not compared here.
void TestOptionDialogs::select2_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<int>("choose");
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("reread");

    // The hidden values are handled as in the channel dialog: 1 without a click becomes 0.
    QTest::newRow("memory save 1 stores 0") << 26 << 1 << "Select2_lock" << -1 << 0 << false;
    QTest::newRow("memory save 2 to 3") << 26 << 2 << "Select2_lock" << 3 << 3 << false;
    QTest::newRow("alarm type") << 40 << 0 << "Select2_alarm" << 4 << 4 << true;
    QTest::newRow("alarm 4 type") << 59 << 5 << "Select2_alarm" << -1 << 5 << true;
    QTest::newRow("control output") << 49 << 0 << "Select2_out" << 1 << 1 << false;
    QTest::newRow("hold") << 60 << 0 << "Select2_keep" << 1 << 1 << false;
    QTest::newRow("decimal place") << 66 << 1 << "Select2_dp" << 3 << 3 << false;
    QTest::newRow("input type has no frame here") << 54 << 5 << "" << -1 << 5 << false;
}

// No channel is set in the model, since the all-channels dialog reads and writes Batch_data by
// item alone.
void TestOptionDialogs::select2()
{
    QFETCH(int, item);
    QFETCH(int, current);
    QFETCH(QString, frame);
    QFETCH(int, choose);
    QFETCH(int, stored);
    QFETCH(bool, reread);

    DialogTestKit k;
    k.m.Batch_data[size_t(item)] = qint16(current);
    k.m.Sel_item = item;
    auto *d = new Select2_Disp(k.m);
    QPointer<Select2_Disp> guard(d);
    d->prepare();
    d->show();
    QCOMPARE(visibleFrames(d), frame);
    if (choose >= 0) {
        const QList<QRadioButton *> opts = optionsOf(d, item);
        // Takes the first two parts of the first option's name and adds the chosen value, so the
        // rows need to give only a number.
        clickOption(d->frameForItem(item)->findChild<QRadioButton *>(
            opts.first()->objectName().section(QLatin1Char('_'), 0, 1) + QLatin1Char('_') + QString::number(choose)));
    }
    QTest::mouseClick(d->Command1, Qt::LeftButton);
    QCOMPARE(int(k.m.Batch_data[size_t(item)]), stored);
    // Alarm types set the re-read flag here as well, although nothing is sent from this dialog.
    QCOMPARE(k.m.ReRead_all, reread);
    // The channel dialog beeps once on OK; this one stays silent.
    QCOMPARE(k.beeps, 0);
    QCOMPARE(k.m.Com_state, int(Com_poll)); // nothing sent
    QVERIFY(k.m.Pending.empty());
    delete guard.data();
}

// Unit (65) and decimal place (66) go to the model and the settings, never to the instrument. The
// dialogs are not shown, and OK is called directly through its handler. Each block ends the
// dialog's life before the results are read.
void TestOptionDialogs::unitAndDecimalPlaceAreSavedNotSent()
{
    DialogTestKit k;
    k.m.EditCh = 94;
    k.m.Sel_item = 65;
    k.m.Unit_str[94] = QStringLiteral("kPa");
    {
        Select_Disp d(k.m, *k.settings);
        d.prepare();
        QCOMPARE(d.Text_unit->text(), QStringLiteral("kPa"));
        d.Text_unit->setText(QString()); // an empty unit is stored as typed
        d.Command1_Click();
    }
    QCOMPARE(k.m.Unit_str[94], QString());
    // An empty unit must be saved as an entry of its own. contains() and the default "x" below
    // both tell a stored empty text from a missing one.
    QVERIFY(k.settings->contains(QStringLiteral("UNIT095")));
    // Keys count channels from 1 with three digits, so index 94 is saved under UNIT095.
    QCOMPARE(k.settings->get(QStringLiteral("UNIT095"), QStringLiteral("x")), QString());
    QCOMPARE(k.m.Com_state, int(Com_poll));
    QCOMPARE(k.m.ReRead_all, false);

    // A line break pasted into the unit never reaches the store or the files.
    k.m.Sel_item = 65;
    {
        Select_Disp d(k.m, *k.settings);
        d.prepare();
        d.Text_unit->setText(QStringLiteral("m3\r\nh"));
        d.Command1_Click();
    }
    // Carriage return and line feed are each replaced by one blank, hence two blanks between "m3"
    // and "h".
    QCOMPARE(k.m.Unit_str[94], QStringLiteral("m3  h"));

    k.m.EditCh = 0;
    k.m.Sel_item = 66;
    {
        Select_Disp d(k.m, *k.settings);
        d.prepare();
        QCOMPARE(checkedName(&d, 66), QStringLiteral("Option_dp_0"));
        clickOption(d.Option_dp[2]);
        d.Command1_Click();
    }
    QCOMPARE(int(k.m.Para_data[0][66]), 2);
    // The decimal place is held twice, as item 66 of the channel and in Dp_data. Both have to
    // follow the choice, and the settings entry with them.
    QCOMPARE(int(k.m.Dp_data[0]), 2);
    QCOMPARE(k.settings->get(QStringLiteral("Decimalpoint001")), QStringLiteral("2"));
    QCOMPARE(k.m.Com_state, int(Com_poll));

    // The all-channels set keeps its unit in memory only.
    k.m.Sel_item = 65;
    k.m.Batch_unit = QStringLiteral("%");
    {
        Select2_Disp d(k.m);
        d.prepare();
        QCOMPARE(d.Text_unit->text(), QStringLiteral("%"));
        d.Text_unit->setText(QStringLiteral("mm"));
        d.Command1_Click();
    }
    QCOMPARE(k.m.Batch_unit, QStringLiteral("mm"));
    // EditCh is still 0, so a unit saved by mistake would have appeared under channel 1's key.
    QVERIFY(!k.settings->contains(QStringLiteral("UNIT001")));
}

// The option counterpart of a changed target: item and channel in the model move on while the
// dialog is open, and OK must still use those it was prepared with.
void TestOptionDialogs::okKeepsToTheItemShown()
{
    DialogTestKit k;
    k.m.EditCh = Ch;
    k.m.Sel_item = 39;
    Select_Disp d(k.m, *k.settings);
    d.prepare();
    d.show();
    clickOption(d.Option_alarm[3]);
    // The operator picks another item on the setting page and another channel's row.
    k.m.Sel_item = 52;
    k.m.EditCh = 9;
    QTest::mouseClick(d.Command1, Qt::LeftButton);
    QCOMPARE(int(k.m.Para_data[Ch][39]), 3);
    // Item 52 of channel 9 is what the model names at the click. It must keep its initial 0.
    QCOMPARE(int(k.m.Para_data[9][52]), 0);
    QCOMPARE(k.m.Write_ch, Ch);
    QCOMPARE(k.m.Write_item, 39);
    // The flag follows the alarm type that was shown. Item 52 by itself would not ask for a
    // re-read.
    QCOMPARE(k.m.ReRead_all, true);
    QCOMPARE(k.m.Sel_item, 52);
    QCOMPARE(k.m.EditCh, 9);
}

// Uses the input type because accepting it would store, post and ask for a re-read, so each trace
// of a wrongly applied choice would be visible.
void TestOptionDialogs::cancelChangesNothing()
{
    DialogTestKit k;
    k.m.EditCh = Ch;
    k.m.Sel_item = 54;
    k.m.Para_data[Ch][54] = 2;
    const auto before = k.m.Para_data;
    Select_Disp d(k.m, *k.settings);
    d.prepare();
    d.show();
    clickOption(d.Option_sensor[33]);
    QSignalSpy finished(&d, &QDialog::finished);
    QTest::mouseClick(d.Command2, Qt::LeftButton);
    // The signal comes with Cancel as well as with OK, so it shows only that the dialog closed.
    // The comparisons after it show that nothing was applied.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(k.m.Para_data, before);
    QCOMPARE(k.m.Com_state, int(Com_poll));
    QCOMPARE(k.m.ReRead_all, false);
    QCOMPARE(k.beeps, 0);
}

// Calls prepare() again on an open dialog, first for an item that shares the frame and then for
// one with a frame of its own.
void TestOptionDialogs::retargetWhileShown()
{
    DialogTestKit k;
    k.m.EditCh = Ch;
    k.m.Sel_item = 39;
    k.m.Para_data[Ch][39] = 4;
    k.m.Para_data[Ch][40] = 11; // no option of that index
    Select_Disp d(k.m, *k.settings);
    d.prepare();
    d.show();
    QCOMPARE(checkedName(&d, 39), QStringLiteral("Option_alarm_4"));
    k.m.Sel_item = 40;
    // Items 39 and 40 use the same buttons. Radio buttons that exclude each other do not simply go
    // blank, so the check left at 4 must be removed expressly; otherwise OK would store 4 over the
    // 11.
    d.prepare();
    QCOMPARE(d.targetItem(), 40);
    QCOMPARE(checkedName(&d, 40), QString()); // the earlier selection is gone
    k.m.Sel_item = 55;
    d.prepare();
    // The alarm frame must be hidden again when the new one appears, or both names would be in the
    // list.
    QCOMPARE(visibleFrames(&d), QStringLiteral("Select_hc"));
}

QTEST_MAIN(TestOptionDialogs)
#include "tst_optiondialogs.moc"
