#pragma once
// The main display: the 20-channel list (PV, SV, unit and status lamps per channel, five
// tabs of 20 channels) or one of the three bar graph groups, chosen by the display
// selection. The bar graphs ask for their scaling-limit entry, which the window owns.

#include "core/RangeRules.h"

#include <QStringList>
#include <QWidget>

#include <array>

class BarGr;
class QGroupBox;
class QLabel;
class QRadioButton;
class QTabBar;
class QVBoxLayout;

struct Model;

namespace platform {
class Settings;
}

class ListPage : public QWidget
{
    Q_OBJECT
public:
    ListPage(Model &model, const platform::Settings &settings, QWidget *parent = nullptr);

    // The controls others may touch: the shell and the tests.
    struct Ui {
        QGroupBox *Frame6 = nullptr;
        std::array<QRadioButton *, 4> Option2{};
        QWidget *List20 = nullptr; // the 20-channel list (tab strip and rows)
        QTabBar *TabStrip1 = nullptr;
        std::array<QGroupBox *, 20> Frame_All{};
        std::array<QLabel *, 20> DispPv{}, DispSv{}, Label_Unit{}, Label_A1{}, Label_A2{}, Label_A3{}, Label_A4{},
            Label_HB{}, Label_LP{}, Label_SB{}, Label_at{};
        QGroupBox *Frame3 = nullptr, *Frame4 = nullptr, *Frame5 = nullptr;
        std::array<BarGr *, 95> BarGr1{};
    };
    const Ui &ui() const { return m_ui; }

    // Base channel of the 20-channel list's selected tab (0, 20, 40, 60, 80).
    int listBase() const;

    void Option2_Click(int Index); // 20-channel list or one of the bar graph groups
    void TabStrip1_Click();        // page of the 20-channel list

    // The 95 names in channel order: the bar graphs' tooltips and numbers, and the
    // frame captions of the list's tab.
    void setChannelNames(const QStringList &names);

    // The list or the chosen bar graph group from the model.
    void refresh();

    // raw / 10^decimals (0..4) as the bar graphs take it: the float that the value's
    // display text with that many decimals reads back as.
    static float scaledValue(int raw, int decimals);

signals:
    // A bar graph's scaling-limit entry.
    void limitDialogRequested(const RangeResult &range);

private:
    void buildSelection(QVBoxLayout *v);
    void buildList(QVBoxLayout *v);
    QGroupBox *buildBarFrame(QVBoxLayout *v, int first, int last);
    void setCaptions();
    void refreshList20();
    void refreshBarGroup(int first, int last);

    Ui m_ui;
    std::array<QLabel *, 20> Label_PV{}, Label_SV{};

    Model &m_model;
    const platform::Settings &m_settings;

    // What the refresh last gave each bar graph, so an unchanged channel costs nothing.
    struct BarFeed {
        bool limits = false; // hi/lo/n below were set
        quint8 n = 0;
        qint16 hi = 0, lo = 0;
        bool value = false; // m/v below were set
        quint8 m = 0;
        float v = 0;
    };
    std::array<BarFeed, 95> m_barFeed{};
};
