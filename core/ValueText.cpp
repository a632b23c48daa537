/*
 * Turns raw stored values into display text. DataToText first follows the number rule of the
 * item's table row, then handles the input type and unit, and last looks the value up in a choice
 * list. For a linear input, MakeRange and DataToText call each other: the input type's text is
 * built from the texts of the two scaling items. BatchToText reads the separate all-channels data
 * and applies no scaling.
 */
#include "core/ValueText.h"

#include "core/ItemTable.h"
#include "core/Model.h"
#include "core/RangeRules.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <cstdlib>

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
    // Also keeps dp inside the divisors table below.
    if (dp < 1 || dp > 3)
        return plainInt(v);
    // Integer arithmetic: exact for every 16-bit value, no rounding, no locale.
    static constexpr int divisors[] = {1, 10, 100, 1000};
    // The sign is taken off and put back at the end, because the whole part of a small negative
    // value is 0 and would lose it. For -5 with dp 2, 5 / 100 gives 0 and 5 % 100 is padded to
    // "05", so the text is "-0.05".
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

int Zero_clip(int &x)
{
    if (x < 0)
        x = 0;
    return x;
}

QString choiceText(const ChoiceText &t)
{
    return t.stringId ? LoadResString(t.stringId) : QString::fromLatin1(t.builtIn);
}

namespace {

// Text of value v of a choice list, as a channel's table (onChannel) or the all-channels
// set shows it.
QString valueText(const ChoiceList &list, int v, bool onChannel)
{
    const int n = int(list.texts.size());
    if (v >= 0 && v < n)
        return choiceText(list.texts[size_t(v)]);
    // A value outside the list shows the second text if the list says so, in some lists only for a
    // channel; otherwise the text is empty. The n > 1 test covers lists too short to have a second
    // entry.
    const bool second = list.rest == ChoiceRest::Second || (onChannel && list.rest == ChoiceRest::SecondOnChannel);
    return second && n > 1 ? choiceText(list.texts[1]) : QString();
}

} // namespace

QString AlarmType_name(int code)
{
    // Alarm 1's list serves for every alarm code, and it is dereferenced directly, so that table
    // row must keep a choice list.
    return valueText(*Item_table[item::Alarm1Type].choices, code, true);
}

QString DataToText(const Model &m, int item, int ch)
{
    // Both indexes are checked before any table is read.
    if (!Model::validCh(ch) || !Model::validItem(item))
        return QString();
    const ItemInfo &info = Item_table[size_t(item)];
    const int v = m.itemSlot(ch, item);
    const int type = m.Para_data[size_t(ch)][item::InputType];
    const int dp = m.Para_data[size_t(ch)][item::DecimalPlace];

    switch (info.number) {
    case NumberRule::Tenths:
        return fixedTenths(v);
    case NumberRule::Whole:
        return plainInt(v);
    case NumberRule::LinearOrTenths:
        // Differs from the Input rule only for whole-degree sensors and unknown types: raw 1234 on
        // type 0 reads "123.4" here and "1234" there. On type 30 with decimal place 2 both give
        // "12.34".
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
    case item::InputType:
        return MakeRange(m, ch);
    case item::Unit:
        return m.Unit_str[size_t(ch)];
    }
    return info.choices ? valueText(*info.choices, v, true) : QString();
}

QString BatchToText(const Model &m, int item)
{
    if (!Model::validItem(item))
        return QString();
    if (item == item::Unit)
        return m.Batch_unit;
    const int v = m.Batch_data[size_t(item)];
    const ChoiceList *list = Item_table[size_t(item)].choices;
    // An item without a choice list shows its raw number, with no decimal point.
    return list ? valueText(*list, v, false) : plainInt(v);
}

QStringList choiceTexts(int item)
{
    const ItemInfo *info = itemInfo(item);
    QStringList texts;
    if (!info || !info->choices)
        return texts;
    // Entries are compared by their final text, so two values that read alike in the current
    // string table take one place, in list order.
    for (const ChoiceText &t : info->choices->texts)
        if (const QString s = choiceText(t); !texts.contains(s))
            texts << s;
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
    // Linear types must return here: their sensorText is null, and their range comes from the
    // channel's scaling instead of the table.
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
    // Reached by linear types and also by codes outside the table.
    return m.Unit_str[size_t(ch)];
}
