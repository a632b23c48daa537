#include "core/ItemTable.h"

#include "resources/StringIds.h"

namespace {
using C = ItemClass;
using G = ItemGate;
using N = NumberRule;
using K = ItemKind;

// A row and the few ways one differs from the plain kind of its class.
struct Row {
    ItemInfo i;
    constexpr Row fit(int bit, G gate) const
    {
        Row r = *this;
        r.i.option = bit;
        r.i.gate = gate;
        return r;
    }
    constexpr Row choice() const
    {
        Row r = *this;
        r.i.kind = K::Choice;
        return r;
    }
    constexpr Row toggle() const
    {
        Row r = *this;
        r.i.kind = K::Toggle;
        return r;
    }
    constexpr Row inputUnits() const
    {
        Row r = *this;
        r.i.inputUnits = true;
        return r;
    }
    // Not one of the all-channels set.
    constexpr Row single() const
    {
        Row r = *this;
        r.i.inBatch = false;
        return r;
    }
    constexpr operator ItemInfo() const { return i; }
};

constexpr Row mon(int id, const char *code, N number, MonitorArray Model::*array)
{
    return {{id, code, 0, C::Monitor, 0, G::None, number, K::Number, false, false, array}};
}
constexpr Row set(int id, const char *code, int name, N number)
{
    return {{id, code, name, C::Setting, 0, G::None, number, K::Number, false, true, nullptr}};
}
constexpr Row other(int id, const char *code, int name, C cls, N number)
{
    return {{id, code, name, cls, 0, G::None, number, K::Number, false, false, nullptr}};
}

constexpr int Cool = Opt_bits::HeatCool;
constexpr int A1 = Opt_bits::Alarm1, A2 = Opt_bits::Alarm2, A3 = Opt_bits::Alarm3, A4 = Opt_bits::Alarm4;
constexpr int Lb = Opt_bits::LoopBreak;

constexpr bool inIdOrder(const std::array<ItemInfo, ItemTableSize> &t)
{
    for (int k = 0; k < ItemTableSize; ++k)
        if (t[size_t(k)].id != k)
            return false;
    return true;
}
} // namespace

