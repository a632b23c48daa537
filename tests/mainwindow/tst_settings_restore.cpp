// The main window's settings between runs: the restore at start-up, the save at exit and
// the exit question, through the per-user store of the test (XDG_CONFIG_HOME isolated).
#include "core/Model.h"
#include "dialogs/SubDisp_Alarm.h"
#include "dialogs/SubDisp_comm.h"
#include "mainwindow/MainDisp.h"
#include "mainwindow/MainMenus.h"
#include "mainwindow/pages/AllChannelsPage.h"
#include "mainwindow/pages/LoggingPage.h"
#include "mainwindow/pages/OneChannelPage.h"
#include "platform/AppIdentity.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/ui/Messages.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/support/FileFaults.h"
#include "tests/support/ScriptedMessages.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <array>
#include <memory>

namespace {

// Reads the literal as UTF-8, so the multi-byte "℃" in the stored units arrives as one character
// and compares equal to what the store gives back.
QString S(const char *t)
{
    return QString::fromUtf8(t);
}

using Stored = QList<std::pair<QString, QString>>;

// A window on a store that holds exactly the given values, or (keep) on the store as
// the last window left it.
struct Window {
    // Building the window restores nothing by itself: each test calls regRead, so it can attach
    // signal spies, open a dialog or change the store between construction and restore.
    explicit Window(const Stored &stored = {}, bool keep = false)
    {
        // The probe is opened just to learn the path of the default store. The file has to go
        // before the real store is opened below, or values left by an earlier test would be read
        // in again. A missing file makes remove fail, which is fine here.
        if (!keep) {
            platform::Settings probe;
            QFile::remove(probe.fileName());
        }
        settings = std::make_unique<platform::Settings>();
        // Saved in list order, so when a key appears twice the later value stands;
        // badValueFallsBackToDefault relies on this.
        for (const auto &[k, v] : stored)
            settings->save(k, v);
        w = std::make_unique<MainDisp>(model, *settings, clock);
    }
    // The window works on the model, the store and the clock by reference, so they are declared
    // before it: members are destroyed in reverse order and the window goes first. Moving w up
    // would leave it with dead references.
    Model model;
    // Held by pointer because it may be created only after the constructor has removed the old
    // file.
    std::unique_ptr<platform::Settings> settings;
    // A fixed time, so nothing in the window depends on when the test runs.
    platform::ManualClock clock{QDateTime(QDate(2026, 3, 7), QTime(9, 5, 30))};
    std::unique_ptr<MainDisp> w;
};

// A sample of the copy tick numbers, with both ends, 0 and 53. The value of tick n lies in
// Batch_data[n + 10], so 0 goes with 10 and 53 with 63. Numbers 1, 8 and 44 must stay out:
// savedKeyNames shows that they have no keys, and the box pointers are not checked for null where
// this list is used.
const int kBatch[] = {0, 2, 7, 9, 10, 33, 43, 45, 53};

} // namespace

// Each test builds a Window on its own store contents, runs regRead and compares the controls and
// the model with what was stored. The exit tests then queue answers in m_msgs and run Form_Unload,
// directly or through the menu or the close box; it saves first and asks afterwards, and sets
// cancel to 1 when the program is to stay. The store file is shared by all windows, so a test that
// needs the values of an earlier window must ask for them with keep.
class tst_SettingsRestore : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Runs before each test. Clearing the answers matters as much as clearing the texts: one left
    // unused could otherwise answer the first question of the next test.
    void init() { m_msgs.texts.clear(), m_msgs.titles.clear(), m_msgs.answers.clear(); }
    // The message service is a member of this object, so the global pointer is reset before the
    // object goes.
    void cleanupTestCase() { platform::setMessages(nullptr); }

    void firstStartDefaults();
    void restoresStoredValues();
    void restoreRunsHandlers();
    void restoreKeepsStoredLogFileName();
    void badValueFallsBackToDefault_data();
    void badValueFallsBackToDefault();
    void saveThenRestoreRoundTrip();
    void savedKeyNames();
    void logFileNameKeyIgnoresCase();
    void alarmSwatchesFollowTheRestore();
    void exitNoKeepsWindowAndValues();
    void exitSaveFailureSaysWhy();
    void exitYesReleasesLink();
    void closeBoxAsksToo();
    void secondCloseWhileAsking();

