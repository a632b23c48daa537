#include "core/ValueText.h"

#include "core/ItemTable.h"
#include "core/Model.h"
#include "core/RangeRules.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <cstdlib>
#include <optional>

QString plainInt(int v)
{
    return QString::number(v);
}

QString blankInt(int v)
{
    return v < 0 ? QString::number(v) : QLatin1Char(' ') + QString::number(v);
}

QString dpPattern(int v, int dp)
{
    if (dp < 1 || dp > 3)
        return plainInt(v);
    // Integer arithmetic: exact for every 16-bit value, no rounding, no locale.
    static constexpr int divisors[] = {1, 10, 100, 1000};
    const long long a = std::llabs((long long)v);
    const long long d = divisors[dp];
    QString s = QString::number(a / d) + QLatin1Char('.') + QString::number(a % d).rightJustified(dp, QLatin1Char('0'));
    if (v < 0)
        s.prepend(QLatin1Char('-'));
    return s;
}

QString fixedTenths(int v)
{
    return dpPattern(v, 1);
}

QString AlarmType_name(int code)
{
    static constexpr int ids[] = {str::NoAlarmAction,      str::HighAlarm,        str::LowAlarm,
                                  str::HighLowAlarm,       str::RangeAlarm,       str::ProcessHighAlarm,
                                  str::ProcessLowAlarm,    str::HighAlarmStandby, str::LowAlarmStandby,
                                  str::HighLowAlarmStandby};
    if (code < 0 || code > 9)
        return QString();
    return LoadResString(ids[code]);
}

int Zero_clip(int &x)
{
    if (x < 0)
        x = 0;
    return x;
}

namespace {

QString pick(int v, std::initializer_list<int> ids)
{
    if (v < 0 || v >= int(ids.size()))
        return QString();
    return LoadResString(ids.begin()[v]);
}

QString dpPointText(int v)
{
    switch (v) {
    case 0:
        return QStringLiteral("XXXX");
    case 1:
        return QStringLiteral("XXX. X");
    case 2:
        return QStringLiteral("XX. XX");
    case 3:
        return QStringLiteral("X. XXX");
    }
    return QString();
}

// Texts of the selection items that read the same in a channel's table and in the
// all-channels set; nothing for the other items.
std::optional<QString> choiceText(int item, int v)
{
    switch (item) {
    case item::MemorySave:
        if (v >= 0 && v <= 2)
            return LoadResString(str::MemorySave);
        return v == 3 ? LoadResString(str::MemoryNoSave) : QString();
    case item::CoolActionMode:
        return pick(v, {str::AirCooling, str::OilCooling, str::WaterCooling});
    case item::Alarm1Type:
    case item::Alarm2Type:
    case item::Alarm3Type:
    case item::Alarm4Type:
        return AlarmType_name(v);
    case item::Alarm1Energized:
        return LoadResString(v == 0 ? str::Energized : str::Deenergized);
    case item::Alarm1Hold:
    case item::Alarm2Hold:
    case item::Alarm3Hold:
    case item::Alarm4Hold:
        return LoadResString(v == 0 ? str::AlarmHoldUnused : str::AlarmHoldUsed);
    case item::DirectReverse:
        return LoadResString(v == 0 ? str::Heating : str::Cooling);
    case item::DecimalPlace:
        return dpPointText(v);
    }
    return std::nullopt;
}

} // namespace

QString DataToText(const Model &m, int item, int ch)
{
    if (!Model::validCh(ch) || !Model::validItem(item))
        return QString();
    const int v = m.itemSlot(ch, item);
    const int type = m.Para_data[size_t(ch)][item::InputType];
    const int dp = m.Para_data[size_t(ch)][item::DecimalPlace];

    switch (Item_table[size_t(item)].number) {
    case NumberRule::Tenths:
        return fixedTenths(v);
    case NumberRule::Whole:
        return plainInt(v);
    case NumberRule::LinearOrTenths:
        return isLinearType(type) ? dpPattern(v, dp) : fixedTenths(v);
    case NumberRule::Input:
        if (isTenthsType(type))
            return fixedTenths(v);
        if (isLinearType(type))
            return dpPattern(v, dp);
        return plainInt(v);
    case NumberRule::Text:
        break;
    }
    switch (item) {
    case item::PowerOnStatus:
        return LoadResString(v == 0 ? str::ControlProhibited : str::ControlAllowed);
    case item::InputType:
        return MakeRange(m, ch);
    case item::InputAbnormalOutput:
        return LoadResString(v == 0 ? str::AbnormalOutputOff : str::AbnormalOutputOn);
    case item::Unit:
        return m.Unit_str[size_t(ch)];
    }
    if (const std::optional<QString> t = choiceText(item, v))
        return *t;
    return QString();
}

QString BatchToText(const Model &m, int item)
{
    if (!Model::validItem(item))
        return QString();
    const int v = m.Batch_data[size_t(item)];
    if (const std::optional<QString> t = choiceText(item, v))
        return *t;
    switch (item) {
    case item::OutputOff:
        return pick(v, {str::ControlOutputOff, str::ControlOutputOn});
    case item::PowerOnStatus:
        return pick(v, {str::ControlProhibited, str::ControlAllowed});
    case item::InputAbnormalOutput:
        return pick(v, {str::AbnormalOutputOff, str::AbnormalOutputOn});
    case item::Unit:
        return m.Batch_unit;
    }
    return plainInt(v);
}

QStringList choiceTexts(int item)
{
    switch (item) {
    case item::OutputOff: // the all-channels set shows the control output as a state
        return {LoadResString(str::ControlOutputOff), LoadResString(str::ControlOutputOn)};
    case item::PowerOnStatus:
        return {LoadResString(str::ControlProhibited), LoadResString(str::ControlAllowed)};
    case item::InputAbnormalOutput:
        return {LoadResString(str::AbnormalOutputOff), LoadResString(str::AbnormalOutputOn)};
    }
    QStringList texts;
    for (int v = 0; v <= 9; ++v) { // the alarm types have the most codes, ten
        const std::optional<QString> t = choiceText(item, v);
        if (!t)
            break;
        if (!t->isEmpty() && !texts.contains(*t))
            texts << *t;
    }
    return texts;
}

QString MakeRange(const Model &m, int ch)
{
    if (!Model::validCh(ch))
        return QString();
    const int type = m.Para_data[size_t(ch)][item::InputType];
    const SensorInfo *s = sensorInfo(type);
    if (!s)
        return QString();
    const QString blank = QStringLiteral(" ");
    if (s->scale == SensorScale::Linear)
        return DataToText(m, item::ScalingLow, ch) + QStringLiteral(" to ") + DataToText(m, item::ScalingHigh, ch)
               + blank + QString::fromLatin1(s->rangeText);
    const QString unit = LoadResString(s->scale == SensorScale::Celsius ? str::DegC : str::DegF);
    const QString sensor = s->sensorStringId ? LoadResString(s->sensorStringId) : QString::fromLatin1(s->sensorText);
    return QString::fromLatin1(s->rangeText) + blank + unit + blank + sensor;
}

QString channelUnitText(const Model &m, int ch)
{
    const int type = m.Para_data[size_t(ch)][item::InputType];
    if (type >= 0 && type <= 14)
        return LoadResString(str::DegC);
    if (type >= 15 && type <= 29)
        return LoadResString(str::DegF);
    return m.Unit_str[size_t(ch)];
}
