// Channel names from the settings store into every place that shows them: the one-channel
// list, the logging boxes, the bar graphs, the 20-channel frames, the setting rows and
// the lists of the one-channel save and load dialog; names that would break a line of
// the program's text files; and the setting rows' room for the widest name.
#include "controls/bargraph/BarGr.h"
#include "core/Model.h"
#include "dialogs/SubDisp_Chname.h"
#include "dialogs/SubDisp_SaveLoad.h"
#include "line/AlarmHistory.h"
#include "line/Logger.h"
#include "mainwindow/MainDisp.h"
#include "mainwindow/pages/ListPage.h"
#include "mainwindow/pages/LoggingPage.h"
#include "mainwindow/pages/OneChannelPage.h"
#include "mainwindow/pages/SettingPage.h"
#include "platform/AppIdentity.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/ui/Messages.h"
#include "resources/StringTable.h"
#include "dialogs/NameWidth.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/UiFonts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QLabel>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Most tests build a fresh main window over a temporary settings file, write names into that
// store, pick the twenty channels on view, call CHname_read() and compare the widgets' texts.
// Channels are counted from 0 in the code and from 1 in keys and names, so index 0 is key Chname01
// with default Ch01, and index 94 is Ch95. The language and the message handler are shared by the
// whole process: initTestCase() sets them, and a test that switches the language puts English back
// when it ends. The file-line test needs no window and feeds names straight to the two line
// builders.
QString defaultName(int ch)
{
    return QStringLiteral("Ch%1").arg(ch + 1, 2, 10, QLatin1Char('0'));
}

// Member order matters: settings takes its path from dir, and the window is built last, in the
// constructor body, from the members before it. Destruction runs backwards, so the window goes
// while the model, store and clock it was given still exist.
struct Window {
    Window() { w = std::make_unique<MainDisp>(model, settings, clock); }
    // Writes to the store under a two-digit, one-based key: ch 2 becomes Chname03. The tests then
    // call CHname_read() or open a dialog before they look at the widgets.
    void name(int ch, const QString &text)
    {
        settings.save(QStringLiteral("Chname%1").arg(ch + 1, 2, 10, QLatin1Char('0')), text);
    }
    // Frames and setting labels hold this before a call, to see which ones it rewrites.
    void markFramesAndLabels()
    {
        for (int i = 0; i < 20; ++i) {
            // No test stores "mark" as a name, so finding it after a call proves that the call
            // left that row alone.
            w->listPage()->ui().Frame_All[size_t(i)]->setTitle(QStringLiteral("mark"));
            w->settingPage()->ui().label_setdata[size_t(i)]->setText(QStringLiteral("mark"));
        }
    }
    QTemporaryDir dir;
    Model model;
    platform::Settings settings{dir.filePath("store.ini")};
    platform::ManualClock clock;
    std::unique_ptr<MainDisp> w;
};

} // namespace

class tst_Chname : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // The handler points at m_msgs, a member of this test object, so it is taken out before the
    // object is destroyed.
    void cleanupTestCase() { platform::setMessages(nullptr); }

    void defaultsEverywhere();
    void storedNameOfChannel3();
    void saveLoadListsFollow();
    void framesFollowTheListTab_data();
    void framesFollowTheListTab();
    void settingLabelsFollowTheGroup_data();
    void settingLabelsFollowTheGroup();
    void selectionSurvives();
    void readAfreshEveryCall();
    void storedTextShownAsIs();
    void nameDialogChangesOnlyTheEditedName_data();
    void nameDialogChangesOnlyTheEditedName();
    void namesCannotBreakFileLines_data();
    void namesCannotBreakFileLines();
    void settingRowsFitTheWidestName_data();
    void settingRowsFitTheWidestName();

private:
    // Held as a member so that it lives through all test functions between initTestCase() and
    // cleanupTestCase().
    platform::ScriptedMessages m_msgs;
};

void tst_Chname::initTestCase()
{
    platform::initApplicationIdentity();
    platform::setMessages(&m_msgs);
    setLanguage(Language::English);
}

