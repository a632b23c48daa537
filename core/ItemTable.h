#pragma once
// The item table: what each item index 0..66 is, in one place. Per item: its protocol
// code, its name in the string table, its class, the fitting (option bit) it belongs to
// and how far that fitting gates it, how its value reads as a number, what kind of rows
// the setting display gives it, whether the all-channels set carries it and where it
// lives in the model. Code elsewhere names items by the ids below and asks the table
// rather than listing item numbers. Constant for the whole run.

#include "core/Model.h"

#include <array>
#include <vector>

// Item ids, each with its index (the table is checked against them), its protocol code
// beside it. Index 9 has no code and no use.
namespace item {
inline constexpr int Pv = 0;                   // "0080"
inline constexpr int MainOutput = 1;           // "0081", 0.1 %
inline constexpr int CoolOutput = 2;           // "0082", 0.1 %
inline constexpr int Status = 3;               // "0085", Stat_bits
inline constexpr int HeaterCurrent1 = 4;       // "0088", 0.1 A
inline constexpr int HeaterCurrent2 = 5;       // "0089", 0.1 A
inline constexpr int NotExchanged = 6;         // "00A0"
inline constexpr int OptionWord = 7;           // "00A1", Opt_bits
inline constexpr int OptionWord2 = 8;          // "00A2", Opt2_bits
inline constexpr int Sv = 10;                  // "0001"
inline constexpr int At = 11;                  // "0003", 1 while auto-tuning runs
inline constexpr int MainPropBand = 12;        // "0004", 0 = ON/OFF control
inline constexpr int CoolPropBand = 13;        // "0005", 0 = ON/OFF control
inline constexpr int IntegralTime = 14;        // "0006"
inline constexpr int DerivativeTime = 15;      // "0007"
inline constexpr int MainPropCycle = 16;       // "0008"
inline constexpr int CoolPropCycle = 17;       // "0009"
inline constexpr int ManualReset = 18;         // "000A"
inline constexpr int Alarm1Value = 19;         // "000B"
inline constexpr int Alarm2Value = 20;         // "000C"
inline constexpr int Alarm3Value = 21;         // "000D"
inline constexpr int Alarm4Value = 22;         // "000E"
inline constexpr int Hb1Alarm = 23;            // "000F"
inline constexpr int LoopBreakTime = 24;       // "0010"
inline constexpr int LoopBreakSpan = 25;       // "0011"
inline constexpr int MemorySave = 26;          // "0012"
inline constexpr int SensorCorrection = 27;    // "0015"
inline constexpr int OverlapBand = 28;         // "0016"
inline constexpr int ScalingHigh = 29;         // "0018"
inline constexpr int ScalingLow = 30;          // "0019"
inline constexpr int PvFilter = 31;            // "001B"
inline constexpr int MainOutHigh = 32;         // "001C"
inline constexpr int MainOutLow = 33;          // "001D"
inline constexpr int MainHysteresis = 34;      // "001E"
inline constexpr int CoolActionMode = 35;      // "001F"
inline constexpr int CoolOutHigh = 36;         // "0020"
inline constexpr int CoolOutLow = 37;          // "0021"
inline constexpr int CoolHysteresis = 38;      // "0022"
inline constexpr int Alarm1Type = 39;          // "0023"
inline constexpr int Alarm2Type = 40;          // "0024"
inline constexpr int Alarm1Hysteresis = 41;    // "0025"
inline constexpr int Alarm2Hysteresis = 42;    // "0026"
inline constexpr int Alarm3Hysteresis = 43;    // "0027"
inline constexpr int Alarm4Hysteresis = 44;    // "0028"
inline constexpr int Alarm1Delay = 45;         // "0029"
inline constexpr int Alarm2Delay = 46;         // "002A"
inline constexpr int Alarm3Delay = 47;         // "002B"
inline constexpr int Alarm4Delay = 48;         // "002C"
inline constexpr int OutputOff = 49;           // "0037", 0 = control output off
inline constexpr int PowerOnStatus = 50;       // "0038"
inline constexpr int Alarm1Energized = 51;     // "0040"
inline constexpr int Alarm1Hold = 52;          // "0042"
inline constexpr int Alarm2Hold = 53;          // "0043"
inline constexpr int InputType = 54;           // "0044", Sensor_table code
inline constexpr int DirectReverse = 55;       // "0045", 0 = heating (reverse)
inline constexpr int AtBias = 56;              // "0047"
inline constexpr int AntiResetWindup = 57;     // "0048"
inline constexpr int Alarm3Type = 58;          // "0049"
inline constexpr int Alarm4Type = 59;          // "004A"
inline constexpr int Alarm3Hold = 60;          // "004B"
inline constexpr int Alarm4Hold = 61;          // "004C"
inline constexpr int Hb2Alarm = 62;            // "004D"
inline constexpr int InputAbnormalOutput = 63; // "0050"
inline constexpr int AlarmCommand = 64;        // "0051", write only: 1 release, 2 reset
inline constexpr int Unit = 65;                // "0052", on the PC only (Unit_str)
inline constexpr int DecimalPlace = 66;        // "0053", on the PC only (Dp_data)
} // namespace item

