// Cost of the display refresh that follows every poll exchange, per page, printed as a
// ratio to one exchange's line time at 19200 baud (13.5 ms); the target is below 0.05.
// Each figure includes the 190 PV/SV texts to the trend chart, which every refresh sends.
//  - "steady": one channel's PV changes per exchange, as the poll rotation reads them;
//  - "all":    every channel's PV changes between refreshes (the worst case);
//  - "+paint": the same followed by the repaint the event loop does after the refresh.
// Runs on Qt's offscreen screen with a settings store in a temporary folder.
#include "core/Model.h"
#include "mainwindow/MainDisp.h"
#include "mainwindow/pages/ListPage.h"
#include "mainwindow/pages/OneChannelPage.h"
#include "mainwindow/pages/SettingPage.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/ui/Messages.h"
#include "tests/support/ScriptedMessages.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

constexpr double ExchangeMs = 13.5; // one request/reply at 19200 baud
constexpr int Rounds = 400;

void fill(Model &m)
{
    for (int ch = 0; ch < 95; ++ch) {
        const size_t c = size_t(ch);
        m.Model_data[c] = ch % 19 == 9 ? 0 : 1;
        m.Para_data[c][54] = qint16(ch % 3 == 0 ? 1 : ch % 3 == 1 ? 0 : 32);
        m.Para_data[c][66] = 2;
        m.Unit_str[c] = QStringLiteral("kPa");
        m.Opt_data[c] = 0x17F;
        m.Stat_data[c] = qint16(ch % 11 == 4 ? 0x5 : 0x1);
        m.Pv_data[c] = qint16(200 + ch * 37);
        m.Para_data[c][10] = 1500;
        m.Para_data[c][29] = 4000;
        m.Para_data[c][30] = -1000;
        m.Para_data[c][12] = ch % 5 ? 30 : 0;
        m.Para_data[c][39] = 1;
        m.Mv1_data[c] = qint16((ch * 97) % 1000);
        m.Mv2_data[c] = qint16((ch * 41) % 1000);
    }
    for (int k = 10; k <= 66; ++k)
        m.Batch_data[size_t(k)] = qint16(k);
}

// Lets the event loop run for a while (layouts, paints), sleeping in the loop.
void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Page {
    const char *name;
    std::function<void(MainDisp &)> show;
};

// Milliseconds per refresh over Rounds refreshes; change() moves the model before each.
double measure(QApplication &app, MainDisp &w, const std::function<void(int)> &change, bool paint)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < Rounds; ++i) {
        change(i);
        w.SelectDispItem();
        if (paint)
            app.processEvents();
    }
    return double(t.nsecsElapsed()) / 1e6 / Rounds;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    platform::ScriptedMessages messages;
    platform::setMessages(&messages);
    platform::Settings settings(dir.filePath(QStringLiteral("store.ini")));
    platform::ManualClock clock;
    Model model;
    fill(model);

    MainDisp w(model, settings, clock);
    w.resize(1280, 900);
    w.show();
    settle(100);
    w.CHname_read();
    w.settingPage()->ui().Option1[0]->setChecked(true);

    auto view = [](int option2) {
        return [option2](MainDisp &m) {
            m.SSTab2->setCurrentIndex(0);
            m.listPage()->ui().Option2[size_t(option2)]->setChecked(true);
            m.listPage()->ui().List20->setVisible(option2 == 0);
            m.listPage()->ui().Frame3->setVisible(option2 == 1);
            m.listPage()->ui().Frame4->setVisible(option2 == 2);
            m.listPage()->ui().Frame5->setVisible(option2 == 3);
        };
    };
    const Page pages[] = {
        {"20-channel list", view(0)},
        {"bar graphs 1-40", view(1)},
        {"bar graphs 41-80", view(2)},
        {"bar graphs 81-95", view(3)},
        {"one channel, alarms",
         [](MainDisp &m) {
             m.SSTab2->setCurrentIndex(1);
             m.oneChannelPage()->ui().tb3_CHName->setCurrentIndex(4);
             m.oneChannelPage()->ui().SSTab1->setCurrentIndex(0);
         }},
        {"one channel, other",
         [](MainDisp &m) {
             m.SSTab2->setCurrentIndex(1);
             m.oneChannelPage()->ui().tb3_CHName->setCurrentIndex(4);
             m.oneChannelPage()->ui().SSTab1->setCurrentIndex(1);
         }},
        {"setting, item 10",
         [&model](MainDisp &m) {
             m.SSTab2->setCurrentIndex(2);
             model.Sel_item = 10;
         }},
        {"setting, item 11",
         [&model](MainDisp &m) {
             m.SSTab2->setCurrentIndex(2);
             model.Sel_item = 11;
         }},
        {"chart page (feed only)", [](MainDisp &m) { m.SSTab2->setCurrentIndex(3); }},
        {"logging page (feed only)", [](MainDisp &m) { m.SSTab2->setCurrentIndex(4); }},
        {"all channels", [](MainDisp &m) { m.SSTab2->setCurrentIndex(5); }},
    };

    // The poll rotation: one channel's PV moves per exchange.
    auto steady = [&model](int i) {
        const size_t c = size_t(i % 95);
        model.Pv_data[c] = qint16(model.Pv_data[c] + (i % 2 ? 1 : -1));
    };
    auto all = [&model](int i) {
        for (size_t c = 0; c < 95; ++c)
            model.Pv_data[c] = qint16(200 + int(c) * 37 + (i % 7));
    };

    std::printf("Display refresh per poll exchange, as a fraction of one exchange at 19200 baud "
                "(%.1f ms); target < 0.05\n",
                ExchangeMs);
    std::printf("%-26s %10s %10s %14s %12s\n", "page", "steady", "all", "steady+paint", "all+paint");
    double worstSteady = 0;
    for (const Page &p : pages) {
        p.show(w);
        for (int k = 0; k < 3; ++k) { // first fill and layout settle outside the clock
            w.SelectDispItem();
            settle(20);
        }
        const double s = measure(app, w, steady, false) / ExchangeMs;
        const double a = measure(app, w, all, false) / ExchangeMs;
        const double sp = measure(app, w, steady, true) / ExchangeMs;
        const double ap = measure(app, w, all, true) / ExchangeMs;
        worstSteady = std::max(worstSteady, s);
        std::printf("%-26s %10.4f %10.4f %14.4f %12.4f\n", p.name, s, a, sp, ap);
    }
    std::printf("worst steady refresh: %.4f of an exchange (%s)\n", worstSteady,
                worstSteady < 0.05 ? "within target" : "OVER TARGET");
    platform::setMessages(nullptr);
    return 0;
}
