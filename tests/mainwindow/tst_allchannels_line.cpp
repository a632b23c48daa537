// The all-channels Transmit and the setting data files on the line: the main window
// (offscreen) and the setting data dialogs post, the line work's scheduler serves the jobs
// against the simulator, and the simulator's log shows exactly which writes reached which
// channel, in which order.
#include "core/ItemTable.h"
#include "dialogs/SettingDataFile.h"
#include "dialogs/SubDisp_AllSaveLoad.h"
#include "dialogs/SubDisp_SaveLoad.h"
#include "mainwindow/MainDisp.h"
#include "mainwindow/pages/AllChannelsPage.h"
#include "platform/WholeFile.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Messages.h"
#include "resources/StringIds.h"
#include "tests/line/tst_line_fixture.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/SchedulerTicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTimer>

using namespace linetest;

namespace {

QString hex4(int v)
{
    return QStringLiteral("%1").arg(quint16(qint16(v)), 4, 16, QLatin1Char('0')).toUpper();
}

// The write frames (command type "P") among everything the simulator received.
bool isWrite(const QString &frame)
{
    return frame.size() > 3 && frame.at(3) == QLatin1Char('P');
}

QStringList writes(const QStringList &frames)
{
    QStringList out;
    for (const QString &f : frames)
        if (isWrite(f))
            out << f;
    return out;
}

// Waits until n writes have reached the simulator and another frame (the poll that
// follows a job) came after the last of them: nothing of the jobs is still on its way.
bool waitForWrites(SimProcess &sim, int n)
{
    return QTest::qWaitFor(
        [&] {
            const QStringList r = sim.received();
            int count = 0, last = -1;
            for (int i = 0; i < r.size(); ++i)
                if (isWrite(r.at(i))) {
                    ++count;
                    last = i;
                }
            return count >= n && r.size() > last + 1;
        },
        60000);
}

// The writes of a whole-channel job: every item of Send_chain with its value in b.
QStringList sendAllWrites(const Model &m, int ch, const setdata::Block &b)
{
    QStringList out;
    for (int k : Send_chain)
        out << write(ch, m.Item_code[size_t(k)], hex4(b[size_t(k - setdata::FirstItem)]));
    return out;
}

// Values a controller reported and the program keeps, many of which the entry dialogs
// would not take (a proportional cycle of 0, the ends of 16 bits, negative bands); item
// 49 holds one of its two choices and item 54 an input type, as a controller does.
setdata::Block reportedBlock(int ch)
{
    setdata::Block b{};
    for (int k = setdata::FirstItem; k <= setdata::LastItem; ++k) {
        qint16 v = qint16(quint16((ch * 64 + k) * 40503u));
        switch (k) {
        case 16:
            v = 0;
            break;
        case 17:
            v = -32768;
            break;
        case 19:
            v = 32767;
            break;
        case 49:
            v = qint16(ch % 2);
            break;
        case 54:
            v = qint16((ch + 7) % 36);
            break;
        }
        b[size_t(k - setdata::FirstItem)] = v;
    }
    return b;
}

// The history lines of refused or garbled replies (NAK, CHKSUM).
QStringList refusals(const QStringList &history)
{
    QStringList out;
    for (const QString &l : history)
        if (l.endsWith(QLatin1Char('"') + LoadResString(str::NakReturned) + QLatin1Char('"'))
            || l.endsWith(QLatin1Char('"') + LoadResString(str::ChecksumError) + QLatin1Char('"')))
            out << l;
    return out;
}

QStringList channelNames()
{
    QStringList names;
    for (int ch = 1; ch <= 95; ++ch)
        names << QStringLiteral("Ch%1").arg(ch, 2, 10, QLatin1Char('0'));
    return names;
}

// Opened with the longest time-out (choice 14, 4 s): every request here is answered, and
// a reply that load delays past a short one would be tried again and counted twice.
bool openAnswered(Rig &rig)
{
    rig.model.Time_Count = 14;
    return rig.open();
}

// The line rig with the window's message boxes scripted and its beeps counted.
struct WindowRig : Rig {
    platform::ScriptedMessages messages;

