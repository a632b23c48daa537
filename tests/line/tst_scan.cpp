// Start-up scan against the simulator: the bytes on the line for all 95 addresses, what
// the scan stores, the opening window's progress, and the start-up job around it.
#include "tst_line_fixture.h"

#include "tests/support/ItemReference.h"

#include <algorithm>

using namespace linetest;

class TstScan : public QObject
{
    Q_OBJECT

    // The exchanges of one present channel, as the controllers must see them: its settings
    // are read as its option words (read just before) say.
    static QStringList presentChannelFrames(const Model &m, int ch)
    {
        QStringList f{read(ch, "0000"),          read(ch, "00A2"),   read(ch, "00A1"),
                      write(ch, "0000", "0001"), frame(ch, "a", ""), frame(ch, "q", "0000", "0000")};
        return f << settingReads(ch, m.Opt_data[size_t(ch)], m.Opt2_data[size_t(ch)]);
    }

    // The option words of a channel and the settings its fittings leave unread: the
    // cooling items without heating/cooling (0x100), the heater burnout alarms without
    // their heater current inputs (0x20, 0x40), the output at an input fault unless option
    // word 2 holds 0x10 under 0x18.
    struct Fitting {
        const char *name;
        int opt, opt2;
        QList<int> unread;
    };
    static QList<Fitting> fittings()
    {
        const QList<int> cooling{13, 17, 28, 35, 36, 37, 38};
        return {
            {"nothing fitted", 0, 0, cooling + QList<int>{23, 62, 63}},
            {"everything", 0x1FF, 0x10, {}},
            {"HB1 only", 0x20, 0, cooling + QList<int>{62, 63}},
            {"HB2 only", 0x40, 0, cooling + QList<int>{23, 63}},
            {"cooling only", 0x100, 0, {23, 62, 63}},
            {"option word 2 0x18", 0x1FF, 0x18, {63}},
            {"option word 2 0x08", 0, 0x08, cooling + QList<int>{23, 62, 63}},
            {"every bit", -1, -16, {}},
        };
    }

    // The settings a case leaves unread are not among those the reference reads for it.
    static bool leavesOut(int opt, int opt2, const QList<int> &unread)
    {
        const std::vector<int> reads = itemref::readSet(opt, opt2);
        return std::none_of(unread.begin(), unread.end(),
                            [&](int k) { return std::find(reads.begin(), reads.end(), k) != reads.end(); });
    }

private slots:
    // The whole start-up job through the scheduler and the event loop, with the
    // operator's 100 ms time-out: 93 absent addresses cost one try each.
    void startupJobScansAllAddresses()
    {
        Rig rig({"--channels", "1,3", "--opt", "0x160", "--opt2", "0x10", "--aword", "0xFFFF", "--model", "0x0123"});
        QVERIFY(rig.startSimOnly());
        rig.settings.save("UNIT001", "degC");
        rig.settings.save("Decimalpoint003", "2");
        rig.settings.save("log_start", "1");
        rig.model.Chart_Run = 1;
        rig.model.Time_Count = 1; // the operator's 100 ms
        // An absent channel keeps what it held.
        rig.model.Unit_str[5] = "K";
        rig.model.Dp_data[5] = 3;
        rig.model.Opt_data[5] = 0x100;
        rig.model.Model_data[5] = 0x0101;

        QSignalSpy progress(rig.work.get(), &LineWork::openingProgress);
        QSignalSpy done(rig.work.get(), &LineWork::startupScanDone);
        QSignalSpy chart(rig.work.get(), &LineWork::chartAutoRun);
        QSignalSpy restore(rig.work.get(), &LineWork::loggingRestoreRequested);
        QStringList order;
        connect(rig.work.get(), &LineWork::startupScanDone, this, [&] { order << "done"; });
        connect(rig.work.get(), &LineWork::chartAutoRun, this, [&] { order << "chart"; });
        // The window's logging restore: one poll step per ticked box (channel index 2).
        connect(rig.work.get(), &LineWork::loggingRestoreRequested, this, [&](bool logStart) {
            order << "restore";
            if (logStart)
                rig.work->Data_poll();
        });

        rig.work->communicate();
        QCOMPARE(rig.model.Com_state, int(Com_start));
        QVERIFY(QTest::qWaitFor([&] { return done.size() == 1; }, 60000));
        QVERIFY(QTest::qWaitFor([&] { return rig.model.Com_state == Com_poll; }, 20000));
        rig.work->shutdown();

        QCOMPARE(order, (QStringList{"done", "chart", "restore"}));
        QCOMPARE(restore.first().first().toBool(), true);
        QCOMPARE(chart.size(), 1);

        // Progress: set at each absent channel (count so far) and at the end.
        QList<int> expectedProgress{2};
        for (int n = 4; n <= 95; ++n)
            expectedProgress << n;
        expectedProgress << 95;
        QList<int> got;
        for (const auto &a : progress)
            got << a.first().toInt();
        QCOMPARE(got, expectedProgress);

        // Presence and stored values.
        for (int ch = 0; ch < 95; ++ch)
            QCOMPARE(rig.model.Ch_noreply[size_t(ch)], qint16(ch == 0 || ch == 2 ? 0 : 1));
        QCOMPARE(rig.model.Model_data[0], qint16(0x0123));
        QCOMPARE(rig.model.Opt2_data[2], qint16(0x10));
        QCOMPARE(rig.model.Opt_data[0], qint16(0x160 | 0x600)); // only 0x200 and 0x400 of "a"
        QCOMPARE(rig.model.Unit_str[0], QString("degC"));
        QCOMPARE(rig.model.Unit_str[2], QString("%"));
        QCOMPARE(rig.model.Dp_data[0], qint16(0));
        QCOMPARE(rig.model.Dp_data[2], qint16(2));
        QCOMPARE(rig.model.Unit_str[5], QString("K"));
        QCOMPARE(rig.model.Dp_data[5], qint16(3));
        QCOMPARE(rig.model.Opt_data[5], qint16(0x100));
        QCOMPARE(rig.model.Model_data[5], qint16(0x0101));
        QCOMPARE(int(rig.model.Para_data[2][10]), rig.sim.command("get 3 item 0001").toInt(nullptr, 16));

        // The bytes on the line, in order: connection test, then address after address.
        QStringList expected{read(0, "0080")};
        expected << presentChannelFrames(rig.model, 0) << read(1, "0000") << presentChannelFrames(rig.model, 2);
        for (int ch = 3; ch < 95; ++ch)
            expected << read(ch, "0000");
        // The first channel has every fitting: all its settings are read.
        QCOMPARE(presentChannelFrames(rig.model, 0).size(), 6 + settingReads(0, -1, itemref::Opt2Fitted).size());
        const QStringList received = rig.received(expected.size() + 1);
        QCOMPARE(received.mid(0, expected.size()), expected);
        // The logging restore's poll step takes the next position of the rotation: the
        // PV of channel index 0 (the first present channel at position 0, pass 0).
        QCOMPARE(received.value(expected.size()), read(0, "0080"));
    }

