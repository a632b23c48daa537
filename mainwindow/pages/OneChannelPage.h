#pragma once
// The one-channel page: the chosen channel's control information, its outputs and their
// buttons, and two information tabs (alarms, other settings). The SV button opens an
// entry dialog, which the window owns; the other buttons post their write at once.

#include "mainwindow/pages/InformationTabs.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

class MV_BerGraph;
struct Model;

namespace platform {
class Settings;
}

class OneChannelPage : public QWidget
{
    Q_OBJECT
public:
    // Stores value as item of channel ch and posts its single write; false when refused.
    using SingleWrite = std::function<bool(int ch, int item, qint16 value)>;

    OneChannelPage(Model &model, platform::Settings &settings, SingleWrite postSingleWrite, QWidget *parent = nullptr);

    // The controls others may touch: the shell and the tests.
    struct Ui {
        QComboBox *tb3_CHName = nullptr;
        QLabel *Label15 = nullptr, *Label_notConnect = nullptr;
        QGroupBox *Frame1 = nullptr;
        QLabel *Text_PV = nullptr, *Text_SV = nullptr;
        QPushButton *Command_1channe_sv = nullptr;
        std::array<QPushButton *, 2> Cmd_Alm{};
        QLabel *Label11 = nullptr, *Label12 = nullptr, *Label13 = nullptr;
        QLabel *pvUnit = nullptr;    // Label_CF(0); 1..17 are the information tabs'
        QLabel *pvCaption = nullptr; // Label3(5), "PV"
        QLabel *svCaption = nullptr; // Label3(6), "SV"
        QLabel *Lamp_up = nullptr, *Lamp_down = nullptr;
        QGroupBox *Frame2 = nullptr;
        MV_BerGraph *MV_BerGraph1 = nullptr, *MV_BerGraph2 = nullptr;
        QPushButton *Cmd_AT = nullptr, *tb3_OUTOFF = nullptr;
        QLabel *Lamp_AT = nullptr;
        std::array<QLabel *, 2> Lamp_CONT{};
        std::array<QLabel *, 2> Text_MV{};
        QLabel *Text_ohl = nullptr, *Text_oll = nullptr, *Text_ohlb = nullptr, *Text_ollb = nullptr;
        QLabel *Label_mv = nullptr, *Label_mvb = nullptr, *Label_atm = nullptr;
        std::array<QLabel *, 4> Label19{}, Label21{};
        std::array<QLabel *, 2> Label_CT1{}, Label_CT2{}, Lbl_CT1{};
        QLabel *Label58 = nullptr, *Label_OUTOFF = nullptr, *Label_HEETCOOL = nullptr;
        InformationTabs *SSTab1 = nullptr;
    };
    const Ui &ui() const { return m_ui; }

    // The channel list, keeping the channel chosen (no handler runs).
    void setChannelNames(const QStringList &names);
    // The page's keys: "SSTab1" (the information tab) and "tab3name" (the channel, which
    // tb3_CHName_Click stores at once). The window's restore reads them at different steps.
    void restoreInfoTab(const platform::Settings &s);
    void saveInfoTab(platform::Settings &s) const;
    void restoreChannel(const platform::Settings &s);

    // Buttons, for the channel chosen in tb3_CHName.
    void Command_1channe_sv_Click();
    void Cmd_Alm_Click(int Index); // 0 alarm release, 1 alarm reset
    void Cmd_AT_Click();
    void tb3_OUTOFF_Click();
    void tb3_CHName_Click(); // stores the chosen channel

    // The page from the model for the chosen channel.
    void refresh();
    // Fills the alarm page (tab 0) or the other-information page (any other tab) for
    // channel ch; does nothing for a channel outside 0..94.
    void Disp_SStab1(int tab, int ch);

signals:
    // The entry dialog for the set value of (EditCh, Sel_item), with the value shown now.
    void settingDialogRequested(const QString &nowText);

private:
    void buildControls();
    void buildChannelChoice(QVBoxLayout *v);
    void buildControlFrame();
    void buildOutputFrame();
    void buildOutputBars(QGridLayout *g);
    void buildOutputStates(QGridLayout *g);
    void setCaptions();
    void refreshOutputs(int ch);

    Ui m_ui;
    QLabel *Label18 = nullptr, *Label23 = nullptr;

    Model &m_model;
    platform::Settings &m_settings;
    SingleWrite m_postSingleWrite;
};