    explicit WindowRig(QStringList simArgs) : Rig(std::move(simArgs))
    {
        platform::setMessages(&messages);
        platform::setBeepHook([this] { ++beeps; });
    }
    ~WindowRig()
    {
        platform::setBeepHook({});
        platform::setMessages(nullptr);
    }
};

// Which window saves or loads a file.
enum By { ChannelDialog, AllChannelsDialog, Page };

// Settings a K thermocouple channel takes.
setdata::Block saneBlock(int sv)
{
    setdata::Block b{};
    auto set = [&](int item, int v) { b[size_t(item - setdata::FirstItem)] = qint16(v); };
    set(10, sv);
    set(12, 30);
    set(14, 200);
    set(15, 50);
    set(16, 30);
    set(29, 1370);
    set(30, -200);
    set(32, 100);
    set(34, 10);
    for (int k = 41; k <= 44; ++k)
        set(k, 10);
    set(56, 20);
    set(57, 100);
    return b;
}

} // namespace

class TstAllChannelsLine : public QObject
{
    Q_OBJECT
private slots:
    // Ticked items of the data set go to every present channel in the ticked-items
    // order; an item whose option the channel lacks carries the channel's own value.
    void transmitOnTheLine()
    {
        WindowRig rig({"--channels", "1-3"});
        QVERIFY(openAnswered(rig));
        rig.present({0, 2}, Opt_bits::HeatCool);
        rig.model.Ch_noreply[1] = 0; // channel 2: present, no cooling
        rig.model.Model_data[1] = 0x0101;
        rig.model.Opt_data[1] = 0;
        rig.model.Com_state = Com_poll;
        MainDisp w(rig.model, rig.settings, rig.clock);
        rig.work->setCopyBox([&w](int item) { return w.allChannelsPage()->copyBoxValue(item); });
        QObject::connect(rig.work.get(), &LineWork::panel4Changed, &w,
                         [&w](const QString &t) { w.setPanelText(4, t); });
        rig.model.Para_data[1][13] = 77;
        for (int item : {10, 13, 29}) {
            w.allChannelsPage()->ui().Option_Check[size_t(item - 10)]->setChecked(true);
        }
        rig.model.Batch_data[10] = 123;
        rig.model.Batch_data[13] = 45;
        rig.model.Batch_data[29] = 900;
        rig.model.Batch_data[12] = 555; // not ticked

        Ticker ticker(*rig.work);
        w.allChannelsPage()->Command2_Click(2);
        QVERIFY(QTest::qWaitFor([&] { return !rig.model.Write_busy && rig.model.Com_state == Com_poll; }, 60000));

        const QStringList expected{
            write(0, "0018", hex4(900)), write(0, "0001", hex4(123)), write(0, "0005", hex4(45)),
            write(1, "0018", hex4(900)), write(1, "0001", hex4(123)), write(1, "0005", hex4(77)),
            write(2, "0018", hex4(900)), write(2, "0001", hex4(123)), write(2, "0005", hex4(45)),
        };
        QCOMPARE(writes(rig.received()), expected);
        QCOMPARE(rig.messages.texts, QStringList{LoadResString(str::AskReplaceAllUnits)});
        QCOMPARE(w.panelText(4), QString());
    }

