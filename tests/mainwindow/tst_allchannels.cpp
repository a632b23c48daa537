// The all-channels page of the main window without the line: tick boxes, the item
// buttons and the dialogs they open, Save and Load of the data set, the Transmit's
// guards, copy and posting, and the menu's setting data dialogs. A stand-in scheduler
// serves posted whole-channel jobs the way the real one ends them.
#include "core/Model.h"
#include "dialogs/Select2_Disp.h"
#include "dialogs/Setting2_Disp.h"
#include "dialogs/SettingDataFile.h"
#include "dialogs/SubDisp_AllSaveLoad.h"
#include "dialogs/SubDisp_SaveLoad.h"
#include "mainwindow/MainDisp.h"
#include "mainwindow/pages/AllChannelsPage.h"
#include "mainwindow/pages/OneChannelPage.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Messages.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/support/FileBytes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace setdata;

namespace {

// Records each message with what Label2 of the page showed meanwhile.
class RecordingMessages : public platform::MessageService
{
public:
    // Returns at once, so a question asked by the page does not hold up the test. Scripted answers
    // are used up first; with none left a Yes/No question gets Yes and anything else Ok, so a test
    // that scripts nothing takes the go-ahead path.
    platform::MsgAnswer show(const QString &text, const QString &, platform::MsgButtons buttons,
                             platform::MsgIcon) override
    {
        texts << text;
        // Label2 has to be read here, while the message is up: the page empties it again
        // afterwards. The list grows in step with texts, so label2[1] belongs to texts[1]; without
        // a page an empty string keeps the two aligned.
        label2 << (page ? page->text() : QString());
        if (!answers.isEmpty())
            return answers.takeFirst();
        return buttons == platform::MsgButtons::YesNo ? platform::MsgAnswer::Yes : platform::MsgAnswer::Ok;
    }
    QStringList texts, label2;
    // Taken from the front, one per message of whatever kind, so the order must match the order in
    // which the messages appear.
    QList<platform::MsgAnswer> answers;
    // Not owned. Kit sets it once the window exists and destroys the window before this object.
    QLabel *page = nullptr;
};

// Serves one request per tick, as the scheduler does.
class StandInScheduler : public QObject
{
public:
    // The timer fires only while events are processed, so a job is served during a wait inside the
    // page's code or a QTRY macro of the test, not in the middle of plain test code.
    explicit StandInScheduler(Model &m) : m(m)
    {
        timer.setInterval(1);
        connect(&timer, &QTimer::timeout, this, [this] { tick(); });
        timer.start();
    }
    void tick()
    {
        // Taken once, because endJob and the onJob hook may change the model while this tick is
        // still deciding what it serves.
        const int state = m.Com_state;
        if (state == Com_sendAll || state == Com_sendSel) {
            // Recorded before the hook runs and before the job is ended, while Write_ch still
            // names the channel of this job.
            served << qMakePair(state, m.Write_ch);
            // The hook sees the page and the model with the job still pending. This is where a
            // test checks what is disabled meanwhile, or changes a channel's state between two
            // jobs.
            if (onJob)
                onJob(m.Write_ch);
            // Both steps finish the job: the busy flag is dropped first, then the state goes back
            // to Com_poll, so whoever sees the poll state finds the flag already clear.
            m.Write_busy = false;
            m.endJob(Com_poll);
        } else if (state != Com_poll) {
            // Other requests are ended without being recorded, so served holds whole-channel jobs
            // and nothing else.
            m.endJob(Com_poll);
        }
    }
    // A reference, so the model must outlive this object. The tests declare Kit first and the
    // scheduler after it, which destroys them in the right order.
    Model &m;
    QTimer timer;
    // Pairs of the state served and the channel number, counted from 0.
    QList<QPair<int, int>> served;
    std::function<void(int ch)> onJob;
};

// One window with its surroundings, built anew by each test. The member order matters: the store
// lies in dir, and the window refers to the model, the settings and the clock, so these stand
// before it. The hooks keep the address of this object, so it must stay where it was built.
struct Kit {
    QTemporaryDir dir;
    Model m;
    platform::Settings settings{dir.filePath(QStringLiteral("store.ini"))};
    platform::ManualClock clock;
    RecordingMessages msgs;
    int beeps = 0;
    std::unique_ptr<MainDisp> w;
    QString chosen; // what the file dialog answers
    int chooserCalls = 0;
    bool chooserSave = false;
    QString chooserFolder;

