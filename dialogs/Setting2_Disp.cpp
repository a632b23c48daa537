#include "dialogs/Setting2_Disp.h"

#include "core/Model.h"
#include "core/RangeRules.h"
#include "platform/Beep.h"

#include <QLineEdit>

Setting2_Disp::Setting2_Disp(Model &model, QWidget *parent)
    : NumericEntryDialog(model, QStringLiteral("2"), parent), t(captureEditBlock(model))
{
}

void Setting2_Disp::prepare(const RangeResult &r)
{
    t = captureEditBlock(m);
    if (r.valid) {
        t.min = r.Edit_min;
        t.max = r.Edit_max;
        t.dp = r.Edit_dp;
    }
    resetForTarget(r.Now_data, r.Limit_data);
}

void Setting2_Disp::okAction()
{
    if (Disp_setdata->text().isEmpty()) {
        showMessage(559);
        Disp_setdata->setFocus();
        return;
    }
    const qint64 v = accumulator();
    if (v > t.max || v < t.min) {
        showMessage(229);
        clearEntry();
        Disp_setdata->setFocus();
        return;
    }
    platform::beep();
    if (Model::validItem(t.item))
        m.Batch_data[size_t(t.item)] = qint16(v);
    finishAccepted();
}
