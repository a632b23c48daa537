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
    // A choice on the setting display; its texts, when it has a list of them.
    constexpr Row choice(const ChoiceList *texts = nullptr) const
    {
        Row r = *this;
        r.i.kind = K::Choice;
        r.i.choices = texts;
        return r;
    }
    // Texts that only the all-channels set shows (an on/off item there).
    constexpr Row texts(const ChoiceList *list) const
    {
        Row r = *this;
        r.i.choices = list;
        return r;
    }
    // A choice that other items' ranges follow.
    constexpr Row movesRanges() const
    {
        Row r = *this;
        r.i.movesRanges = true;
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
    return {{id, code, 0, C::Monitor, 0, G::None, number, K::Number, nullptr, -1, false, false, false, array}};
}
// A setting, named at the item list's entry `entry`.
constexpr Row set(int id, const char *code, int name, int entry, N number)
{
    return {{id, code, name, C::Setting, 0, G::None, number, K::Number, nullptr, entry, false, true, false, nullptr}};
}
constexpr Row other(int id, const char *code, int name, int entry, C cls, N number)
{
    return {{id, code, name, cls, 0, G::None, number, K::Number, nullptr, entry, false, false, false, nullptr}};
}

// The choices' texts. Each list is written once: the values' texts on a channel and in
// the all-channels set, the boxes sized for them and the option dialogs' frames.
constexpr ChoiceText txt(int stringId)
{
    return {stringId, nullptr};
}
constexpr ChoiceText builtIn(const char *text)
{
    return {0, text};
}

// Three codes save: the dialog offers "Save" once and stores 0 for it.
constexpr ChoiceText memorySaves[] = {txt(str::MemorySave), txt(str::MemorySave), txt(str::MemorySave),
                                      txt(str::MemoryNoSave)};
constexpr ChoiceText coolingModes[] = {txt(str::AirCooling), txt(str::OilCooling), txt(str::WaterCooling)};
constexpr ChoiceText alarmTypes[] = {
    txt(str::NoAlarmAction),   txt(str::HighAlarm),          txt(str::LowAlarm),        txt(str::HighLowAlarm),
    txt(str::RangeAlarm),      txt(str::ProcessHighAlarm),   txt(str::ProcessLowAlarm), txt(str::HighAlarmStandby),
    txt(str::LowAlarmStandby), txt(str::HighLowAlarmStandby)};
constexpr ChoiceText outputStates[] = {txt(str::ControlOutputOff), txt(str::ControlOutputOn)};
constexpr ChoiceText powerOnStates[] = {txt(str::ControlProhibited), txt(str::ControlAllowed)};
constexpr ChoiceText energizing[] = {txt(str::Energized), txt(str::Deenergized)};
constexpr ChoiceText holdUses[] = {txt(str::AlarmHoldUnused), txt(str::AlarmHoldUsed)};
constexpr ChoiceText actions[] = {txt(str::Heating), txt(str::Cooling)};
constexpr ChoiceText abnormalOutputs[] = {txt(str::AbnormalOutputOff), txt(str::AbnormalOutputOn)};
// The decimal point places as a four-digit value shows them; no string table has them.
constexpr ChoiceText places[] = {builtIn("XXXX"), builtIn("XXX. X"), builtIn("XX. XX"), builtIn("X. XXX")};

using R = ChoiceRest;
constexpr ChoiceList MemorySaves{"lock", str::MemorySaveSelection, memorySaves, R::Blank};
constexpr ChoiceList CoolingModes{"cool", str::CoolActionMode, coolingModes, R::Blank};
constexpr ChoiceList AlarmTypes{"alarm", str::AlarmActionSelection, alarmTypes, R::Blank};
constexpr ChoiceList OutputStates{"out", str::OutputOffSelection, outputStates, R::Blank};
constexpr ChoiceList PowerOnStates{"onoff", str::PowerOnStatus, powerOnStates, R::SecondOnChannel};
constexpr ChoiceList Energizing{"reigi", str::EnergizedSelection, energizing, R::Second};
constexpr ChoiceList HoldUses{"keep", str::AlarmHoldSelection, holdUses, R::Second};
constexpr ChoiceList Actions{"hc", str::DirectReverse, actions, R::Second};
constexpr ChoiceList AbnormalOutputs{"inout", str::InputAbnormalOutput, abnormalOutputs, R::SecondOnChannel};
constexpr ChoiceList Places{"dp", str::DecimalPlace, places, R::Blank};