    // A probe answered with NAK: present, Model_data 0, and every further exchange made.
    // Unit and decimal point come from the keys of the channel's three-digit number.
    // Every address answers, so the scan costs no time-outs and keeps the rig's long one:
    // a probe's late answer is never taken for an absent channel.
    void probeNakStillPresent()
    {
        Rig rig({"--channels", "1-95"});
        QVERIFY(rig.open());
        rig.sim.command("fault 2 nak 3 x1");
        rig.settings.save("Decimalpoint095", "3");
        rig.settings.save("UNIT095", "bar");
        QVERIFY(rig.work->scan().Setdata_read());
        QCOMPARE(rig.model.Ch_noreply[1], qint16(0));
        QCOMPARE(rig.model.Model_data[1], qint16(0));
        QCOMPARE(rig.model.Model_data[0], qint16(0x0101));
        QCOMPARE(rig.model.Ch_noreply[94], qint16(0));
        QCOMPARE(rig.model.Dp_data[94], qint16(3));
        QCOMPARE(rig.model.Unit_str[94], QString("bar"));
        QVERIFY(rig.history().isEmpty());
        const QStringList received = rig.received();
        const int start = received.indexOf(read(1, "0000"));
        const QStringList expected = presentChannelFrames(rig.model, 1);
        QCOMPARE(received.mid(start, expected.size()), expected);
    }

    // Frames of another channel ahead of each reply of channel 2 are dropped: the channel
    // is present and read as usual, one try per exchange.
    void strayFramesDoNotHideAChannel()
    {
        Rig rig({"--channels", "1-95"}); // as above
        QVERIFY(rig.open());
        rig.sim.command("set 2 model 0x0222");
        rig.sim.command("set 2 opt 0x160");
        rig.sim.command("fault 2 garbage-before " + hexOf(ackReply(2, "0000", "0101")));
        QVERIFY(rig.sim.lastCommandOk());
        QVERIFY(rig.work->scan().Setdata_read());
        QCOMPARE(rig.model.Ch_noreply[1], qint16(0));
        QCOMPARE(rig.model.Model_data[1], qint16(0x0222));
        QCOMPARE(rig.model.Opt_data[1] & 0x160, 0x160);
        QCOMPARE(int(rig.model.Para_data[1][10]), rig.sim.command("get 2 item 0001").toInt(nullptr, 16));
        QVERIFY(!rig.model.Com_err);
        QVERIFY(rig.history().isEmpty());
        const QStringList received = rig.received();
        const QStringList expected = presentChannelFrames(rig.model, 1);
        QCOMPARE(received.mid(received.indexOf(read(1, "0000")), expected.size()), expected);
    }

