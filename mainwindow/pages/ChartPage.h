#pragma once
// The chart page: the trend chart of up to 95 channels. The chart keeps its own run
// state and files; the page gives it the values and its start-up restore.

#include <QWidget>

class Varkel_ChartCtl;

struct Model;

namespace platform {
class Settings;
}

class ChartPage : public QWidget
{
    Q_OBJECT
public:
    ChartPage(Model &model, platform::Settings &settings, QWidget *parent = nullptr);

    // The controls others may touch: the shell and the tests.
    struct Ui {
        Varkel_ChartCtl *Varkel_ChartCtl1 = nullptr;
    };
    const Ui &ui() const { return m_ui; }

    // The PV and SV texts of all 95 channels, after every poll step whichever page shows.
    void feed();
    // The start-up step after the settings restore: the chart's settings from its files.
    void systemInit();

private:
    Ui m_ui;
    Model &m_model;
};