constexpr int Cool = Opt_bits::HeatCool;
constexpr int A1 = Opt_bits::Alarm1, A2 = Opt_bits::Alarm2, A3 = Opt_bits::Alarm3, A4 = Opt_bits::Alarm4;
constexpr int Lb = Opt_bits::LoopBreak;

using Table = std::array<ItemInfo, ItemCount>;

constexpr bool inIdOrder(const Table &t)
{
    for (int k = 0; k < ItemCount; ++k)
        if (t[size_t(k)].id != k)
            return false;
    return true;
}

constexpr int listSize(const Table &t)
{
    int n = 0;
    for (const ItemInfo &i : t)
        n += i.listEntry >= 0;
    return n;
}

// Entries 0 .. n - 1 of the item list, each given to one item, which has a name to show.
constexpr bool listWhole(const Table &t)
{
    for (int e = 0; e < listSize(t); ++e) {
        int items = 0;
        for (const ItemInfo &i : t) {
            if (i.listEntry != e)
                continue;
            if (i.nameId == 0)
                return false;
            ++items;
        }
        if (items != 1)
            return false;
    }
    return true;
}

// The all-channels set's files and stored keys hold the items from the set value to the
// output at an input fault by position: an item past them cannot join the set.
constexpr bool setWithinItsFiles(const Table &t)
{
    for (const ItemInfo &i : t)
        if (i.inBatch && (i.id < item::Sv || i.id > item::InputAbnormalOutput))
            return false;
    return true;
}

// Only the option dialogs ask whether a choice moves other items' ranges, and only a
// setting's write is followed by a re-read: the mark is for choice settings.
constexpr bool moversAreChoiceSettings(const Table &t)
{
    for (const ItemInfo &i : t)
        if (i.movesRanges && (i.kind != K::Choice || i.cls != C::Setting))
            return false;
    return true;
}

// A write chain sends the items other items' ranges follow (the marked choices and the
// scaling limits) before any other, so that the values after them fall within their new
// ranges.
constexpr bool moversLead(std::span<const int> chain, const Table &t)
{
    bool othersBegun = false;
    for (const int k : chain) {
        const bool mover = t[size_t(k)].movesRanges || k == item::ScalingHigh || k == item::ScalingLow;
        if (mover && othersBegun)
            return false;
        othersBegun = othersBegun || !mover;
    }
    return true;
}
} // namespace

