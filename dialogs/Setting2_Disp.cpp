/*
 * Takes a typed number for one item of the all-channels set; prepare() fixes the item and its
 * limits in t, and okAction() checks the entry against that copy.
 */
#include "dialogs/Setting2_Disp.h"

#include "core/Model.h"
#include "core/RangeRules.h"
#include "platform/ui/Beep.h"

#include <QLineEdit>

Setting2_Disp::Setting2_Disp(Model &model, QWidget *parent)
    : NumericEntryDialog(model, QStringLiteral("2"), parent), t(captureEditBlock(model))
{
}

void Setting2_Disp::prepare(const RangeResult &r)
{
    t = targetWithRange(m, r);
    resetForTarget(r.Now_data, r.Limit_data);
}

void Setting2_Disp::okAction()
{
    if (refuseEmptyEntry())
        return;
    const qint64 v = accumulator();
    // A refused entry returns before Batch_data is touched.
    if (refuseOutside(v, t.min, t.max))
        return;
    platform::beep();
    if (Model::validItem(t.item))
        m.Batch_data[size_t(t.item)] = qint16(v);
    finishAccepted();
}
