/*
 * Fills the shared option dialog from the all-channels data set and puts the choice back into the
 * set on OK. prepare() copies Sel_item into m_item and okAction() works from that copy, so a later
 * change of Sel_item does not redirect an open window until prepare() runs again.
 */
#include "dialogs/Select2_Disp.h"

#include "core/ItemIds.h"
#include "core/ItemTable.h"
#include "core/Model.h"
#include "core/WriteStyle.h"

#include <QLineEdit>

Select2_Disp::Select2_Disp(Model &model, QWidget *parent)
    : OptionDialog(model, QStringLiteral("Select2_"), false, true, parent),
      Select2_lock(frameForItem(item::MemorySave)), Select2_cool(frameForItem(item::CoolActionMode)),
      Select2_alarm(frameForItem(item::Alarm1Type)), Select2_out(frameForItem(item::OutputOff)),
      Select2_onoff(frameForItem(item::PowerOnStatus)), Select2_reigi(frameForItem(item::Alarm1Energized)),
      Select2_keep(frameForItem(item::Alarm1Hold)), Select2_hc(frameForItem(item::DirectReverse)),
      Select2_inout(frameForItem(item::InputAbnormalOutput)), Select2_unit(frameForItem(item::Unit)),
      Select2_dp(frameForItem(item::DecimalPlace))
{
    m_item = model.Sel_item;
}

void Select2_Disp::prepare()
{
    m_item = m.Sel_item;
    // An invalid item has no slot in Batch_data; -1 matches no option index, so nothing is
    // selected.
    showFrameAndSelect(m_item, Model::validItem(m_item) ? m.Batch_data[size_t(m_item)] : -1);
    if (m_item == item::Unit)
        Text_unit->setText(m.Batch_unit);
}

void Select2_Disp::okAction()
{
    if (Model::validItem(m_item)) {
        // With no option selected choiceFor gives nothing and the set keeps its old value; the
        // dialog still closes.
        if (m_item == item::Unit)
            m.Batch_unit = writestyle::singleLine(Text_unit->text());
        else if (const auto v = choiceFor(m_item))
            m.Batch_data[size_t(m_item)] = qint16(*v);
    }
    // As on a channel, for the choices of the set (the input type is none). No write
    // follows here: the flag applies to the next single write posted.
    if (choiceMovesRanges(m_item) && itemInfo(m_item)->inBatch)
        m.ReRead_all = true;
    accept();
}