// The header declares it; constexpr here so that its rows can be checked as it compiles.
constexpr Table Item_table{{
    mon(item::Pv, "0080", N::Input, &Model::Pv_data),
    mon(item::MainOutput, "0081", N::Tenths, &Model::Mv1_data),
    mon(item::CoolOutput, "0082", N::Tenths, &Model::Mv2_data).fit(Cool, G::Read),
    mon(item::Status, "0085", N::Input, &Model::Stat_data),
    mon(item::HeaterCurrent1, "0088", N::Tenths, &Model::Ct1_data).fit(Opt_bits::HB1, G::Read),
    mon(item::HeaterCurrent2, "0089", N::Tenths, &Model::Ct2_data).fit(Opt_bits::HB2, G::Read),
    mon(item::NotExchanged, "00A0", N::Input, nullptr),
    mon(item::OptionWord, "00A1", N::Input, &Model::Opt_data),
    mon(item::OptionWord2, "00A2", N::Input, &Model::Opt2_data),
    other(9, nullptr, 0, -1, C::None, N::Input),
    set(item::Sv, "0001", str::MainSettingValue, 0, N::Input).inputUnits(),
    set(item::At, "0003", str::AutoTuning, 1, N::Whole).toggle().single(),
    set(item::MainPropBand, "0004", str::MainPropBand, 2, N::Tenths),
    set(item::CoolPropBand, "0005", str::CoolPropBand, 3, N::Tenths).fit(Cool, G::Read),
    set(item::IntegralTime, "0006", str::IntegralTime, 4, N::Whole),
    set(item::DerivativeTime, "0007", str::DerivativeTime, 5, N::Whole),
    set(item::MainPropCycle, "0008", str::MainPropCycle, 6, N::Whole),
    set(item::CoolPropCycle, "0009", str::CoolPropCycle, 7, N::Whole).fit(Cool, G::Read),
    set(item::ManualReset, "000A", str::ManualReset, 8, N::Tenths).single(),
    set(item::Alarm1Value, "000B", str::Alarm1Setting, 9, N::Input).inputUnits().fit(A1, G::None),
    set(item::Alarm2Value, "000C", str::Alarm2Setting, 10, N::Input).inputUnits().fit(A2, G::Copy),
    set(item::Alarm3Value, "000D", str::Alarm3Setting, 11, N::Input).inputUnits().fit(A3, G::Copy),
    set(item::Alarm4Value, "000E", str::Alarm4Setting, 12, N::Input).inputUnits().fit(A4, G::Copy),
    set(item::Hb1Alarm, "000F", str::Hb1AlarmSetting, 13, N::Tenths).fit(Opt_bits::HB1, G::Read),
    set(item::LoopBreakTime, "0010", str::LoopBreakTime, 15, N::Whole).fit(Lb, G::Copy),
    set(item::LoopBreakSpan, "0011", str::LoopBreakSpan, 16, N::Input).inputUnits().fit(Lb, G::Copy),
    set(item::MemorySave, "0012", str::MemorySaveSelection, 17, N::Text).choice(&MemorySaves),
    set(item::SensorCorrection, "0015", str::SensorCorrection, 18, N::LinearOrTenths).inputUnits(),
    set(item::OverlapBand, "0016", str::OverlapBand, 19, N::LinearOrTenths).inputUnits().fit(Cool, G::Read),
    set(item::ScalingHigh, "0018", str::ScalingHigh, 20, N::Input).inputUnits(),
    set(item::ScalingLow, "0019", str::ScalingLow, 21, N::Input).inputUnits(),
    set(item::PvFilter, "001B", str::PvFilter, 22, N::Tenths),
    set(item::MainOutHigh, "001C", str::MainOutHigh, 23, N::Whole),
    set(item::MainOutLow, "001D", str::MainOutLow, 24, N::Whole),
    set(item::MainHysteresis, "001E", str::MainOutHysteresis, 25, N::LinearOrTenths),
    set(item::CoolActionMode, "001F", str::CoolActionMode, 26, N::Text).choice(&CoolingModes).fit(Cool, G::Read),
    set(item::CoolOutHigh, "0020", str::CoolOutHigh, 27, N::Whole).fit(Cool, G::Read),
    set(item::CoolOutLow, "0021", str::CoolOutLow, 28, N::Whole).fit(Cool, G::Read),
    set(item::CoolHysteresis, "0022", str::CoolOutHysteresis, 29, N::LinearOrTenths).fit(Cool, G::Read),
    set(item::Alarm1Type, "0023", str::Alarm1Action, 30, N::Text).choice(&AlarmTypes).movesRanges().fit(A1, G::None),
    set(item::Alarm2Type, "0024", str::Alarm2Action, 31, N::Text).choice(&AlarmTypes).movesRanges().fit(A2, G::Copy),
    set(item::Alarm1Hysteresis, "0025", str::Alarm1Hysteresis, 34, N::LinearOrTenths).fit(A1, G::None),
    set(item::Alarm2Hysteresis, "0026", str::Alarm2Hysteresis, 35, N::LinearOrTenths).fit(A2, G::Copy),
    set(item::Alarm3Hysteresis, "0027", str::Alarm3Hysteresis, 36, N::LinearOrTenths).fit(A3, G::Copy),
    set(item::Alarm4Hysteresis, "0028", str::Alarm4Hysteresis, 37, N::LinearOrTenths).fit(A4, G::Copy),
    set(item::Alarm1Delay, "0029", str::Alarm1Delay, 38, N::Whole).fit(A1, G::None),
    set(item::Alarm2Delay, "002A", str::Alarm2Delay, 39, N::Whole).fit(A2, G::Copy),
    set(item::Alarm3Delay, "002B", str::Alarm3Delay, 40, N::Whole).fit(A3, G::Copy),
    set(item::Alarm4Delay, "002C", str::Alarm4Delay, 41, N::Whole).fit(A4, G::Copy),
    set(item::OutputOff, "0037", str::OutputOffSelection, 42, N::Input).toggle().texts(&OutputStates),
    set(item::PowerOnStatus, "0038", str::PowerOnStatus, 43, N::Text).choice(&PowerOnStates),
    set(item::Alarm1Energized, "0040", str::Alarm1Energized, 44, N::Text).choice(&Energizing).fit(A1, G::None),
    set(item::Alarm1Hold, "0042", str::Alarm1Hold, 45, N::Text).choice(&HoldUses).fit(A1, G::None),
    set(item::Alarm2Hold, "0043", str::Alarm2Hold, 46, N::Text).choice(&HoldUses).fit(A2, G::Edit),
    set(item::InputType, "0044", str::InputType, 49, N::Text).choice().movesRanges().single(),
    set(item::DirectReverse, "0045", str::DirectReverse, 50, N::Text).choice(&Actions),
    set(item::AtBias, "0047", str::AtBias, 51, N::Input),
    set(item::AntiResetWindup, "0048", str::AntiResetWindup, 52, N::Whole),
    set(item::Alarm3Type, "0049", str::Alarm3Action, 32, N::Text).choice(&AlarmTypes).movesRanges().fit(A3, G::Copy),
    set(item::Alarm4Type, "004A", str::Alarm4Action, 33, N::Text).choice(&AlarmTypes).movesRanges().fit(A4, G::Copy),
    set(item::Alarm3Hold, "004B", str::Alarm3Hold, 47, N::Text).choice(&HoldUses).fit(A3, G::Edit),
    set(item::Alarm4Hold, "004C", str::Alarm4Hold, 48, N::Text).choice(&HoldUses).fit(A4, G::Edit),
    set(item::Hb2Alarm, "004D", str::Hb2AlarmSetting, 14, N::Tenths).fit(Opt_bits::HB2, G::Read),
    set(item::InputAbnormalOutput, "0050", str::InputAbnormalOutput, 53, N::Text)
        .choice(&AbnormalOutputs)
        .fit(0, G::Opt2AbnormalOutput),
    // The last command shows in a choice row: the item list never offers it.
    other(item::AlarmCommand, "0051", 0, -1, C::Command, N::Input).choice(),
    other(item::Unit, "0052", str::UnitSelection, 54, C::PcSide, N::Text).choice(),
    other(item::DecimalPlace, "0053", str::DecimalPlace, 55, C::PcSide, N::Text).choice(&Places),
}};