private:
    // Records the title and text of each message and answers from the queue in the order given, so
    // a test must queue its answers before the call that asks.
    platform::ScriptedMessages m_msgs;
};

void tst_SettingsRestore::initTestCase()
{
    // Done before the first Window, because the store opened there without a path is the one of
    // this application.
    platform::initApplicationIdentity();
    setLanguage(Language::English);
    platform::setMessages(&m_msgs);
}

// With an empty store each setting must get its default, and the restore must do so without
// showing a message.
void tst_SettingsRestore::firstStartDefaults()
{
    Window t;
    MainDisp &w = *t.w;
    w.regRead();
    QVERIFY(w.subDispComm());
    const QString port = w.subDispComm()->Combo_Port->currentText();
    const QString speed = w.subDispComm()->Combo_Rate->currentText();

    QCOMPARE(port, S("COM1"));
    QCOMPARE(speed, S("9600"));
    QCOMPARE(t.model.Time_Count, qint16(2));
    QCOMPARE(w.oneChannelPage()->ui().SSTab1->currentIndex(), 0);
    QCOMPARE(w.SSTab2->currentIndex(), 0);
    QCOMPARE(w.loggingPage()->ui().Logging_time->currentIndex(), 0);
    QVERIFY(!w.loggingPage()->ui().Check1->isChecked());
    for (int ch = 0; ch < ChCount; ++ch) {
        QVERIFY(!w.loggingPage()->ui().log_Check1[size_t(ch)]->isChecked());
        QCOMPARE(t.model.Unit_str[size_t(ch)], S("%"));
        QCOMPARE(t.model.Dp_data[size_t(ch)], qint16(0));
        QCOMPARE(t.model.Para_data[size_t(ch)][66], qint16(0));
    }
    QCOMPARE(w.loggingPage()->ui().log_Check1[0]->text(), S("Ch01"));
    QCOMPARE(w.loggingPage()->ui().log_Check1[94]->text(), S("Ch95"));
    // Tick n and its value are stored apart but belong together, the value ten places further on:
    // tick 7 is checked with Batch_data[17].
    for (int n : kBatch) {
        QVERIFY(!w.allChannelsPage()->ui().Option_Check[size_t(n)]->isChecked());
        QCOMPARE(t.model.Batch_data[size_t(n + 10)], qint16(0));
    }
    for (qint32 c : {t.model.Alm1color, t.model.Alm2color, t.model.Alm3color, t.model.Alm4color, t.model.Alm_other})
        QCOMPARE(c, 255);
    // The name list holds an entry for every channel even though no name is stored.
    QCOMPARE(w.oneChannelPage()->ui().tb3_CHName->count(), 95);
    QCOMPARE(w.oneChannelPage()->ui().tb3_CHName->currentIndex(), 0);
    QCOMPARE(m_msgs.texts, QStringList());
}

