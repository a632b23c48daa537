/*
 * Works out the lowest and highest raw value an item accepts on a channel, whether it carries a
 * decimal, and the range text for the entry dialog. The SetRange_disp overloads lead to rangeOf,
 * which reads the channel's own settings and picks a rule by item id, falling back on the row's
 * class and kind. The result starts from the model's current edit limits, and the model changes
 * only when applyRange copies a valid result back. The position of a row in the sensor table is
 * the input type code, and several rules repeat its group boundaries as plain numbers.
 */
#include "core/RangeRules.h"

#include "core/ItemTable.h"
#include "core/Model.h"
#include "core/ValueText.h"
#include "resources/StringIds.h"

#include <algorithm>
#include <cmath>

namespace {
using S = SensorScale;
// The high limit comes before the low one, and both are raw: with tenths set, 5000 means 500.0. A
// nonzero sid makes MakeRange take the sensor name from the string table instead of the text given
// here.
constexpr SensorInfo c(const char *range, const char *sensor, bool tenths, int hi, int lo, int sid = 0)
{
    return {S::Celsius, range, sensor, sid, tenths, hi, lo};
}
constexpr SensorInfo f(const char *range, const char *sensor, bool tenths, int hi, int lo, int sid = 0)
{
    return {S::Fahrenheit, range, sensor, sid, tenths, hi, lo};
}
constexpr SensorInfo lin(const char *signal)
{
    return {S::Linear, signal, nullptr, 0, false, 0, 0};
}
} // namespace

// The index is the input type code stored in a channel: 0 to 14 Celsius, 15 to 29 Fahrenheit, 30
// to 35 linear. Moving or inserting a row changes what stored codes mean and breaks the
// comparisons with 14, 15, 29, 30 and 35 in this code.
const std::array<SensorInfo, SensorCount> Sensor_table{{
    c("-200 to 1370", "K", false, 1370, -200),
    c("-199.9 to 500.0", "K", true, 5000, -1999),
    c("-200 to 1000", "J", false, 1000, -200),
    c("0 to 1760", "R", false, 1760, 0),
    c("0 to 1760", "S", false, 1760, 0),
    c("0 to 1820", "B", false, 1820, 0),
    c("-200 to 800", "E", false, 800, -200),
    c("-199.9 to 400.0", "T", true, 4000, -1999),
    c("-200 to 1300", "N", false, 1300, -200),
    c("0 to 1390", "PL-2", false, 1390, 0, str::Pl2),
    c("0 to 2315", "C(W/Re5-26)", false, 2315, 0),
    c("-199.9 to 850.0", "Pt100", true, 8500, -1999),
    c("-199.9 to 500.0", "JPt100", true, 5000, -1999),
    c("-200 to 850", "Pt100", false, 850, -200),
    c("-200 to 500", "JPt100", false, 500, -200),
    f("-320 to 2500", "K", false, 2500, -320),
    f("-199.9 to 932.0", "K", true, 9320, -1999),
    f("-320 to 1800", "J", false, 1800, -320),
    f("0 to 3200", "R", false, 3200, 0),
    f("0 to 3200", "S", false, 3200, 0),
    f("0 to 3300", "B", false, 3300, 0),
    f("-320 to 1500", "E", false, 1500, -320),
    f("-199.9 to 750.0", "T", true, 7500, -1999),
    f("-320 to 2300", "N", false, 2300, -320),
    f("0 to 2500", "PL-2", false, 2500, 0, str::Pl2),
    f("0 to 4200", "C(W/Re5-26)", false, 4200, 0),
    f("-199.9 to 999.9", "Pt100", true, 9999, -1999),
    f("-199.9 to 900.0", "JPt100", true, 9000, -1999),
    f("-300 to 1500", "Pt100", false, 1500, -300),
    f("-300 to 900", "JPt100", false, 900, -300),
    lin("DC 4 to 20mA"),
    lin("DC 0 to 20mA"),
    lin("DC 0 to 1V"),
    lin("DC 0 to 5V"),
    lin("DC 1 to 5V"),
    lin("DC 0 to 10V"),
}};

const SensorInfo *sensorInfo(int type)
{
    // Tested while still signed: a negative code cast to size_t would become a huge index.
    if (type < 0 || type >= SensorCount)
        return nullptr;
    return &Sensor_table[size_t(type)];
}

bool isTenthsType(int type)
{
    const SensorInfo *s = sensorInfo(type);
    return s && s->tenths;
}

bool isLinearType(int type)
{
    // A code above 35 is neither linear nor a sensor here, while inLinearUnits and the range text
    // treat every code from 30 up as non-sensor.
    return type >= 30 && type <= 35;
}