    Kit()
    {
        // Language, messages and beep hook are process-wide and are set before the window is
        // built, so that nothing done during its construction reaches a real message box or the
        // real beep.
        setLanguage(Language::English);
        platform::setMessages(&msgs);
        platform::setBeepHook([this] { ++beeps; });
        w = std::make_unique<MainDisp>(m, settings, clock);
        msgs.page = w->allChannelsPage()->ui().Label2;
        // Stands in for the file dialog and keeps what it was asked for. An empty chosen acts as a
        // cancelled dialog.
        w->services().setdataFileChooser = [this](QWidget *, bool save, const QString &folder) {
            ++chooserCalls;
            chooserSave = save;
            chooserFolder = folder;
            return chosen;
        };
        // The tests start from an idle line with no channel present. Com_poll is also the value
        // they compare with to show that an action posted nothing.
        m.Com_state = Com_poll;
        m.Ch_noreply.fill(1);
        // Beeps made while the window was being built do not count, so tests can compare with
        // exact numbers.
        beeps = 0;
    }
    ~Kit()
    {
        // The window goes first, while its message service and beep hook still work. The two
        // global hooks are then taken back before msgs and beeps, which they point to, are
        // destroyed with the members.
        w.reset();
        platform::setBeepHook({});
        platform::setMessages(nullptr);
    }
    // Channels count from 0, while the names in the settings count from 1: channel 4 is Chname05.
    // opt is the option word that decides which items the Transmit copies to the channel.
    void present(std::initializer_list<int> chs, int opt = 0)
    {
        for (int ch : chs) {
            m.Ch_noreply[size_t(ch)] = 0;
            m.Model_data[size_t(ch)] = 0x0101;
            m.Opt_data[size_t(ch)] = qint16(opt);
        }
    }
    // Takes the item number, 10 to 63; the page's arrays start at item 10, so item 26 is index 16.
    // setChecked emits toggled but not clicked.
    void tick(int item, bool on = true) { w->allChannelsPage()->ui().Option_Check[size_t(item - 10)]->setChecked(on); }
    // Turns the recorded messages into resource ids for comparison. A message matches by its whole
    // first line, or by the resource text followed by a space, as when a channel name is appended.
    // One that is not in known becomes -1, so an unexpected message makes the comparison fail
    // instead of being dropped.
    QList<int> ids(std::initializer_list<int> known) const
    {
        QList<int> out;
        for (const QString &t : msgs.texts) {
            int id = -1;
            for (int k : known)
                if (t.section(QLatin1Char('\n'), 0, 0) == LoadResString(k)
                    || t.startsWith(LoadResString(k) + QLatin1Char(' ')))
                    id = k;
            out << id;
        }
        return out;
    }
};

// Opened without the Text flag, so CR LF and LF reach the file as given on any platform. A failing
// QVERIFY leaves just this helper; the test is marked failed but its body goes on.
void writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

class TestAllChannels : public QObject
{
    Q_OBJECT
private slots:
    void ticksEnableTheirItem()
    {
        Kit k;
        // Indexes 0 to 53 stand for items 10 to 63. Items 11, 18 and 54 have no button, and their
        // array entries must not be touched.
        for (int i = 0; i <= 53; ++i) {
            if (!AllChannelsPage::hasBatchButton(i))
                continue;
            QVERIFY(!k.w->allChannelsPage()->ui().Cmd_change2[size_t(i)]->isEnabled());
            QVERIFY(!k.w->allChannelsPage()->ui().Setdata_Para2[size_t(i)]->isEnabled());
        }
        k.tick(26);
        QVERIFY(k.w->allChannelsPage()->ui().Cmd_change2[16]->isEnabled());
        QVERIFY(k.w->allChannelsPage()->ui().Setdata_Para2[16]->isEnabled());
        QCOMPARE(k.w->allChannelsPage()->copyBoxValue(26), 1);
        QCOMPARE(k.w->allChannelsPage()->copyBoxValue(27), 0);
        k.tick(26, false);
        QVERIFY(!k.w->allChannelsPage()->ui().Cmd_change2[16]->isEnabled());
        QCOMPARE(k.w->allChannelsPage()->copyBoxValue(26), 0);
        // Items 11, 18 and 54 lie in the range but have no button; the others lie outside it. Both
        // kinds must read as not ticked rather than index past the boxes.
        for (int item : {9, 11, 18, 54, 64, 65, 66, -1})
            QCOMPARE(k.w->allChannelsPage()->copyBoxValue(item), 0);
        QCOMPARE(k.m.Batch_data[26], qint16(0)); // ticks never change the set
    }