// Uses the ends of the ranges, where an index off by one would show. The key numbering differs by
// group: LogName and LogSetting count from 0 with a space before the number, UNIT and Decimalpoint
// count from 001 and Chname from 01. So "LogName 94", "UNIT095" and "Chname95" all mean channel
// index 94.
void tst_SettingsRestore::restoresStoredValues()
{
    Window t({{"Port", "COM2"},
              {"Speed", "19200"},
              {"SSTab1", "1"},
              {"SSTab2", "4"},
              {"Logtim", "7"},
              {"Check1", "1"},
              {"LogName 0", "1"},
              {"LogName 94", "1"},
              {"LogName0", "0"},
              {"UNIT001", S("℃")},
              {"UNIT095", ""},
              {"Decimalpoint001", "3"},
              {"Decimalpoint095", "2"},
              {"LogSetting 0", "1"},
              {"LogSetting 53", "1"},
              {"LogSetting_data 0", "-5"},
              {"LogSetting_data 53", "1370"},
              {"Alm1color", "65280"},
              {"Alm2color", "16711680"},
              {"Alm3color", "0"},
              {"Alm4color", "16777215"},
              {"Alm_other", "4210752"},
              {"Time_Count", "14"},
              {"tab3name", "94"},
              {"Chname95", "Oven 95"}});
    MainDisp &w = *t.w;
    w.regRead();
    QVERIFY(w.subDispComm());
    const QString port = w.subDispComm()->Combo_Port->currentText();
    const QString speed = w.subDispComm()->Combo_Rate->currentText();

    QCOMPARE(port, S("COM2"));
    QCOMPARE(speed, S("19200"));
    QCOMPARE(w.oneChannelPage()->ui().SSTab1->currentIndex(), 1);
    QCOMPARE(w.SSTab2->currentIndex(), 4);
    QCOMPARE(w.loggingPage()->ui().Logging_time->currentIndex(), 7);
    QVERIFY(w.loggingPage()->ui().Check1->isChecked());
    // The store also holds "LogName0" without the space, set to 0. The box is ticked all the same,
    // so that spelling is not the one read.
    QVERIFY(w.loggingPage()->ui().log_Check1[0]->isChecked());
    QVERIFY(w.loggingPage()->ui().log_Check1[94]->isChecked());
    QVERIFY(!w.loggingPage()->ui().log_Check1[1]->isChecked());
    QCOMPARE(t.model.Unit_str[0], S("℃"));
    QCOMPARE(t.model.Unit_str[94], QString()); // an empty stored text is a value
    // One stored decimal place goes to two places in the model, Dp_data and parameter 66 of the
    // channel, and both must agree.
    QCOMPARE(t.model.Dp_data[0], qint16(3));
    QCOMPARE(t.model.Para_data[0][66], qint16(3));
    QCOMPARE(t.model.Dp_data[94], qint16(2));
    QCOMPARE(t.model.Para_data[94][66], qint16(2));
    QVERIFY(w.allChannelsPage()->ui().Option_Check[0]->isChecked());
    QVERIFY(w.allChannelsPage()->ui().Option_Check[53]->isChecked());
    QVERIFY(!w.allChannelsPage()->ui().Option_Check[2]->isChecked());
    // The sign survives, and the offset of 10 holds at both ends: "LogSetting_data 0" lands in 10
    // and "LogSetting_data 53" in 63.
    QCOMPARE(t.model.Batch_data[10], qint16(-5));
    QCOMPARE(t.model.Batch_data[63], qint16(1370));
    QCOMPARE(t.model.Alm1color, 65280);
    QCOMPARE(t.model.Alm2color, 16711680);
    QCOMPARE(t.model.Alm3color, 0);
    // 16777215 is 0xFFFFFF, the largest colour accepted; badValueFallsBackToDefault tries the next
    // number up.
    QCOMPARE(t.model.Alm4color, 16777215);
    QCOMPARE(t.model.Alm_other, 4210752);
    QCOMPARE(t.model.Time_Count, qint16(14));
    // The stored number is an index from 0, so 94 is the last entry, and its text shows that the
    // stored name had reached the list.
    QCOMPARE(w.oneChannelPage()->ui().tb3_CHName->currentIndex(), 94);
    QCOMPARE(w.oneChannelPage()->ui().tb3_CHName->currentText(), S("Oven 95"));
}

void tst_SettingsRestore::restoreRunsHandlers()
{
    Window t({{"SSTab2", "3"}, {"Check1", "1"}, {"LogSetting 5", "1"}, {"tab3name", "2"}});
    MainDisp &w = *t.w;
    // The spies are attached before regRead, so they count exactly the signals that the restore
    // causes.
    QSignalSpy tabs(w.SSTab2, &QTabWidget::currentChanged);
    QSignalSpy option(w.allChannelsPage()->ui().Option_Check[5], &QCheckBox::toggled);
    QSignalSpy channel(w.oneChannelPage()->ui().tb3_CHName, &QComboBox::currentIndexChanged);
    // The leading space still reads as 1 but is not the form the handler writes. Finding "1"
    // without the space afterwards therefore proves that the handler ran, which a stored "1" could
    // not show.
    t.settings->save(S("Check1"), S(" 1"));
    w.regRead();
    // One signal and no more: a restore that first reset the tab and then set it would count
    // twice. The argument is the new index, here 3.
    QCOMPARE(tabs.count(), 1);
    QCOMPARE(tabs.at(0).at(0).toInt(), 3);
    QCOMPARE(option.count(), 1);
    QCOMPARE(channel.count(), 1);
    QCOMPARE(channel.at(0).at(0).toInt(), 2);
    // The continue box's handler ran and stored its value in its own form.
    QCOMPARE(t.settings->get(S("Check1")), S("1"));
    // Must be read before the second window is built, because that window removes the file both
    // stores use.
    QCOMPARE(t.settings->get(S("SSTab2")), S("3")); // nothing else written back

    // A value that does not change the control runs no handler.
    Window same(Stored{{"SSTab2", "0"}});
    // The tab widget already stands at 0, and Qt emits currentChanged just when the index really
    // changes.
    QSignalSpy none(same.w->SSTab2, &QTabWidget::currentChanged);
    same.w->regRead();
    QCOMPARE(none.count(), 0);
}