    // The all-channels file load: every channel's table is replaced, and each present
    // channel gets all 53 writes of its block, one channel after the other.
    void allChannelsLoadOnTheLine()
    {
        WindowRig rig({"--channels", "1-2"});
        QVERIFY(openAnswered(rig));
        rig.present({0, 1});
        rig.model.Com_state = Com_poll;
        std::vector<setdata::Block> blocks;
        for (int ch = 0; ch < setdata::Channels; ++ch)
            blocks.push_back(saneBlock(100 + ch));
        const QString path = rig.dir.filePath("all.dat");
        QVERIFY(platform::writeWholeFile(path, setdata::encodeAll(blocks)));

        SubDisp_AllSaveLoad d(rig.model, rig.settings);
        d.chooseFile = [&](QWidget *, bool, const QString &) { return path; };
        int posted = 0;
        d.jobPosted = [&] { ++posted; };
        Ticker ticker(*rig.work);
        d.Load();
        QCOMPARE(posted, 95);
        QVERIFY(QTest::qWaitFor([&] { return !rig.model.Write_busy && rig.model.Com_state == Com_poll; }, 60000));

        QStringList expected;
        for (int ch : {0, 1})
            for (int k : Send_chain)
                expected << write(ch, rig.model.Item_code[size_t(k)], hex4(blocks[size_t(ch)][size_t(k - 10)]));
        QCOMPARE(writes(rig.received(int(expected.size()))), expected);
        for (int ch = 0; ch < setdata::Channels; ++ch)
            QCOMPARE(rig.model.Para_data[size_t(ch)][10], qint16(100 + ch));
        QVERIFY(rig.history().isEmpty());
    }

    // Every file the program saves loads again and sends exactly its values, whichever
    // window saved it and whichever loads it (the page loads into its data set, which its
    // Transmit then sends).
    void savedFilesLoadAndSendTheirValues_data()
    {
        QTest::addColumn<int>("saveBy");
        QTest::addColumn<int>("loadBy");
        QTest::newRow("channel file into a channel") << int(ChannelDialog) << int(ChannelDialog);
        QTest::newRow("channel file into the page") << int(ChannelDialog) << int(Page);
        QTest::newRow("page file into a channel") << int(Page) << int(ChannelDialog);
        QTest::newRow("page file into the page") << int(Page) << int(Page);
        QTest::newRow("all-channels file into all channels") << int(AllChannelsDialog) << int(AllChannelsDialog);
        QTest::newRow("all-channels file into the page") << int(AllChannelsDialog) << int(Page);
    }
    void savedFilesLoadAndSendTheirValues()
    {
        QFETCH(int, saveBy);
        QFETCH(int, loadBy);
        WindowRig rig({"--channels", "1-2"});
        QVERIFY(openAnswered(rig));
        rig.present({0, 1}, 0x1FF); // every option fitted: every gate of the Transmit open
        rig.model.Com_state = Com_poll;
        Model &m = rig.model;
        for (int ch = 0; ch < setdata::Channels; ++ch)
            setdata::storeChannel(m, ch, reportedBlock(ch));
        setdata::storeBatch(m, reportedBlock(50));

        MainDisp w(m, rig.settings, rig.clock);
        rig.work->setCopyBox([&w](int item) { return w.allChannelsPage()->copyBoxValue(item); });
        SubDisp_SaveLoad one(m);
        one.setChannelNames(channelNames());
        SubDisp_AllSaveLoad all(m, rig.settings);
        const QString path = rig.dir.filePath("saved.dat");
        const auto chooser = [&](QWidget *, bool, const QString &) { return path; };
        one.chooseFile = chooser;
        all.chooseFile = chooser;
        w.services().setdataFileChooser = chooser;

        // What was saved, as blocks in channel order.
        std::vector<setdata::Block> saved;
        switch (By(saveBy)) {
        case ChannelDialog:
            one.SaveLoad_CHname[0]->setCurrentIndex(7);
            one.Save();
            saved = {reportedBlock(7)};
            break;
        case AllChannelsDialog:
            all.Save();
            for (int ch = 0; ch < setdata::Channels; ++ch)
                saved.push_back(reportedBlock(ch));
            break;
        case Page:
            w.allChannelsPage()->Command2_Click(0);
            saved = {reportedBlock(50)};
            break;
        }
        QVERIFY(rig.messages.texts.isEmpty());

        // The table and the data set no longer hold those values.
        for (int ch = 0; ch < setdata::Channels; ++ch)
            setdata::storeChannel(m, ch, setdata::Block{});
        setdata::storeBatch(m, setdata::Block{});

        Ticker ticker(*rig.work);
        QStringList expected;
        switch (By(loadBy)) {
        case ChannelDialog:
            one.SaveLoad_CHname[0]->setCurrentIndex(1);
            one.Load();
            expected = sendAllWrites(m, 1, saved.front());
            break;
        case AllChannelsDialog:
            all.Load();
            expected = sendAllWrites(m, 0, saved.at(0)) + sendAllWrites(m, 1, saved.at(1));
            break;
        case Page:
            w.allChannelsPage()->Command2_Click(1);
            QVERIFY(setdata::batchBlock(m) == saved.front());
            for (int i = 0; i <= 53; ++i)
                if (AllChannelsPage::hasBatchButton(i))
                    w.allChannelsPage()->ui().Option_Check[size_t(i)]->setChecked(true);
            w.allChannelsPage()->Command2_Click(2);
            for (int ch : {0, 1})
                for (int k : Copy_chain)
                    expected << write(ch, m.Item_code[size_t(k)], hex4(saved.front()[size_t(k - setdata::FirstItem)]));
            break;
        }
        QVERIFY(waitForWrites(rig.sim, int(expected.size())));
        QCOMPARE(writes(rig.sim.received()), expected);
        // Every value was taken: no refusal in the history (the wide values may well put a
        // controller's PV out of scale, which is an alarm event of its own).
        QCOMPARE(refusals(rig.history()), QStringList());
        // Only the questions were asked: nothing refused.
        for (const QString &t : rig.messages.texts)
            QVERIFY2(t == LoadResString(str::AskReplaceChannel) || t == LoadResString(str::AskReplaceAllChannels)
                         || t == LoadResString(str::AskReplaceAllDisplay)
                         || t == LoadResString(str::AskReplaceAllUnits),
                     qPrintable(t));
    }

