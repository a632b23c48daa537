#pragma once
// The item ids: the index by which code outside the item table names an item, and the
// count of indices. What each item is (its protocol code, name, class, ...) is its row in
// the item table (core/ItemTable.h). A new item takes the next index and moves ItemCount
// on to it; index 9 has no item.

namespace item {
inline constexpr int Pv = 0;
inline constexpr int MainOutput = 1;     // 0.1 %
inline constexpr int CoolOutput = 2;     // 0.1 %
inline constexpr int Status = 3;         // Stat_bits
inline constexpr int HeaterCurrent1 = 4; // 0.1 A
inline constexpr int HeaterCurrent2 = 5; // 0.1 A
inline constexpr int NotExchanged = 6;
inline constexpr int OptionWord = 7;  // Opt_bits
inline constexpr int OptionWord2 = 8; // Opt2_bits
inline constexpr int Sv = 10;
inline constexpr int At = 11;           // 1 while auto-tuning runs
inline constexpr int MainPropBand = 12; // 0 = ON/OFF control
inline constexpr int CoolPropBand = 13; // 0 = ON/OFF control
inline constexpr int IntegralTime = 14;
inline constexpr int DerivativeTime = 15;
inline constexpr int MainPropCycle = 16;
inline constexpr int CoolPropCycle = 17;
inline constexpr int ManualReset = 18;
inline constexpr int Alarm1Value = 19;
inline constexpr int Alarm2Value = 20;
inline constexpr int Alarm3Value = 21;
inline constexpr int Alarm4Value = 22;
inline constexpr int Hb1Alarm = 23;
inline constexpr int LoopBreakTime = 24;
inline constexpr int LoopBreakSpan = 25;
inline constexpr int MemorySave = 26;
inline constexpr int SensorCorrection = 27;
inline constexpr int OverlapBand = 28;
inline constexpr int ScalingHigh = 29;
inline constexpr int ScalingLow = 30;
inline constexpr int PvFilter = 31;
inline constexpr int MainOutHigh = 32;
inline constexpr int MainOutLow = 33;
inline constexpr int MainHysteresis = 34;
inline constexpr int CoolActionMode = 35;
inline constexpr int CoolOutHigh = 36;
inline constexpr int CoolOutLow = 37;
inline constexpr int CoolHysteresis = 38;
inline constexpr int Alarm1Type = 39;
inline constexpr int Alarm2Type = 40;
inline constexpr int Alarm1Hysteresis = 41;
inline constexpr int Alarm2Hysteresis = 42;
inline constexpr int Alarm3Hysteresis = 43;
inline constexpr int Alarm4Hysteresis = 44;
inline constexpr int Alarm1Delay = 45;
inline constexpr int Alarm2Delay = 46;
inline constexpr int Alarm3Delay = 47;
inline constexpr int Alarm4Delay = 48;
inline constexpr int OutputOff = 49; // 0 = control output off
inline constexpr int PowerOnStatus = 50;
inline constexpr int Alarm1Energized = 51;
inline constexpr int Alarm1Hold = 52;
inline constexpr int Alarm2Hold = 53;
inline constexpr int InputType = 54;     // Sensor_table code
inline constexpr int DirectReverse = 55; // 0 = heating (reverse)
inline constexpr int AtBias = 56;
inline constexpr int AntiResetWindup = 57;
inline constexpr int Alarm3Type = 58;
inline constexpr int Alarm4Type = 59;
inline constexpr int Alarm3Hold = 60;
inline constexpr int Alarm4Hold = 61;
inline constexpr int Hb2Alarm = 62;
inline constexpr int InputAbnormalOutput = 63;
inline constexpr int AlarmCommand = 64; // write only: 1 release, 2 reset
inline constexpr int Unit = 65;         // on the PC only (Unit_str)
inline constexpr int DecimalPlace = 66; // on the PC only (Dp_data)
} // namespace item

// Item index 0 .. ItemCount - 1: one past the last id. Every array over items is sized by it.
inline constexpr int ItemCount = item::DecimalPlace + 1;
