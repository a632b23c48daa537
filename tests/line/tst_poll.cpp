// Poll step against the simulator: the rotation by pass and option word, absent channels,
// reply outcomes, status words becoming history lines, re-read requests.
#include "tst_line_fixture.h"

#include "resources/StringIds.h"

using namespace linetest;

// Drives LineWork's poll step one tick at a time and compares the frames the simulator received
// with the model, the emitted signals and the history file. The polling cases build their own Rig,
// open the port, mark channels present or absent, set Com_poll and, where it matters, the position
// Poll_ch and Poll_type, then tick by hand. Opening comes first because it makes the connection
// test's read and then empties the simulator's log. Channels are counted from 0 in the model but
// from 1 in simulator commands and channel names, so index 0 is "set 1" and "Ch01". The last case
// starts no simulator and hands reply frames straight to the poll object.
class TstPoll : public QObject
{
    Q_OBJECT
private slots:
    // The items are listed in pass order, Poll_type 0 to 6. The first four do not depend on the
    // option word. The fifth is 0082 with bit 0x100 and otherwise 0080 again, the sixth 0088 with
    // 0x20 and otherwise 0081, the seventh 0089 with 0x40 and otherwise 0080. So 0x160 = 0x100 +
    // 0x40 + 0x20 replaces all three repeats.
    void rotationByOptionWord_data()
    {
        QTest::addColumn<int>("opt");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("no options") << 0 << QStringList{"0080", "0085", "0003", "0081", "0080", "0081", "0080"};
        QTest::newRow("heat/cool, HB1, HB2")
            << 0x160 << QStringList{"0080", "0085", "0003", "0081", "0082", "0088", "0089"};
        QTest::newRow("heat/cool only") << 0x100 << QStringList{"0080", "0085", "0003", "0081", "0082", "0081", "0080"};
        QTest::newRow("HB2 only") << 0x40 << QStringList{"0080", "0085", "0003", "0081", "0080", "0081", "0089"};
    }
    // Only channel index 5 present: the first step (position 0, absent) makes no exchange,
    // then every step polls channel 5 and moves the pass on by one.
    void rotationByOptionWord()
    {
        QFETCH(int, opt);
        QFETCH(QStringList, items);
        Rig rig;
        QVERIFY(rig.open());
        rig.present({5}, opt);
        QSignalSpy maxCh(rig.work.get(), &LineWork::chartMaxCh);
        QSignalSpy refresh(rig.work.get(), &LineWork::refreshRequested);
        rig.model.Com_state = Com_poll;
        // One tick more than there are items: the first only moves the position from the absent
        // channel 0 to channel 5.
        rig.tick(1 + items.size());
        QStringList expected;
        for (const QString &item : items)
            expected << read(5, item);
        QCOMPARE(rig.received(expected.size()), expected);
        QCOMPARE(rig.model.Poll_ch, 5);
        // Seven polls of the only present channel are seven whole passes, so the pass number has
        // come round from 6 to 0.
        QCOMPARE(rig.model.Poll_type, 0);
        // Both signals come once per step, the step without an exchange included: 8 times for 7
        // items.
        QCOMPARE(maxCh.size(), 1 + items.size());
        QCOMPARE(maxCh.first().first().toInt(), 95);
        QCOMPARE(refresh.size(), 1 + items.size());
    }

    // After channel 94 the next step polls channel 0 in the next pass; absent channels
    // between are never addressed.
    void passesAcrossTheWrap()
    {
        Rig rig({"--channels", "1,4,95"});
        QVERIFY(rig.open());
        rig.present({0, 3, 94});
        rig.model.Com_state = Com_poll;
        // Starts in the last pass, which without options reads 0080. Channels 3 and 94 finish pass
        // 6, then 0, 3 and 94 make up pass 0, which reads 0080 too. The frames alone therefore do
        // not show the change of pass; Poll_type 1 and the 0085 read of the sixth tick do.
        rig.model.Poll_type = 6;
        rig.model.Poll_ch = 3;
        rig.tick(5);
        QCOMPARE(rig.received(5),
                 (QStringList{read(3, "0080"), read(94, "0080"), read(0, "0080"), read(3, "0080"), read(94, "0080")}));
        QCOMPARE(rig.model.Poll_ch, 0);
        QCOMPARE(rig.model.Poll_type, 1);
        rig.tick(1);
        QCOMPARE(rig.received(6).last(), read(0, "0085"));
    }

