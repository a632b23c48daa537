#pragma once
// The input-type table and the range a setting accepts on a channel, worked out before a
// numeric entry dialog opens. The range depends on the channel's input type, its option
// words and other settings of the same channel.

#include <QString>
#include <QtGlobal>

#include <array>

struct ItemInfo;
struct Model;

enum class SensorScale { Celsius, Fahrenheit, Linear };

struct SensorInfo {
    SensorScale scale;
    const char *rangeText;  // range text, or signal text for the linear types
    const char *sensorText; // sensor name; nullptr for the linear types
    int sensorStringId;     // sensor name from the string table instead (PL-2), else 0
    bool tenths;            // values carry one decimal place
    int rawHigh, rawLow;    // input range in raw units (0 for the linear types)
};

inline constexpr int SensorCount = 36;
extern const std::array<SensorInfo, SensorCount> Sensor_table;

// Row of an input type code, nullptr outside 0..35.
const SensorInfo *sensorInfo(int type);
// Types 1, 7, 11, 12, 16, 22, 26, 27.
bool isTenthsType(int type);
// Types 30..35.
bool isLinearType(int type);
// Items measured in input units, shown with a linear input's decimal place.
bool inputUnitItem(int item);
// Whether channel ch shows the item's values in its linear input's units, with the
// channel's decimal place: an item in input units on a channel whose input type is not a
// sensor (a damaged type past the linear ones included). False for a bad channel.
bool inLinearUnits(const Model &m, int ch, int item);

// Limits are clamped into this band wherever they are derived from other settings
// (alarm values, manual reset), so they always fit the 16-bit edit block.
inline constexpr int RangeLow = -1999;
inline constexpr int RangeHigh = 9999;

// Where a range's limits come from.
enum class RangeFrom {
    Kept, // an item not entered as a number (a choice, a button): the edit block's, as they were
    Own,  // the item's own rule
    Band, // a number setting without a rule of its own: RangeLow to RangeHigh, so that it
          // never takes the limits of the item edited before it
};

struct RangeResult {
    bool valid = false; // false: channel index outside 0..94, nothing to apply
    RangeFrom from = RangeFrom::Kept;
    qint16 Edit_max = 0;
    qint16 Edit_min = 0;
    bool Edit_dp = false;
    QString Now_data;   // the caller's current value text
    QString Limit_data; // low, " to ", high
};

// Range of item of channel ch as the model stands, with nowText as the current value text.
// Pure: the caller writes the edit block with applyRange() and the dialog labels itself.
RangeResult SetRange_disp(const Model &m, int ch, int item, const QString &nowText);
// The same for the item a row of the item table describes.
RangeResult SetRange_disp(const Model &m, int ch, const ItemInfo &row, const QString &nowText);
// Writes Edit_max, Edit_min and Edit_dp of a valid result into the edit block.
void applyRange(Model &m, const RangeResult &r);
// For the edit block's target (EditCh, Sel_item): computes, applies and returns the result.
RangeResult SetRange_disp(Model &m, const QString &nowText);
