#pragma once
// The one-channel page: the chosen channel's control information, its outputs and their
// buttons, and two information tabs (alarms, other settings). The SV button opens an
// entry dialog, which the window owns; the other buttons post their write at once.

#include "core/ItemTable.h"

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
class QTabWidget;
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

    QComboBox *tb3_CHName = nullptr;
    QLabel *Label15 = nullptr, *Label_notConnect = nullptr;
    QGroupBox *Frame1 = nullptr;
    QLabel *Text_PV = nullptr, *Text_SV = nullptr;
    QPushButton *Command_1channe_sv = nullptr;
    std::array<QPushButton *, 2> Cmd_Alm{};
    QLabel *Label11 = nullptr, *Label12 = nullptr, *Label13 = nullptr;
    std::array<QLabel *, 18> Label_CF{}; // 0 in Frame1, 1..17 unit labels of the information pages
    QLabel *pvCaption = nullptr;         // Label3(5), "PV"
    QLabel *svCaption = nullptr;         // Label3(6), "SV"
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
    QLabel *Label18 = nullptr, *Label23 = nullptr, *Label58 = nullptr, *Label_OUTOFF = nullptr,
           *Label_HEETCOOL = nullptr;
    QTabWidget *SSTab1 = nullptr;
    QGroupBox *Frame_Alarm1 = nullptr, *Frame_Alarm2 = nullptr, *Frame_Alarm3 = nullptr, *Frame_Alarm4 = nullptr;
    std::array<QLabel *, 6> Label_Alm1{}, Label_A1val{};
    std::array<QLabel *, 5> Label_Alm2{}, Label_Alm3{}, Label_Alm4{}, Label_A2val{}, Label_A3val{}, Label_A4val{};
    QLabel *Lamp_Alm1 = nullptr, *Lamp_Alm2 = nullptr, *Lamp_Alm3 = nullptr, *Lamp_Alm4 = nullptr;
    QGroupBox *Frame_HB = nullptr;
    std::array<QLabel *, 4> Label_Alm_HB{}, Lamp_Alm_HB{};
    std::array<QLabel *, 2> Label_HBval{};
    QGroupBox *Frame_LP = nullptr;
    std::array<QLabel *, 2> Label_Alm_LP{}, Label_LPval{};
    QLabel *Lamp_Alm_LP = nullptr;
    QGroupBox *Frame_Other = nullptr;
    std::array<QLabel *, 17> Label_oth{}, Label_othval{};
    QGroupBox *Frame_Cool = nullptr;
    std::array<QLabel *, 5> Label_cool{}, Label_coolval{};
    std::array<QLabel *, 14> Label1{}; // 0..13 on the one-channel page
    // Items whose texts the value labels of the information pages show, by label index
    // (Label_A1val to Label_A4val, Label_HBval, Label_LPval, Label_othval, Label_coolval;
    // 0 where alarms 2 to 4 have no label 5). The first item of a frame names the fitting
    // the frame needs.
    static constexpr int AlarmItems[4][6] = {
        {item::Alarm1Value, item::Alarm1Hysteresis, item::Alarm1Delay, item::Alarm1Energized, item::Alarm1Type,
         item::Alarm1Hold},
        {item::Alarm2Value, item::Alarm2Hysteresis, item::Alarm2Delay, item::Alarm2Hold, item::Alarm2Type, 0},
        {item::Alarm3Value, item::Alarm3Hysteresis, item::Alarm3Delay, item::Alarm3Hold, item::Alarm3Type, 0},
        {item::Alarm4Value, item::Alarm4Hysteresis, item::Alarm4Delay, item::Alarm4Hold, item::Alarm4Type, 0}};
    static constexpr int HbItems[2] = {item::Hb1Alarm, item::Hb2Alarm};
    static constexpr int LpItems[2] = {item::LoopBreakTime, item::LoopBreakSpan};
    static constexpr int OtherItems[17] = {
        item::MemorySave,          item::MainPropBand, item::IntegralTime, item::DerivativeTime,   item::MainPropCycle,
        item::AntiResetWindup,     item::ScalingHigh,  item::ScalingLow,   item::SensorCorrection, item::PvFilter,
        item::MainHysteresis,      item::DecimalPlace, item::ManualReset,  item::PowerOnStatus,    item::AtBias,
        item::InputAbnormalOutput, item::Unit};
    static constexpr int CoolItems[5] = {item::CoolActionMode, item::CoolPropBand, item::CoolPropCycle,
                                         item::CoolHysteresis, item::OverlapBand};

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

    Model &m_model;
    platform::Settings &m_settings;
    SingleWrite m_postSingleWrite;
};