// Each row is written with its id's name: a row out of place (or one missing) fails here.
static_assert(inIdOrder(Item_table), "an item id names a row at another index");
static_assert(listWhole(Item_table), "the item list skips or repeats an entry, or lists an item without a name");
static_assert(setWithinItsFiles(Item_table), "an item outside the all-channels files is marked as one of the set");
static_assert(moversAreChoiceSettings(Item_table), "an item marked as moving other items' ranges is no choice setting");

// Write order of the write-all job: the input type and the settings that other items'
// ranges follow go first, so that the values after them fall within their new ranges.
constexpr std::array<int, 53> Send_chain = []() -> std::array<int, 53> {
    using namespace item;
    // clang-format off
    return {
        InputType, ScalingHigh, ScalingLow, Alarm1Type, Alarm2Type,
        Alarm3Type, Alarm4Type, Sv, MainPropBand, CoolPropBand,
        IntegralTime, DerivativeTime, MainPropCycle, CoolPropCycle, ManualReset,
        Alarm1Value, Alarm2Value, Alarm3Value, Alarm4Value, Hb1Alarm,
        Hb2Alarm, LoopBreakTime, LoopBreakSpan, MemorySave, SensorCorrection,
        OverlapBand, PvFilter, MainOutHigh, MainOutLow, MainHysteresis,
        CoolActionMode, CoolOutHigh, CoolOutLow, CoolHysteresis, Alarm1Hysteresis,
        Alarm2Hysteresis, Alarm3Hysteresis, Alarm4Hysteresis, Alarm1Delay, Alarm2Delay,
        Alarm3Delay, Alarm4Delay, OutputOff, PowerOnStatus, Alarm1Energized,
        Alarm1Hold, Alarm2Hold, Alarm3Hold, Alarm4Hold, DirectReverse,
        AtBias, AntiResetWindup, InputAbnormalOutput};
    // clang-format on
}();
// Write order of the ticked-items job: the all-channels set, the settings that other
// items' ranges follow first.
constexpr std::array<int, 51> Copy_chain = []() -> std::array<int, 51> {
    using namespace item;
    // clang-format off
    return {
        ScalingHigh, ScalingLow, Alarm1Type, Alarm2Type, Alarm3Type,
        Alarm4Type, Sv, MainPropBand, CoolPropBand, IntegralTime,
        DerivativeTime, MainPropCycle, CoolPropCycle, Alarm1Value, Alarm2Value,
        Alarm3Value, Alarm4Value, Hb1Alarm, Hb2Alarm, LoopBreakTime,
        LoopBreakSpan, MemorySave, SensorCorrection, OverlapBand, PvFilter,
        MainOutHigh, MainOutLow, MainHysteresis, CoolActionMode, CoolOutHigh,
        CoolOutLow, CoolHysteresis, Alarm1Hysteresis, Alarm2Hysteresis, Alarm3Hysteresis,
        Alarm4Hysteresis, Alarm1Delay, Alarm2Delay, Alarm3Delay, Alarm4Delay,
        OutputOff, PowerOnStatus, Alarm1Energized, Alarm1Hold, Alarm2Hold,
        DirectReverse, AtBias, AntiResetWindup, Alarm3Hold, Alarm4Hold,
        InputAbnormalOutput};
    // clang-format on
}();

