#include "dialogs/Select2_Disp.h"

#include "core/Model.h"
#include "core/WriteStyle.h"

#include <QLineEdit>

using option::Frame;

Select2_Disp::Select2_Disp(Model &model, QWidget *parent)
    : OptionDialog(model, QStringLiteral("Select2_"), false, true, parent), Select2_lock(frame(Frame::Lock)),
      Select2_cool(frame(Frame::Cool)), Select2_alarm(frame(Frame::Alarm)), Select2_out(frame(Frame::Out)),
      Select2_onoff(frame(Frame::Onoff)), Select2_reigi(frame(Frame::Reigi)), Select2_keep(frame(Frame::Keep)),
      Select2_hc(frame(Frame::Hc)), Select2_inout(frame(Frame::Inout)), Select2_unit(frame(Frame::Unit)),
      Select2_dp(frame(Frame::Dp))
{
    m_item = model.Sel_item;
}

void Select2_Disp::prepare()
{
    m_item = m.Sel_item;
    showFrameAndSelect(m_item, Model::validItem(m_item) ? m.Batch_data[size_t(m_item)] : -1);
    if (m_item == 65)
        Text_unit->setText(m.Batch_unit);
}

void Select2_Disp::okAction()
{
    if (Model::validItem(m_item)) {
        if (m_item == 65)
            m.Batch_unit = writestyle::singleLine(Text_unit->text());
        else if (const auto v = choiceFor(m_item))
            m.Batch_data[size_t(m_item)] = qint16(*v);
    }
    switch (m_item) {
    case 39:
    case 40:
    case 58:
    case 59:
        // No write follows here: the flag applies to the next single write posted.
        m.ReRead_all = true;
        break;
    }
    accept();
}
