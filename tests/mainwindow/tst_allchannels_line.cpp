// The all-channels Transmit and the all-channels file load on the line: the main window
// (offscreen) posts, the line work's scheduler serves the jobs against the simulator, and
// the simulator's log shows exactly which writes reached which channel, in which order.
#include "tst_line_fixture.h"

#include "core/ItemTable.h"
#include "dialogs/SettingDataFile.h"
#include "dialogs/SubDisp_AllSaveLoad.h"
#include "mainwindow/MainDisp.h"
#include "platform/WholeFile.h"

#include <QCheckBox>
#include <QTimer>

using namespace linetest;

namespace {

QString hex4(int v)
{
    return QStringLiteral("%1").arg(quint16(qint16(v)), 4, 16, QLatin1Char('0')).toUpper();
}

// The write frames (command type "P") among everything the simulator received.
QStringList writes(const QStringList &frames)
{
    QStringList out;
    for (const QString &f : frames)
        if (f.size() > 3 && f.at(3) == QLatin1Char('P'))
            out << f;
    return out;
}

// Runs the scheduler's ticks back to back from the event loop, as the program does.
struct Ticker {
    explicit Ticker(LineWork &w)
    {
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, &timer, [&w] { w.Timer4_Timer(); });
        timer.start();
    }
    QTimer timer;
};

// Settings a K thermocouple channel takes.
setdata::Block saneBlock(int sv)
{
    setdata::Block b{};
    auto set = [&](int item, int v) { b[size_t(item - setdata::FirstItem)] = qint16(v); };
    set(10, sv); set(12, 30); set(14, 200); set(15, 50); set(16, 30);
    set(29, 1370); set(30, -200); set(32, 100); set(34, 10);
    for (int k = 41; k <= 44; ++k)
        set(k, 10);
    set(56, 20); set(57, 100);
    return b;
}

} // namespace

class TstAllChannelsLine : public QObject {
    Q_OBJECT
private slots:
    // Ticked items of the data set go to every present channel in the ticked-items
    // order; an item whose option the channel lacks carries the channel's own value.
    void transmitOnTheLine()
    {
        Rig rig({"--channels", "1-3"});
        QVERIFY(rig.open());
        rig.present({0, 2}, Opt_bits::HeatCool);
        rig.model.Ch_noreply[1] = 0;   // channel 2: present, no cooling
        rig.model.Model_data[1] = 0x0101;
        rig.model.Opt_data[1] = 0;
        rig.model.Com_state = Com_poll;
        MainDisp w(rig.model, rig.settings, rig.clock);
        rig.work->setCopyBox([&w](int item) { return w.copyBoxValue(item); });
        QObject::connect(rig.work.get(), &LineWork::panel4Changed, &w, [&w](const QString &t) { w.setPanelText(4, t); });
        rig.model.Para_data[1][13] = 77;
        for (int item : {10, 13, 29}) {
            w.Option_Check[size_t(item - 10)]->setChecked(true);
        }
        rig.model.Batch_data[10] = 123;
        rig.model.Batch_data[13] = 45;
        rig.model.Batch_data[29] = 900;
        rig.model.Batch_data[12] = 555;   // not ticked

        Ticker ticker(*rig.work);
        w.Command2_Click(2);
        QVERIFY(QTest::qWaitFor([&] { return !rig.model.Write_busy && rig.model.Com_state == Com_poll; }, 10000));

        const QStringList expected{
            write(0, "0018", hex4(900)), write(0, "0001", hex4(123)), write(0, "0005", hex4(45)),
            write(1, "0018", hex4(900)), write(1, "0001", hex4(123)), write(1, "0005", hex4(77)),
            write(2, "0018", hex4(900)), write(2, "0001", hex4(123)), write(2, "0005", hex4(45)),
        };
        QCOMPARE(writes(rig.received()), expected);
        QCOMPARE(rig.messages.texts, QStringList{LoadResString(534)});
        QCOMPARE(w.panelText(4), QString());
    }

    // The all-channels file load: every channel's table is replaced, and each present
    // channel gets all 53 writes of its block, one channel after the other.
    void allChannelsLoadOnTheLine()
    {
        Rig rig({"--channels", "1-2"});
        QVERIFY(rig.open());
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
        QVERIFY(QTest::qWaitFor([&] { return !rig.model.Write_busy && rig.model.Com_state == Com_poll; }, 10000));

        QStringList expected;
        for (int ch : {0, 1})
            for (int k : Send_chain)
                expected << write(ch, rig.model.Item_code[size_t(k)], hex4(blocks[size_t(ch)][size_t(k - 10)]));
        QCOMPARE(writes(rig.received(int(expected.size()))), expected);
        for (int ch = 0; ch < setdata::Channels; ++ch)
            QCOMPARE(rig.model.Para_data[size_t(ch)][10], qint16(100 + ch));
        QVERIFY(rig.history().isEmpty());
    }
};

QTEST_MAIN(TstAllChannelsLine)
#include "tst_allchannels_line.moc"
