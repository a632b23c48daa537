#pragma once
// A channel's setting data block that every entry dialog accepts on a K thermocouple
// input, for the setting data file and dialog suites.
#include "dialogs/SettingDataFile.h"

inline setdata::Block saneBlock(int sv = 100)
{
    setdata::Block b{};
    auto set = [&](int item, int v) { b[size_t(item - setdata::FirstItem)] = qint16(v); };
    set(10, sv);
    set(12, 30);
    set(13, 10);
    set(14, 200);
    set(15, 50);
    set(16, 30);
    set(17, 20);
    set(29, 1370);
    set(30, -200);
    set(32, 100);
    set(34, 10);
    set(36, 100);
    set(38, 10);
    for (int k = 41; k <= 44; ++k)
        set(k, 10);
    set(56, 20);
    set(57, 100);
    return b;
}