namespace {

int clampRange(long long v)
{
    return int(std::clamp<long long>(v, RangeLow, RangeHigh));
}

// Round half to even, as the controller's own tools do; the band clamp comes first so the
// result always fits.
int roundClamped(double v)
{
    if (v < RangeLow)
        return RangeLow;
    if (v > RangeHigh)
        return RangeHigh;
    // In the default floating-point rounding mode 12.5 gives 12 and 13.5 gives 14.
    return int(std::nearbyint(v));
}

struct Limits {
    int min, max;
};

// Outer bounds for the two scaling items; the caller replaces one end with the opposite scaling
// value. A sensor is held to its table row. Other types have no physical range, so their scaling
// may use the whole band.
Limits inputRange(int type, int scaleHigh, int scaleLow, int item)
{
    if (type >= 0 && type < 30) {
        const SensorInfo &s = Sensor_table[size_t(type)];
        return {s.rawLow, s.rawHigh};
    }
    if (item == item::ScalingHigh || item == item::ScalingLow)
        return {RangeLow, RangeHigh};
    return {scaleLow, scaleHigh};
}

// Types 1, 2, 7 and 8 take a deviation of either sign, types 3, 4 and 9 one from zero up, and the
// rest a value on the scale itself. With scaling -200 to 1370 the span is 1570, giving -1570 to
// 1570, 0 to 1570 and -200 to 1370.
Limits alarmRange(int alarmType, int scaleHigh, int scaleLow)
{
    const long long span = (long long)scaleHigh - scaleLow;
    long long lo, hi;
    switch (alarmType) {
    case 1:
    case 2:
    case 7:
    case 8:
        lo = -span;
        hi = span;
        break;
    case 3:
    case 4:
    case 9:
        lo = 0;
        hi = span;
        break;
    default:
        lo = scaleLow;
        hi = scaleHigh;
        break;
    }
    // Both ends are clamped into the band (not only the upper end down and the lower end
    // up): a scaling low above the scaling high gives a negative span whose mirrored end
    // would otherwise leave the 16-bit range. The range stays empty as it should.
    return {clampRange(lo), clampRange(hi)};
}

// The limit is span times proportional band over 100, mirrored around zero. Scaling -200 to 1370
// with a band of 10 gives 1570 * 10 / 100 = 157, so -157 to 157. For a tenths type the same raw
// scaling is first divided by ten, giving 15.7, rounded to 16.
Limits manualResetRange(int type, int scaleHigh, int scaleLow, int pBand)
{
    float h = float(scaleHigh), l = float(scaleLow);
    if (isTenthsType(type)) {
        h /= 10.0f;
        l /= 10.0f;
    }
    const float r = (h - l) * float(pBand) / 100.0f;
    // A low scaling above the high one makes r negative, so the minimum ends up above the maximum
    // and the range is empty.
    return {roundClamped(-double(r)), roundClamped(double(r))};
}

} // namespace

bool inputUnitItem(int item)
{
    const ItemInfo *info = itemInfo(item);
    return info && info->inputUnits;
}

bool inLinearUnits(const Model &m, int ch, int item)
{
    // The channel test must come first, since it guards the index into Para_data.
    return Model::validCh(ch) && m.Para_data[size_t(ch)][item::InputType] >= 30 && inputUnitItem(item);
}