static_assert(moversLead(Send_chain, Item_table) && moversLead(Copy_chain, Item_table),
              "a write chain sends an item before a choice or scaling limit its range may follow");

const ItemInfo *itemInfo(int item)
{
    if (item < 0 || item >= ItemCount)
        return nullptr;
    return &Item_table[size_t(item)];
}

bool optionGateOpen(const Model &m, int ch, int item, ItemGate use)
{
    const ItemInfo *info = itemInfo(item);
    if (!info || !Model::validCh(ch))
        return false;
    if (info->gate == ItemGate::Opt2AbnormalOutput)
        return use != ItemGate::Read
               || (m.Opt2_data[size_t(ch)] & Opt2_bits::AbnormalOutputMask) == Opt2_bits::AbnormalOutputFitted;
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

bool choiceMovesRanges(int item)
{
    const ItemInfo *info = itemInfo(item);
    return info && info->movesRanges;
}

std::vector<int> Read_set(const Model &m, int ch)
{
    std::vector<int> items;
    if (!Model::validCh(ch))
        return items;
    items.reserve(ItemCount);
    for (const ItemInfo &info : Item_table)
        if (info.cls == ItemClass::Setting && itemFitted(m, ch, info.id))
            items.push_back(info.id);
    return items;
}

int itemListSize()
{
    return listSize(Item_table);
}

int itemOfListEntry(int entry)
{
    for (const ItemInfo &info : Item_table)
        if (entry >= 0 && info.listEntry == entry)
            return info.id;
    return -1;
}
