// Setting transfers against the simulator: the single write with read-back, the write of
// all settings and of the ticked items (exact frames and order), refused writes, the
// request queue, and the data clear.
#include "tst_line_fixture.h"

#include "core/ItemTable.h"
#include "line/LineExchange.h"

#include <QElapsedTimer>

using namespace linetest;

class TstTransfer : public QObject
{
    Q_OBJECT

    static ComRequest job(int state, int ch)
    {
        ComRequest r;
        r.state = state;
        r.ch = ch;
        return r;
    }

    // Opened with the longest time-out (choice 14, 4 s): every request here is answered,
    // and a reply that load delays past a short one would be tried again and counted.
    static bool openAnswered(Rig &rig)
    {
        rig.model.Time_Count = 14;
        return rig.open();
    }

private slots:
    void singleWriteWithReadBack_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("value");
        QTest::addColumn<QStringList>("frames");
        QTest::newRow("SV 250") << 10 << 250 << QStringList{write(1, "0001", "00FA"), read(1, "0001")};
        QTest::newRow("SV -5") << 10 << -5 << QStringList{write(1, "0001", "FFFB"), read(1, "0001")};
        QTest::newRow("SV -1") << 10 << -1 << QStringList{write(1, "0001", "FFFF"), read(1, "0001")};
        QTest::newRow("AT 0") << 11 << 0 << QStringList{write(1, "0003", "0000"), read(1, "0003")};
        QTest::newRow("alarm reset, write only") << 64 << 2 << QStringList{write(1, "0051", "0002")};
    }
    void singleWriteWithReadBack()
    {
        QFETCH(int, item);
        QFETCH(int, value);
        QFETCH(QStringList, frames);
        Rig rig({"--channels", "1-2"});
        QVERIFY(openAnswered(rig));
        rig.present({0, 1});
        rig.model.Com_state = Com_poll;
        rig.model.Para_data[1][size_t(item)] = qint16(value);
        QVERIFY(rig.model.postWrite(1, item));
        QCOMPARE(rig.model.Com_state, int(Com_sendOne));
        QSignalSpy panel(rig.work.get(), &LineWork::panel1Changed);
        rig.tick();
        QCOMPARE(rig.received(frames.size()), frames);
        QCOMPARE(rig.model.Com_state, int(Com_poll));
        QCOMPARE(int(rig.model.Para_data[1][size_t(item)]), value);
        QCOMPARE(panel.last().first().toString(), QString("OK"));
        QVERIFY(rig.history().isEmpty());
    }

    // ReRead_all set when the write was posted: the next tick re-reads that channel.
    void singleWriteFollowedByReread()
    {
        Rig rig({"--channels", "1"});
        QVERIFY(openAnswered(rig));
        rig.present({0});
        rig.model.Com_state = Com_poll;
        rig.model.Para_data[0][29] = 500;
        rig.model.ReRead_all = true;
        QVERIFY(rig.model.postWrite(0, 29));
        rig.tick();
        QCOMPARE(rig.model.Com_state, int(Com_reread));
        QCOMPARE(rig.model.ReRead_ch, 0);
        rig.tick();
        QVERIFY(!rig.model.ReRead_all);
        QCOMPARE(rig.model.Com_state, int(Com_poll));
        const QStringList reads = settingReads(0, 0, 0);
        QCOMPARE(rig.received(2 + reads.size()).mid(2), reads);
    }

    // Key operation at the controller: "NG", the key-operation text for 2 s, a beep, no
    // history line; the read-back shows the controller's value again.
    void keyOperationRefusal()
    {
        Rig rig({"--channels", "1"});
        QVERIFY(openAnswered(rig));
        rig.present({0});
        rig.model.Com_state = Com_poll;
        const int held = rig.sim.command("get 1 item 0001").toInt(nullptr, 16);
        rig.sim.command("set 1 keylock on");
        QSignalSpy panel(rig.work.get(), &LineWork::panel1Changed);
        QSignalSpy keyText(rig.work.get(), &LineWork::keyOperationTextVisible);
        rig.model.Para_data[0][10] = qint16(held + 11);
        QVERIFY(rig.model.postWrite(0, 10));
        QElapsedTimer t;
        t.start();
        rig.tick();
        QCOMPARE(panel.first().first().toString(), QString("NG"));
        QCOMPARE(keyText.size(), 1);
        QCOMPARE(keyText.first().first().toBool(), true);
        QCOMPARE(rig.beeps, 1);
        QVERIFY(rig.history().isEmpty());
        QCOMPARE(int(rig.model.Para_data[0][10]), held);
        QVERIFY(QTest::qWaitFor([&] { return keyText.size() == 2; }, 30000));
        QCOMPARE(keyText.last().first().toBool(), false);
        QVERIFY(t.elapsed() >= LineWork::KeyOperationTextMs - 50);
    }

    // Neither the write nor its read-back answered: Para_data shows what the controller
    // was last seen to hold, not the refused value.
    void unansweredWriteRestoresHeldValue()
    {
        Rig rig({"--channels", "1"});
        QVERIFY(rig.open());
        rig.present({0});
        rig.model.Com_state = Com_reread;
        rig.model.ReRead_ch = 0;
        rig.tick(); // the controller's settings, as a scan would read them
        const qint16 held = rig.model.Para_data[0][12];
        rig.sim.command("fault 1 noreply");
        rig.comm->setTimeOut(100); // the missing replies' tries only pass
        rig.model.Para_data[0][12] = qint16(held + 7);
        QVERIFY(rig.model.postWrite(0, 12));
        rig.tick();
        QCOMPARE(rig.model.Para_data[0][12], held);
        QVERIFY(rig.model.Com_err);
    }

    // Every item of the write-all chain in its order, each with its own value.
    void sendAllExactFrames()
    {
        Rig rig({"--channels", "1-3"});
        QVERIFY(openAnswered(rig));
        rig.present({0, 1, 2});
        QStringList expected;
        for (int k : Send_chain) {
            rig.model.Para_data[2][size_t(k)] = qint16(k % 2);
            expected << write(2, rig.model.Item_code[size_t(k)], LineExchange::hex4(qint16(k % 2)));
        }
        QCOMPARE(expected.size(), 53);
        QCOMPARE(expected.first(), write(2, "0044", "0000"));
        QCOMPARE(expected.last(), write(2, "0050", "0001"));
        rig.model.Com_state = Com_poll;
        rig.model.Write_busy = true;
        QVERIFY(rig.model.post(job(Com_sendAll, 2)));
        QSignalSpy panel4(rig.work.get(), &LineWork::panel4Changed);
        rig.tick();
        QCOMPARE(rig.received(53), expected);
        QVERIFY(!rig.model.Write_busy);
        QCOMPARE(panel4.size(), 1);
        QCOMPARE(panel4.first().first().toString(), QString());
        QCOMPARE(rig.model.Com_state, int(Com_poll));
    }

    void sendSelTickedItems_data()
    {
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("none") << QList<int>{} << QStringList{};
        // 11, 18 and 54 are not in the chain: never sent whatever their boxes say.
        QTest::newRow("some, chain order") << QList<int>{63, 10, 29, 11, 18, 54} << QStringList{"0018", "0001", "0050"};
        QTest::newRow("55 to 57 before 60")
            << QList<int>{61, 60, 57, 55} << QStringList{"0045", "0048", "004B", "004C"};
    }
    void sendSelTickedItems()
    {
        QFETCH(QList<int>, ticked);
        QFETCH(QStringList, codes);
        Rig rig({"--channels", "1"});
        QVERIFY(openAnswered(rig));
        rig.present({0});
        rig.work->setCopyBox([ticked](int k) { return ticked.contains(k) ? 1 : 0; });
        for (int k = 10; k <= 63; ++k)
            rig.model.Para_data[0][size_t(k)] = qint16(k == 10 ? -2 : 1);
        rig.model.Com_state = Com_poll;
        rig.model.Write_busy = true;
        QVERIFY(rig.model.post(job(Com_sendSel, 0)));
        QSignalSpy panel4(rig.work.get(), &LineWork::panel4Changed);
        rig.tick();
        QStringList expected;
        for (const QString &c : codes)
            expected << write(0, c, c == "0001" ? "FFFE" : "0001");
        QCOMPARE(rig.receivedBeforeSentinel(), expected);
        QVERIFY(!rig.model.Write_busy);
        QCOMPARE(panel4.size(), 1);
    }

    // A whole-channel job for an absent channel sends nothing and still ends its wait.
    void absentChannelJobsEnd_data()
    {
        QTest::addColumn<int>("state");
        QTest::newRow("write all") << int(Com_sendAll);
        QTest::newRow("ticked items") << int(Com_sendSel);
    }
    void absentChannelJobsEnd()
    {
        QFETCH(int, state);
        Rig rig({"--channels", "1"});
        QVERIFY(openAnswered(rig));
        rig.present({0});
        rig.work->setCopyBox([](int) { return 1; });
        rig.model.Com_state = Com_poll;
        rig.model.Write_busy = true;
        QVERIFY(rig.model.post(job(state, 40)));
        QSignalSpy panel4(rig.work.get(), &LineWork::panel4Changed);
        rig.tick();
        QVERIFY(!rig.model.Write_busy);
        QCOMPARE(panel4.size(), 1);
        QVERIFY(rig.receivedBeforeSentinel().isEmpty());
    }

    // A refused item of a chain is an ordinary NAK line (key operation included), the
    // chain goes on, and the item shows the controller's value again.
    void chainRefusalsAreNakLines()
    {
        Rig rig({"--channels", "1"});
        QVERIFY(openAnswered(rig));
        rig.present({0});
        rig.work->setCopyBox([](int k) { return k == 10 || k == 12 ? 1 : 0; });
        rig.model.Com_state = Com_reread;
        rig.model.ReRead_ch = 0;
        rig.tick();
        const qint16 sv = rig.model.Para_data[0][10];
        rig.sim.command("fault 1 nak 5 x1");
        rig.model.Para_data[0][10] = qint16(sv + 3);
        rig.model.Para_data[0][12] = 33;
        QVERIFY(rig.model.post(job(Com_sendSel, 0)));
        rig.tick();
        QCOMPARE(rig.history(),
                 QStringList{"\"9:5:0 AM\",\"Ch01\",\"Negative acknowledgement was returned from controller.\""});
        QCOMPARE(rig.beeps, 0);
        QCOMPARE(rig.model.Para_data[0][10], sv);
        QCOMPARE(rig.model.Para_data[0][12], qint16(33));
        QCOMPARE(rig.sim.command("get 1 item 0004").toInt(nullptr, 16), 33);
    }

    // Posts that find the slot busy are served after it, in order, none lost.
    void queuedRequestsAllServed()
    {
        Rig rig({"--channels", "1-2"});
        QVERIFY(openAnswered(rig));
        rig.present({0, 1});
        rig.model.Com_state = Com_poll;
        rig.model.Para_data[0][10] = 100;
        QVERIFY(rig.model.postWrite(0, 10));
        rig.model.Para_data[0][10] = 101; // a second post of the same item keeps its own value
        QVERIFY(rig.model.postWrite(0, 10));
        QVERIFY(rig.model.post(job(Com_sendAll, 1)));
        rig.tick(3);
        const QStringList r = rig.received(2 + 2 + 53);
        QCOMPARE(r.mid(0, 4),
                 (QStringList{write(0, "0001", "0064"), read(0, "0001"), write(0, "0001", "0065"), read(0, "0001")}));
        QCOMPARE(r.value(4), write(1, "0044", LineExchange::hex4(rig.model.Para_data[1][54])));
        QCOMPARE(r.size(), 57);
        QCOMPARE(rig.model.Com_state, int(Com_poll));
        QVERIFY(rig.model.Pending.empty());
    }

    // The data clear: the clear write to every present channel (three tries), a key
    // operation refusal shown instead of a history line, the operator's time-out back,
    // then the start-up scan. Every address answers so the scan costs no time-outs.
    void dataClear()
    {
        Rig rig({"--channels", "1-95"});
        QVERIFY(rig.open());
        rig.present({0, 1, 5});
        rig.model.Time_Count = 14; // every probe is answered: a long time-out, whatever the load
        rig.comm->setTimeOut(700);
        rig.sim.command("set 2 keylock on");
        rig.sim.command("fault 6 noreply x3");
        QSignalSpy keyText(rig.work.get(), &LineWork::keyOperationTextVisible);
        QSignalSpy err(rig.work.get(), &LineWork::communicationErrorVisible);
        QElapsedTimer t;
        t.start();
        QVERIFY(rig.work->dataClear());
        qInfo("data clear and scan of 95 present channels: %lld ms", t.elapsed());
        QCOMPARE(rig.comm->TimeOut(), 4000);
        QCOMPARE(keyText.size(), 1);
        QCOMPARE(keyText.first().first().toBool(), true);
        const QStringList r = rig.received();
        QCOMPARE(r.mid(0, 5), (QStringList{write(0, "0000", "9999"), write(1, "0000", "9999"), write(5, "0000", "9999"),
                                           write(5, "0000", "9999"), write(5, "0000", "9999")}));
        QCOMPARE(r.value(5), read(0, "0000"));
        QCOMPARE(r.count(read(94, "0000")), 1);
        QCOMPARE(rig.beeps, 1);
        // The key operation wrote no line; the scan's start-up write to the locked
        // controller is an ordinary refusal and writes one.
        QCOMPARE(rig.history(),
                 QStringList{"\"9:5:0 AM\",\"Ch02\",\"Negative acknowledgement was returned from controller.\""});
        QCOMPARE(err.value(0).value(0).toBool(), true);
        for (int ch = 0; ch < 95; ++ch)
            QCOMPARE(rig.model.Ch_noreply[size_t(ch)], qint16(0));
    }
};

QTEST_GUILESS_MAIN(TstTransfer)
#include "tst_transfer.moc"