void tst_SettingsRestore::restoreKeepsStoredLogFileName()
{
    // Ticking the continue box during the restore, before the logging restore has read
    // the stored name, must not replace that name with the still empty label.
    Window t({{"Check1", "1"}, {"Log_Filename", "/data/run1.csv"}});
    t.w->regRead();
    QVERIFY(t.w->loggingPage()->ui().Check1->isChecked());
    QCOMPARE(t.settings->get(S("Log_Filename")), S("/data/run1.csv"));
}

// One bad text per row, several of them one step outside a limit that restoresStoredValues shows
// as accepted: interval 8 after 7, colour 16777216 after 16777215, channel 95 after 94. A new key
// also needs its own branch in badValueFallsBackToDefault, or the row ends in QFAIL.
void tst_SettingsRestore::badValueFallsBackToDefault_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("page not a number") << "SSTab2"
                                       << "two";
    QTest::newRow("page out of range") << "SSTab2"
                                       << "9";
    QTest::newRow("one-channel tab negative") << "SSTab1"
                                              << "-1";
    QTest::newRow("interval out of range") << "Logtim"
                                           << "8";
    QTest::newRow("continue box 2") << "Check1"
                                    << "2";
    QTest::newRow("logging tick text") << "LogName 3"
                                       << "yes";
    // The key counts from 1, so 004 is checked at index 3.
    QTest::newRow("decimal place 7") << "Decimalpoint004"
                                     << "7";
    // An empty text is a valid unit but not a valid tick.
    QTest::newRow("copy tick empty") << "LogSetting 7"
                                     << "";
    // Cut down to 16 bits, 70000 would become 4464 and look like a real value, so the test asks
    // for 0.
    QTest::newRow("data value beyond 16 bits") << "LogSetting_data 7"
                                               << "70000";
    QTest::newRow("data value fraction") << "LogSetting_data 7"
                                         << "1.5";
    QTest::newRow("colour not a number") << "Alm1color"
                                         << "red";
    QTest::newRow("colour negative") << "Alm2color"
                                     << "-1";
    QTest::newRow("colour beyond 24 bits") << "Alm_other"
                                           << "16777216";
    QTest::newRow("time-out choice 99") << "Time_Count"
                                        << "99";
    QTest::newRow("time-out choice 0") << "Time_Count"
                                       << "0";
    QTest::newRow("channel beyond the list") << "tab3name"
                                             << "95";
}

// The bad pair stands after SSTab1 and Logtim in the list, so it overwrites the good value when it
// has the same key. Time_Count and tab3name come after it and would overwrite it in turn, which is
// why those two choose between the bad text and the good one.
void tst_SettingsRestore::badValueFallsBackToDefault()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    // Good values on both sides of the bad one: the restore goes on past it.
    Window t({{"SSTab1", "1"},
              {"Logtim", "3"},
              {"LogName 2", "1"},
              {"Alm3color", "123"},
              {key, text},
              {"Time_Count", key == S("Time_Count") ? text : S("5")},
              {"tab3name", key == S("tab3name") ? text : S("6")}});
    MainDisp &w = *t.w;
    w.regRead();

    if (key == S("SSTab2"))
        QCOMPARE(w.SSTab2->currentIndex(), 0);
    else if (key == S("SSTab1"))
        QCOMPARE(w.oneChannelPage()->ui().SSTab1->currentIndex(), 0);
    else if (key == S("Logtim"))
        QCOMPARE(w.loggingPage()->ui().Logging_time->currentIndex(), 0);
    else if (key == S("Check1"))
        QVERIFY(!w.loggingPage()->ui().Check1->isChecked());
    else if (key == S("LogName 3"))
        QVERIFY(!w.loggingPage()->ui().log_Check1[3]->isChecked());
    else if (key == S("Decimalpoint004")) {
        QCOMPARE(t.model.Dp_data[3], qint16(0));
        QCOMPARE(t.model.Para_data[3][66], qint16(0));
    } else if (key == S("LogSetting 7"))
        QVERIFY(!w.allChannelsPage()->ui().Option_Check[7]->isChecked());
    else if (key == S("LogSetting_data 7"))
        QCOMPARE(t.model.Batch_data[17], qint16(0));
    else if (key == S("Alm1color"))
        QCOMPARE(t.model.Alm1color, 255);
    else if (key == S("Alm2color"))
        QCOMPARE(t.model.Alm2color, 255);
    else if (key == S("Alm_other"))
        QCOMPARE(t.model.Alm_other, 255);
    else if (key == S("Time_Count"))
        QCOMPARE(t.model.Time_Count, qint16(2));
    else if (key == S("tab3name"))
        QCOMPARE(w.oneChannelPage()->ui().tb3_CHName->currentIndex(), 0);
    else
        QFAIL("row without a check");

    // From here on the neighbours are checked, each skipped when it is itself the bad key of this
    // row.
    if (key != S("SSTab1"))
        QCOMPARE(w.oneChannelPage()->ui().SSTab1->currentIndex(), 1);
    if (key != S("Logtim"))
        QCOMPARE(w.loggingPage()->ui().Logging_time->currentIndex(), 3);
    QVERIFY(w.loggingPage()->ui().log_Check1[2]->isChecked());
    QCOMPARE(t.model.Alm3color, 123);
    if (key != S("Time_Count"))
        QCOMPARE(t.model.Time_Count, qint16(5));
    if (key != S("tab3name"))
        QCOMPARE(w.oneChannelPage()->ui().tb3_CHName->currentIndex(), 6);
    // A refused channel number must not cost the list its entries.
    QCOMPARE(w.oneChannelPage()->ui().tb3_CHName->count(), 95);
}