void tst_Chname::defaultsEverywhere()
{
    Window win;
    MainDisp &w = *win.w;
    // With a button of the first group set, the setting rows stand for channels 1 to 20 whatever
    // the list tab is. The tab is not set here, so the frame checks below rely on the window
    // starting on its first tab.
    w.settingPage()->ui().Option1[0]->setChecked(true);
    w.CHname_read();
    QCOMPARE(w.oneChannelPage()->ui().tb3_CHName->count(), 95);
    for (int ch = 0; ch < 95; ++ch) {
        QCOMPARE(w.oneChannelPage()->ui().tb3_CHName->itemText(ch), defaultName(ch));
        QCOMPARE(w.loggingPage()->ui().log_Check1[size_t(ch)]->text(), defaultName(ch));
        QCOMPARE(w.listPage()->ui().BarGr1[size_t(ch)]->toolTip(), defaultName(ch));
        // The bar's number is one-based while the array index is not: BarGr1[0] carries 1 and
        // BarGr1[94] carries 95.
        QCOMPARE(int(w.listPage()->ui().BarGr1[size_t(ch)]->nrPM()), ch + 1);
    }
    // Literal texts pin the format itself; the loop above compares only with defaultName(), which
    // builds its text by the same pattern it is meant to check.
    QCOMPARE(w.loggingPage()->ui().log_Check1[0]->text(), QStringLiteral("Ch01"));
    QCOMPARE(int(w.listPage()->ui().BarGr1[94]->nrPM()), 95);
    QCOMPARE(w.listPage()->ui().BarGr1[94]->toolTip(), QStringLiteral("Ch95"));
    for (int i = 0; i < 20; ++i) {
        QCOMPARE(w.listPage()->ui().Frame_All[size_t(i)]->title(), defaultName(i));
        QCOMPARE(w.settingPage()->ui().label_setdata[size_t(i)]->text(), defaultName(i));
    }
}

void tst_Chname::storedNameOfChannel3()
{
    Window win;
    MainDisp &w = *win.w;
    win.name(2, QStringLiteral("Oven 3"));
    // Both the group button and the list tab are put on the first twenty channels, so index 2 of
    // the frames and of the labels is channel 3.
    w.settingPage()->ui().Option1[0]->setChecked(true);
    w.listPage()->ui().TabStrip1->setCurrentIndex(0);
    w.CHname_read();
    QCOMPARE(w.oneChannelPage()->ui().tb3_CHName->itemText(2), QStringLiteral("Oven 3"));
    QCOMPARE(w.loggingPage()->ui().log_Check1[2]->text(), QStringLiteral("Oven 3"));
    QCOMPARE(w.listPage()->ui().BarGr1[2]->toolTip(), QStringLiteral("Oven 3"));
    QCOMPARE(int(w.listPage()->ui().BarGr1[2]->nrPM()), 3);
    QCOMPARE(w.listPage()->ui().Frame_All[2]->title(), QStringLiteral("Oven 3"));
    QCOMPARE(w.settingPage()->ui().label_setdata[2]->text(), QStringLiteral("Oven 3"));
    // Its neighbours keep their defaults.
    QCOMPARE(w.oneChannelPage()->ui().tb3_CHName->itemText(1), QStringLiteral("Ch02"));
    QCOMPARE(w.oneChannelPage()->ui().tb3_CHName->itemText(3), QStringLiteral("Ch04"));
    QCOMPARE(w.listPage()->ui().Frame_All[3]->title(), QStringLiteral("Ch04"));
}

void tst_Chname::saveLoadListsFollow()
{
    Window win;
    MainDisp &w = *win.w;
    win.name(2, QStringLiteral("Oven 3"));
    // No CHname_read() comes between storing the name and this click, so opening the dialog must
    // itself bring the stored names into its lists.
    w.mnuSave_CH_Click();
    SubDisp_SaveLoad *d = w.subDispSaveLoad();
    // QVERIFY leaves the function on failure, which keeps a null dialog from being used below.
    QVERIFY(d);
    for (QComboBox *list : d->SaveLoad_CHname) {
        QCOMPARE(list->count(), 95);
        QCOMPARE(list->itemText(2), QStringLiteral("Oven 3"));
        QCOMPARE(list->itemText(94), QStringLiteral("Ch95"));
    }
    // A later change of the names reaches the open dialog's lists too.
    win.name(94, QStringLiteral("Last"));
    w.CHname_read();
    for (QComboBox *list : d->SaveLoad_CHname) {
        // A count still at 95 shows that the second fill replaced the entries; appending would
        // give 190.
        QCOMPARE(list->count(), 95);
        QCOMPARE(list->itemText(94), QStringLiteral("Last"));
    }
}