// The header declares it; constexpr here so that its rows can be checked as it compiles.
constexpr std::array<ItemInfo, ItemTableSize> Item_table{{
    mon(item::Pv, "0080", N::Input, &Model::Pv_data),
    mon(item::MainOutput, "0081", N::Tenths, &Model::Mv1_data),
    mon(item::CoolOutput, "0082", N::Tenths, &Model::Mv2_data).fit(Cool, G::Read),
    mon(item::Status, "0085", N::Input, &Model::Stat_data),
    mon(item::HeaterCurrent1, "0088", N::Tenths, &Model::Ct1_data).fit(Opt_bits::HB1, G::Read),
    mon(item::HeaterCurrent2, "0089", N::Tenths, &Model::Ct2_data).fit(Opt_bits::HB2, G::Read),
    mon(item::NotExchanged, "00A0", N::Input, nullptr),
    mon(item::OptionWord, "00A1", N::Input, &Model::Opt_data),
    mon(item::OptionWord2, "00A2", N::Input, &Model::Opt2_data),
    other(9, nullptr, 0, C::None, N::Input),
    set(item::Sv, "0001", str::MainSettingValue, N::Input).inputUnits(),
    set(item::At, "0003", str::AutoTuning, N::Whole).toggle().single(),
    set(item::MainPropBand, "0004", str::MainPropBand, N::Tenths),
    set(item::CoolPropBand, "0005", str::CoolPropBand, N::Tenths).fit(Cool, G::Read),
    set(item::IntegralTime, "0006", str::IntegralTime, N::Whole),
    set(item::DerivativeTime, "0007", str::DerivativeTime, N::Whole),
    set(item::MainPropCycle, "0008", str::MainPropCycle, N::Whole),
    set(item::CoolPropCycle, "0009", str::CoolPropCycle, N::Whole).fit(Cool, G::Read),
    set(item::ManualReset, "000A", str::ManualReset, N::Tenths).single(),
    set(item::Alarm1Value, "000B", str::Alarm1Setting, N::Input).inputUnits().fit(A1, G::None),
    set(item::Alarm2Value, "000C", str::Alarm2Setting, N::Input).inputUnits().fit(A2, G::Copy),
    set(item::Alarm3Value, "000D", str::Alarm3Setting, N::Input).inputUnits().fit(A3, G::Copy),
    set(item::Alarm4Value, "000E", str::Alarm4Setting, N::Input).inputUnits().fit(A4, G::Copy),
    set(item::Hb1Alarm, "000F", str::Hb1AlarmSetting, N::Tenths).fit(Opt_bits::HB1, G::Read),
    set(item::LoopBreakTime, "0010", str::LoopBreakTime, N::Whole).fit(Lb, G::Copy),
    set(item::LoopBreakSpan, "0011", str::LoopBreakSpan, N::Input).inputUnits().fit(Lb, G::Copy),
    set(item::MemorySave, "0012", str::MemorySaveSelection, N::Text).choice(),
    set(item::SensorCorrection, "0015", str::SensorCorrection, N::LinearOrTenths).inputUnits(),
    set(item::OverlapBand, "0016", str::OverlapBand, N::LinearOrTenths).inputUnits().fit(Cool, G::Read),
    set(item::ScalingHigh, "0018", str::ScalingHigh, N::Input).inputUnits(),
    set(item::ScalingLow, "0019", str::ScalingLow, N::Input).inputUnits(),
    set(item::PvFilter, "001B", str::PvFilter, N::Tenths),
    set(item::MainOutHigh, "001C", str::MainOutHigh, N::Whole),
    set(item::MainOutLow, "001D", str::MainOutLow, N::Whole),
    set(item::MainHysteresis, "001E", str::MainOutHysteresis, N::LinearOrTenths),
    set(item::CoolActionMode, "001F", str::CoolActionMode, N::Text).choice().fit(Cool, G::Read),
    set(item::CoolOutHigh, "0020", str::CoolOutHigh, N::Whole).fit(Cool, G::Read),
    set(item::CoolOutLow, "0021", str::CoolOutLow, N::Whole).fit(Cool, G::Read),
    set(item::CoolHysteresis, "0022", str::CoolOutHysteresis, N::LinearOrTenths).fit(Cool, G::Read),
    set(item::Alarm1Type, "0023", str::Alarm1Action, N::Text).choice().fit(A1, G::None),
    set(item::Alarm2Type, "0024", str::Alarm2Action, N::Text).choice().fit(A2, G::Copy),
    set(item::Alarm1Hysteresis, "0025", str::Alarm1Hysteresis, N::LinearOrTenths).fit(A1, G::None),
    set(item::Alarm2Hysteresis, "0026", str::Alarm2Hysteresis, N::LinearOrTenths).fit(A2, G::Copy),
    set(item::Alarm3Hysteresis, "0027", str::Alarm3Hysteresis, N::LinearOrTenths).fit(A3, G::Copy),
    set(item::Alarm4Hysteresis, "0028", str::Alarm4Hysteresis, N::LinearOrTenths).fit(A4, G::Copy),
    set(item::Alarm1Delay, "0029", str::Alarm1Delay, N::Whole).fit(A1, G::None),
    set(item::Alarm2Delay, "002A", str::Alarm2Delay, N::Whole).fit(A2, G::Copy),
    set(item::Alarm3Delay, "002B", str::Alarm3Delay, N::Whole).fit(A3, G::Copy),
    set(item::Alarm4Delay, "002C", str::Alarm4Delay, N::Whole).fit(A4, G::Copy),
    set(item::OutputOff, "0037", str::OutputOffSelection, N::Input).toggle(),
    set(item::PowerOnStatus, "0038", str::PowerOnStatus, N::Text).choice(),
    set(item::Alarm1Energized, "0040", str::Alarm1Energized, N::Text).choice().fit(A1, G::None),
    set(item::Alarm1Hold, "0042", str::Alarm1Hold, N::Text).choice().fit(A1, G::None),
    set(item::Alarm2Hold, "0043", str::Alarm2Hold, N::Text).choice().fit(A2, G::Edit),
    set(item::InputType, "0044", str::InputType, N::Text).choice().single(),
    set(item::DirectReverse, "0045", str::DirectReverse, N::Text).choice(),
    set(item::AtBias, "0047", str::AtBias, N::Input),
    set(item::AntiResetWindup, "0048", str::AntiResetWindup, N::Whole),
    set(item::Alarm3Type, "0049", str::Alarm3Action, N::Text).choice().fit(A3, G::Copy),
    set(item::Alarm4Type, "004A", str::Alarm4Action, N::Text).choice().fit(A4, G::Copy),
    set(item::Alarm3Hold, "004B", str::Alarm3Hold, N::Text).choice().fit(A3, G::Edit),
    set(item::Alarm4Hold, "004C", str::Alarm4Hold, N::Text).choice().fit(A4, G::Edit),
    set(item::Hb2Alarm, "004D", str::Hb2AlarmSetting, N::Tenths).fit(Opt_bits::HB2, G::Read),
    set(item::InputAbnormalOutput, "0050", str::InputAbnormalOutput, N::Text).choice().fit(0, G::Opt2Item63),
    // The last command shows in a choice row: the item list never offers it.
    other(item::AlarmCommand, "0051", 0, C::Command, N::Input).choice(),
    other(item::Unit, "0052", str::UnitSelection, C::PcSide, N::Text).choice(),
    other(item::DecimalPlace, "0053", str::DecimalPlace, C::PcSide, N::Text).choice(),
}};