    // In the selection rows batch must be a choice that the item's frame offers, since the test
    // expects the dialog to have it chosen already.
    void itemButtons_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("batch");
        QTest::addColumn<bool>("selection");
        QTest::newRow("SV") << 10 << 250 << false;
        QTest::newRow("HB2 alarm") << 62 << 30 << false;
        QTest::newRow("memory save") << 26 << 3 << true;
        QTest::newRow("alarm 1 type") << 39 << 4 << true;
        QTest::newRow("alarm 4 HOLD") << 61 << 1 << true;
        QTest::newRow("output at input error") << 63 << 1 << true;
    }
    void itemButtons()
    {
        QFETCH(int, item);
        QFETCH(int, batch);
        QFETCH(bool, selection);
        Kit k;
        k.m.Batch_data[size_t(item)] = qint16(batch);
        k.tick(item);
        // A text that could not come from formatting the stored number. Finding it in the numeric
        // dialog shows that the current value is taken from the page's field, not from Batch_data.
        k.w->allChannelsPage()->ui().Setdata_Para2[size_t(item - 10)]->setText(QStringLiteral("shown %1").arg(batch));
        QTest::mouseClick(k.w->allChannelsPage()->ui().Cmd_change2[size_t(item - 10)], Qt::LeftButton);
        QCOMPARE(k.beeps, 1);
        QCOMPARE(k.m.Sel_item, item);
        QVERIFY(k.msgs.texts.isEmpty());
        if (selection) {
            Select2_Disp *d = k.w->select2Disp();
            QVERIFY(d);
            QVERIFY(!k.w->setting2Disp());
            QVERIFY(d->isVisible());
            QCOMPARE(d->targetItem(), item);
            QVERIFY(d->frameForItem(item)->isVisibleTo(d));
            // With no choice made the value becomes -1, which no row uses, so an empty selection
            // fails the comparison.
            QCOMPARE(d->choiceFor(item).value_or(-1), batch);
        } else {
            Setting2_Disp *d = k.w->setting2Disp();
            QVERIFY(d);
            QVERIFY(!k.w->select2Disp());
            QVERIFY(d->isVisible());
            QCOMPARE(d->target().item, item);
            QCOMPARE(d->Now_data->text(), QStringLiteral("shown %1").arg(batch));
            QVERIFY(d->Disp_setdata->text().isEmpty());
        }
        QCOMPARE(k.m.Com_state, int(Com_poll));
    }

    // The numeric entry stores into the set and sends nothing.
    void numericEntryStoresIntoTheSet()
    {
        Kit k;
        k.tick(14);
        // Index 4 is item 14. The two keys below then build 42 digit by digit, and Command3_Click
        // takes the entry over.
        k.w->allChannelsPage()->Cmd_change2_Click(4);
        Setting2_Disp *d = k.w->setting2Disp();
        QVERIFY(d);
        d->Ten_key_Click(4);
        d->Ten_key_Click(2);
        d->Command3_Click();
        QCOMPARE(k.m.Batch_data[14], qint16(42));
        QCOMPARE(k.m.Para_data[0][14], qint16(0));
        QCOMPARE(k.m.Com_state, int(Com_poll));
    }

    // Any channel with its AT item at 1, present or not, refuses every item button.
    void itemButtonsRefusedDuringAutoTuning()
    {
        Kit k;
        k.settings.save(QStringLiteral("Chname71"), QStringLiteral("Dryer"));
        // The item buttons look at item 11 of the channel's table, unlike the Transmit, which
        // looks at the status word. Two channels are set to show that the message names the lower
        // one: index 70, which is Chname71.
        k.m.Para_data[70][11] = 1;
        k.m.Para_data[90][11] = 1;
        k.tick(10);
        k.tick(39);
        QTest::mouseClick(k.w->allChannelsPage()->ui().Cmd_change2[0], Qt::LeftButton);
        QTest::mouseClick(k.w->allChannelsPage()->ui().Cmd_change2[29], Qt::LeftButton);
        QCOMPARE(k.beeps, 2);
        QCOMPARE(k.msgs.texts, QStringList(2, LoadResString(str::UnsettableAt) + QStringLiteral(" Dryer")));
        // The second press was for index 29, item 39. Sel_item follows the press even though the
        // dialog is refused.
        QCOMPARE(k.m.Sel_item, 39);
        QVERIFY(!k.w->setting2Disp());
        QVERIFY(!k.w->select2Disp());
    }