// base is the tab index times 20. The last tab starts at 80 and has 95 - 80 = 15 channels, so five
// frames have no channel.
void tst_Chname::framesFollowTheListTab_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("frames");
    QTest::newRow("1 to 20") << 0 << 0 << 20;
    QTest::newRow("21 to 40") << 1 << 20 << 20;
    QTest::newRow("41 to 60") << 2 << 40 << 20;
    QTest::newRow("61 to 80") << 3 << 60 << 20;
    QTest::newRow("81 to 95") << 4 << 80 << 15;
}

void tst_Chname::framesFollowTheListTab()
{
    QFETCH(int, tab);
    QFETCH(int, base);
    QFETCH(int, frames);
    Window win;
    MainDisp &w = *win.w;
    // Every channel gets a different name, so a wrong offset shows up as a wrong number instead of
    // passing by chance.
    for (int ch = 0; ch < 95; ++ch)
        win.name(ch, QStringLiteral("N%1").arg(ch + 1));
    w.listPage()->ui().TabStrip1->setCurrentIndex(tab);
    // Marked after the tab is chosen, so anything the tab change wrote is covered and the titles
    // found later come from CHname_read() alone.
    win.markFramesAndLabels();
    w.CHname_read();
    for (int i = 0; i < 20; ++i) {
        // On the last tab, frame 14 expects N95 (80 + 14 + 1) and frame 15 still expects the mark.
        const QString expected = i < frames ? QStringLiteral("N%1").arg(base + i + 1) : QStringLiteral("mark");
        QCOMPARE(w.listPage()->ui().Frame_All[size_t(i)]->title(), expected);
    }
}

// Rows with a button set use a tab that points elsewhere, to show that the button wins: button 0
// with tab 3 expects base 0, not 60. With no button set the tab decides, so tab 2 gives base 40.
void tst_Chname::settingLabelsFollowTheGroup_data()
{
    QTest::addColumn<int>("option"); // Option1 button set, -1 none
    QTest::addColumn<int>("tab");    // tab of the 20-channel list
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("labels");
    QTest::newRow("Option1(0)") << 0 << 3 << 0 << 20;
    QTest::newRow("Option1(2)") << 2 << 0 << 40 << 20;
    QTest::newRow("Option1(3)") << 3 << 4 << 60 << 20;
    QTest::newRow("Option1(4)") << 4 << 0 << 80 << 15;
    QTest::newRow("none set, third tab") << -1 << 2 << 40 << 20;
    QTest::newRow("none set, fifth tab") << -1 << 4 << 80 << 15;
}

void tst_Chname::settingLabelsFollowTheGroup()
{
    QFETCH(int, option);
    QFETCH(int, tab);
    QFETCH(int, base);
    QFETCH(int, labels);
    Window win;
    MainDisp &w = *win.w;
    for (int ch = 0; ch < 95; ++ch)
        win.name(ch, QStringLiteral("N%1").arg(ch + 1));
    // The rows with option -1 are meaningful only if a new window starts with no group button
    // checked, so that is tested first.
    for (QRadioButton *o : w.settingPage()->ui().Option1)
        QVERIFY(!o->isChecked());
    if (option >= 0)
        w.settingPage()->ui().Option1[size_t(option)]->setChecked(true);
    w.listPage()->ui().TabStrip1->setCurrentIndex(tab);
    win.markFramesAndLabels();
    w.CHname_read();
    for (int i = 0; i < 20; ++i) {
        // For the group starting at 80, label 14 expects N95 and labels 15 to 19 keep their mark.
        const QString expected = i < labels ? QStringLiteral("N%1").arg(base + i + 1) : QStringLiteral("mark");
        QCOMPARE(w.settingPage()->ui().label_setdata[size_t(i)]->text(), expected);
    }
}

