#pragma once
// The all-channels page: one data set of setting values (Batch_data) with a tick per
// item, edited through the window's entry dialogs, kept in channel files, and sent to
// every present channel by the Transmit.

#include "core/RangeRules.h"
#include "dialogs/SettingDataFile.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;

struct MainDispServices;
struct Model;

namespace platform {
class Settings;
}

class AllChannelsPage : public QWidget
{
    Q_OBJECT
public:
    AllChannelsPage(Model &model, const platform::Settings &settings, const MainDispServices &services,
                    QWidget *parent = nullptr);

    // The controls others may touch: the shell and the tests.
    struct Ui {
        QLabel *Label2 = nullptr;
        // Indexed as the set's files hold the items: item - setdata::FirstItem.
        std::array<QPushButton *, setdata::ValueCount> Cmd_change2{};
        std::array<QCheckBox *, setdata::ValueCount> Option_Check{};
        std::array<QLabel *, setdata::ValueCount> Setdata_Para2{};
        std::array<QPushButton *, 3> Command2{};
    };
    const Ui &ui() const { return m_ui; }

    // The page has a button for index i (item i + setdata::FirstItem) when the item is one
    // of the set (the table says which).
    static bool hasBatchButton(int i);

    // Tick box of index Index: its button and value label follow the tick.
    void Option_Check_Click(int Index);
    // Item button: edits the Batch_data of index Index in Setting2_Disp or Select2_Disp.
    void Cmd_change2_Click(int Index);
    void Command2_Click(int Index); // 0 Save, 1 Load, 2 Transmit
    // 1 when the copy box of an item of the set is ticked; what the ticked-items job sends.
    int copyBoxValue(int item) const;
    // True while the Transmit posts its channels (the page's three buttons are off).
    bool transmitRunning() const { return m_transmitting; }

    // The value labels from the data set.
    void refresh();

    // The page's keys: "LogSetting " and "LogSetting_data " + the index, the copy
    // tick and the data set's value.
    void restore(const platform::Settings &s);
    void save(platform::Settings &s) const;

signals:
    // Entry dialogs for Batch_data(Sel_item): a number within range; a selection.
    void setting2DialogRequested(const RangeResult &range);
    void select2DialogRequested();
    // A whole-channel write was posted.
    void jobPosted();

private:
    void buildControls();
    void setCaptions();
    void allChannelsSave();
    void allChannelsLoad();
    void allChannelsTransmit();
    QString chooseSetdataFile(bool save, const QString &startFolder);
    QString channelName(int ch) const;
    // The Transmit's refusal for a channel under auto-tuning.
    void refuseTransmit(int ch);
    // Posts channel ch's write, waiting while the line is busy; false when the page or
    // the program has gone meanwhile.
    bool transmitChannel(int ch);
    void setButtonsEnabled(bool on);

    Ui m_ui;
    Model &m_model;
    const platform::Settings &m_settings;
    const MainDispServices &m_services;
    bool m_transmitting = false;
};
