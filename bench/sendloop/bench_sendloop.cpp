// The all-channels Transmit of three items over 95 channels, 1 to 12 present and answering
// 30 ms late on a paced 9600 baud line, one more present but silent: how long it takes
// against the line's time for the writes alone (the channels' chains), and how many frames
// other than writes the line carried between two channels' chains. A send that posts each
// channel as soon as the last one's input has been carried out spends its time in the
// chains: a ratio near 1 and no frame between two channels. Polls between channels put
// the silent controller's whole poll wait (tries x time-out) between two channels each
// time the rotation reaches it.
//
//   bench_sendloop [--timeout-choice N]   (the time-out menu's choice: 10 = 1000 ms,
//                                          14 = 4000 ms; default 10)
#include "core/ItemIds.h"
#include "core/Model.h"
#include "dialogs/SettingDataFile.h"
#include "line/LineWork.h"
#include "line/PortSetup.h"
#include "link/STDComm.h"
#include "mainwindow/MainDisp.h"
#include "mainwindow/pages/AllChannelsPage.h"
#include "platform/AppIdentity.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/ui/Messages.h"
#include "resources/StringTable.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/SimProcess.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr int Answering = 12; // channels 1..12
constexpr int Silent = 12;    // channel 13: answered the scan, silent now

bool isWrite(const QString &frame)
{
    return frame.size() > 8 && frame.at(3) == QLatin1Char('P');
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTR_SIM"))
        qputenv("QTR_SIM", QTR_SIM_PATH);
    platform::initApplicationIdentity();
    QApplication app(argc, argv);
    int choice = 10;
    const int at = int(app.arguments().indexOf(QStringLiteral("--timeout-choice")));
    if (at > 0 && at + 1 < app.arguments().size())
        choice = std::clamp(app.arguments().at(at + 1).toInt(), 1, 14);

    SimProcess sim({QStringLiteral("--pace"), QStringLiteral("--still"), QStringLiteral("--baud"),
                    QStringLiteral("9600"), QStringLiteral("--turnaround"), QStringLiteral("30"),
                    QStringLiteral("--channels"), QStringLiteral("1-%1").arg(Answering)});
    if (!sim.start()) {
        std::fprintf(stderr, "the simulator did not start\n");
        return 1;
    }
    sim.pointCom(1);
    setLanguage(Language::English);
    platform::ScriptedMessages msgs; // Yes to "replace the data of all units"
    platform::setMessages(&msgs);
    Model m;
    platform::Settings settings(home.filePath(QStringLiteral("store.ini")));
    platform::SystemClock clock;
    auto w = std::make_unique<MainDisp>(m, settings, clock);
    w->CHname_read();
    m.Time_Count = qint16(choice);
    w->QTR100Com->setEventsCheck(true);
    LineWork *lw = w->createLineWork();
    if (!lw || lw->portSetup().Comm_open() != QLatin1String("ok")) {
        std::fprintf(stderr, "the port did not open\n");
        return 1;
    }
    m.Ch_noreply.fill(1);
    for (int ch = 0; ch <= Silent; ++ch) {
        m.Ch_noreply[size_t(ch)] = 0;
        m.Model_data[size_t(ch)] = 0x0101;
    }
    m.Com_state = Com_poll;
    AllChannelsPage *page = w->allChannelsPage();
    for (QCheckBox *b : page->ui().Option_Check)
        if (b)
            b->setChecked(false);
    const int ticked[] = {item::Sv, item::IntegralTime, item::DerivativeTime};
    for (int item : ticked)
        page->ui().Option_Check[size_t(item - setdata::FirstItem)]->setChecked(true);

    // The scheduler's ticks back to back, as the program's timer runs them.
    QTimer ticks;
    ticks.setInterval(0);
    QObject::connect(&ticks, &QTimer::timeout, lw, [lw] { lw->scheduledTick(); });
    ticks.start();

    QElapsedTimer clockSend;
    qint64 chainsNs = 0;
    qint64 chainStart = 0;
    qint64 lastChainEnd = 0;
    int chains = 0;
    QObject::connect(lw, &LineWork::jobHold, lw, [&](bool held, bool inputWaits) {
        if (!inputWaits || !clockSend.isValid())
            return;
        if (held) {
            chainStart = clockSend.nsecsElapsed();
            return;
        }
        lastChainEnd = clockSend.nsecsElapsed();
        chainsNs += lastChainEnd - chainStart;
        if (++chains == Silent + 1)
            QCoreApplication::exit(0);
    });
    // The operator's click when the silent controller's poll is next in the rotation, between
    // two exchanges as a click comes (a timer fires inside the line's waits too, where no job
    // could start): the ticks pause until the exchange in flight has returned.
    QTimer click;
    click.setInterval(10);
    QElapsedTimer warm;
    warm.start();
    QObject::connect(&click, &QTimer::timeout, &app, [&] {
        if (ticks.isActive()) {
            if (warm.elapsed() >= 500 + 2 * PortSetup::timeoutForChoice(choice))
                ticks.stop();
            return;
        }
        if (lw->jobRunning())
            return;
        if (m.Poll_ch != Silent) {
            lw->Timer4_Timer(); // on to the silent controller: its poll is the next one
            return;
        }
        click.stop();
        ticks.start();
        sim.clearLog();
        clockSend.start();
        page->Command2_Click(2);
    });
    click.start();
    QTimer::singleShot(600000, &app, [] { QCoreApplication::exit(2); });
    if (QApplication::exec() != 0) {
        std::fprintf(stderr, "the Transmit did not end (%d of %d channels written)\n", chains, Silent + 1);
        return 1;
    }
    const double totalSecs = double(lastChainEnd) / 1e9;
    const double chainsSecs = double(chainsNs) / 1e9;
    ticks.stop();

    // Frames other than writes between the first and the last write of the send.
    QStringList frames;
    for (int i = 0; i < 100; ++i) {
        frames = sim.received();
        if (std::count_if(frames.begin(), frames.end(), isWrite) >= Answering * 3)
            break;
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    const auto first = std::find_if(frames.begin(), frames.end(), isWrite);
    const auto last = std::find_if(frames.rbegin(), frames.rend(), isWrite).base();
    int between = 0;
    int gaps = 0;
    int widest = 0;
    int run = 0;
    QChar previous;
    for (auto f = first; f < last; ++f) {
        if (!isWrite(*f)) {
            ++between;
            ++run;
            continue;
        }
        if (!previous.isNull() && f->at(1) != previous) {
            ++gaps;
            widest = std::max(widest, run);
        }
        run = 0;
        previous = f->at(1);
    }
    std::printf("Transmit of 3 items, channels 1-%d answering 30 ms late, channel %d silent, %d ms time-out, paced "
                "9600 baud\n",
                Answering, Silent + 1, PortSetup::timeoutForChoice(choice));
    std::printf("whole send: %.2f s; the channels' chains alone: %.2f s; ratio %.2f (aim: near 1)\n", totalSecs,
                chainsSecs, totalSecs / chainsSecs);
    std::printf("frames other than writes between two channels: %.1f on average over %d gaps, at most %d (aim: 0)\n",
                gaps > 0 ? double(between) / gaps : 0.0, gaps, widest);
    w.reset();
    platform::setMessages(nullptr);
    return 0;
}