// The one-channel list is rebuilt from empty on every call: a chosen channel stays chosen,
// and no choice stays no choice.
void tst_Chname::selectionSurvives()
{
    Window win;
    MainDisp &w = *win.w;
    w.CHname_read();
    // QComboBox selects its first item by itself when items are added to an empty list, so -1
    // survives only if the refill puts it back.
    QCOMPARE(w.oneChannelPage()->ui().tb3_CHName->currentIndex(), -1);
    // The second call starts from a filled list, the first from the list as the window made it;
    // both must end without a choice.
    w.CHname_read();
    QCOMPARE(w.oneChannelPage()->ui().tb3_CHName->currentIndex(), -1);
    w.oneChannelPage()->ui().tb3_CHName->setCurrentIndex(9);
    // The chosen channel is renamed before the rebuild, so its selection has to be kept by
    // position: a search for the old text Ch10 would find nothing.
    win.name(9, QStringLiteral("Tenth"));
    w.CHname_read();
    QCOMPARE(w.oneChannelPage()->ui().tb3_CHName->currentIndex(), 9);
    QCOMPARE(w.oneChannelPage()->ui().tb3_CHName->currentText(), QStringLiteral("Tenth"));
    QCOMPARE(w.oneChannelPage()->ui().tb3_CHName->count(), 95);
}

// Nothing is kept between calls: a name removed from the store falls back to its default.
void tst_Chname::readAfreshEveryCall()
{
    Window win;
    MainDisp &w = *win.w;
    w.settingPage()->ui().Option1[0]->setChecked(true);
    win.name(0, QStringLiteral("Zone A"));
    w.CHname_read();
    QCOMPARE(w.loggingPage()->ui().log_Check1[0]->text(), QStringLiteral("Zone A"));
    // Removing the key differs from storing an empty text: the channel then has no entry at all,
    // as in a new store.
    win.settings.remove(QStringLiteral("Chname01"));
    w.CHname_read();
    QCOMPARE(w.oneChannelPage()->ui().tb3_CHName->itemText(0), QStringLiteral("Ch01"));
    QCOMPARE(w.loggingPage()->ui().log_Check1[0]->text(), QStringLiteral("Ch01"));
    QCOMPARE(w.listPage()->ui().BarGr1[0]->toolTip(), QStringLiteral("Ch01"));
    QCOMPARE(w.listPage()->ui().Frame_All[0]->title(), QStringLiteral("Ch01"));
    QCOMPARE(w.settingPage()->ui().label_setdata[0]->text(), QStringLiteral("Ch01"));
}

// The store's text is shown unchanged, even a long one or one with a quote.
void tst_Chname::storedTextShownAsIs()
{
    Window win;
    MainDisp &w = *win.w;
    w.settingPage()->ui().Option1[0]->setChecked(true);
    // The quotes and the comma matter in the text files, but on screen they need no escaping and
    // must come through untouched.
    const QString odd = QStringLiteral("A \"long\" name, 2 lines");
    const QString japanese = QStringLiteral("炉１");
    win.name(4, odd);
    win.name(5, japanese);
    w.CHname_read();
    QCOMPARE(w.oneChannelPage()->ui().tb3_CHName->itemText(4), odd);
    QCOMPARE(w.loggingPage()->ui().log_Check1[4]->text(), odd);
    QCOMPARE(w.listPage()->ui().Frame_All[4]->title(), odd);
    QCOMPARE(w.settingPage()->ui().label_setdata[5]->text(), japanese);
    QCOMPARE(w.listPage()->ui().BarGr1[5]->toolTip(), japanese);
}

// Each row stores four names, and the one at index 2 is the one the test renames. The others are
// texts that would be altered if the dialog wrote back what its edit fields can hold rather than
// leaving unedited names alone.
void tst_Chname::nameDialogChangesOnlyTheEditedName_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("stored"); // Chname01..; the third is renamed
    const auto u = [](const char *utf8) { return QString::fromUtf8(utf8); };
    // Characters the language's code page lacks, a name over its 12 bytes.
    QTest::newRow("English") << int(Language::English)
                             << QStringList{u("OmegaΩ€"), u("日本語ｱ"), u("Old 3"), u("Äußere Zone 4")};
    // The last name has seven characters of two bytes each, 14 bytes against the limit of 12; the
    // last English one reaches 13 with one byte per character.
    QTest::newRow("Japanese") << int(Language::Japanese)
                              << QStringList{u("Œuvre €5"), u("한국어"), u("旧3"), u("温度温度温度計")};
}

