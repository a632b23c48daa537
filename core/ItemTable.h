#pragma once
// The item table: one row per item index 0..66 with its protocol code, its name in the
// string table, its class and the option-word gate that decides whether the controller
// has it at all. Constant for the whole run.

#include <array>
#include <vector>

struct Model;

enum class ItemClass {
    None,    // index 9: no code, no use
    Monitor, // read only, held in the monitor arrays
    Setting, // held in Para_data
    Command, // write only (64: alarm release / reset)
    PcSide,  // held on the PC only, never sent (65 unit, 66 decimal place)
};

// Which option bits must be present for the controller to have the item.
enum class ItemGate {
    Always,
    Opt,        // Opt_data And gateMask must be non-zero
    Opt2Item63, // (Opt2_data And &H18) = &H10
};

struct ItemInfo {
    const char *code; // four-character protocol code, nullptr for index 9
    int nameId;       // string id of the item's name, 0 when it has none
    ItemClass cls;
    ItemGate gate;
    int gateMask; // option word bits for ItemGate::Opt
};

inline constexpr int ItemTableSize = 67;
extern const std::array<ItemInfo, ItemTableSize> Item_table;

// Row of an item index, nullptr outside 0..66.
const ItemInfo *itemInfo(int item);

// True when the channel's option words let the controller have this item
// (for monitor items the poll gate, for settings the read gate). False for a bad index.
bool itemFitted(const Model &m, int ch, int item);

// The setting items read for one channel (start-up scan and re-read), 10..63 in
// ascending order, gated by the channel's option words as they stand now.
// Empty for a channel index outside 0..94.
std::vector<int> Read_set(const Model &m, int ch);

// Write order of the write-all job (53 items) and of the ticked-items job (51 items).
inline constexpr std::array<int, 53> Send_chain{54, 29, 30, 39, 40, 58, 59, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                                                22, 23, 62, 24, 25, 26, 27, 28, 31, 32, 33, 34, 35, 36, 37, 38, 41, 42,
                                                43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 60, 61, 55, 56, 57, 63};
inline constexpr std::array<int, 51> Copy_chain{29, 30, 39, 40, 58, 59, 10, 12, 13, 14, 15, 16, 17, 19, 20, 21, 22,
                                                23, 62, 24, 25, 26, 27, 28, 31, 32, 33, 34, 35, 36, 37, 38, 41, 42,
                                                43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 55, 56, 57, 60, 61, 63};
