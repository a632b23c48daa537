// Port set-up and the scheduler against the simulator: the connection test, the stored
// settings it repairs, the port-failure path, jobs that never nest, a port that vanishes
// and comes back, slow ticks when there is nothing to do, the pause between exchanges and
// the shut-down.
#include "tst_line_fixture.h"

#include <QElapsedTimer>

#include <ctime>

using namespace linetest;

namespace {
// Tries to a silent channel only pass: a short time-out keeps them quick.
constexpr int SilentTimeOutMs = 100;
} // namespace

class TstLine : public QObject
{
    Q_OBJECT
private slots:
    // The connection test: one PV read of the first address, as exact bytes.
    void connectionTestFrame()
    {
        Rig rig({"--channels", "1"});
        QVERIFY(rig.startSimOnly());
        QCOMPARE(rig.work->portSetup().Comm_open(), QString("ok"));
        QCOMPARE(rig.received(1), QStringList{QString::fromLatin1("\x02   0080D8\x03")});
    }

    void storedSettingsApplied_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<int>("timeCount");
        QTest::addColumn<QString>("storedPort");
        QTest::addColumn<QString>("storedSpeed");
        QTest::addColumn<int>("timeout");
        QTest::newRow("speed 38400") << "COM1"
                                     << "38400" << 3 << "COM1"
                                     << "9600" << 300;
        QTest::newRow("port lower case") << "com1"
                                         << "9600" << 1 << "COM1"
                                         << "9600" << 100;
        QTest::newRow("19200 kept") << "COM1"
                                    << "19200" << 11 << "COM1"
                                    << "19200" << 1500;
        QTest::newRow("choice 14") << "COM1"
                                   << "9600" << 14 << "COM1"
                                   << "9600" << 4000;
        QTest::newRow("choice outside 1..14 keeps the time-out") << "COM1"
                                                                 << "9600" << 0 << "COM1"
                                                                 << "9600" << 100;
    }
    void storedSettingsApplied()
    {
        QFETCH(QString, port);
        QFETCH(QString, speed);
        QFETCH(int, timeCount);
        QFETCH(QString, storedPort);
        QFETCH(QString, storedSpeed);
        QFETCH(int, timeout);
        Rig rig({"--channels", "1", "--baud", storedSpeed});
        QVERIFY(rig.startSimOnly());
        rig.settings.save("Port", port);
        rig.settings.save("Speed", speed);
        rig.model.Time_Count = qint16(timeCount);
        QSignalSpy menu(rig.work.get(), &LineWork::timeoutChoiceApplied);
        rig.work->portSetup().Comm_open();
        QCOMPARE(rig.settings.get("Port"), storedPort);
        QCOMPARE(rig.settings.get("Speed"), storedSpeed);
        QCOMPARE(rig.comm->BaudRate(), storedSpeed);
        QCOMPARE(rig.comm->TimeOut(), timeout);
        QCOMPARE(menu.size(), timeCount >= 1 && timeCount <= 14 ? 1 : 0);
        if (!menu.isEmpty())
            QCOMPARE(menu.first().first().toInt(), timeCount);
    }

    void portTestFails_data()
    {
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<QString>("fault");
        QTest::newRow("no controller at the first address") << QStringList{"--channels", "2-3"} << QString();
        QTest::newRow("first address answers NAK") << QStringList{"--channels", "1"} << "fault 1 nak 4";
        QTest::newRow("checksum errors") << QStringList{"--channels", "1"} << "fault 1 checksum";
    }
    // A failed test asks for the dialog once; while it is open a retry tick makes no
    // exchange; after its OK the next tick tests again and moves on to the scan.
    void portTestFails()
    {
        QFETCH(QStringList, simArgs);
        QFETCH(QString, fault);
        Rig rig(simArgs);
        QVERIFY(rig.startSimOnly());
        if (!fault.isEmpty())
            rig.sim.command(fault);
        QSignalSpy dialog(rig.work.get(), &LineWork::portDialogRequested);
        QCOMPARE(rig.work->portSetup().Comm_open(), QString());
        QCOMPARE(dialog.size(), 1);
        QVERIFY(rig.model.Port_wait);
        QCOMPARE(rig.comm->CommID(), -1);

        rig.model.Com_state = Com_retry;
        rig.sim.clearLog();
        rig.tick(3);
        QCOMPARE(dialog.size(), 1);
        QCOMPARE(rig.model.Com_state, int(Com_retry));
        QCOMPARE(rig.work->schedulerInterval(), LineWork::PortWaitIntervalMs);
        QVERIFY(rig.receivedBeforeSentinel().isEmpty());

        // The operator sets things right and presses OK.
        rig.sim.command("fault all none");
        rig.sim.command("present 1 on");
        rig.work->portDialogAccepted();
        QVERIFY(!rig.model.Port_wait);
        rig.tick();
        QCOMPARE(rig.model.Com_state, int(Com_start));
        QCOMPARE(rig.received(1), QStringList{read(0, "0080")});
        QCOMPARE(dialog.size(), 1);
    }

    // Jobs never nest: a tick (or a data clear) that arrives while a job runs, through an
    // event loop opened inside it, does nothing then; the data clear runs on the next tick.
    void jobsNeverNest()
    {
        Rig rig({"--channels", "1"});
        QVERIFY(rig.open());
        rig.present({0});
        rig.model.Com_state = Com_poll;
        int nested = 0;
        bool clearNow = true;
        connect(rig.work.get(), &LineWork::refreshRequested, this, [&] {
            if (nested++ == 0) {
                QVERIFY(rig.work->jobRunning());
                rig.work->Timer4_Timer();
                rig.work->Data_poll();
                clearNow = rig.work->dataClear();
            }
        });
        rig.tick();
        QCOMPARE(rig.received(1), QStringList{read(0, "0080")});
        QVERIFY(!clearNow);
        QCOMPARE(rig.model.Poll_type, 1);
        // The scan after the clear probes 94 absent addresses: keep the short time-out
        // (a choice outside 1..14 leaves the time-out as it was).
        rig.comm->setTimeOut(5);
        rig.model.Time_Count = 0;
        rig.tick();
        const QStringList r = rig.received(2);
        QCOMPARE(r.value(1), write(0, "0000", "9999"));
        QVERIFY(!rig.work->jobRunning());
    }

    // A state outside 0..6 returns to polling, and a waiting request is served next.
    void unknownStateReturnsToPolling()
    {
        Rig rig({"--channels", "1"});
        QVERIFY(rig.open());
        rig.present({0});
        rig.model.Com_state = 42;
        rig.tick();
        QCOMPARE(rig.model.Com_state, int(Com_poll));
        QVERIFY(rig.receivedBeforeSentinel().isEmpty());
        rig.tick();
        QCOMPARE(rig.received(1), QStringList{read(0, "0080")});
    }

    // Nothing to do (no channel present, dialog open, port gone): the scheduler slows down
    // instead of spinning, and picks up again when there is work.
    void slowTicksWhenIdle()
    {
        Rig rig({"--channels", "1"});
        QVERIFY(rig.open());
        rig.model.Ch_noreply.fill(1);
        rig.model.Com_state = Com_poll;
        rig.tick();
        QCOMPARE(rig.work->schedulerInterval(), LineWork::IdleIntervalMs);
        rig.present({0});
        rig.tick();
        QCOMPARE(rig.work->schedulerInterval(), LineWork::BusyIntervalMs);
    }

    // The scheduler through the event loop with nothing present uses little CPU.
    void idleSchedulerDoesNotSpin()
    {
        Rig rig({"--channels", "1"});
        QVERIFY(rig.startSimOnly());
        rig.work->communicate();
        QCOMPARE(rig.model.Com_state, int(Com_start));
        rig.model.Com_state = Com_poll; // as after a scan that found nothing
        rig.model.Ch_noreply.fill(1);
        QSignalSpy refresh(rig.work.get(), &LineWork::refreshRequested);
        QElapsedTimer wall;
        wall.start();
        const std::clock_t cpu0 = std::clock();
        QTest::qWait(1000);
        const double cpuMs = double(std::clock() - cpu0) * 1000.0 / CLOCKS_PER_SEC;
        rig.work->shutdown();
        QVERIFY2(refresh.size() <= 1000 / LineWork::IdleIntervalMs + 2, qPrintable(QString::number(refresh.size())));
        QVERIFY(refresh.size() >= 3);
        QVERIFY2(cpuMs < 0.05 * wall.elapsed(), qPrintable(QString::number(cpuMs)));
    }

    // An exchange error of the serial layer (device gone) never ends the program: it is a
    // missing reply, posted requests are still served, and the port is reopened when the
    // device comes back.
    void vanishedPortIsReopened()
    {
        Rig rig({"--channels", "1"});
        QVERIFY(rig.open());
        rig.present({0});
        rig.model.Com_state = Com_poll;
        rig.sim.command("set 1 pv 321");
        rig.tick();
        QCOMPARE(rig.model.Pv_data[0], qint16(321));

        rig.sim.command("hangup");
        QSignalSpy err(rig.work.get(), &LineWork::communicationErrorVisible);
        rig.tick();
        QVERIFY(rig.model.Com_err);
        QCOMPARE(err.size(), 1);
        QVERIFY(rig.work->line().portLost());
        QCOMPARE(rig.work->schedulerInterval(), LineWork::PortLostIntervalMs);

        // A whole-channel job posted meanwhile still ends, so its poster resumes.
        rig.model.Write_busy = true;
        ComRequest all;
        all.state = Com_sendAll;
        all.ch = 0;
        rig.model.Para_data[0][10] = 999;
        QVERIFY(rig.model.post(all));
        rig.tick(2);
        QVERIFY(!rig.model.Write_busy);
        QCOMPARE(rig.model.Para_data[0][10], qint16(0)); // not confirmed: last value seen
        QVERIFY(rig.work->line().portLost());

        QVERIFY(!rig.sim.command("reopen").isEmpty());
        rig.sim.command("set 1 pv 654");
        rig.model.Poll_type = 0;
        rig.tick();
        QVERIFY(!rig.work->line().portLost());
        QCOMPARE(rig.model.Pv_data[0], qint16(654));
        QVERIFY(!rig.model.Com_err);
        QCOMPARE(err.last().first().toBool(), false);
        QCOMPARE(rig.work->schedulerInterval(), LineWork::BusyIntervalMs);
    }

    // A scan cut short by a vanished port decides no presence: the start-up job stays
    // and runs whole once the port is back.
    void scanWaitsForVanishedPort()
    {
        // Every address but one answers: the scan costs one time-out, and the rig's long
        // one lets no answer be taken for a missing one.
        Rig rig({"--channels", "1,3-95"});
        QVERIFY(rig.open());
        rig.model.Ch_noreply.fill(0);
        rig.model.Com_state = Com_start;
        QSignalSpy done(rig.work.get(), &LineWork::startupScanDone);
        rig.sim.command("hangup");
        rig.tick(2);
        QCOMPARE(done.size(), 0);
        QCOMPARE(rig.model.Com_state, int(Com_start));
        for (qint16 n : rig.model.Ch_noreply)
            QCOMPARE(n, qint16(0));
        rig.sim.command("reopen");
        rig.tick();
        QCOMPARE(done.size(), 1);
        QCOMPARE(rig.model.Com_state, int(Com_poll));
        QCOMPARE(rig.model.Ch_noreply[0], qint16(0));
        QCOMPARE(rig.model.Ch_noreply[1], qint16(1));
    }

    // The line yields between two exchanges of a job, never before its first (a poll step
    // has none), and inside every reply wait. A tick there does nothing; a shut-down there
    // cuts the job short as a lost port does: the exchange that waits is abandoned, no
    // further one is made, a scan decides no presence, a transfer's poster resumes, and
    // the port closes as soon as the job has returned.
    void shutdownInYieldCutsJobShort_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("inWait");
        QTest::addColumn<int>("framesBeforeEnd");
        const QString silent = QStringLiteral("fault 1 noreply");
        QTest::newRow("start-up scan, between exchanges") << int(Com_start) << QString() << false << 3;
        // Two tries each to the silent channel.
        QTest::newRow("transfer, between exchanges") << int(Com_sendAll) << silent << false << 6;
        QTest::newRow("re-read, between exchanges") << int(Com_reread) << silent << false << 6;
        // The first exchange's two tries and the second's first.
        QTest::newRow("transfer, in a reply wait") << int(Com_sendAll) << silent << true << 3;
        QTest::newRow("re-read, in a reply wait") << int(Com_reread) << silent << true << 3;
    }
    void shutdownInYieldCutsJobShort()
    {
        QFETCH(int, state);
        QFETCH(QString, fault);
        QFETCH(bool, inWait);
        QFETCH(int, framesBeforeEnd);
        Rig rig({"--channels", "1"});
        QVERIFY(rig.open());
        rig.present({0});
        int pauses = 0;
        rig.work->setYield([&] { pauses += rig.work->line().inExchange() ? 0 : 1; });
        rig.model.Com_state = Com_poll;
        rig.tick();
        QCOMPARE(pauses, 0);
        QCOMPARE(rig.receivedBeforeSentinel().size(), 1);

        if (!fault.isEmpty())
            rig.sim.command(fault);
        // Long tries: an exchange that went on waiting would show in the time to the end,
        // longer than the job needs to return on a loaded machine. Between exchanges a
        // silent channel's tries only pass: short ones.
        constexpr int longTryMs = 4000;
        if (inWait)
            rig.comm->setTimeOut(longTryMs);
        else if (!fault.isEmpty())
            rig.comm->setTimeOut(SilentTimeOutMs);
        rig.model.Ch_noreply.fill(0); // a scan that decided presence would change these
        rig.model.Write_busy = true;
        rig.model.Write_ch = 0;
        rig.model.ReRead_ch = 0;
        rig.model.Com_state = state;
        QSignalSpy closed(rig.work.get(), &LineWork::lineClosed);
        QSignalSpy done(rig.work.get(), &LineWork::startupScanDone);
        bool nested = false;
        bool inYield = false;
        QElapsedTimer sinceEnd;
        rig.work->setYield([&] {
            nested = nested || inYield;
            const bool waiting = rig.work->line().inExchange();
            if (!waiting)
                ++pauses;
            if (sinceEnd.isValid())
                return;
            // Between exchanges: the third pause. In a wait: the first wait of the second exchange.
            const bool now = inWait ? waiting && pauses == 1 : !waiting && pauses == 3;
            if (!now)
                return;
            inYield = true;
            rig.work->Timer4_Timer(); // jobs never nest
            rig.work->wake();
            inYield = false;
            rig.work->shutdown();
            sinceEnd.start();
        });
        pauses = 0;
        rig.tick();
        QVERIFY(sinceEnd.isValid());
        QVERIFY(!nested);
        QVERIFY2(sinceEnd.elapsed() < longTryMs / 2,
                 qPrintable(QStringLiteral("closed %1 ms after the end request").arg(sinceEnd.elapsed())));
        QCOMPARE(closed.size(), 1);
        QVERIFY(!rig.work->jobRunning());
        QCOMPARE(rig.comm->CommID(), -1);
        // What went out before the end, and nothing after it.
        QCOMPARE(rig.receivedBeforeSentinel().size(), framesBeforeEnd);
        QCOMPARE(done.size(), 0);
        for (qint16 n : rig.model.Ch_noreply)
            QCOMPARE(n, qint16(0));
        if (state == Com_sendAll)
            QVERIFY(!rig.model.Write_busy);
    }

    // Nothing inside a yield reaches the line: an exchange asked for there is refused with
    // nothing sent, and a poll or a tick there does nothing; the held exchange goes on.
    void noExchangeInsideYield_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("inWait");
        QTest::newRow("poll, in its reply wait") << int(Com_poll) << true;
        QTest::newRow("re-read, between two exchanges") << int(Com_reread) << false;
        QTest::newRow("re-read, in a reply wait") << int(Com_reread) << true;
    }
    void noExchangeInsideYield()
    {
        QFETCH(int, state);
        QFETCH(bool, inWait);
        Rig rig({"--channels", "1"});
        QVERIFY(rig.open());
        rig.present({0});
        rig.sim.command(QStringLiteral("fault 1 noreply"));
        rig.comm->setTimeOut(SilentTimeOutMs);
        rig.model.ReRead_ch = 0;
        rig.model.Com_state = state;
        int asked = 0;
        QStringList answers;
        rig.work->setYield([&] {
            if (asked > 0 || rig.work->line().inExchange() != inWait)
                return;
            ++asked;
            answers << rig.work->line().exchange(0, QStringLiteral(" "), QStringLiteral("00A1"), QString(), 1);
            rig.work->Data_poll();
            rig.work->Timer4_Timer();
        });
        rig.tick();
        QCOMPARE(asked, 1);
        QCOMPARE(answers, QStringList{QString()});
        const QStringList sent = rig.receivedBeforeSentinel();
        QVERIFY(!sent.isEmpty());
        QVERIFY2(!sent.contains(read(0, QStringLiteral("00A1"))), qPrintable(sent.join(QLatin1Char('|'))));
        // The poll's own exchange, two tries, and no second poll.
        if (state == Com_poll)
            QCOMPARE(sent.size(), 2);
    }

    // Shut-down stops the scheduler and closes the port; a shut-down asked for inside a
    // job closes after that job.
    void shutdownClosesThePort()
    {
        Rig rig({"--channels", "1"});
        QVERIFY(rig.open());
        rig.present({0});
        rig.model.Com_state = Com_poll;
        QSignalSpy closed(rig.work.get(), &LineWork::lineClosed);
        connect(rig.work.get(), &LineWork::refreshRequested, this, [&] {
            rig.work->shutdown();
            QCOMPARE(closed.size(), 0);
        });
        rig.tick();
        QCOMPARE(closed.size(), 1);
        QVERIFY(rig.work->End_flag());
        QVERIFY(!rig.work->schedulerActive());
        QCOMPARE(rig.comm->CommID(), -1);
        rig.tick();
        QCOMPARE(rig.received(1).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TstLine)
#include "tst_line.moc"