namespace {

// The range of the item a row describes; no row: an index that names no item.
RangeResult rangeOf(const Model &m, int ch, const ItemInfo *row, const QString &nowText)
{
    // Without a row the id matches no rule, and the default branch then ends as Kept.
    const int item = row ? row->id : -1;
    const bool inputUnits = row && row->inputUnits;
    RangeResult r;
    r.Now_data = nowText;
    // Preloaded so that a Kept item, or a bad channel, hands back the limits already in the edit
    // block.
    r.Edit_max = m.Edit_max;
    r.Edit_min = m.Edit_min;
    if (!Model::validCh(ch))
        return r;
    r.valid = true;

    const auto &P = m.Para_data[size_t(ch)];
    auto p = [&](int k) { return int(P[size_t(k)]); };
    const int type = p(item::InputType);
    const int high = p(item::ScalingHigh), low = p(item::ScalingLow);
    const bool tenths = isTenthsType(type);
    const bool linear = isLinearType(type);

    // The decimal flag: an item in input units has its input's decimals; some rules below
    // set their own.
    bool dp = inputUnits && (linear || tenths);

    // The limits.
    RangeFrom from = RangeFrom::Own;
    Limits lim{0, 0};
    switch (item) {
    case item::Sv:
        lim = {low, high};
        break;
    case item::MainPropBand:
        // A linear input allows 1000, a tenths sensor 9999 (shown as 999.9), a whole-degree
        // Fahrenheit sensor 2000 and a Celsius one 1000. The order matters: linear types are also
        // above 14 and would otherwise get 2000.
        lim = {0, linear ? 1000 : tenths ? 9999 : type > 14 ? 2000 : 1000};
        dp = linear || tenths;
        break;
    case item::CoolPropBand:
        lim = {0, 100};
        dp = true;
        break;
    case item::IntegralTime:
        lim = {0, 1000};
        break;
    case item::DerivativeTime:
        lim = {0, 300};
        break;
    case item::MainPropCycle:
    case item::CoolPropCycle:
        lim = {1, 120};
        break;
    case item::ManualReset:
        lim = manualResetRange(type, high, low, p(item::MainPropBand));
        dp = true;
        break;
    case item::Alarm1Value:
    case item::Alarm2Value:
    case item::Alarm3Value:
    case item::Alarm4Value:
        // The limits follow the type currently set for the alarm, so they must be worked out again
        // after that type or the scaling changes.
        lim = alarmRange(p(alarmTypeItem(item)), high, low);
        break;
    case item::Hb1Alarm:
    case item::Hb2Alarm:
        // With dp set, 200 stands for 20.0 and 1000 for 100.0.
        lim = {0, (m.Opt_data[size_t(ch)] & Opt_bits::HB20A) ? 200 : 1000};
        dp = true;
        break;
    case item::LoopBreakTime:
        lim = {0, 200};
        break;
    case item::LoopBreakSpan:
        // Here dp still holds the input's default, so a tenths sensor gets 1500, shown as 150.0,
        // where a whole-degree one gets 150.
        lim = {0, dp ? 1500 : 150};
        break;
    case item::SensorCorrection:
    case item::OverlapBand:
        lim = {-1000, 1000};
        dp = true;
        break;
    case item::ScalingHigh:
        // Each scaling end is bounded by the present value of the other, so they may meet but not
        // cross. On type 0 with a low of -200, the high accepts -200 to 1370.
        lim = {low, inputRange(type, high, low, item).max};
        break;
    case item::ScalingLow:
        lim = {inputRange(type, high, low, item).min, high};
        break;
    case item::PvFilter:
        lim = {0, 100};
        dp = true;
        break;
    case item::MainOutHigh:
        // The output limits bound each other in the same way; the option bit widens the outer ends
        // from 0 and 100 to -5 and 105.
        lim = {p(item::MainOutLow), (m.Opt2_data[size_t(ch)] & Opt2_bits::OutLimitWide) ? 105 : 100};
        break;
    case item::MainOutLow:
        lim = {(m.Opt2_data[size_t(ch)] & Opt2_bits::OutLimitWide) ? -5 : 0, p(item::MainOutHigh)};
        break;
    case item::MainHysteresis:
    case item::CoolHysteresis:
    case item::Alarm1Hysteresis:
    case item::Alarm2Hysteresis:
    case item::Alarm3Hysteresis:
    case item::Alarm4Hysteresis:
        lim = {1, 1000};
        dp = true;
        break;
    case item::CoolOutHigh:
        lim = {p(item::CoolOutLow), 100};
        break;
    case item::CoolOutLow:
        lim = {0, p(item::CoolOutHigh)};
        break;
    case item::Alarm1Delay:
    case item::Alarm2Delay:
    case item::Alarm3Delay:
    case item::Alarm4Delay:
        lim = {0, 9999};
        break;
    case item::AtBias: {
        // Celsius sensors allow 50 degrees and Fahrenheit ones 100, times ten for tenths types, so
        // type 1 gets 500, shown as 50.0. Any other type leaves only 0.
        const int base = (type >= 0 && type <= 14) ? 50 : (type >= 15 && type <= 29) ? 100 : 0;
        lim = {0, tenths ? base * 10 : base};
        dp = tenths;
        break;
    }
    case item::AntiResetWindup:
        lim = {0, 100};
        break;
    default:
        if (row && row->cls == ItemClass::Setting && row->kind == ItemKind::Number) {
            from = RangeFrom::Band;
            lim = {RangeLow, RangeHigh};
        } else {
            from = RangeFrom::Kept;
        }
        break;
    }
    // Set for Kept items too, so applyRange updates the decimal flag even when the limits stay.
    // The text below reads it and must come after.
    r.Edit_dp = dp;
    r.from = from;
    if (from != RangeFrom::Kept) {
        r.Edit_min = qint16(lim.min);
        r.Edit_max = qint16(lim.max);
    }

    // The range text, in the units the entry dialog shows the value in.
    auto text = [&](int v) {
        // A linear channel's decimal place overrides the flag: 1000 with place 2 reads "10.00".
        if (inputUnits && type >= 30)
            return dpPattern(v, p(item::DecimalPlace));
        return r.Edit_dp ? fixedTenths(v) : blankInt(v);
    };
    // blankInt puts a blank before a non-negative number, so -200 and 1370 give "-200 to  1370"
    // with two blanks before the high end.
    r.Limit_data = text(r.Edit_min) + QStringLiteral(" to ") + text(r.Edit_max);
    return r;
}

} // namespace

RangeResult SetRange_disp(const Model &m, int ch, int item, const QString &nowText)
{
    return rangeOf(m, ch, itemInfo(item), nowText);
}

RangeResult SetRange_disp(const Model &m, int ch, const ItemInfo &row, const QString &nowText)
{
    return rangeOf(m, ch, &row, nowText);
}

void applyRange(Model &m, const RangeResult &r)
{
    if (!r.valid)
        return;
    m.Edit_max = r.Edit_max;
    m.Edit_min = r.Edit_min;
    m.Edit_dp = r.Edit_dp;
}

RangeResult SetRange_disp(Model &m, const QString &nowText)
{
    // The whole range is computed from a read-only view before the edit block is written, because
    // a Kept result is built from that block's old limits.
    RangeResult r = SetRange_disp(std::as_const(m), m.EditCh, m.Sel_item, nowText);
    applyRange(m, r);
    return r;
}