    void saveTheSet()
    {
        Kit k;
        // Values from -370 to -2331, different for each item, so a swapped, missing or shifted
        // line shows up in the file.
        for (int item = 10; item <= 63; ++item)
            k.m.Batch_data[size_t(item)] = qint16(item * -37);
        k.chosen = k.dir.filePath("set.dat");
        QTest::mouseClick(k.w->allChannelsPage()->ui().Command2[0], Qt::LeftButton);
        QCOMPARE(k.beeps, 1);
        QVERIFY(k.chooserSave);
        QVERIFY(k.chooserFolder.endsWith(QStringLiteral("/Setdata")));
        // The file is a quoted marker line and then 54 values, items 10 to 63 in order, each line
        // ended by CR LF. Items 11, 18 and 54 are written too, although they have no button.
        QByteArray expected = "\"QTR-100\"\r\n";
        for (int item = 10; item <= 63; ++item)
            expected += QByteArray::number(item * -37) + "\r\n";
        QCOMPARE(fileBytes(k.chosen), expected);
        QVERIFY(k.msgs.texts.isEmpty());

        // Existing file, No: "Designate a new file name." and the file stays.
        k.m.Batch_data[10] = 1;
        // The file now exists, so the next Save asks before replacing it; this answers that
        // question, and the message after it falls back to Ok.
        k.msgs.answers = {platform::MsgAnswer::No};
        k.w->allChannelsPage()->Command2_Click(0);
        QCOMPARE(k.ids({507, 508}), QList<int>({507, 508}));
        QCOMPARE(fileBytes(k.chosen), expected);

        // Cancel writes nothing.
        k.msgs.texts.clear();
        k.chosen.clear();
        k.w->allChannelsPage()->Command2_Click(0);
        QVERIFY(k.msgs.texts.isEmpty());
    }