void tst_SettingsRestore::saveThenRestoreRoundTrip()
{
    {
        // The inner block ends the first window and its store before the second one opens the
        // file, as between two real runs.
        Window t;
        MainDisp &w = *t.w;
        w.regRead();
        w.oneChannelPage()->ui().SSTab1->setCurrentIndex(1);
        w.SSTab2->setCurrentIndex(5);
        w.loggingPage()->ui().Logging_time->setCurrentIndex(6);
        w.loggingPage()->ui().Savename_text->setText(S("/var/log/plant/zone 1.csv"));
        w.loggingPage()->ui().Check1->setChecked(true);
        w.loggingPage()->ui().log_Check1[0]->setChecked(true);
        w.loggingPage()->ui().log_Check1[47]->setChecked(true);
        for (int ch = 0; ch < ChCount; ++ch) {
            t.model.Unit_str[size_t(ch)] = ch == 10 ? S("kPa") : S("%");
            // Gives the places 0 to 3 in turn, so channel index 94 gets 2. Parameter 66 is left
            // alone here; the second window must fill it from the stored place.
            t.model.Dp_data[size_t(ch)] = qint16(ch % 4);
        }
        w.allChannelsPage()->ui().Option_Check[9]->setChecked(true);
        // Place 19 is the value of tick 9, which is on, and place 63 that of tick 53, which is
        // off: a value is saved whether or not its tick is set. 32767 is the largest number 16
        // bits with a sign can hold.
        t.model.Batch_data[19] = -200;
        t.model.Batch_data[63] = 32767;
        t.model.Alm4color = 0x123456;
        t.model.Time_Count = 11;
        // No keeps the program open, yet the values are saved, because the save comes before the
        // question.
        m_msgs.answers << platform::MsgAnswer::No;
        int cancel = 0;
        w.Form_Unload(cancel);
        QCOMPARE(cancel, 1);
        // Writes what is still in memory to the file, so a failure to write shows here and not as
        // a wrong value in the second window.
        QVERIFY(t.settings->sync());
    }
    Window back({}, true);
    MainDisp &w = *back.w;
    w.regRead();
    QCOMPARE(w.oneChannelPage()->ui().SSTab1->currentIndex(), 1);
    QCOMPARE(w.SSTab2->currentIndex(), 5);
    QCOMPARE(w.loggingPage()->ui().Logging_time->currentIndex(), 6);
    QVERIFY(w.loggingPage()->ui().Check1->isChecked());
    for (int ch = 0; ch < ChCount; ++ch) {
        QCOMPARE(w.loggingPage()->ui().log_Check1[size_t(ch)]->isChecked(), ch == 0 || ch == 47);
        QCOMPARE(back.model.Unit_str[size_t(ch)], ch == 10 ? S("kPa") : S("%"));
        QCOMPARE(back.model.Dp_data[size_t(ch)], qint16(ch % 4));
        QCOMPARE(back.model.Para_data[size_t(ch)][66], qint16(ch % 4));
    }
    // The boxes are looked up by number, and numbers without a box hold a null pointer, so each is
    // tested first.
    for (int n = 0; n <= 53; ++n)
        if (w.allChannelsPage()->ui().Option_Check[size_t(n)])
            QCOMPARE(w.allChannelsPage()->ui().Option_Check[size_t(n)]->isChecked(), n == 9);
    QCOMPARE(back.model.Batch_data[19], qint16(-200));
    QCOMPARE(back.model.Batch_data[63], qint16(32767));
    QCOMPARE(back.model.Alm4color, 0x123456);
    // This colour was never changed, so the exit stored the default and the restore reads it back.
    QCOMPARE(back.model.Alm1color, 255);
    QCOMPARE(back.model.Time_Count, qint16(11));
    // The log file name is read by the logging restore, not here.
    QCOMPARE(back.settings->get(S("Log_Filename")), S("/var/log/plant/zone 1.csv"));
}

