/*
 * Writes settings to one controller channel and keeps Para_data in line with what the controller
 * is known to hold. The senders share one write step, which records a value as held only after an
 * Ack; without one, they fall back to the held value. The batch senders take their values from
 * Para_data and release Write_busy at the end, while the single send takes the posted Write_
 * fields. The data clear goes to every channel not marked in Ch_noreply and finishes with a scan.
 */
#include "line/TransferJobs.h"

#include "core/ItemTable.h"
#include "core/Model.h"
#include "line/LineExchange.h"
#include "line/PollStep.h"
#include "line/PortSetup.h"
#include "line/StartupScan.h"
#include "link/STDComm.h"

TransferJobs::TransferJobs(Model &model, LineExchange &line, PollStep &poll, StartupScan &scan, QObject *parent)
    : QObject(parent), m_model(model), m_line(line), m_poll(poll), m_scan(scan)
{
}

// On false the held value is untouched, which is what lets the callers restore from it.
bool TransferJobs::writeItem(int ch, int item, const QString &code, qint16 value, bool keyOperation)
{
    const QString reply = m_line.exchange(ch, QStringLiteral("P"), code, LineExchange::hex4(value), 2);
    if (m_line.judge(reply, ch, keyOperation) != LineExchange::Reply::Ack)
        return false;
    m_line.setHeld(ch, item, value);
    return true;
}

void TransferJobs::Setdata_sendOne()
{
    const int ch = m_model.Write_ch;
    const int item = m_model.Write_item;
    // The range checks must come first: a negative channel cast to size_t would index far outside
    // Ch_noreply.
    if (!Model::validCh(ch) || !Model::validItem(item) || m_model.Ch_noreply[size_t(ch)] != 0)
        return;
    const QString code = m_model.Write_code;
    const bool written = writeItem(ch, item, code, m_model.Write_value, true);
    // A write-only item (the alarm command) has nothing to read back.
    bool readBack = false;
    if (Item_table[size_t(item)].cls != ItemClass::Command)
        readBack = m_poll.readItem(ch, item, code);
    // Neither the write nor a read-back confirmed the posted value: show what the
    // controller was last seen to hold, not a value it may have refused.
    if (!written && !readBack)
        m_model.Para_data[size_t(ch)][size_t(item)] = m_line.held(ch, item);
}

void TransferJobs::Setdata_sendAll()
{
    const int ch = m_model.Write_ch;
    if (Model::validCh(ch) && m_model.Ch_noreply[size_t(ch)] == 0) {
        for (int k : Send_chain) {
            // A reference, so the fallback below lands in Para_data itself; a failed item does not
            // stop the chain.
            qint16 &value = m_model.Para_data[size_t(ch)][size_t(k)];
            if (!writeItem(ch, k, m_model.Item_code[size_t(k)], value, false))
                value = m_line.held(ch, k);
        }
    }
    m_line.setPanel4(QString());
    m_model.Write_busy = false;
}

int TransferJobs::Setdata_chkCopy(const QString &code) const
{
    // The first entry with this code decides. Without a copy box function the answer is 0, so
    // nothing counts as ticked.
    for (int k : Copy_chain)
        if (m_model.Item_code[size_t(k)] == code)
            return (m_copyBox && m_copyBox(k) == 1) ? 1 : 0;
    return 0;
}

void TransferJobs::Setdata_sendSel()
{
    const int ch = m_model.Write_ch;
    if (Model::validCh(ch) && m_model.Ch_noreply[size_t(ch)] == 0) {
        for (int k : Copy_chain) {
            if (Setdata_chkCopy(m_model.Item_code[size_t(k)]) != 1)
                continue;
            qint16 &value = m_model.Para_data[size_t(ch)][size_t(k)];
            if (!writeItem(ch, k, m_model.Item_code[size_t(k)], value, false))
                value = m_line.held(ch, k);
        }
    }
    // Reached for a skipped channel too, so Write_busy does not stay set.
    m_line.setPanel4(QString());
    m_model.Write_busy = false;
}

bool TransferJobs::dataClear()
{
    STDComm &comm = m_line.comm();
    qint32 previous = 100;
    try {
        previous = comm.TimeOut();
        comm.setTimeOut(500);
    } catch (const std::exception &) {
    }
    for (int ch = 0; ch < ChCount; ++ch) {
        if (m_model.Ch_noreply[size_t(ch)] != 0)
            continue;
        // A silent channel can take about 3 x 500 ms = 1.5 s.
        const QString reply = m_line.exchange(ch, QStringLiteral("P"), QStringLiteral("0000"),
                                              QString::fromLatin1(DataClear_code), 3);
        m_line.judge(reply, ch, true);
    }
    // Back to the operator's time-out choice, not a fixed value.
    const int chosen = PortSetup::timeoutForChoice(m_model.Time_Count);
    try {
        // Must precede the scan, which would otherwise run with 500 ms. If chosen is 0 and 300 was
        // read earlier, 300 returns.
        comm.setTimeOut(chosen > 0 ? chosen : previous);
    } catch (const std::exception &) {
    }
    return m_scan.Setdata_read();
}
