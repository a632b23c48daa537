/*
 * Carries single requests to a channel and sorts the replies into classes the line jobs can act
 * on. A job calls exchange, then passes the reply to judge or judgeRead, which update the status
 * texts and write history events. Serial exceptions end here: they set m_portLost, which makes
 * cutShort true, so later exchanges return an empty string until the flag is cleared, as
 * reopenPort does on success. Two flags, m_inExchange and m_inYield, keep the yield hook from
 * starting a second request inside the first.
 */
#include "line/LineExchange.h"

#include "core/Model.h"
#include "line/AlarmHistory.h"
#include "link/STDComm.h"

#include <QScopeGuard>

#include <cctype>

namespace {
constexpr char16_t ACK = 0x06;
constexpr char16_t NAK = 0x15;
constexpr char16_t ESC = 0x1B;
} // namespace

LineExchange::LineExchange(Model &model, STDComm &comm, AlarmHistory &history, QObject *parent)
    : QObject(parent), m_model(model), m_comm(comm), m_history(history)
{
}

QString LineExchange::exchange(int ch, const QString &cmdType, const QString &item, const QString &data, int tries)
{
    // Exchanges never nest: the line carries one request at a time.
    if (m_inExchange || m_inYield)
        return QString();
    // Set only after the nesting check, so a refused call cannot change the address under the
    // exchange that is running.
    m_model.Com_Adr = Model::address(ch);
    if (m_exchangedInJob && !cutShort())
        yieldNow();
    // Checked again because the yield above may have let an end request in.
    if (cutShort())
        return QString();
    m_exchangedInJob = true;
    m_inExchange = true;
    m_comm.setWaitHook([this] { return yieldInWait(); });
    // Removes the wait hook and the flag on each way out, an exception included; a flag left set
    // would refuse all later exchanges.
    const auto done = qScopeGuard([this] {
        m_comm.setWaitHook({});
        m_inExchange = false;
    });
    try {
        return m_comm.RWcomm(m_model.Com_Adr, m_model.Com_SubAdr, cmdType, item, data, qint16(tries));
    } catch (const std::exception &) {
        m_portLost = true;
        return QString();
    }
}

void LineExchange::yieldNow()
{
    if (!m_yield || m_inYield)
        return;
    // Stops a yield from running inside another one, and makes exchange refuse requests made from
    // within the hook.
    m_inYield = true;
    const auto done = qScopeGuard([this] { m_inYield = false; });
    m_yield();
}

bool LineExchange::yieldInWait()
{
    yieldNow();
    return !cutShort();
}

LineExchange::Reply LineExchange::judge(const QString &reply, int ch, bool keyOperationCase)
{
    // Cleared for each reply and set again only when no known class matches, so it reflects the
    // latest reply. The error text is not hidden here, even after a good reply.
    m_model.Com_err = false;
    // An empty reply gives a null character, which matches none of the codes and falls through to
    // the communication error.
    const QChar first = reply.isEmpty() ? QChar() : reply.at(0);
    if (first == QChar(ACK)) {
        setPanel1(QStringLiteral("OK"));
        return Reply::Ack;
    }
    if (first == QChar(NAK)) {
        setPanel1(QStringLiteral("NG"));
        // The error code is the third character; the size check keeps a short NAK from being read
        // past its end.
        if (keyOperationCase && reply.size() >= 3 && reply.at(2) == QLatin1Char('5')) {
            emit keyOperation();
            return Reply::KeyOperation;
        }
        m_history.History_Write(QStringLiteral("NAK"), ch, 0);
        return Reply::Nak;
    }
    if (reply.size() == 1 && first == QChar(ESC)) {
        m_history.History_Write(QStringLiteral("CHKSUM"), ch, 0);
        return Reply::Checksum;
    }
    setCommErrorVisible(true);
    m_model.Com_err = true;
    return Reply::None;
}

LineExchange::Reply LineExchange::judgeRead(const QString &reply, int ch)
{
    const bool positive = reply.startsWith(QChar(ACK));
    // Swaps a positive reply with unusable data for the checksum marker; negative and missing
    // replies reach judge unchanged.
    return judge(positive && !readValue(reply) ? STDComm::ChecksumError : reply, ch, false);
}

std::optional<qint16> LineExchange::readValue(const QString &reply) const
{
    // The whole data, not only its first field: a longer reply is no answer to a read.
    if (!reply.startsWith(QChar(ACK)) || m_comm.GetNData(reply, 0).size() != 4)
        return std::nullopt;
    return rawValue(m_comm.GetNData(reply, 1));
}

std::optional<qint16> LineExchange::rawValue(const QString &hex)
{
    // Exactly four digits: the number parser would also take a sign, blanks or "0x".
    if (hex.size() != 4)
        return std::nullopt;
    for (QChar c : hex)
        if (!isxdigit(c.unicode() < 0x80 ? int(c.unicode()) : 0))
            return std::nullopt;
    // Goes through the unsigned type to keep the bit pattern: FFFE is 65534, which becomes -2.
    return qint16(quint16(hex.toUInt(nullptr, 16)));
}

QString LineExchange::hex4(qint16 value)
{
    // The reverse of rawValue: -2 becomes 65534 and then FFFE, while 10 is padded to 000A.
    return QStringLiteral("%1").arg(quint16(value), 4, 16, QLatin1Char('0')).toUpper();
}

void LineExchange::setPanel1(const QString &text)
{
    if (text == m_panel1)
        return;
    m_panel1 = text;
    emit panel1Changed(text);
}

void LineExchange::setPanel4(const QString &text)
{
    emit panel4Changed(text);
}

void LineExchange::setCommErrorVisible(bool visible)
{
    if (visible == m_commErrorVisible)
        return;
    m_commErrorVisible = visible;
    emit communicationErrorVisible(visible);
}

bool LineExchange::reopenPort()
{
    // A failure to close is ignored so that the open is still tried; a dead port may well refuse
    // to close.
    try {
        m_comm.PortClose();
    } catch (const std::exception &) {
    }
    try {
        if (m_comm.PortOpen()) {
            m_portLost = false;
            return true;
        }
    } catch (const std::exception &) {
    }
    return false;
}

void LineExchange::clearReceive()
{
    try {
        m_comm.RecvBufClear();
    } catch (const std::exception &) {
        m_portLost = true;
    }
}

void LineExchange::clearSend()
{
    try {
        m_comm.SendBufClear();
    } catch (const std::exception &) {
        m_portLost = true;
    }
}

qint16 LineExchange::held(int ch, int item) const
{
    if (!Model::validCh(ch) || !Model::validItem(item))
        return 0;
    // A setting that was never stored also reads 0, so callers cannot tell it from a held zero or
    // a bad index.
    return m_held[size_t(ch)][size_t(item)];
}

void LineExchange::setHeld(int ch, int item, qint16 value)
{
    if (Model::validCh(ch) && Model::validItem(item))
        m_held[size_t(ch)][size_t(item)] = value;
}
