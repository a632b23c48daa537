#pragma once
// The controller items as the controllers' protocol and the string tables know them,
// written out here on their own, so that the tests compare the program's item table (and
// the simulator's items) with something that is not read from that table. Per item index:
// its protocol code, class, kind, name, place in the setting display's item list, the
// fitting it belongs to and how far that fitting gates it, and how many values a choice
// takes.
// The tests work out what they expect from these rows (the settings a channel is read
// for, the item list's entries), so a new item is one row here and nothing else.

#include <vector>

namespace itemref {

enum Class { None, Monitor, Setting, Command, PcSide };

// What the operator does with the item. The walks over the items choose their rows by it,
// so that an item table row of the wrong kind is named as such (tst_itemtable) rather than
// missed by one walk and asked for the wrong things by another.
enum class Kind {
    Unused,  // index 9
    Monitor, // read and shown, never entered
    Number,  // a number entered within limits of its own
    Choice,  // one of its values chosen by name in an option dialog
    Button,  // switched by a button beside its lamp (auto-tuning, control output)
};

// How far an item's fitting decides about it; each step includes the ones above it.
enum Reach {
    Names, // the bit only names the fitting
    Edit,  // the setting display refuses the item without the fitting
    Copy,  // and the all-channels Transmit does not copy it
    Read,  // and the controller is not asked for it
    Opt2,  // asked for only when option word 2 says the controller has it; nothing else
};

// Option word bits of the fittings.
inline constexpr int A1 = 0x1, A2 = 0x2, A3 = 0x4, A4 = 0x8, Lb = 0x10, Hb1 = 0x20, Hb2 = 0x40, Cool = 0x100;
// Option word 2: the output at an input fault is fitted when these bits hold this value.
inline constexpr int Opt2Mask = 0x18, Opt2Fitted = 0x10;

struct Row {
    int item;
    const char *code; // nullptr: the index has no code
    Class cls;
    Kind kind;
    int name;  // string id of the item's name, 0 for none
    int entry; // its entry in the setting display's item list, -1 for none
    int fit;   // option word bit of its fitting, 0 for none
    Reach reach;
    int values; // a choice shown by name: values 0 .. values - 1, each with a text; else 0
};

// clang-format off
inline constexpr Row Rows[] = {
    // item code     class    kind           name entry fit  reach  values
    {0,  "0080", Monitor, Kind::Monitor, 0,   -1, 0,    Names, 0},
    {1,  "0081", Monitor, Kind::Monitor, 0,   -1, 0,    Names, 0},
    {2,  "0082", Monitor, Kind::Monitor, 0,   -1, Cool, Read,  0},
    {3,  "0085", Monitor, Kind::Monitor, 0,   -1, 0,    Names, 0},
    {4,  "0088", Monitor, Kind::Monitor, 0,   -1, Hb1,  Read,  0},
    {5,  "0089", Monitor, Kind::Monitor, 0,   -1, Hb2,  Read,  0},
    {6,  "00A0", Monitor, Kind::Monitor, 0,   -1, 0,    Names, 0},
    {7,  "00A1", Monitor, Kind::Monitor, 0,   -1, 0,    Names, 0},
    {8,  "00A2", Monitor, Kind::Monitor, 0,   -1, 0,    Names, 0},
    {9,  nullptr, None,   Kind::Unused,  0,   -1, 0,    Names, 0},
    {10, "0001", Setting, Kind::Number,  101, 0,  0,    Names, 0},
    {11, "0003", Setting, Kind::Button,  102, 1,  0,    Names, 0},
    {12, "0004", Setting, Kind::Number,  103, 2,  0,    Names, 0},
    {13, "0005", Setting, Kind::Number,  104, 3,  Cool, Read,  0},
    {14, "0006", Setting, Kind::Number,  105, 4,  0,    Names, 0},
    {15, "0007", Setting, Kind::Number,  106, 5,  0,    Names, 0},
    {16, "0008", Setting, Kind::Number,  107, 6,  0,    Names, 0},
    {17, "0009", Setting, Kind::Number,  108, 7,  Cool, Read,  0},
    {18, "000A", Setting, Kind::Number,  109, 8,  0,    Names, 0},
    {19, "000B", Setting, Kind::Number,  110, 9,  A1,   Names, 0},
    {20, "000C", Setting, Kind::Number,  111, 10, A2,   Copy,  0},
    {21, "000D", Setting, Kind::Number,  112, 11, A3,   Copy,  0},
    {22, "000E", Setting, Kind::Number,  113, 12, A4,   Copy,  0},
    {23, "000F", Setting, Kind::Number,  114, 13, Hb1,  Read,  0},
    {24, "0010", Setting, Kind::Number,  116, 15, Lb,   Copy,  0},
    {25, "0011", Setting, Kind::Number,  117, 16, Lb,   Copy,  0},
    {26, "0012", Setting, Kind::Choice,  118, 17, 0,    Names, 4},
    {27, "0015", Setting, Kind::Number,  119, 18, 0,    Names, 0},
    {28, "0016", Setting, Kind::Number,  120, 19, Cool, Read,  0},
    {29, "0018", Setting, Kind::Number,  121, 20, 0,    Names, 0},
    {30, "0019", Setting, Kind::Number,  122, 21, 0,    Names, 0},
    {31, "001B", Setting, Kind::Number,  123, 22, 0,    Names, 0},
    {32, "001C", Setting, Kind::Number,  124, 23, 0,    Names, 0},
    {33, "001D", Setting, Kind::Number,  125, 24, 0,    Names, 0},
    {34, "001E", Setting, Kind::Number,  126, 25, 0,    Names, 0},
    {35, "001F", Setting, Kind::Choice,  127, 26, Cool, Read,  3},
    {36, "0020", Setting, Kind::Number,  128, 27, Cool, Read,  0},
    {37, "0021", Setting, Kind::Number,  129, 28, Cool, Read,  0},
    {38, "0022", Setting, Kind::Number,  130, 29, Cool, Read,  0},
    {39, "0023", Setting, Kind::Choice,  131, 30, A1,   Names, 10},
    {40, "0024", Setting, Kind::Choice,  132, 31, A2,   Copy,  10},
    {41, "0025", Setting, Kind::Number,  135, 34, A1,   Names, 0},
    {42, "0026", Setting, Kind::Number,  136, 35, A2,   Copy,  0},
    {43, "0027", Setting, Kind::Number,  137, 36, A3,   Copy,  0},
    {44, "0028", Setting, Kind::Number,  138, 37, A4,   Copy,  0},
    {45, "0029", Setting, Kind::Number,  139, 38, A1,   Names, 0},
    {46, "002A", Setting, Kind::Number,  140, 39, A2,   Copy,  0},
    {47, "002B", Setting, Kind::Number,  141, 40, A3,   Copy,  0},
    {48, "002C", Setting, Kind::Number,  142, 41, A4,   Copy,  0},
    {49, "0037", Setting, Kind::Button,  143, 42, 0,    Names, 2},
    {50, "0038", Setting, Kind::Choice,  144, 43, 0,    Names, 2},
    {51, "0040", Setting, Kind::Choice,  145, 44, A1,   Names, 2},
    {52, "0042", Setting, Kind::Choice,  146, 45, A1,   Names, 2},
    {53, "0043", Setting, Kind::Choice,  147, 46, A2,   Edit,  2},
    {54, "0044", Setting, Kind::Choice,  150, 49, 0,    Names, 36},
    {55, "0045", Setting, Kind::Choice,  151, 50, 0,    Names, 2},
    {56, "0047", Setting, Kind::Number,  152, 51, 0,    Names, 0},
    {57, "0048", Setting, Kind::Number,  153, 52, 0,    Names, 0},
    {58, "0049", Setting, Kind::Choice,  133, 32, A3,   Copy,  10},
    {59, "004A", Setting, Kind::Choice,  134, 33, A4,   Copy,  10},
    {60, "004B", Setting, Kind::Choice,  148, 47, A3,   Edit,  2},
    {61, "004C", Setting, Kind::Choice,  149, 48, A4,   Edit,  2},
    {62, "004D", Setting, Kind::Number,  115, 14, Hb2,  Read,  0},
    {63, "0050", Setting, Kind::Choice,  154, 53, 0,    Opt2,  2},
    // the alarm command shows in a choice row, though the item list never offers it
    {64, "0051", Command, Kind::Choice,  0,   -1, 0,    Names, 0},
    {65, "0052", PcSide,  Kind::Choice,  155, 54, 0,    Names, 0},
    {66, "0053", PcSide,  Kind::Choice,  156, 55, 0,    Names, 4},
};
// clang-format on

inline constexpr int RowCount = int(sizeof Rows / sizeof Rows[0]);

// Whether a channel with these option words allows this use (Edit, Copy or Read) of the
// item: its fitting's reach stops short of that use, or the channel has the fitting.
inline bool gateOpen(const Row &r, Reach use, int opt, int opt2)
{
    if (r.reach == Opt2)
        return use != Read || (opt2 & Opt2Mask) == Opt2Fitted;
    return r.reach < use || (opt & r.fit) != 0;
}

// The setting items a channel with these option words is read for at start and at a
// re-read, in index order.
inline std::vector<int> readSet(int opt, int opt2)
{
    std::vector<int> items;
    for (const Row &r : Rows)
        if (r.cls == Setting && gateOpen(r, Read, opt, opt2))
            items.push_back(r.item);
    return items;
}

// The number of entries of the setting display's item list.
inline int listSize()
{
    int n = 0;
    for (const Row &r : Rows)
        n += r.entry >= 0;
    return n;
}

// The row listed at an entry of the setting display's item list, nullptr for none.
inline const Row *listed(int entry)
{
    for (const Row &r : Rows)
        if (entry >= 0 && r.entry == entry)
            return &r;
    return nullptr;
}

} // namespace itemref