// Renaming one channel in the channel-name dialog leaves every other name as it was, in
// the store and wherever the windows show it.
void tst_Chname::nameDialogChangesOnlyTheEditedName()
{
    QFETCH(int, language);
    QFETCH(QStringList, stored);
    setLanguage(Language(language));
    // Runs on every way out, including a failed QCOMPARE, so the next test starts in English. It
    // is declared before the window, which is therefore destroyed while the row's language is
    // still set.
    const auto english = qScopeGuard([] { setLanguage(Language::English); });
    Window win;
    MainDisp &w = *win.w;
    for (int ch = 0; ch < stored.size(); ++ch)
        win.name(ch, stored[ch]);
    w.settingPage()->ui().Option1[0]->setChecked(true);
    // The dialog must be open before shown() runs, because shown() reads its lists through
    // subDispSaveLoad().
    w.mnuSave_CH_Click(); // its lists show the names too
    w.CHname_read();
    // Every place a name shows, with the channel it belongs to.
    const auto shown = [&w] {
        QList<QPair<int, QString>> out;
        for (int ch = 0; ch < 95; ++ch) {
            out.append({ch, w.oneChannelPage()->ui().tb3_CHName->itemText(ch)});
            out.append({ch, w.loggingPage()->ui().log_Check1[size_t(ch)]->text()});
            out.append({ch, w.listPage()->ui().BarGr1[size_t(ch)]->toolTip()});
            for (QComboBox *list : w.subDispSaveLoad()->SaveLoad_CHname)
                out.append({ch, list->itemText(ch)});
        }
        // The group button and the starting tab both select the first twenty channels here, so row
        // i belongs to channel i.
        for (int i = 0; i < 20; ++i) {
            out.append({i, w.listPage()->ui().Frame_All[size_t(i)]->title()});
            out.append({i, w.settingPage()->ui().label_setdata[size_t(i)]->text()});
        }
        return out;
    };
    const auto before = shown();

    w.mnuCHname_Click();
    SubDisp_Chname *d = w.subDispChname();
    QVERIFY(d);
    // insert() replaces the selected text and leaves the field marked as modified, as typing does;
    // setText() would clear that mark.
    d->ChName[2]->selectAll();
    d->ChName[2]->insert(QStringLiteral("Kiln 3"));
    // The click may destroy the dialog, so d is not used after it. No CHname_read() follows in the
    // test either: the dialog's own handling has to refresh the windows.
    QTest::mouseClick(d->Command1, Qt::LeftButton);

    const auto after = shown();
    // Equal sizes are required first, since the loop pairs entries by index.
    QCOMPARE(after.size(), before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const QString want = before[i].first == 2 ? QStringLiteral("Kiln 3") : before[i].second;
        QCOMPARE(after[i].second, want);
    }
    // The store is checked apart from the widgets, byte for byte in UTF-8, so a character replaced
    // on saving is caught even if the screen still shows the right one.
    for (int ch = 0; ch < stored.size(); ++ch)
        QCOMPARE(win.settings.get(QStringLiteral("Chname%1").arg(ch + 1, 2, 10, QLatin1Char('0'))).toUtf8(),
                 (ch == 2 ? QStringLiteral("Kiln 3") : stored[ch]).toUtf8());
}

void tst_Chname::namesCannotBreakFileLines_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("double quote") << "Oven \"3\"";
    QTest::newRow("lone quote") << "\"";
    QTest::newRow("line break") << "Oven\r\n3";
    // Written without doubling its quotes, this name would close its item at the first quote and
    // open another after the comma, giving one item too many.
    QTest::newRow("quote, comma, break") << "a\",\"b\nc";
}

