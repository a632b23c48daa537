#pragma once
// The main window on the controller simulator, as the line suites of the window use it:
// a settings store and a set clock in a temporary folder, scripted message answers, the
// line work made by the window, ticks run by hand.
#include "core/Model.h"
#include "line/LineWork.h"
#include "link/STDComm.h"
#include "mainwindow/MainDisp.h"
#include "mainwindow/pages/SettingPage.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Messages.h"
#include "resources/StringTable.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/SimProcess.h"

#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <initializer_list>
#include <tuple>
#include <memory>

struct LineKit {
    QTemporaryDir dir;
    Model m;
    platform::Settings settings{dir.filePath(QStringLiteral("store.ini"))};
    platform::ManualClock clock{QDateTime(QDate(2024, 5, 2), QTime(8, 0, 0))};
    platform::ScriptedMessages msgs;
    int beeps = 0;
    SimProcess sim;
    std::unique_ptr<MainDisp> w;
    LineWork *lw = nullptr;

    explicit LineKit(QStringList simArgs) : sim(simArgs << QStringLiteral("--still"))
    {
        setLanguage(Language::English);
        platform::setMessages(&msgs);
        platform::setBeepHook([this] { ++beeps; });
        m.His_File = dir.filePath(QStringLiteral("His_2024_5_2_8_0.txt"));
        w = std::make_unique<MainDisp>(m, settings, clock);
        w->CHname_read();
        w->settingPage()->ui().Option1[0]->setChecked(true);
    }
    ~LineKit()
    {
        w.reset();
        platform::setBeepHook({});
        platform::setMessages(nullptr);
    }

    // Simulator on COM1, the port opened and tested with the chosen time-out, the given
    // channels marked present as a scan would, the scheduler polling. Log emptied.
    // Where every request is answered, LongestTimeOut keeps a reply that load delays from
    // being tried again and counted twice.
    static constexpr int LongestTimeOut = 14; // 4 s
    bool open(std::initializer_list<int> present, int timeCount = 1)
    {
        if (!sim.start())
            return false;
        sim.pointCom(1);
        m.Time_Count = qint16(timeCount);
        w->QTR100Com->setEventsCheck(true); // as the run loop sets it: exchanges block
        lw = w->createLineWork();
        if (!lw || lw->portSetup().Comm_open() != QLatin1String("ok"))
            return false;
        m.Ch_noreply.fill(1);
        for (int ch : present) {
            m.Ch_noreply[size_t(ch)] = 0;
            m.Model_data[size_t(ch)] = 0x0101;
        }
        m.Com_state = Com_poll;
        beeps = 0;
        sim.clearLog();
        return true;
    }

    void tick(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            lw->Timer4_Timer();
    }

    // Frames received since the log was emptied, waiting for the log to catch up (as long
    // as a loaded machine may need: a log that has caught up returns at once).
    QStringList received(int atLeast)
    {
        QStringList r = sim.received();
        // The caller compares what came, whether or not it is all.
        std::ignore = QTest::qWaitFor(
            [&] {
                r = sim.received();
                return r.size() >= atLeast;
            },
            30000);
        return r;
    }

    // What the controller of channel ch holds for an item ("get" answers 4 hex digits).
    qint16 held(int ch, const QString &code)
    {
        return qint16(sim.command(QStringLiteral("get %1 item %2").arg(ch + 1).arg(code)).toUShort(nullptr, 16));
    }

    // Monotonic times (s) at which the simulator received the given frame.
    QList<double> receivedAt(const QString &f)
    {
        QList<double> out;
        const QString escaped = SimProcess::escape(f);
        for (const QString &l : sim.log()) {
            const QStringList parts = l.split(QLatin1Char(' '));
            if (parts.size() >= 3 && parts[1] == QLatin1String("RX") && l.section(QLatin1Char(' '), 2) == escaped)
                out << parts[0].toDouble();
        }
        return out;
    }

    QStringList historyLines() const { return fileLines(m.His_File); }
};
