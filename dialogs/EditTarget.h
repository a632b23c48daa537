#pragma once
// What an entry or option dialog edits. The edit block (EditCh, Sel_item, Edit_max,
// Edit_min, Edit_dp) is shared by every opener; a dialog takes its own copy when it is
// prepared, so an OK stores into the channel and item the operator saw in the window,
// even when another opener has used the edit block since.
#include <QtGlobal>

struct Model;
struct RangeResult;
namespace platform {
class Settings;
}

struct EditTarget {
    int ch = 0;
    int item = 0;
    qint16 min = 0;
    qint16 max = 0;
    bool dp = false;
};

// The edit block as it stands.
EditTarget captureEditBlock(const Model &m);
// The edit block with the limits and decimal point of r when r is valid.
EditTarget targetWithRange(const Model &m, const RangeResult &r);

// WriteReq_set for this channel and item: saves the PC-side items (unit, decimal place)
// or posts the single write of Para_data(ch, item). The edit block is the same afterwards,
// so the other windows' choices (the setting page's item) are not disturbed. False when
// the request was refused (bad target, request queue full).
bool writeRequestFor(Model &m, platform::Settings &settings, int ch, int item);
