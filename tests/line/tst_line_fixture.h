#pragma once
// Shared rig of the line-work suites: the simulator on a pty, one link object, the
// model, a settings store and a clock in a temporary folder, and the LineWork under test.
// Ticks are run by hand (Timer4_Timer) unless a test starts the scheduler with communicate().
#include "core/Model.h"
#include "line/LineWork.h"
#include "link/STDComm.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "resources/StringTable.h"
#include "tests/support/FrameChecksum.h"
#include "tests/support/ItemReference.h"
#include "tests/support/SimProcess.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace linetest {

// A request frame as the controllers must receive it.
inline QString frame(int ch, const QString &cmd, const QString &item, const QString &data = QString())
{
    const QString body = QString(QChar(char16_t(ch + 32))) + QLatin1Char(' ') + cmd + item + data;
    return QChar(0x02) + body + frameChecksum(body) + QChar(0x03);
}
inline QString read(int ch, const QString &item)
{
    return frame(ch, QStringLiteral(" "), item);
}
inline QString write(int ch, const QString &item, const QString &data)
{
    return frame(ch, QStringLiteral("P"), item, data);
}

// The reads of a channel's settings at start and at a re-read, in the order the controller
// must see them: the reference's settings for the channel's option words.
inline QStringList settingReads(int ch, int opt, int opt2)
{
    QStringList f;
    for (int k : itemref::readSet(opt, opt2))
        f << read(ch, QString::fromLatin1(itemref::Rows[k].code));
    return f;
}

// A positive reply to a read as a controller frames it, and the hexadecimal text the
// simulator's "garbage-before" fault takes to put it on the line ahead of the real reply.
inline QString ackReply(int ch, const QString &item, const QString &data)
{
    const QString body = QString(QChar(char16_t(ch + 32))) + QStringLiteral("  ") + item + data;
    return QChar(0x06) + body + frameChecksum(body) + QChar(0x03);
}
inline QString hexOf(const QString &bytes)
{
    return QString::fromLatin1(bytes.toLatin1().toHex());
}

// Lines of a history file after its two header lines, without CR LF.
inline QStringList historyLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList out;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (!l.isEmpty())
            out << QString::fromUtf8(l.endsWith('\r') ? l.chopped(1) : l);
    return out;
}

struct Rig {
    QTemporaryDir dir;
    Model model;
    platform::Settings settings{dir.filePath("store.ini")};
    platform::ManualClock clock{QDateTime(QDate(2024, 3, 7), QTime(9, 5, 0))};
    STDCommPtr comm = createSTDComm();
    SimProcess sim;
    std::unique_ptr<LineWork> work;
    int beeps = 0; // beeps the line work asked the window for

    explicit Rig(QStringList simArgs = {}) : sim(simArgs << QStringLiteral("--still"))
    {
        setLanguage(Language::English);
        // 3000 ms: a reply of the simulator on a loaded machine is never taken for a
        // missing one and tried again. Cases where silence is the point set a short one.
        model.Time_Count = 13;
        model.His_File = dir.filePath("His_2024_3_7_9_5.txt");
        comm->setEventsCheck(true); // as the run loop sets it: exchanges block
        work = std::make_unique<LineWork>(model, *comm, settings, clock);
        QObject::connect(work.get(), &LineWork::beepRequested, [this] { ++beeps; });
    }

    // Starts the simulator, points COM1 at it and opens the port with the stored
    // settings (the connection test included). Leaves the log empty.
    bool open()
    {
        if (!sim.start())
            return false;
        sim.pointCom(1);
        const bool ok = work->portSetup().Comm_open() == QLatin1String("ok");
        sim.clearLog();
        return ok;
    }
    bool startSimOnly()
    {
        if (!sim.start())
            return false;
        sim.pointCom(1);
        return true;
    }

    // Marks the given channels present (as a scan would) without scanning.
    void present(std::initializer_list<int> chs, int opt = 0)
    {
        model.Ch_noreply.fill(1);
        for (int ch : chs) {
            model.Ch_noreply[size_t(ch)] = 0;
            model.Opt_data[size_t(ch)] = qint16(opt);
            model.Model_data[size_t(ch)] = 0x0101;
        }
    }

    void tick(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            work->Timer4_Timer();
    }

    // Frames received since the last clearLog(), waiting for the log to catch up with
    // `atLeast` of them (a ceiling a loaded machine does not reach; met, it returns at once).
    QStringList received(int atLeast = 0)
    {
        QStringList r = sim.received();
        (void)QTest::qWaitFor(
            [&] {
                r = sim.received();
                return r.size() >= atLeast;
            },
            10000);
        return r;
    }

    // Every frame the code under test has sent, known to be complete (then the log is
    // cleared): a sentinel read of an item the program never exchanges goes out behind
    // them, through the link when its port is open, else straight onto the line.
    QStringList receivedBeforeSentinel()
    {
        const QString sentinel = read(0, QStringLiteral("00A0"));
        if (comm->CommID() >= 0)
            comm->RWcomm(QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("00A0"),
                         QString(), 1);
        else
            sim.writeAsProgram(sentinel.toLatin1());
        return sim.receivedBefore(sentinel);
    }

    QStringList history() const { return historyLines(model.His_File); }
};

} // namespace linetest
