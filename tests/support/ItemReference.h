#pragma once
// The controller items as the controllers' protocol and the string tables know them,
// written out here on their own, so that the tests compare the program's item table (and
// the simulator's items) with something that is not read from that table: per item index
// its protocol code, its class and the string id of its name.

namespace itemref {

enum Class { None, Monitor, Setting, Command, PcSide };

struct Row {
    int item;
    const char *code; // nullptr: the index has no code
    Class cls;
    int name; // string id of the item's name, 0 for none
};

inline constexpr Row Rows[] = {
    {0, "0080", Monitor, 0},    {1, "0081", Monitor, 0},    {2, "0082", Monitor, 0},    {3, "0085", Monitor, 0},
    {4, "0088", Monitor, 0},    {5, "0089", Monitor, 0},    {6, "00A0", Monitor, 0},    {7, "00A1", Monitor, 0},
    {8, "00A2", Monitor, 0},    {9, nullptr, None, 0},      {10, "0001", Setting, 101}, {11, "0003", Setting, 102},
    {12, "0004", Setting, 103}, {13, "0005", Setting, 104}, {14, "0006", Setting, 105}, {15, "0007", Setting, 106},
    {16, "0008", Setting, 107}, {17, "0009", Setting, 108}, {18, "000A", Setting, 109}, {19, "000B", Setting, 110},
    {20, "000C", Setting, 111}, {21, "000D", Setting, 112}, {22, "000E", Setting, 113}, {23, "000F", Setting, 114},
    {24, "0010", Setting, 116}, {25, "0011", Setting, 117}, {26, "0012", Setting, 118}, {27, "0015", Setting, 119},
    {28, "0016", Setting, 120}, {29, "0018", Setting, 121}, {30, "0019", Setting, 122}, {31, "001B", Setting, 123},
    {32, "001C", Setting, 124}, {33, "001D", Setting, 125}, {34, "001E", Setting, 126}, {35, "001F", Setting, 127},
    {36, "0020", Setting, 128}, {37, "0021", Setting, 129}, {38, "0022", Setting, 130}, {39, "0023", Setting, 131},
    {40, "0024", Setting, 132}, {41, "0025", Setting, 135}, {42, "0026", Setting, 136}, {43, "0027", Setting, 137},
    {44, "0028", Setting, 138}, {45, "0029", Setting, 139}, {46, "002A", Setting, 140}, {47, "002B", Setting, 141},
    {48, "002C", Setting, 142}, {49, "0037", Setting, 143}, {50, "0038", Setting, 144}, {51, "0040", Setting, 145},
    {52, "0042", Setting, 146}, {53, "0043", Setting, 147}, {54, "0044", Setting, 150}, {55, "0045", Setting, 151},
    {56, "0047", Setting, 152}, {57, "0048", Setting, 153}, {58, "0049", Setting, 133}, {59, "004A", Setting, 134},
    {60, "004B", Setting, 148}, {61, "004C", Setting, 149}, {62, "004D", Setting, 115}, {63, "0050", Setting, 154},
    {64, "0051", Command, 0},   {65, "0052", PcSide, 155},  {66, "0053", PcSide, 156},
};

inline constexpr int RowCount = int(sizeof Rows / sizeof Rows[0]);

} // namespace itemref
