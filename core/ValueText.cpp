#include "core/ValueText.h"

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

int rawValue(const Model &m, int item, int ch)
{
    const size_t c = size_t(ch);
    switch (item) {
    case 0:
        return m.Pv_data[c];
    case 1:
        return m.Mv1_data[c];
    case 2:
        return m.Mv2_data[c];
    case 3:
        return m.Stat_data[c];
    case 4:
        return m.Ct1_data[c];
    case 5:
        return m.Ct2_data[c];
    case 7:
        return m.Opt_data[c];
    case 8:
        return m.Opt2_data[c];
    }
    return m.Para_data[c][size_t(item)];
}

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
    case 26:
        if (v >= 0 && v <= 2)
            return LoadResString(str::MemorySave);
        return v == 3 ? LoadResString(str::MemoryNoSave) : QString();
    case 35:
        return pick(v, {str::AirCooling, str::OilCooling, str::WaterCooling});
    case 39:
    case 40:
    case 58:
    case 59:
        return AlarmType_name(v);
    case 51:
        return LoadResString(v == 0 ? str::Energized : str::Deenergized);
    case 52:
    case 53:
    case 60:
    case 61:
        return LoadResString(v == 0 ? str::AlarmHoldUnused : str::AlarmHoldUsed);
    case 55:
        return LoadResString(v == 0 ? str::Heating : str::Cooling);
    case 66:
        return dpPointText(v);
    }
    return std::nullopt;
}

} // namespace

QString DataToText(const Model &m, int item, int ch)
{
    if (!Model::validCh(ch) || !Model::validItem(item))
        return QString();
    const int v = rawValue(m, item, ch);
    const int type = m.Para_data[size_t(ch)][54];
    const int dp = m.Para_data[size_t(ch)][66];

    switch (item) {
    case 1:
    case 2:
    case 4:
    case 5:
    case 12:
    case 13:
    case 18:
    case 23:
    case 31:
    case 62:
        return fixedTenths(v);
    case 11:
    case 14:
    case 15:
    case 16:
    case 17:
    case 24:
    case 32:
    case 33:
    case 36:
    case 37:
    case 45:
    case 46:
    case 47:
    case 48:
    case 57:
        return plainInt(v);
    case 27:
    case 28:
    case 34:
    case 38:
    case 41:
    case 42:
    case 43:
    case 44:
        return isLinearType(type) ? dpPattern(v, dp) : fixedTenths(v);
    case 0:
    case 3:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 19:
    case 20:
    case 21:
    case 22:
    case 25:
    case 29:
    case 30:
    case 49:
    case 56:
    case 64:
        if (isTenthsType(type))
            return fixedTenths(v);
        if (isLinearType(type))
            return dpPattern(v, dp);
        return plainInt(v);
    case 50:
        return LoadResString(v == 0 ? str::ControlProhibited : str::ControlAllowed);
    case 54:
        return MakeRange(m, ch);
    case 63:
        return LoadResString(v == 0 ? str::AbnormalOutputOff : str::AbnormalOutputOn);
    case 65:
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
    case 49:
        return pick(v, {str::ControlOutputOff, str::ControlOutputOn});
    case 50:
        return pick(v, {str::ControlProhibited, str::ControlAllowed});
    case 63:
        return pick(v, {str::AbnormalOutputOff, str::AbnormalOutputOn});
    case 65:
        return m.Batch_unit;
    }
    return plainInt(v);
}

QStringList choiceTexts(int item)
{
    switch (item) {
    case 49: // the all-channels set shows the control output as a state
        return {LoadResString(str::ControlOutputOff), LoadResString(str::ControlOutputOn)};
    case 50:
        return {LoadResString(str::ControlProhibited), LoadResString(str::ControlAllowed)};
    case 63:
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
    const int type = m.Para_data[size_t(ch)][54];
    const SensorInfo *s = sensorInfo(type);
    if (!s)
        return QString();
    const QString blank = QStringLiteral(" ");
    if (s->scale == SensorScale::Linear)
        return DataToText(m, 30, ch) + QStringLiteral(" to ") + DataToText(m, 29, ch) + blank
               + QString::fromLatin1(s->rangeText);
    const QString unit = LoadResString(s->scale == SensorScale::Celsius ? str::DegC : str::DegF);
    const QString sensor = s->sensorStringId ? LoadResString(s->sensorStringId) : QString::fromLatin1(s->sensorText);
    return QString::fromLatin1(s->rangeText) + blank + unit + blank + sensor;
}

QString channelUnitText(const Model &m, int ch)
{
    const int type = m.Para_data[size_t(ch)][54];
    if (type >= 0 && type <= 14)
        return LoadResString(str::DegC);
    if (type >= 15 && type <= 29)
        return LoadResString(str::DegF);
    return m.Unit_str[size_t(ch)];
}
