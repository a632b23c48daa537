#pragma once
// Display texts of raw values: numbers scaled by input type and decimal place, selection
// items by their names in the string table. Numbers always use "." as the decimal point,
// whatever the locale, since the same texts go into the logging files.

#include <QString>
#include <QStringList>

struct ChoiceText;
struct Model;

// Signed decimal integer without blanks or grouping: "1370", "-5", "0".
QString plainInt(int v);
// The platform's plain number conversion: one leading blank when not negative (" 0", "-200").
QString blankInt(int v);
// v / 10^dp with the pattern of dp ("#####0", "###0.0", "##0.00", "#0.000"): at least one
// digit before the point, dp after it, "-" when negative. A dp outside 0..3 (only a
// damaged stored setting gives one) shows the raw value unscaled, so a value is never blank.
QString dpPattern(int v, int dp);
// dpPattern(v, 1).
QString fixedTenths(int v);

// Display text of an item of channel 0..94. Empty for a bad item or channel index.
QString DataToText(const Model &m, int item, int ch);
// Display text of an item of the all-channels data set. Empty for a bad index.
QString BatchToText(const Model &m, int item);
// Every text a selection item can show, in a channel's table or in the all-channels set:
// its choice list's texts, each once; empty for an item shown as a number or as free text
// (the unit, the input range). What the boxes that show an item are sized by.
QStringList choiceTexts(int item);
// The text of one entry of a choice list.
QString choiceText(const ChoiceText &t);
// Name of an alarm type code 0..9; empty for any other code.
QString AlarmType_name(int code);
// Negative x (a list without a selection reports -1) becomes 0; returns the new x.
int Zero_clip(int &x);
// Input range text of a channel: "range unit sensor" for sensor types 0..29,
// "low to high signal" for linear types 30..35, empty otherwise or for a bad channel.
QString MakeRange(const Model &m, int ch);
// Unit text of a channel's values: the temperature scale of a sensor input (types 0..14
// deg.C, 15..29 deg.F), else the channel's own unit text. Valid channels only.
QString channelUnitText(const Model &m, int ch);
