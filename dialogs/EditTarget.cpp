/*
 * Copies the model's shared edit block into a dialog's own EditTarget, and lends that block to a
 * write request for a given channel and item.
 */
#include "dialogs/EditTarget.h"

#include "core/Model.h"
#include "core/RangeRules.h"

EditTarget captureEditBlock(const Model &m)
{
    EditTarget t;
    t.ch = m.EditCh;
    t.item = m.Sel_item;
    t.min = m.Edit_min;
    t.max = m.Edit_max;
    t.dp = m.Edit_dp;
    return t;
}

EditTarget targetWithRange(const Model &m, const RangeResult &r)
{
    EditTarget t = captureEditBlock(m);
    if (r.valid) {
        t.min = r.Edit_min;
        t.max = r.Edit_max;
        t.dp = r.Edit_dp;
    }
    return t;
}

bool writeRequestFor(Model &m, platform::Settings &settings, int ch, int item)
{
    const int savedCh = m.EditCh;
    const int savedItem = m.Sel_item;
    m.EditCh = ch;
    m.Sel_item = item;
    const bool ok = WriteReq_set(m, settings);
    // The borrowed channel and item are put back whether or not the request was accepted.
    m.EditCh = savedCh;
    m.Sel_item = savedItem;
    return ok;
}