    // A channel file, or the first block of an all-channels file, whatever its values
    // and marker lines; a damaged file is refused with a message of its own.
    void loadTheSet_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("loads");
        Block b{};
        // Different values with both signs: index 0 gives -3000, index 27 gives -3 and index 53
        // gives 2883. None is 9, the filler used by the test, so an item that was not loaded
        // cannot pass.
        for (int i = 0; i < ValueCount; ++i)
            b[size_t(i)] = qint16(i * 111 - 3000);
        QTest::newRow("channel file") << encode(b) << true;
        QTest::newRow("channel file, LF") << QByteArray(encode(b)).replace("\r\n", "\n") << true;
        QTest::newRow("channel file, another first line") << QByteArray(encode(b)).replace("\"QTR-100\"", "x") << true;
        QByteArray shortFile = encode(b);
        // Cuts after the first line end at or beyond byte 200. The last line left is whole, so the
        // file is refused for its missing lines and not for half a number.
        shortFile.truncate(shortFile.indexOf("\r\n", 200) + 2);
        QTest::newRow("fewer lines") << shortFile << false;
        std::vector<Block> blocks(95, Block{});
        // The other 94 blocks stay zero, so loading any of them instead of the first would be
        // noticed.
        blocks[0] = b;
        QTest::newRow("all-channels file: its first block") << encodeAll(blocks) << true;
        QTest::newRow("not a setting file") << QByteArray("hello\r\n") << false;
        // -40000 is below -32768, the lowest value a qint16 holds. The rest of the file stays
        // valid, so this one value has to cause the refusal.
        QTest::newRow("value out of 16 bits")
            << QByteArray(encode(b)).replace("\r\n-3000\r\n", "\r\n-40000\r\n") << false;
    }
    void loadTheSet()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, loads);
        Kit k;
        k.m.Batch_data.fill(9);
        k.tick(12);
        const QString path = k.dir.filePath("in.dat");
        writeRaw(path, bytes);
        k.chosen = path;
        QTest::mouseClick(k.w->allChannelsPage()->ui().Command2[1], Qt::LeftButton);
        QCOMPARE(k.beeps, 1);
        QVERIFY(!k.chooserSave);
        // The question comes before the file is chosen or read, so it appears for damaged files as
        // well.
        QCOMPARE(k.msgs.texts.value(0), LoadResString(str::AskReplaceAllDisplay));
        if (loads) {
            QCOMPARE(k.msgs.texts.size(), 1);
            // The expected values come from the decoder itself; what is tested here is that they
            // arrive in Batch_data at the right offset, value 0 at item 10.
            const Block b = decode(bytes).blocks.at(0);
            for (int item = 10; item <= 63; ++item) // 11, 18 and 54 included
                QCOMPARE(k.m.Batch_data[size_t(item)], b[size_t(item - 10)]);
        } else {
            QCOMPARE(k.msgs.texts.size(), 2);
            QVERIFY(k.msgs.texts.at(1).startsWith(LoadResString(str::SettingDataDamaged) + QLatin1Char('\n') + path));
            // A refused file must leave the whole set as it was, including the items whose lines
            // could have been read before the damage.
            for (int item = 10; item <= 63; ++item)
                QCOMPARE(k.m.Batch_data[size_t(item)], qint16(9));
        }
        // Item 9 lies just below the set, so a copy that starts one place too early would
        // overwrite it.
        QCOMPARE(k.m.Batch_data[9], qint16(9));
        QCOMPARE(k.m.Com_state, int(Com_poll));
        QCOMPARE(k.w->allChannelsPage()->copyBoxValue(12), 1);
    }

    void loadTheSetNo()
    {
        Kit k;
        k.msgs.answers = {platform::MsgAnswer::No};
        k.chosen = k.dir.filePath("in.dat");
        k.w->allChannelsPage()->Command2_Click(1);
        // A No ends the Load before the file dialog is even opened.
        QCOMPARE(k.chooserCalls, 0);
    }

    void transmitNoAndNothingPresent()
    {
        Kit k;
        k.present({0});
        k.tick(10);
        k.m.Batch_data[10] = 77;
        k.msgs.answers = {platform::MsgAnswer::No};
        k.w->allChannelsPage()->Command2_Click(2);
        QCOMPARE(k.m.Para_data[0][10], qint16(0));
        QCOMPARE(k.m.Com_state, int(Com_poll));
        QCOMPARE(k.beeps, 0); // the Transmit does not beep

        // A second Kit takes over the global messages and beep hook, so k is not used from here
        // on.
        Kit none;
        none.tick(10);
        none.m.Batch_data[10] = 77;
        none.w->allChannelsPage()->Command2_Click(2);
        // The question is still asked and gets the default Yes; with no channel present nothing
        // follows it, neither a message nor a job.
        QCOMPARE(none.ids({534}), QList<int>{534});
        QCOMPARE(none.m.Com_state, int(Com_poll));
        QVERIFY(none.w->allChannelsPage()->ui().Label2->text().isEmpty());
        for (int ch = 0; ch < 95; ++ch)
            QCOMPARE(none.m.Para_data[size_t(ch)][10], qint16(0));
    }

    void transmitRefusedDuringAutoTuning()
    {
        Kit k;
        k.present({2, 5, 9, 40});
        k.settings.save(QStringLiteral("Chname10"), QStringLiteral("Press"));
        // Bit 0x800 of the status word is what the Transmit takes as auto-tuning running. Channel
        // 9 is the third of the four present ones, so there are channels before and after it.
        k.m.Stat_data[9] = 0x800;
        k.m.Stat_data[1] = 0x800; // absent: not looked at
        k.tick(10);
        k.m.Batch_data[10] = 500;
        k.w->allChannelsPage()->Command2_Click(2);
        QCOMPARE(k.ids({534, 503}), QList<int>({534, 503}));
        // Index 1 is the refusal that follows the question. Label2 names the channel while that
        // message is up and is empty once it has been answered.
        QCOMPARE(k.msgs.label2.value(1), LoadResString(str::UnsettableAt) + QStringLiteral(" Press"));
        QVERIFY(k.w->allChannelsPage()->ui().Label2->text().isEmpty());
        // Channels 2 and 5 come before the tuning one and are unchanged too: the present channels
        // are checked before anything is copied, so a refusal leaves no half-made change.
        for (int ch : {2, 5, 9, 40})
            QCOMPARE(k.m.Para_data[size_t(ch)][10], qint16(0));
        QCOMPARE(k.m.Com_state, int(Com_poll));
    }

    // What the Transmit copies into each present channel's table, by its option word.
    void transmitCopyGates_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("opt");
        QTest::addColumn<bool>("copied");
        QTest::newRow("SV") << 10 << 0 << true;
        QTest::newRow("cooling band, no cooling") << 13 << 0 << false;
        QTest::newRow("cooling band, cooling") << 13 << 0x100 << true;
        // 0xFF sets the eight low bits but not 0x100, so the other options together do not open
        // the cooling items.
        QTest::newRow("cooling cycle, no cooling") << 17 << 0xFF << false;
        QTest::newRow("cooling low limit, no cooling") << 37 << 0 << false;
        QTest::newRow("cooling low limit, cooling") << 37 << 0x100 << true;
        QTest::newRow("cooling mode, cooling") << 35 << 0x100 << true;
        QTest::newRow("alarm 1 value") << 19 << 0 << true;
        QTest::newRow("alarm 1 type") << 39 << 0 << true;
        QTest::newRow("alarm 2 value, no alarm 2") << 20 << 0x1 << false;
        QTest::newRow("alarm 2 value, alarm 2") << 20 << 0x2 << true;
        QTest::newRow("alarm 2 type, alarm 2") << 40 << 0x2 << true;
        QTest::newRow("alarm 3 type, no alarm 3") << 58 << 0x2 << false;
        QTest::newRow("alarm 3 delay, alarm 3") << 47 << 0x4 << true;
        QTest::newRow("alarm 4 type, alarm 4") << 59 << 0x8 << true;
        QTest::newRow("alarm 4 hysteresis, no alarm 4") << 44 << 0x4 << false;
        QTest::newRow("HB1, HB1") << 23 << 0x20 << true;
        QTest::newRow("HB1, HB2 only") << 23 << 0x40 << false;
        QTest::newRow("HB2, HB2") << 62 << 0x40 << true;
        QTest::newRow("loop break time, none") << 24 << 0 << false;
        QTest::newRow("loop break span, fitted") << 25 << 0x10 << true;
        QTest::newRow("output at input error") << 63 << 0 << true;
    }
    void transmitCopyGates()
    {
        QFETCH(int, item);
        QFETCH(int, opt);
        QFETCH(bool, copied);
        Kit k;
        k.present({4, 60}, opt);
        StandInScheduler sched(k.m);
        // -7 marks a value that was not copied; the set holds 321, so the two cannot be confused.
        // Channel 61 gets the mark as well but is not present.
        for (int ch : {4, 60, 61})
            k.m.Para_data[size_t(ch)][size_t(item)] = -7;
        k.m.Batch_data[size_t(item)] = 321;
        k.m.Batch_data[12] = 99; // not ticked: never copied
        k.tick(item);
        k.w->allChannelsPage()->Command2_Click(2);
        for (int ch : {4, 60})
            QCOMPARE(k.m.Para_data[size_t(ch)][size_t(item)], qint16(copied ? 321 : -7));
        QCOMPARE(k.m.Para_data[61][size_t(item)], qint16(-7)); // absent
        QCOMPARE(k.m.Para_data[4][12], qint16(0));
    }

    // Every item of the set at once: which dialog its button asks for, and whether the
    // Transmit copies it into a channel with no option fitted and one with every option.
    void everyItemsDialogAndCopyGate()
    {
        const QList<int> selection{26, 35, 39, 40, 49, 50, 51, 52, 53, 55, 58, 59, 60, 61, 63};
        // Items that need an option. With the option word 0 they must keep their old value; the
        // items not listed are copied to any present channel.
        const QList<int> gated{13, 17, 20, 21, 22, 23, 24, 25, 28, 35, 36, 37,
                               38, 40, 42, 43, 44, 46, 47, 48, 58, 59, 62};
        Kit k;
        k.present({4}, 0);
        // 0x1FF sets bits 0 to 8, which include the option bits used in the rows of
        // transmitCopyGates_data.
        k.present({5}, 0x1FF);
        StandInScheduler sched(k.m);
        AllChannelsPage *page = k.w->allChannelsPage();
        QSignalSpy select(page, &AllChannelsPage::select2DialogRequested);
        QSignalSpy numeric(page, &AllChannelsPage::setting2DialogRequested);
        QList<int> items;
        for (int item = 10; item <= 63; ++item) {
            if (!AllChannelsPage::hasBatchButton(item - 10))
                continue;
            items << item;
            k.tick(item);
            k.m.Batch_data[size_t(item)] = 321;
            for (int ch : {4, 5})
                k.m.Para_data[size_t(ch)][size_t(item)] = -7;
            select.clear();
            numeric.clear();
            page->Cmd_change2_Click(item - 10);
            // An item asks for exactly one of the two dialogs, so both spies are checked. QVERIFY2
            // prints the item number, without which a failure in the loop could not be placed.
            QVERIFY2(select.size() == (selection.contains(item) ? 1 : 0), qPrintable(QString::number(item)));
            QVERIFY2(numeric.size() == (selection.contains(item) ? 0 : 1), qPrintable(QString::number(item)));
        }
        // Items 10 to 63 are 54 numbers, less the three without a button. The count guards against
        // a loop that skips items and so passes without testing them.
        QCOMPARE(items.size(), 51);
        QVERIFY(!items.contains(11) && !items.contains(18) && !items.contains(54));
        // A single Transmit with all 51 items ticked, so the copy gates are also shown not to
        // disturb one another.
        page->Command2_Click(2);
        for (int item : items) {
            const QByteArray at = QByteArray::number(item);
            QVERIFY2(k.m.Para_data[4][size_t(item)] == (gated.contains(item) ? -7 : 321), at.constData());
            QVERIFY2(k.m.Para_data[5][size_t(item)] == 321, at.constData());
        }
    }

    // One ticked-items job per present channel, in order, each posted after the last ended.
    void transmitPostsChannelByChannel()
    {
        Kit k;
        // Includes the first and the last possible channel, 0 and 94, with gaps between, so both
        // ends of the channel loop are covered.
        k.present({0, 3, 50, 94});
        StandInScheduler sched(k.m);
        QList<bool> buttonsOffWhileServed;
        QStringList panel4;
        sched.onJob = [&](int) {
            buttonsOffWhileServed << !k.w->allChannelsPage()->ui().Command2[0]->isEnabled();
            panel4 << k.w->panelText(4);
        };
        k.w->allChannelsPage()->Command2_Click(2); // nothing ticked: the jobs still run
        // The click may return before the last posted job has been served, so the count is waited
        // for.
        QTRY_COMPARE(sched.served.size(), 4);
        const QList<QPair<int, int>> expected{{Com_sendSel, 0}, {Com_sendSel, 3}, {Com_sendSel, 50}, {Com_sendSel, 94}};
        QCOMPARE(sched.served, expected);
        QVERIFY(buttonsOffWhileServed.count(true) >= 3); // the last job may run after the loop
        QCOMPARE(panel4.value(0), LoadResString(str::DataChanging));
        QVERIFY(!k.w->allChannelsPage()->transmitRunning());
        for (QPushButton *b : k.w->allChannelsPage()->ui().Command2)
            QVERIFY(b->isEnabled());
        QVERIFY(k.w->allChannelsPage()->ui().Label2->text().isEmpty());
    }

    // A channel that starts auto-tuning during the send loop is skipped with the message;
    // the channels after it are still sent.
    void transmitSkipsChannelThatStartsAutoTuning()
    {
        Kit k;
        k.present({1, 2, 3});
        StandInScheduler sched(k.m);
        // The hook runs while channel 1 is being served, after the check made before the copy has
        // passed. Channel 2 must therefore be caught by a second check, made just before its own
        // job is posted.
        sched.onJob = [&](int ch) {
            if (ch == 1)
                k.m.Stat_data[2] = 0x800;
        };
        k.tick(10);
        k.m.Batch_data[10] = 42;
        k.w->allChannelsPage()->Command2_Click(2);
        QTRY_COMPARE(sched.served.size(), 2);
        QCOMPARE(sched.served.at(0).second, 1);
        QCOMPARE(sched.served.at(1).second, 3);
        QCOMPARE(k.ids({534, 503}), QList<int>({534, 503}));
        // No name is stored for channel 2, so the default made from its number counted from 1
        // appears.
        QCOMPARE(k.msgs.label2.value(1), LoadResString(str::UnsettableAt) + QStringLiteral(" Ch03"));
        QVERIFY(k.w->allChannelsPage()->ui().Label2->text().isEmpty());
        QCOMPARE(k.m.Para_data[2][10], qint16(42)); // copied before, kept
    }

    void menuOpensTheChannelDialog()
    {
        Kit k;
        k.settings.save(QStringLiteral("Chname05"), QStringLiteral("Mixer"));
        k.w->mnuSave_CH_Click();
        SubDisp_SaveLoad *d = k.w->subDispSaveLoad();
        QVERIFY(d);
        QVERIFY(d->isVisible());
        for (QComboBox *c : d->SaveLoad_CHname) {
            QCOMPARE(c->count(), 95);
            QCOMPARE(c->currentIndex(), 0);
            QCOMPARE(c->itemText(4), QStringLiteral("Mixer"));
        }
        // Moved away from the first entry, and to different ones, so the steps below can tell a
        // refill that keeps the selection from a menu call that resets it.
        d->SaveLoad_CHname[0]->setCurrentIndex(6);
        d->SaveLoad_CHname[1]->setCurrentIndex(7);
        k.settings.save(QStringLiteral("Chname05"), QStringLiteral("Mixer 2"));
        k.w->CHname_read(); // a reload from elsewhere refills the open dialog
        QCOMPARE(d->SaveLoad_CHname[0]->itemText(4), QStringLiteral("Mixer 2"));
        QCOMPARE(d->SaveLoad_CHname[0]->currentIndex(), 6);
        k.w->mnuSave_CH_Click(); // the menu again: channel 1 in both
        QCOMPARE(k.w->subDispSaveLoad(), d);
        QCOMPARE(d->SaveLoad_CHname[0]->currentIndex(), 0);
        QCOMPARE(d->SaveLoad_CHname[1]->currentIndex(), 0);

        // A Move says so in status panel 4; the dialogs use the window's file dialog.
        k.present({0, 1});
        d->SaveLoad_CHname[1]->setCurrentIndex(1);
        d->Move();
        QCOMPARE(k.w->panelText(4), LoadResString(str::DataChanging));
        QCOMPARE(k.m.Com_state, int(Com_sendAll));
        k.chosen = k.dir.filePath("one.dat");
        d->Save();
        QCOMPARE(k.chooserCalls, 1);
        QVERIFY(QFile::exists(k.chosen));

        // Exit reloads the names everywhere and the next opening makes a new window.
        k.settings.save(QStringLiteral("Chname01"), QStringLiteral("First"));
        // Becomes null when the dialog is deleted, so the deletion can be watched without touching
        // d.
        QPointer<SubDisp_SaveLoad> gone(d);
        d->Exit();
        QCOMPARE(k.w->oneChannelPage()->ui().tb3_CHName->itemText(0), QStringLiteral("First"));
        // The window forgets the dialog at once, while the object itself may be deleted later from
        // the event loop; hence the wait on the next line.
        QVERIFY(!k.w->subDispSaveLoad());
        QTRY_VERIFY(gone.isNull());
    }

    void menuOpensTheAllChannelsDialog()
    {
        Kit k;
        k.w->mnuSave_ALL_Click();
        SubDisp_AllSaveLoad *d = k.w->subDispAllSaveLoad();
        QVERIFY(d);
        QVERIFY(d->isVisible());
        k.chosen = k.dir.filePath("all.dat");
        d->Save();
        QCOMPARE(k.chooserCalls, 1);
        // With all values zero this fits 95 blocks of 173 bytes: 11 for a marker line with its CR
        // LF and 54 times 3 for a zero with CR LF; 95 times 173 is 16435.
        QCOMPARE(fileBytes(k.chosen).size(), 16435);
        k.w->mnuSave_ALL_Click();
        QCOMPARE(k.w->subDispAllSaveLoad(), d);
    }
};

// Creates a QApplication, which the widgets need; the main macro without a GUI would not do here.
QTEST_MAIN(TestAllChannels)
#include "tst_allchannels.moc"
