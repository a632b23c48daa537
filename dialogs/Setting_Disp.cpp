/*
 * Lets the operator type one value for one channel and item, checks it and posts the write.
 * prepare() sets the target t, which supplies the sign limits, the display format and the range
 * checked on OK. On OK the value goes into Para_data first and is taken back out if the write
 * request is refused.
 */
#include "dialogs/Setting_Disp.h"

#include "core/Model.h"
#include "core/RangeRules.h"
#include "core/ValueText.h"
#include "platform/ui/Beep.h"
#include "resources/StringIds.h"

#include <QLabel>
#include <QLineEdit>

Setting_Disp::Setting_Disp(Model &model, platform::Settings &s, QWidget *parent)
    : Setting_Disp(model, s, QString(), parent)
{
}

Setting_Disp::Setting_Disp(Model &model, platform::Settings &s, const QString &suffix, QWidget *parent)
    : NumericEntryDialog(model, suffix, parent), settings(s), t(captureEditBlock(model))
{
}

void Setting_Disp::prepare(const RangeResult &r)
{
    // The target is replaced before the reset, so that whatever the reset reads through the
    // overrides already belongs to the new channel and item.
    t = targetWithRange(m, r);
    resetForTarget(r.Now_data, r.Limit_data);
}

void Setting_Disp::refreshEntry()
{
    const int v = int(accumulator());
    if (inLinearUnits(m, t.ch, t.item)) {
        Disp_setdata->setText(dpPattern(v, m.Para_data[size_t(t.ch)][item::DecimalPlace]));
        return;
    }
    if (t.dp)
        Disp_setdata->setText(fixedTenths(v));
    else
        Disp_setdata->setText(change_data->text());
}

void Setting_Disp::okAction()
{
    if (refuseEmptyEntry()) {
        platform::beep();
        return;
    }
    const qint64 v = accumulator();
    if (refuseOutside(v, t.min, t.max))
        return;
    platform::beep();
    if (!Model::validCh(t.ch) || !Model::validItem(t.item)) {
        reject();
        return;
    }
    qint16 &slot = m.Para_data[size_t(t.ch)][size_t(t.item)];
    // writeRequestFor() gets the channel and item but no value, so the slot must hold the new
    // value before the call; the old value and flag are kept to undo both.
    const qint16 before = slot;
    const bool rereadBefore = m.ReRead_all;
    slot = qint16(v);
    if (t.item == item::ScalingHigh || t.item == item::ScalingLow)
        m.ReRead_all = true; // the other items' ranges follow the scaling limits
    if (!writeRequestFor(m, settings, t.ch, t.item)) {
        // Refused (the request queue is full): the value is not taken, the window stays.
        slot = before;
        m.ReRead_all = rereadBefore;
        showMessage(str::WaitAMoment);
        Disp_setdata->setFocus();
        return;
    }
    finishAccepted();
}

Setting4_Disp::Setting4_Disp(Model &model, platform::Settings &s, QWidget *parent)
    : Setting_Disp(model, s, QStringLiteral("4"), parent)
{
}