    // Row names are the four hex digits on the line, the first column the same value as the
    // simulator takes it. A word from 8000 up must come out negative: FF38 is 65336, less 65536
    // gives -200.
    void storesSignedValues_data()
    {
        QTest::addColumn<QString>("pv");
        QTest::addColumn<int>("stored");
        QTest::newRow("FFFF") << "-1" << -1;
        QTest::newRow("FF38") << "-200" << -200;
        QTest::newRow("0123") << "291" << 291;
    }
    void storesSignedValues()
    {
        QFETCH(QString, pv);
        QFETCH(int, stored);
        Rig rig({"--channels", "1"});
        QVERIFY(rig.open());
        rig.present({0});
        rig.sim.command("set 1 pv " + pv);
        rig.model.Com_state = Com_poll;
        rig.tick();
        QCOMPARE(int(rig.model.Pv_data[0]), stored);
    }

    void replyOutcomes_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QStringList>("panel1");
        QTest::addColumn<QStringList>("history");
        QTest::addColumn<bool>("commError");
        QTest::addColumn<bool>("stored");
        QTest::newRow("ACK") << "none" << QStringList{"OK"} << QStringList{} << false << true;
        // A refusal or a garbled reply still shows that a controller is there, so it leaves a
        // history line but no communication error. Silence is the reverse: Com_err is set and no
        // line is written. A reply under a wrong address counts as silence.
        QTest::newRow("NAK")
            << "nak 4" << QStringList{"NG"}
            << QStringList{"\"9:5:0 AM\",\"Ch01\",\"Negative acknowledgement was returned from controller.\""} << false
            << false;
        QTest::newRow("checksum both tries")
            << "checksum" << QStringList{} << QStringList{"\"9:5:0 AM\",\"Ch01\",\"Checksum error occurred.\""} << false
            << false;
        QTest::newRow("no reply") << "noreply" << QStringList{} << QStringList{} << true << false;
        QTest::newRow("reply under another address")
            << "wrongaddr 2" << QStringList{} << QStringList{} << true << false;
        // Another exchange's frame ahead of the reply is dropped; the reply is taken.
        QTest::newRow("another channel's reply first") << "garbage-before " + hexOf(ackReply(1, "0080", "03E7"))
                                                       << QStringList{"OK"} << QStringList{} << false << true;
        // The stray frames are well formed and differ from the awaited reply only in address or
        // item. Taking one would store 03E7 (999, also channel 2's real value) or 4 in place of
        // 1234.
        QTest::newRow("a reply for another item first") << "garbage-before " + hexOf(ackReply(0, "0085", "0004"))
                                                        << QStringList{"OK"} << QStringList{} << false << true;
        // A positive reply whose data is not one four-digit field: judged like a garbled one.
        const QString garbled = "\"9:5:0 AM\",\"Ch01\",\"Checksum error occurred.\"";
        // These frames have the right address, item and checksum; only the data is wrong. "+4D2"
        // is the subtle one: a lenient hex conversion would accept it and yield 1234, the very
        // value the simulator holds, so the field must be checked digit by digit and for its
        // length.
        for (const char *data : {"", "04D", "004D2", "04D204D2", "04G2", "+4D2"})
            QTest::addRow("data \"%s\"", data) << "garbage-before " + hexOf(ackReply(0, "0080", data)) << QStringList{}
                                               << QStringList{garbled} << false << false;
    }
    void replyOutcomes()
    {
        QFETCH(QString, fault);
        QFETCH(QStringList, panel1);
        QFETCH(QStringList, history);
        QFETCH(bool, commError);
        QFETCH(bool, stored);
        Rig rig({"--channels", "1-2"});
        QVERIFY(rig.open());
        rig.present({0});
        // A mark that no reply carries: 7 still there after the tick means nothing was stored,
        // neither 1234 nor the other channel's 999.
        rig.model.Pv_data[0] = 7;
        rig.sim.command("set 1 pv 1234");
        rig.sim.command("set 2 pv 999");
        rig.sim.command("fault 1 " + fault);
        if (commError)
            rig.comm->setTimeOut(100); // the missing reply's tries only pass
        // The spies are attached after open(), so signals from the connection test are not
        // counted.
        QSignalSpy panel(rig.work.get(), &LineWork::panel1Changed);
        QSignalSpy err(rig.work.get(), &LineWork::communicationErrorVisible);
        rig.model.Com_state = Com_poll;
        rig.tick();
        QStringList texts;
        for (const auto &a : panel)
            texts << a.first().toString();
        texts.removeAll(QString()); // the step empties panel 1 before its exchange
        QCOMPARE(texts, panel1);
        // history() gives an empty list when the file does not exist, so rows that expect no line
        // also hold if nothing was ever written.
        QCOMPARE(rig.history(), history);
        QCOMPARE(rig.model.Com_err, commError);
        QCOMPARE(err.size(), commError ? 1 : 0);
        QCOMPARE(rig.model.Pv_data[0], qint16(stored ? 1234 : 7));
        // Only the first frame is compared, because a failed try may be followed by a second,
        // identical one.
        QCOMPARE(rig.received(1).first(), read(0, "0080"));

        // The text goes again after the next exchange that gets an answer.
        rig.sim.command("fault 1 none");
        // Back to the rig's long time-out, so that a slow answer on a loaded machine is not taken
        // for a missing one.
        rig.comm->setTimeOut(3000);
        rig.tick(3);
        QVERIFY(!rig.model.Com_err);
        if (commError) {
            QCOMPARE(err.size(), 2);
            QCOMPARE(err.last().first().toBool(), false);
        }
    }

    // A status word's alarm changes become exact history lines, in the file and the table.
    void statusWordAlarmsToHistory()
    {
        Rig rig({"--channels", "1,2"});
        QVERIFY(rig.open());
        rig.present({1});
        rig.settings.save("Chname02", "Kiln");
        QSignalSpy added(rig.work.get(), &LineWork::historyLineAdded);
        // By the lines expected below, 0x0004 is alarm 1, 0x0040 heater burnout alarm 1 and 0x1000
        // heater burnout alarm 2. The step from 0x1044 to 0x0040 clears the first and the last;
        // the bit that stays set must give no second line.
        rig.sim.command("set 2 stat 0x1044");
        rig.model.Com_state = Com_poll;
        rig.model.Poll_ch = 1;
        rig.model.Poll_type = 1;
        rig.tick();
        // An afternoon time with single-digit parts: 13:00:09 must be written as 1:0:9 PM, on a
        // 12-hour clock and without leading zeros.
        rig.clock.set(QDateTime(QDate(2024, 3, 7), QTime(13, 0, 9)));
        rig.sim.command("set 2 stat 0x0040");
        // The first tick moved the pass on to 2; without this the second would read 0003 and not
        // the status word.
        rig.model.Poll_type = 1;
        rig.tick();
        QCOMPARE(rig.history(), (QStringList{
                                    "\"9:5:0 AM\",\"Kiln\",\"Alarm 1 was turned on.\"",
                                    "\"9:5:0 AM\",\"Kiln\",\"Heater burnout alarm 1 was turned on.\"",
                                    "\"9:5:0 AM\",\"Kiln\",\"Heater burnout alarm 2 was turned on.\"",
                                    "\"1:0:9 PM\",\"Kiln\",\"Alarm 1 was turned off.\"",
                                    "\"1:0:9 PM\",\"Kiln\",\"Heater burnout alarm 2 was turned off.\"",
                                }));
        QCOMPARE(added.size(), 5);
        // Table rows count from 1, so the fourth line added is row 4. His_Data takes the column
        // first: [3][5] is the text of row 5, and His_Row then stands at 6, the next free row.
        QCOMPARE(added.at(3).at(0).toInt(), 4);
        QCOMPARE(added.at(3).at(1).toString(), QString("2024/3/7"));
        QCOMPARE(rig.model.His_Data[3][5], QString("Heater burnout alarm 2 was turned off."));
        QCOMPARE(rig.model.His_Row, 6);
    }

    // Bit 0x8000 posts a re-read of that channel: the next tick reads its settings, the
    // tick after that polls again.
    void rereadOnRequestBit()
    {
        Rig rig({"--channels", "1,3"});
        QVERIFY(rig.open());
        rig.present({2});
        QSignalSpy panel4(rig.work.get(), &LineWork::panel4Changed);
        rig.sim.command("set 3 stat 0x8000");
        rig.model.Com_state = Com_poll;
        rig.model.Poll_ch = 2;
        rig.model.Poll_type = 1;
        // The poll only posts the re-read: the state and ReRead_ch change here, while the setting
        // reads go out on the next tick.
        rig.tick();
        QCOMPARE(rig.model.Com_state, int(Com_reread));
        QCOMPARE(rig.model.ReRead_ch, 2);
        rig.sim.clearLog();
        rig.tick();
        const QStringList expected = settingReads(2, 0, 0);
        QCOMPARE(rig.received(expected.size()), expected);
        QCOMPARE(rig.model.Com_state, int(Com_poll));
        QCOMPARE(panel4.size(), 2);
        QCOMPARE(panel4.first().first().toString(), LoadResString(str::DataReading));
        QCOMPARE(panel4.last().first().toString(), QString());
        rig.tick();
        // 0003 belongs to pass 2, the one after the status word: the re-read has not moved the
        // rotation.
        QCOMPARE(rig.received(expected.size() + 1).last(), read(2, "0003"));
    }

    // A channel whose AT state goes from 1 to 0 gets exactly one re-read.
    void rereadOnceAtEndOfAutoTuning()
    {
        Rig rig({"--channels", "1"});
        QVERIFY(rig.open());
        rig.present({0});
        rig.sim.command("set 1 item 0003 1");
        rig.model.Com_state = Com_poll;
        // Pass 2 reads item 0003, whose value 1 sets At_run; the start of tuning by itself posts
        // no re-read.
        rig.model.Poll_type = 2;
        rig.tick();
        QVERIFY(rig.model.At_run[0]);
        QCOMPARE(rig.model.Com_state, int(Com_poll));
        rig.sim.command("set 1 item 0003 0");
        int rereads = 0;
        for (int i = 0; i < 14; ++i) {
            // Checked before the tick, since a re-read runs in one tick and puts the state back to
            // polling. Pass 2 comes round on the seventh tick and sees the 0, the eighth iteration
            // counts the re-read, and the six polls left must post no other.
            if (rig.model.Com_state == Com_reread)
                ++rereads;
            rig.tick();
        }
        QCOMPARE(rereads, 1);
        QVERIFY(!rig.model.At_run[0]);
    }

    // A status word reply without a proper value makes no alarm event: the alarm that is
    // on stays on.
    void malformedStatusWordMakesNoEvent_data()
    {
        // Converted leniently, both texts would give 0, which would clear the alarm bit and log
        // alarm 1 as turned off.
        QTest::addColumn<QString>("data");
        QTest::newRow("missing") << "";
        QTest::newRow("five digits") << "00000";
    }
    void malformedStatusWordMakesNoEvent()
    {
        QFETCH(QString, data);
        Rig rig({"--channels", "1"});
        QVERIFY(rig.open());
        rig.present({0});
        rig.sim.command("set 1 stat 0x0004");
        rig.model.Com_state = Com_poll;
        rig.model.Poll_type = 1;
        rig.tick();
        QCOMPARE(rig.model.Stat_data[0], qint16(0x0004));
        QCOMPARE(rig.history().size(), 1); // alarm 1 on
        rig.sim.command("fault 1 garbage-before " + hexOf(ackReply(0, "0085", data)) + " x1");
        QVERIFY(rig.sim.lastCommandOk());
        rig.model.Poll_type = 1;
        rig.tick();
        QCOMPARE(rig.model.Stat_data[0], qint16(0x0004));
        // The one new line is the checksum error, not an alarm that went off. Com_err stays false
        // because an answer did arrive.
        QCOMPARE(rig.history().size(), 2);
        QVERIFY(rig.history().last().endsWith("\"Checksum error occurred.\""));
        QVERIFY(!rig.model.Com_err);
    }

    // No channel present: a step makes no exchange, leaves the position, and returns.
    void noChannelPresent()
    {
        Rig rig({"--channels", "1"});
        QVERIFY(rig.open());
        rig.model.Ch_noreply.fill(1);
        rig.model.Poll_ch = 17;
        rig.model.Poll_type = 4;
        QSignalSpy maxCh(rig.work.get(), &LineWork::chartMaxCh);
        rig.model.Com_state = Com_poll;
        rig.tick(3);
        // The step still reports to the chart on each tick although it finds nobody to poll.
        QCOMPARE(maxCh.size(), 3);
        QCOMPARE(rig.model.Poll_ch, 17);
        QCOMPARE(rig.model.Poll_type, 4);
        // The sentinel read goes out behind whatever was sent, so an empty list proves silence
        // without waiting for a time-out.
        QVERIFY(rig.receivedBeforeSentinel().isEmpty());
    }
    // A read value lands where the displays look for it: each monitor item in its own
    // array, every other item in the setting table, and nowhere else.
    void storesEachItemInItsSlot()
    {
        Rig rig;
        Model &m = rig.model;
        const int ch = 7;
        auto monitors = [&] {
            return QList<int>{m.Pv_data[ch],  m.Mv1_data[ch], m.Mv2_data[ch], m.Stat_data[ch],
                              m.Ct1_data[ch], m.Ct2_data[ch], m.Opt_data[ch], m.Opt2_data[ch]};
        };
        // Monitor items by the index of their array above; -1 the setting table.
        const int monitorOf[ItemCount] = {0, 1, 2, 3, 4, 5, -1, 6, 7};
        for (int item = 0; item < ItemCount; ++item) {
            // The array has nine initialisers and the rest are zero, which would mean the PV
            // array; the bound sends items from 9 up to the setting table instead.
            const int slot = item < 9 ? monitorOf[item] : -1;
            // Cleared before each item, so a value left by the previous one cannot pass for this
            // one's.
            m.Pv_data[ch] = m.Mv1_data[ch] = m.Mv2_data[ch] = m.Stat_data[ch] = 0;
            m.Ct1_data[ch] = m.Ct2_data[ch] = m.Opt_data[ch] = m.Opt2_data[ch] = 0;
            m.Para_data[ch].fill(0);
            // The frame names item 0080 every time: the item argument, not the text of the reply,
            // picks the slot. 04D2 is 1234.
            rig.work->poll().ReadDataSet(ackReply(ch, QStringLiteral("0080"), QStringLiteral("04D2")), ch, item);
            QList<int> expected(8, 0);
            if (slot >= 0)
                expected[slot] = 1234;
            const QString at = QStringLiteral("item %1").arg(item);
            QVERIFY2(monitors() == expected, qPrintable(at));
            // The whole row is compared, so a monitor item that also wrote to the setting table
            // would fail here.
            for (int k = 0; k < ItemCount; ++k)
                QVERIFY2(m.Para_data[ch][k] == (slot < 0 && k == item ? 1234 : 0), qPrintable(at));
        }
        QVERIFY(m.Pv_read[ch]);
    }
};

// A core application without a GUI is enough for the signals and the waits. The moc file is
// included below because the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TstPoll)
#include "tst_poll.moc"