enum class ItemClass {
    None,    // index 9: no code, no use
    Monitor, // read only, held in the monitor arrays
    Setting, // held in Para_data
    Command, // write only (alarm release / reset)
    PcSide,  // held on the PC only, never sent (unit, decimal place)
};

// How far the item's fitting (ItemInfo::option) decides about it; each step includes the
// ones above it. The original program gates its uses unevenly, and the table keeps that.
enum class ItemGate {
    None,       // the bit only names the fitting (the alarm 1 items)
    Edit,       // the setting display refuses the item without the fitting
    Copy,       // and the all-channels Transmit does not copy it
    Read,       // and the controller is not asked for it
    Opt2Item63, // asked for only when (Opt2_data And &H18) = &H10; nothing else
};

// How a raw value reads as a number (DataToText).
enum class NumberRule {
    Text,           // shown by name or as text, not as a number
    Tenths,         // one decimal place, whatever the input
    Whole,          // a whole number, whatever the input
    LinearOrTenths, // a linear input's decimal place, else one decimal place
    Input,          // as the input shows its PV: tenths, a linear decimal place, or whole
};

// What the setting display's rows of the item show.
enum class ItemKind {
    Number, // a value and its entry dialog
    Choice, // a selection text and its option dialog
    Toggle, // the AT and control output buttons with their lamps
};

using MonitorArray = std::array<qint16, ChCount>;

struct ItemInfo {
    int id;           // the item's index, as its name in item:: says
    const char *code; // four-character protocol code, nullptr for index 9
    int nameId;       // string id of the item's name, 0 when it has none
    ItemClass cls;
    int option; // Opt_data bit of the fitting the item belongs to, 0 for none
    ItemGate gate;
    NumberRule number;
    ItemKind kind;
    bool inputUnits;              // measured in input units: a linear input's decimal place in its range
    bool inBatch;                 // one of the all-channels data set (items 10..63 but 11, 18, 54)
    MonitorArray Model::*monitor; // where a monitor item lives; nullptr: its Para_data column
};

inline constexpr int ItemTableSize = 67;
extern const std::array<ItemInfo, ItemTableSize> Item_table;

// Row of an item index, nullptr outside 0..66.
const ItemInfo *itemInfo(int item);

// True when the channel's option words allow this use (Edit, Copy or Read) of the item:
// the item's gate does not reach that far, or the channel has the item's fitting.
// False for a bad index.
bool optionGateOpen(const Model &m, int ch, int item, ItemGate use);
// The read gate: whether the controller has the item to be asked for (the poll and the
// setting reads).
bool itemFitted(const Model &m, int ch, int item);
// True when the channel has the fitting the item belongs to (or the item needs none),
// however far the item's gate reaches: what the one-channel page shows.
bool fittingPresent(const Model &m, int ch, int item);
// The alarm type item (its action selection) of the alarm an item belongs to; -1 for an
// item of no alarm.
int alarmTypeItem(int item);

// The setting items read for one channel (start-up scan and re-read), 10..63 in
// ascending order, gated by the channel's option words as they stand now.
// Empty for a channel index outside 0..94.
std::vector<int> Read_set(const Model &m, int ch);

// Write order of the write-all job (53 items) and of the ticked-items job (51 items).
inline constexpr std::array<int, 53> Send_chain{54, 29, 30, 39, 40, 58, 59, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                                                22, 23, 62, 24, 25, 26, 27, 28, 31, 32, 33, 34, 35, 36, 37, 38, 41, 42,
                                                43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 60, 61, 55, 56, 57, 63};
inline constexpr std::array<int, 51> Copy_chain{29, 30, 39, 40, 58, 59, 10, 12, 13, 14, 15, 16, 17, 19, 20, 21, 22,
                                                23, 62, 24, 25, 26, 27, 28, 31, 32, 33, 34, 35, 36, 37, 38, 41, 42,
                                                43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 55, 56, 57, 60, 61, 63};