// A name from an edited store can hold quotes and line breaks; the alarm history and the
// logging files still get one line with the same number of items.
void tst_Chname::namesCannotBreakFileLines()
{
    QFETCH(QString, name);
    // Takes one written line apart and counts its items. QVERIFY and QCOMPARE inside a lambda
    // leave only the lambda, so the caller has to ask currentTestFailed() after each call.
    auto checkLine = [](const QByteArray &line, int items, bool trailingComma) {
        QVERIFY(line.endsWith("\r\n"));
        const QByteArray body = line.chopped(2);
        QVERIFY2(!body.contains('\n') && !body.contains('\r'), body.constData());
        // Items are quoted with inner quotes doubled: split outside quotes.
        QList<QByteArray> fields;
        QByteArray cur;
        bool inQuotes = false;
        // For the name a","b the line holds "a"",""b". The first quote opens the item, each
        // doubled pair adds one quote, the comma between the pairs is plain text, and the last
        // quote closes, which leaves a single item.
        for (int i = 0; i < body.size(); ++i) {
            const char c = body[i];
            if (c == '"') {
                // Pairs count only inside quotes, so an empty item written as "" opens and closes
                // and yields nothing. The bound check keeps a quote at the very end from looking
                // past the line.
                if (inQuotes && i + 1 < body.size() && body[i + 1] == '"') {
                    cur += '"';
                    ++i;
                } else {
                    inQuotes = !inQuotes;
                }
            } else if (c == ',' && !inQuotes) {
                fields << cur;
                cur.clear();
            } else {
                cur += c;
            }
        }
        // Still being inside quotes here means an unpaired quote, which would let the item run on
        // into the next line of the file.
        QVERIFY(!inQuotes);
        fields << cur;
        // A line that ends in a comma yields an empty last field: three values split into four,
        // and the blank one is dropped before counting.
        if (trailingComma) {
            QVERIFY(fields.last().isEmpty());
            fields.removeLast();
        }
        QCOMPARE(fields.size(), items);
    };
    checkLine(AlarmHistory::fileLine(QStringLiteral("9:5:7 AM"), name, QStringLiteral("Alarm 1 was turned on.")), 3,
              false);
    if (QTest::currentTestFailed())
        return;
    checkLine(Logger::csvLine({QStringLiteral("2024/03/07"), QStringLiteral("09:05:07"), name}), 3, true);
    if (QTest::currentTestFailed())
        return;
    // The quote itself is kept.
    if (name.contains(QLatin1Char('"')))
        QVERIFY(AlarmHistory::fileLine(QString(), name, QString()).contains("\"\""));
}

void tst_Chname::settingRowsFitTheWidestName_data()
{
    uifonts::addLanguageFamilyRows();
}

// The setting rows' name labels have the room of the widest name the name rule admits
// once the window shows; before, of the single-byte names at least (measuring every
// character, thousands in Japanese, waits for the show, which comes after the opening
// window is on screen).
void tst_Chname::settingRowsFitTheWidestName()
{
    const auto row = uifonts::languageFamilyRow();
    // Without a row there is nothing to measure, so the test ends before it touches the language
    // or the font.
    if (!row)
        return;
    const Language lang = row->language;
    setLanguage(lang);
    const auto english = qScopeGuard([] { setLanguage(Language::English); });
    // Set before the window is built and before the names are measured with QApplication::font().
    // Being declared earlier than the window, it also outlives it.
    uifonts::AppFamily use(row->family);
    Window win;
    MainDisp &w = *win.w;
    const QString single = names::widestSingleByteName(QApplication::font(), lang);
    const QString widest = names::widestName(QApplication::font(), lang);
    // Even indexes get the widest single-byte name and odd ones the widest of all, so both kinds
    // are on view at once.
    for (int ch = 0; ch < 20; ++ch)
        win.name(ch, ch % 2 ? widest : single);
    w.settingPage()->ui().Option1[0]->setChecked(true);
    w.CHname_read();
    const auto check = [&](const QString &when, bool everyName) {
        for (int row = 0; row < 20; ++row) {
            const QLabel *l = w.settingPage()->ui().label_setdata[size_t(row)];
            // Before the show, labels holding the wider name are passed over, since room for them
            // is promised only later. If both names are the same text, all rows are checked.
            if (!everyName && l->text() != single)
                continue;
            // The text's advance is compared with contentsRect(), which leaves out the label's
            // frame and margins, because only that area can show text.
            const int need = l->fontMetrics().horizontalAdvance(l->text());
            QVERIFY2(need <= l->contentsRect().width(),
                     qPrintable(QStringLiteral("%1: \"%2\" needs %3 px, row %4 has %5")
                                    .arg(when, l->text())
                                    .arg(need)
                                    .arg(row)
                                    .arg(l->contentsRect().width())));
        }
    };
    check(QStringLiteral("before the show"), false);
    w.show();
    // The second check has to wait for the window to be on screen, as the full measuring and the
    // layout that follows belong to the show.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    check(QStringLiteral("shown"), true);
}

// Supplies main() with an application object, which the widgets need. The moc file is included
// below because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(tst_Chname)
#include "tst_chname.moc"
