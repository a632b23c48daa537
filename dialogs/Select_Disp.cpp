/*
 * Edits one selection setting of one channel and hands it on as a write request. prepare() fixes
 * the channel and item, so EditCh and Sel_item may move on while the window is open. okAction()
 * stores the choice in the model first, then calls writeRequestFor; a refusal puts the old state
 * back.
 */
#include "dialogs/Select_Disp.h"

#include "core/ItemIds.h"
#include "core/ItemTable.h"
#include "core/Model.h"
#include "core/WriteStyle.h"
#include "dialogs/EditTarget.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Messages.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QLineEdit>

Select_Disp::Select_Disp(Model &model, platform::Settings &settings, QWidget *parent)
    : OptionDialog(model, QStringLiteral("Select_"), true, false, parent), Select_lock(frameForItem(item::MemorySave)),
      Select_cool(frameForItem(item::CoolActionMode)), Select_alarm(frameForItem(item::Alarm1Type)),
      Select_onoff(frameForItem(item::PowerOnStatus)), Select_reigi(frameForItem(item::Alarm1Energized)),
      Select_keep(frameForItem(item::Alarm1Hold)), Select_sensor(frameForItem(item::InputType)),
      Select_hc(frameForItem(item::DirectReverse)), Select_inout(frameForItem(item::InputAbnormalOutput)),
      Select_unit(frameForItem(item::Unit)), Select_dp(frameForItem(item::DecimalPlace)), m_settings(settings),
      m_ch(model.EditCh)
{
    m_item = model.Sel_item;
}

void Select_Disp::prepare()
{
    m_ch = m.EditCh;
    m_item = m.Sel_item;
    const bool valid = Model::validCh(m_ch) && Model::validItem(m_item);
    showFrameAndSelect(m_item, valid ? m.Para_data[size_t(m_ch)][size_t(m_item)] : -1);
    if (m_item == item::Unit && Model::validCh(m_ch))
        Text_unit->setText(m.Unit_str[size_t(m_ch)]);
}

void Select_Disp::okAction()
{
    platform::beep();
    if (!Model::validCh(m_ch) || !Model::validItem(m_item)) {
        // Without a valid channel and item the tables cannot be indexed, so the window closes as
        // cancelled and nothing is stored.
        reject();
        return;
    }
    const size_t ch = size_t(m_ch), item = size_t(m_item);
    // Kept to undo a refused request.
    const qint16 before = m.Para_data[ch][item];
    const qint16 dpBefore = m.Dp_data[ch];
    const QString unitBefore = m.Unit_str[ch];
    // The flag may already be set before this OK, so a refusal restores this value instead of
    // clearing it.
    const bool rereadBefore = m.ReRead_all;

    if (m_item == item::Unit) {
        m.Unit_str[ch] = writestyle::singleLine(Text_unit->text());
    } else if (const auto v = choiceFor(m_item)) {
        // The option's index is the stored value: option 2 of the decimal place frame puts 2 in
        // Para_data and, below, in Dp_data too.
        m.Para_data[ch][item] = qint16(*v);
        if (m_item == item::DecimalPlace)
            m.Dp_data[ch] = qint16(*v);
    }
    // Other items' ranges follow this choice: the channel's settings are read again after the write.
    if (choiceMovesRanges(m_item))
        m.ReRead_all = true;
    if (!writeRequestFor(m, m_settings, m_ch, m_item)) {
        m.Para_data[ch][item] = before;
        m.Dp_data[ch] = dpBefore;
        m.Unit_str[ch] = unitBefore;
        m.ReRead_all = rereadBefore;
        platform::messages().show(LoadResString(str::WaitAMoment), LoadResString(str::ProgramName),
                                  platform::MsgButtons::Ok, platform::MsgIcon::None);
        // The window stays open with its selection kept, so OK can be pressed again.
        return;
    }
    accept();
}