// Checks the exact key names the exit writes, since a renamed key would make an existing store
// lose that setting without a message.
void tst_SettingsRestore::savedKeyNames()
{
    Window t;
    MainDisp &w = *t.w;
    w.regRead();
    w.loggingPage()->loggingRestore(false); // after the scan, as before any close box
    w.loggingPage()->ui().log_Check1[0]->setChecked(true);
    t.model.Dp_data[94] = 3;
    t.model.Unit_str[94] = S("mm");
    t.settings->remove(S("tab3name")); // the channel box's handler stores it, the exit does not
    m_msgs.answers << platform::MsgAnswer::No;
    int cancel = 0;
    w.Form_Unload(cancel);
    platform::Settings &s = *t.settings;
    QCOMPARE(s.get(S("LogName 0")), S("1"));
    // The exit does not write the spelling without a space.
    QVERIFY(!s.contains(S("LogName0")));
    QCOMPARE(s.get(S("LogName 94")), S("0"));
    // Index 94 in the model becomes number 095 in the key.
    QCOMPARE(s.get(S("UNIT095")), S("mm"));
    QCOMPARE(s.get(S("Decimalpoint095")), S("3"));
    QCOMPARE(s.get(S("Decimalpoint001")), S("0"));
    // These three numbers have no copy tick, so neither a tick nor a value may be stored for them.
    // That leaves 54 - 3 = 51 tick keys, counted below.
    for (int n : {1, 8, 44}) {
        QVERIFY(!s.contains(S("LogSetting ") + QString::number(n)));
        QVERIFY(!s.contains(S("LogSetting_data ") + QString::number(n)));
    }
    int count = 0;
    for (int n = 0; n <= 53; ++n)
        count += s.contains(S("LogSetting ") + QString::number(n)) ? 1 : 0;
    QCOMPARE(count, 51);
    QCOMPARE(s.get(S("LogSetting_data 0")), S("0"));
    for (const char *k : {"Alm1color", "Alm2color", "Alm3color", "Alm4color", "Alm_other"})
        QCOMPARE(s.get(S(k)), S("255"));
    QCOMPARE(s.get(S("Time_Count")), S("2"));
    QCOMPARE(s.get(S("Logtim")), S("0"));
    QCOMPARE(s.get(S("SSTab1")), S("0"));
    QCOMPARE(s.get(S("SSTab2")), S("0"));
    QCOMPARE(s.get(S("Check1")), S("0"));
    // Just its presence is checked: the name is empty here, but the key is still written.
    QVERIFY(s.contains(S("Log_Filename")));
    // Stored where they change, never at exit.
    for (const char *k : {"Port", "Speed", "Chname01", "log_start", "tab3name"})
        QVERIFY2(!s.contains(S(k)), k);
}

