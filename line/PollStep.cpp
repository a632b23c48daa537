/*
 * Reads one item of one channel per call and moves a cursor kept in the model, Poll_ch and
 * Poll_type, on to the next present channel. The channel turns fastest, so a pass asks the present
 * channels for its item before the next pass begins. A positive reply goes from LineExchange
 * through ReadDataSet into the model, and a stored status word goes on to the alarm history.
 * Status and AT steps end in statecomchk, which may post a re-read to the model.
 */
#include "line/PollStep.h"

#include "core/ItemTable.h"
#include "core/Model.h"
#include "line/AlarmHistory.h"
#include "line/LineExchange.h"

PollStep::PollStep(Model &model, LineExchange &line, AlarmHistory &history, QObject *parent)
    : QObject(parent), m_model(model), m_line(line), m_history(history)
{
}

int PollStep::pollItem(int pollType, int opt)
{
    // An item whose fitting the option word lacks gives way to another.
    auto ifFitted = [opt](int item, int otherwise) {
        // An option mask sharing no bit with opt selects the substitute, so pass 5 on a channel
        // without that fitting reads MainOutput again, as pass 3 did.
        return (opt & Item_table[size_t(item)].option) ? item : otherwise;
    };
    switch (pollType) {
    case 1:
        return item::Status;
    case 2:
        return item::At;
    case 3:
        return item::MainOutput;
    case 4:
        return ifFitted(item::CoolOutput, item::Pv);
    case 5:
        return ifFitted(item::HeaterCurrent1, item::MainOutput);
    case 6:
        return ifFitted(item::HeaterCurrent2, item::Pv);
    default:
        return item::Pv;
    }
}

bool PollStep::anyPresent() const
{
    for (qint16 noreply : m_model.Ch_noreply)
        if (noreply == 0)
            return true;
    return false;
}

void PollStep::Data_poll()
{
    if (!Model::validCh(m_model.Poll_ch))
        m_model.Poll_ch = 0;
    if (m_model.Poll_type < 0 || m_model.Poll_type > 6)
        m_model.Poll_type = 0;
    const int ch = m_model.Poll_ch;
    m_model.Com_SubAdr = QStringLiteral(" ");
    const int item = pollItem(m_model.Poll_type, m_model.Opt_data[size_t(ch)]);
    m_line.setPanel1(QString());
    if (m_model.Ch_noreply[size_t(ch)] == 0)
        readItem(ch, item);
    if (item == item::Status || item == item::At)
        statecomchk(ch);
    advance();
    emit chartMaxCh(95);
}

void PollStep::advance()
{
    // Bounded by one full cycle (95 channels x 7 passes): a line without any present
    // channel leaves the position where it is instead of turning for ever.
    for (int n = 0; n < ChCount * 7; ++n) {
        // From channel 94 in pass 6 the next position is channel 0 in pass 0. With only channel 3
        // present, 95 turns lead back to it, one pass further.
        if (++m_model.Poll_ch > ChCount - 1) {
            m_model.Poll_ch = 0;
            if (++m_model.Poll_type > 6)
                m_model.Poll_type = 0;
        }
        if (m_model.Ch_noreply[size_t(m_model.Poll_ch)] == 0)
            return;
    }
}

bool PollStep::readItem(int ch, int item, const QString &code)
{
    const QString reply = m_line.exchange(ch, QStringLiteral(" "),
                                          code.isEmpty() ? m_model.Item_code[size_t(item)] : code, QString(), 2);
    if (m_line.judgeRead(reply, ch) != LineExchange::Reply::Ack)
        return false;
    ReadDataSet(reply, ch, item);
    return true;
}

void PollStep::ReadDataSet(const QString &reply, int ch, int item)
{
    if (!Model::validCh(ch) || !Model::validItem(item))
        return;
    // A reply without a usable value leaves the stored value and its flags as they were.
    const std::optional<qint16> v = m_line.readValue(reply);
    if (!v)
        return;
    m_model.itemSlot(ch, item) = *v;
    // The logger leaves a channel's field empty until this flag is set, so it may only follow a
    // stored PV.
    if (item == item::Pv)
        m_model.Pv_read[size_t(ch)] = true;
    else if (item == item::Status)
        m_history.AlarmChk(ch);
    if (!Item_table[size_t(item)].monitor)
        m_line.setHeld(ch, item, *v);
}

void PollStep::postReread(int ch)
{
    // A request bit still set on later passes would otherwise queue the same re-read again.
    if (m_model.isPending(Com_reread, ch))
        return;
    ComRequest r;
    r.state = Com_reread;
    r.ch = ch;
    m_model.post(r);
}

void PollStep::statecomchk(int ch)
{
    if (!Model::validCh(ch))
        return;
    const size_t c = size_t(ch);
    if (quint16(m_model.Stat_data[c]) & Stat_bits::ReReadReq)
        postReread(ch);
    // At_run remembers that tuning was seen, so only the change away from 1 posts: readings 0, 1,
    // 1, 0, 0 post once, at the fourth.
    if (m_model.Para_data[c][item::At] == 1) {
        m_model.At_run[c] = true;
    } else if (m_model.At_run[c]) {
        m_model.At_run[c] = false;
        postReread(ch);
    }
}
