#pragma once
// The item table: what each item is, in one place. Per item: its protocol code, its name
// in the string table, its class, the fitting (option bit) it belongs to and how far that
// fitting gates it, how its value reads as a number and the texts of a choice, what kind
// of rows the setting display gives it and where its item list shows it, whether the
// all-channels set carries it, whether other items' ranges follow its value and where it
// lives in the model. Code elsewhere names items by their ids (core/ItemIds.h) and asks
// the table rather than listing item numbers. Constant for the whole run.

#include "core/ItemIds.h"
#include "core/Model.h"

#include <array>
#include <span>
#include <vector>

enum class ItemClass {
    None,    // index 9: no code, no use
    Monitor, // read only, held in the monitor arrays
    Setting, // held in Para_data, read at start and at every re-read
    Command, // write only (alarm release / reset)
    PcSide,  // held on the PC only, never sent (unit, decimal place)
};

// How far the item's fitting (ItemInfo::option) decides about it; each step includes the
// ones above it. The original program gates its uses unevenly, and the table keeps that.
enum class ItemGate {
    None,               // the bit only names the fitting (the alarm 1 items)
    Edit,               // the setting display refuses the item without the fitting
    Copy,               // and the all-channels Transmit does not copy it
    Read,               // and the controller is not asked for it
    Opt2AbnormalOutput, // asked for only when option word 2 says it is fitted; nothing else
};

// How a raw value reads as a number (DataToText).
enum class NumberRule {
    Text,           // shown by name or as text, not as a number
    Tenths,         // one decimal place, whatever the input
    Whole,          // a whole number, whatever the input
    LinearOrTenths, // a linear input's decimal place, else one decimal place
    Input,          // as the input shows its PV: tenths, a linear decimal place, or whole
};

// What the setting display's rows of the item show.
enum class ItemKind {
    Number, // a value and its entry dialog
    Choice, // a selection text and its option dialog
    Toggle, // the AT and control output buttons with their lamps
};

// One text of a choice: from the string table, or built in where no table has it.
struct ChoiceText {
    int stringId; // 0: the built-in text
    const char *builtIn;
};

// How a value that has no text of its own in a choice list reads.
enum class ChoiceRest {
    Blank,           // as nothing
    Second,          // as the second text: any value but 0 is the other choice
    SecondOnChannel, // so in a channel's table; as nothing in the all-channels set
};

// The texts of a choice item's values, from 0; the items of one kind (the four alarm
// types, the four HOLD selections) share their list. The option dialogs give each list a
// frame named after it and titled by its caption, one option per text; an option that
// repeats an earlier text is hidden and stands for the earlier one's value.
struct ChoiceList {
    const char *name; // short name of the list's frame in the option dialogs
    int captionId;    // string id of that frame's title
    std::span<const ChoiceText> texts;
    ChoiceRest rest;
};

using MonitorArray = std::array<qint16, ChCount>;

struct ItemInfo {
    int id;           // the item's index, as its name in item:: says
    const char *code; // four-character protocol code, nullptr for index 9
    int nameId;       // string id of the item's name, 0 when it has none
    ItemClass cls;
    int option; // Opt_data bit of the fitting the item belongs to, 0 for none
    ItemGate gate;
    NumberRule number;
    ItemKind kind;
    const ChoiceList *choices;    // the texts of a choice, nullptr for none
    int listEntry;                // its place in the setting display's item list, -1 for none
    bool inputUnits;              // measured in input units: a linear input's decimal place in its range
    bool inBatch;                 // one of the all-channels data set
    bool movesRanges;             // a choice that other items' ranges follow (core/RangeRules)
    MonitorArray Model::*monitor; // where a monitor item lives; nullptr: its Para_data column
};

extern const std::array<ItemInfo, ItemCount> Item_table;

// Row of an item index, nullptr outside 0 .. ItemCount - 1.
const ItemInfo *itemInfo(int item);

// True when the channel's option words allow this use (Edit, Copy or Read) of the item:
// the item's gate does not reach that far, or the channel has the item's fitting.
// False for a bad index.
bool optionGateOpen(const Model &m, int ch, int item, ItemGate use);
// The read gate: whether the controller has the item to be asked for (the poll and the
// setting reads).
bool itemFitted(const Model &m, int ch, int item);
// True when the channel has the fitting the item belongs to (or the item needs none),
// however far the item's gate reaches: what the one-channel page shows.
bool fittingPresent(const Model &m, int ch, int item);
// The alarm type item (its action selection) of the alarm an item belongs to; -1 for an
// item of no alarm.
int alarmTypeItem(int item);

// True for a choice item that other items' ranges follow (the alarm types, the input
// type): the option dialogs have the channel's settings read again after its write.
// False for a bad index.
bool choiceMovesRanges(int item);

// The setting items read for one channel (start-up scan and re-read): every item of the
// setting class in index order, gated by the channel's option words as they stand now.
// Empty for a channel index outside 0..94.
std::vector<int> Read_set(const Model &m, int ch);

// The number of entries of the setting display's item list, and the item of entry L
// (-1 for no entry).
int itemListSize();
int itemOfListEntry(int entry);

// Write order of the write-all job (53 items) and of the ticked-items job (51 items).
extern const std::array<int, 53> Send_chain;
extern const std::array<int, 51> Copy_chain;