void tst_SettingsRestore::logFileNameKeyIgnoresCase()
{
    Window t;
    MainDisp &w = *t.w;
    w.regRead();
    w.loggingPage()->loggingRestore(false); // after the scan, as before any close box
    w.loggingPage()->ui().Savename_text->setText(S("/data/a.csv"));
    w.loggingPage()->ui().Check1->setChecked(true); // the operator's tick stores "log_Filename"
    QCOMPARE(t.settings->get(S("Log_Filename")), S("/data/a.csv"));
    // The second store object below reads the file, so the value has to be on disk first.
    QVERIFY(t.settings->sync());
    {
        platform::Settings reopened;
        QCOMPARE(reopened.get(S("Log_Filename")), S("/data/a.csv"));
        QCOMPARE(reopened.get(S("LOG_FILENAME")), S("/data/a.csv"));
    }
    // The exit save writes the same value, not a second one.
    w.loggingPage()->ui().Savename_text->setText(S("/data/b.csv"));
    m_msgs.answers << platform::MsgAnswer::No;
    int cancel = 0;
    w.Form_Unload(cancel);
    QCOMPARE(t.settings->get(S("log_Filename")), S("/data/b.csv"));
    QVERIFY(t.settings->sync());
    QFile ini(t.settings->fileName());
    QVERIFY(ini.open(QIODevice::ReadOnly));
    // The whole file is put in lower case before counting, so two entries that differ only in case
    // would count as 2.
    const QByteArray text = ini.readAll().toLower();
    QCOMPARE(text.count("log_filename="), 1);
}

void tst_SettingsRestore::alarmSwatchesFollowTheRestore()
{
    Window t({{"Alm1color", "1"}, {"Alm2color", "2"}, {"Alm3color", "3"}, {"Alm4color", "4"}, {"Alm_other", "5"}});
    MainDisp &w = *t.w;
    SubDisp_Alarm *d = w.menus()->alarmDialog(); // open before the restore: its swatches follow
    w.regRead();
    QCOMPARE(t.model.Alm1color, 1);
    QCOMPARE(t.model.Alm_other, 5);
    // Swatch 0 to 3 are Alm1color to Alm4color and 4 is Alm_other. The stored values 1 to 5 are
    // each one more than the swatch number, so a swapped pair would show.
    for (int k = 0; k < SubDisp_Alarm::Swatches; ++k)
        QCOMPARE(d->swatch(k), qint32(k + 1));

    // A swatch changed in the window without its OK is not kept at exit: the colours in
    // use are. This differs on purpose from the original's exit save, which stores the
    // swatches as they stand, a colour picked but never confirmed included; what it keeps
    // is that only the colour window's OK confirms a colour (MainMenus::alarmSwatch).
    d->setSwatch(2, 0x00FF00);
    m_msgs.answers << platform::MsgAnswer::No;
    int cancel = 0;
    w.Form_Unload(cancel);
    // Swatch 2 belongs to Alm3color, so saving from the dialog would give 65280 here instead of 3.
    QCOMPARE(t.settings->get(S("Alm3color")), S("3"));
    QCOMPARE(t.settings->get(S("Alm1color")), S("1"));
}

void tst_SettingsRestore::exitNoKeepsWindowAndValues()
{
    Window t;
    MainDisp &w = *t.w;
    w.regRead();
    w.loggingPage()->ui().Logging_time->setCurrentIndex(2);
    m_msgs.answers << platform::MsgAnswer::No;
    int cancel = 0;
    w.Form_Unload(cancel);
    // Cancel at 1 tells the caller to keep the window open; the link object below must then still
    // be there.
    QCOMPARE(cancel, 1);
    QCOMPARE(m_msgs.texts, QStringList{LoadResString(str::AskCloseProgram)});
    QCOMPARE(m_msgs.titles, QStringList{LoadResString(str::ProgramName)});
    QVERIFY(w.QTR100Com != nullptr);
    // Saved although the answer was No, since the save has already run when the question comes.
    QCOMPARE(t.settings->get(S("Logtim")), S("2"));
}

// A store that cannot be written at exit: said once, with the file and the system's
// reason, before the exit question; the values stay for a later write.
void tst_SettingsRestore::exitSaveFailureSaysWhy()
{
    Window t;
    MainDisp &w = *t.w;
    w.regRead();
    w.loggingPage()->ui().Logging_time->setCurrentIndex(3);
    // Two messages are expected, so two answers are queued in their order: Ok for the failure
    // report, then No for the exit question.
    m_msgs.answers << platform::MsgAnswer::Ok << platform::MsgAnswer::No;
    int cancel = 0;
    {
        // The limit makes the write fail for real, with the system's own error text. The block
        // lifts it again before the later sync, which could not succeed otherwise.
        FileSizeLimit limit(1);
        w.Form_Unload(cancel);
    }
    QCOMPARE(m_msgs.texts, (QStringList{LoadResString(901) + QLatin1Char('\n')
                                            + QDir::toNativeSeparators(t.settings->fileName()) + S("\nFile too large"),
                                        LoadResString(17)}));
    QCOMPARE(m_msgs.titles, (QStringList{LoadResString(1), LoadResString(1)}));
    // The failed write does not drop the value from memory, so a later sync can still store it.
    QCOMPARE(t.settings->get(S("Logtim")), S("3"));
    QVERIFY(t.settings->sync());
    // A new store object reads the file afresh and so proves that the second write reached the
    // disk.
    platform::Settings reopened;
    QCOMPARE(reopened.get(S("Logtim")), S("3"));
}