    // A value the controller cannot take goes out as it stands and is refused there: a
    // history line, the rest of the chain goes on, and the table shows the controller's
    // value again.
    void refusedValueIsTheControllersWord()
    {
        WindowRig rig({"--channels", "1"});
        QVERIFY(openAnswered(rig));
        rig.present({0});
        rig.model.Com_state = Com_poll;
        setdata::Block b = reportedBlock(0);
        const qint16 heldType = b[size_t(54 - setdata::FirstItem)];
        setdata::storeChannel(rig.model, 0, b);
        QVERIFY(rig.model.post(ComRequest(Com_sendAll, 0))); // the controller now holds b
        Ticker ticker(*rig.work);
        QVERIFY(waitForWrites(rig.sim, 53));
        rig.sim.clearLog();

        b[size_t(54 - setdata::FirstItem)] = 99; // no such input type
        const QString path = rig.dir.filePath("one.dat");
        QVERIFY(platform::writeWholeFile(path, setdata::encode(b)));
        SubDisp_SaveLoad one(rig.model);
        one.setChannelNames(channelNames());
        one.SaveLoad_CHname[0]->setCurrentIndex(0);
        one.chooseFile = [&](QWidget *, bool, const QString &) { return path; };
        one.Load();
        QVERIFY(waitForWrites(rig.sim, 53));
        QCOMPARE(writes(rig.sim.received()), sendAllWrites(rig.model, 0, b));
        const QStringList history = refusals(rig.history());
        QCOMPARE(history.size(), 1);
        QVERIFY(history.first().contains(QStringLiteral("\"Ch01\"")));
        QVERIFY(history.first().endsWith(QLatin1Char('"') + LoadResString(str::NakReturned) + QLatin1Char('"')));
        QCOMPARE(rig.model.Para_data[0][54], heldType);
        QCOMPARE(rig.model.Para_data[0][10], b[0]);
        QCOMPARE(rig.messages.texts, QStringList{LoadResString(str::AskReplaceChannel)});
    }
};

QTEST_MAIN(TstAllChannelsLine)
#include "tst_allchannels_line.moc"