    // The re-read's reads judge their replies as the poll does: a positive reply without a
    // proper value stores nothing and writes a "CHKSUM" line; the walk goes on.
    void rereadMalformedReplyNotStored()
    {
        Rig rig({"--channels", "1"});
        QVERIFY(rig.open());
        rig.present({0});
        rig.model.Para_data[0][10] = 123;
        rig.sim.command("fault 1 garbage-before " + hexOf(ackReply(0, "0001", "")) + " x1");
        rig.model.Com_state = Com_reread;
        rig.model.ReRead_ch = 0;
        rig.tick();
        QCOMPARE(rig.model.Para_data[0][10], qint16(123));
        QCOMPARE(int(rig.model.Para_data[0][12]), rig.sim.command("get 1 item 0004").toInt(nullptr, 16));
        QCOMPARE(rig.history(), QStringList{"\"9:5:0 AM\",\"Ch01\",\"Checksum error occurred.\""});
        QVERIFY(!rig.model.Com_err);
        QCOMPARE(rig.receivedBeforeSentinel(), settingReads(0, 0, 0));
    }

    // The start-up scan reads each present channel's fitted settings, and only those,
    // right after its fixed exchanges.
    void scanReadsTheFittedSettings()
    {
        const QList<Fitting> cases = fittings();
        Rig rig({"--channels", "1-95"}); // as above
        QVERIFY(rig.open());
        for (int i = 0; i < cases.size(); ++i) {
            rig.sim.command(QStringLiteral("set %1 opt %2").arg(i + 1).arg(cases[i].opt));
            QVERIFY(rig.sim.lastCommandOk());
            rig.sim.command(QStringLiteral("set %1 opt2 %2").arg(i + 1).arg(cases[i].opt2));
            QVERIFY(rig.sim.lastCommandOk());
        }
        QVERIFY(rig.work->scan().Setdata_read());
        const QStringList received = rig.receivedBeforeSentinel();
        for (int ch = 0; ch < cases.size(); ++ch) {
            const QStringList expected = settingReads(ch, cases[ch].opt, cases[ch].opt2);
            QVERIFY2(leavesOut(cases[ch].opt, cases[ch].opt2, cases[ch].unread), cases[ch].name);
            const int start = received.indexOf(read(ch, "0000"));
            QVERIFY2(start >= 0, cases[ch].name);
            QVERIFY2(received.mid(start + 6, expected.size()) == expected, cases[ch].name);
            QCOMPARE(received.value(start + 6 + expected.size()), read(ch + 1, "0000"));
        }
    }

    // A re-read reads the same settings, gated by the option words the model holds now.
    void rereadReadsTheFittedSettings_data()
    {
        QTest::addColumn<int>("opt");
        QTest::addColumn<int>("opt2");
        QTest::addColumn<QList<int>>("unread");
        for (const Fitting &f : fittings())
            QTest::newRow(f.name) << f.opt << f.opt2 << f.unread;
    }
    void rereadReadsTheFittedSettings()
    {
        QFETCH(int, opt);
        QFETCH(int, opt2);
        QFETCH(QList<int>, unread);
        QVERIFY(leavesOut(opt, opt2, unread));
        Rig rig({"--channels", "1,6"});
        QVERIFY(rig.open());
        rig.present({5}, opt);
        rig.model.Opt2_data[5] = qint16(opt2);
        rig.model.Com_state = Com_reread;
        rig.model.ReRead_ch = 5;
        rig.tick();
        QCOMPARE(rig.receivedBeforeSentinel(), settingReads(5, opt, opt2));
    }

    // A stored decimal point that is no place 0..3 counts as 0.
    void decimalPointFromStore_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("dp");
        QTest::newRow("3") << "3" << 3;
        QTest::newRow("2.0") << "2.0" << 2;
        QTest::newRow("garbage") << "x" << 0;
        QTest::newRow("out of range") << "7" << 0;
        QTest::newRow("negative") << "-1" << 0;
    }
    void decimalPointFromStore()
    {
        QFETCH(QString, stored);
        QFETCH(int, dp);
        QCOMPARE(int(StartupScan::decimalPoint(stored)), dp);
    }
};

QTEST_GUILESS_MAIN(TstScan)
#include "tst_scan.moc"
