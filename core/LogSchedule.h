#pragma once
// The logging schedule (next due time of day from the chosen interval), the generated
// name of a new logging file and the length test that tells the two kinds of setting
// data file apart.

#include <QString>
#include <QtGlobal>

#include <array>

struct Model;
namespace platform {
class Clock;
}

inline constexpr int LogIntervalCount = 8;
// Hours, minutes, seconds of each entry of the logging interval list (strings 783..790).
inline constexpr std::array<std::array<int, 3>, LogIntervalCount> Log_intervals{
    {{0, 0, 10}, {0, 0, 30}, {0, 1, 0}, {0, 5, 0}, {0, 10, 0}, {0, 15, 0}, {0, 30, 0}, {1, 0, 0}}};

// Sets Log_interval from the interval list's index, Log_now from the clock and Log_next
// to one interval after now (wrapping past midnight). An index outside 0..7 (also -1,
// nothing chosen) counts as 0. Returns the index the list must show (the corrected one).
int LogTime_set(Model &m, int listIndex, const platform::Clock &clock);

// Default path of a new logging file: <program folder>/Logging/y_m_d_h_n_s.csv from the
// clock, numbers without leading zeros. Does not create the folder and never changes the
// current directory.
QString LogFile_name(const platform::Clock &clock);

// 1 when the length is greater than 300 bytes, else 0.
int FileSize_ok(qint64 length);