// Each row is written with its id's name: a row out of place fails here.
static_assert(inIdOrder(Item_table), "an item id names a row at another index");

const ItemInfo *itemInfo(int item)
{
    if (item < 0 || item >= ItemTableSize)
        return nullptr;
    return &Item_table[size_t(item)];
}

bool optionGateOpen(const Model &m, int ch, int item, ItemGate use)
{
    const ItemInfo *info = itemInfo(item);
    if (!info || !Model::validCh(ch))
        return false;
    if (info->gate == ItemGate::Opt2Item63)
        return use != ItemGate::Read || (m.Opt2_data[size_t(ch)] & Opt2_bits::Item63Mask) == Opt2_bits::Item63Value;
    if (info->gate < use)
        return true;
    return (m.Opt_data[size_t(ch)] & info->option) != 0;
}

bool itemFitted(const Model &m, int ch, int item)
{
    return optionGateOpen(m, ch, item, ItemGate::Read);
}

bool fittingPresent(const Model &m, int ch, int item)
{
    const ItemInfo *info = itemInfo(item);
    if (!info || !Model::validCh(ch))
        return false;
    return info->option == 0 || (m.Opt_data[size_t(ch)] & info->option) != 0;
}

int alarmTypeItem(int item)
{
    const ItemInfo *info = itemInfo(item);
    switch (info ? info->option : 0) {
    case Opt_bits::Alarm1:
        return item::Alarm1Type;
    case Opt_bits::Alarm2:
        return item::Alarm2Type;
    case Opt_bits::Alarm3:
        return item::Alarm3Type;
    case Opt_bits::Alarm4:
        return item::Alarm4Type;
    default:
        return -1;
    }
}

std::vector<int> Read_set(const Model &m, int ch)
{
    std::vector<int> items;
    if (!Model::validCh(ch))
        return items;
    items.reserve(54);
    for (int k = item::Sv; k <= item::InputAbnormalOutput; ++k)
        if (itemFitted(m, ch, k))
            items.push_back(k);
    return items;
}