void tst_SettingsRestore::exitYesReleasesLink()
{
    Window t(Stored{{"log_start", "1"}});
    MainDisp &w = *t.w;
    w.regRead();
    // Starting the timer directly is enough to stand for running logging; the exit has to stop it.
    w.loggingPage()->ui().Timer1->start(); // logging running
    m_msgs.answers << platform::MsgAnswer::Yes;
    w.menus()->mnuEnd->trigger();
    QCOMPARE(m_msgs.texts, QStringList{LoadResString(str::AskCloseProgram)});
    // A released link is a null pointer, which the other exit tests use the other way round to
    // show that the program goes on.
    QVERIFY(w.QTR100Com == nullptr);
    QVERIFY(!w.loggingPage()->ui().Timer1->isActive());
    // Logging stays marked as running, so it resumes at the next start.
    QCOMPARE(t.settings->get(S("log_start")), S("1"));
    // Once ended, nothing is asked again and no log line is written.
    int cancel = 0;
    // No answer is queued for this call, and cancel at 0 lets the window close without a second
    // question.
    w.Form_Unload(cancel);
    QCOMPARE(cancel, 0);
    QCOMPARE(m_msgs.texts.size(), 1);
}

void tst_SettingsRestore::closeBoxAsksToo()
{
    Window t;
    MainDisp &w = *t.w;
    w.regRead();
    // The close box is tried on a window that is really on screen, so its visibility can be
    // checked after each answer.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    m_msgs.answers << platform::MsgAnswer::No;
    // QWidget::close returns false when the close event was refused, which is how the answer No
    // arrives here.
    QVERIFY(!w.close());
    QVERIFY(w.isVisible());
    m_msgs.answers << platform::MsgAnswer::Yes;
    QVERIFY(w.close());
    QCOMPARE(m_msgs.texts, (QStringList{LoadResString(str::AskCloseProgram), LoadResString(str::AskCloseProgram)}));
    QVERIFY(w.QTR100Com == nullptr);
}

void tst_SettingsRestore::secondCloseWhileAsking()
{
    // A close that comes while the question is open (its event loop runs) neither asks a
    // second time nor ends the program.
    Window t;
    MainDisp &w = *t.w;
    w.regRead();
    // Stands in for the message box and, while the question is still open, calls the exit again
    // from inside it, as a close event would from the box's event loop.
    struct Nested : platform::MessageService {
        MainDisp *w = nullptr;
        int asked = 0;
        // Starts at -1, which the exit does not give, so a nested call that never took place
        // cannot pass for a result.
        int innerCancel = -1;
        platform::MsgAnswer show(const QString &, const QString &, platform::MsgButtons, platform::MsgIcon) override
        {
            ++asked;
            // Just the first question calls the exit again. If the exit did ask twice, the count
            // would end at 2 and the test would fail instead of calling itself without end.
            if (asked == 1) {
                int c = 0;
                w->Form_Unload(c);
                innerCancel = c;
            }
            return platform::MsgAnswer::No;
        }
    } nested;
    // Set before the service is installed, because show uses the pointer on the first question.
    nested.w = &w;
    platform::setMessages(&nested);
    int cancel = 0;
    w.Form_Unload(cancel);
    // Put back before the checks: a failing check leaves the function at once, and the global
    // pointer would then refer to a local object that is gone.
    platform::setMessages(&m_msgs);
    QCOMPARE(nested.asked, 1);
    // The inner call must refuse the close by itself, without asking, while the outer one still
    // waits for its answer.
    QCOMPARE(nested.innerCancel, 1);
    QCOMPARE(cancel, 1);
    QVERIFY(w.QTR100Com != nullptr);
}

// Creates the QApplication that the widgets need and runs the slots. The moc file is included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(tst_SettingsRestore)
#include "tst_settings_restore.moc"
