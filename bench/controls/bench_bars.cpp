// Cost of one display refresh of a bar graph page (40 bars: NumDecimals, Max, Min,
// Alarmstatas, NumDecimals read back, Value, then the repaint), and of the output bar
// pair, as a share of one 19200-baud exchange (13.5 ms). Target: below 0.05.
#include "controls/bargraph/BarGr.h"
#include "controls/mvbar/MV_BerGraph.h"
#include "core/Model.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Sets up one page of bar graphs and an output bar pair on a single host widget, then times a
// series of refresh patterns on them. Each pattern is a callback that perTick runs 400 times, and
// report prints its cost against one exchange. The bars and their channel values are shared, so a
// pattern starts from what the one before it left.
constexpr double ExchangeMs = 13.5;
constexpr int Ticks = 400;
constexpr int Page = 40;

// Limits and PV are integers in tenths when decimals is not 0: a pv of 235 then means 23.5.
struct Chan {
    int decimals;
    qint16 high, low, pv, status;
};

// One refresh as the main window does it, by typed calls or by property name.
void refreshTyped(BarGr &b, const Chan &c)
{
    b.setVisible(true);
    // Has to come before the value, whose scale follows the decimals read back from the bar. Any
    // count other than 0 divides by 10, so a high of 4000 becomes 400.0.
    b.setNumDecimals(quint8(c.decimals));
    const float scale = c.decimals ? 10.f : 1.f;
    b.setMax(c.high / scale);
    b.setMin(c.low / scale);
    b.setAlarmstatas(c.status);
    const int m = b.numDecimals();
    b.setValue(m ? c.pv / 10.f : float(c.pv));
}

// Keeps the order of refreshTyped, but each access goes through Qt's name lookup and a QVariant. A
// misspelt name would not stop the run: setProperty would just add a dynamic property.
void refreshByName(BarGr &b, const Chan &c)
{
    b.setProperty("Visible", true);
    b.setProperty("NumDecimals", c.decimals);
    const float scale = c.decimals ? 10.f : 1.f;
    b.setProperty("Max", c.high / scale);
    b.setProperty("Min", c.low / scale);
    b.setProperty("Alarmstatas", c.status);
    const int m = b.property("NumDecimals").toInt();
    b.setProperty("Value", m ? c.pv / 10.f : float(c.pv));
}

// Per tick: the sets, and the repaint they caused (delivered by the event loop).
struct Cost {
    double setMs = 0, paintMs = 0;
    double total() const { return setMs + paintMs; }
};

// Returns means, not medians: 80,000,000 ns over 400 ticks is 0.2 ms. The paint share covers
// whatever events the loop delivers after the sets.
Cost perTick(const std::function<void(int)> &tick)
{
    QElapsedTimer t;
    qint64 sets = 0, paints = 0;
    for (int i = 0; i < Ticks; ++i) {
        t.start();
        tick(i);
        sets += t.nsecsElapsed();
        t.start();
        QCoreApplication::processEvents();
        paints += t.nsecsElapsed();
    }
    return {double(sets) / 1e6 / Ticks, double(paints) / 1e6 / Ticks};
}

void report(const char *what, const Cost &c)
{
    std::printf("%-50s sets %7.4f ms + paint %7.4f ms = %.4f of one exchange\n", what, c.setMs, c.paintMs,
                c.total() / ExchangeMs);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Model model;

    QWidget host;
    // Two rows of 20 bars, with 60 pixels below for the output pair. Bar 25 lands in column 5 of
    // the second row, at (200, 190).
    host.resize(20 * 40, 2 * 190 + 60);
    std::vector<std::unique_ptr<BarGr>> bars;
    std::vector<Chan> chans;
    for (int i = 0; i < Page; ++i) {
        auto b = std::make_unique<BarGr>(model, &host);
        b->move((i % 20) * 40, (i / 20) * 190);
        b->setNrPM(quint8(i + 1));
        bars.push_back(std::move(b));
        chans.push_back({1, 4000, -1000, qint16(100 + 10 * i), 0});
    }
    MV_BerGraph mv1(&host), mv2(&host);
    mv1.InitProperties();
    mv2.InitProperties();
    mv1.move(0, 390);
    mv2.move(200, 390);
    host.show();
    // Several rounds, so that showing the window and its first paint are over before anything is
    // timed.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();

    const auto page = [&](auto refresh) {
        for (int i = 0; i < Page; ++i)
            refresh(*bars[size_t(i)], chans[size_t(i)]);
    };

    std::printf("One page refresh of %d bar graphs (%d ticks each)\n", Page, Ticks);
    // All setters still run, with the values the bars already hold after the first tick.
    report("nothing changed", perTick([&](int) { page(refreshTyped); }));
    report("one channel's PV changed (one poll exchange)", perTick([&](int t) {
               // Page is even, so a channel meets the same sign at every visit: channel 1 gains 7
               // ten times and goes from 110 to 180, inside the bar's range.
               chans[size_t(t % Page)].pv += (t & 1) ? 7 : -7;
               page(refreshTyped);
           }));
    report("every PV and colour changed (worst case)", perTick([&](int t) {
               for (int i = 0; i < Page; ++i) {
                   chans[size_t(i)].pv = qint16((t * 37 + i * 53) % 4000);
                   // The status flips every tick and neighbouring bars are in opposite phase, so
                   // each refresh changes all 40.
                   chans[size_t(i)].status = qint16((t + i) & 1 ? 0x0004 : 0);
               }
               page(refreshTyped);
           }));
    report("every PV and colour changed, by property name", perTick([&](int t) {
               for (int i = 0; i < Page; ++i) {
                   chans[size_t(i)].pv = qint16((t * 41 + i * 59) % 4000);
                   chans[size_t(i)].status = qint16((t + i) & 1 ? 0 : 0x0008);
               }
               page(refreshByName);
           }));

    // Status is not written here, so the bars keep the mix the by-name pattern left. Updating the
    // host marks its whole area for repaint, whatever the setters asked for.
    report("page switched to: every bar repainted whole", perTick([&](int t) {
               for (int i = 0; i < Page; ++i)
                   chans[size_t(i)].pv = qint16((t * 43 + i * 61) % 4000);
               page(refreshTyped);
               host.update();
           }));

    std::printf("Output bar pair (one-channel display)\n");
    // The colours repeat every tick and only the values move, one bar rising from 0 to 399 while
    // the other falls from 1000 to 601.
    report("MvColor and MvValue of both, value changed", perTick([&](int t) {
               mv1.setMvColor(0xFF0000);
               mv1.setMvValue(qint16(t % 1000));
               mv2.setMvColor(0x00FFFF);
               mv2.setMvValue(qint16(1000 - t % 1000));
           }));
    return 0;
}
