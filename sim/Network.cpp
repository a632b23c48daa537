/*
 * Decides what one received frame gets back. handle parses it, finds the channel by address, drops
 * it if nobody there would answer, gathers the faults into one plan, and then builds the reply the
 * plan allows. The controllers, presence flags and channel faults are parallel vectors under one
 * index from 0 to 94.
 */
#include "Network.h"

namespace sim {

Network::Network(const ControllerDefaults &defaults, unsigned seed)
    : m_present(kChannels, false), m_faults(kChannels), m_rates(seed)
{
    m_controllers.reserve(kChannels);
    for (int i = 0; i < kChannels; ++i)
        m_controllers.emplace_back(i, defaults);
}

std::optional<QList<int>> Network::parseChannels(const QString &list)
{
    QList<int> out;
    if (list == QLatin1String("all")) {
        for (int i = 0; i < kChannels; ++i)
            out << i;
        return out;
    }
    for (const QString &part : list.split(',')) {
        // A single number gives one part, so first and last are the same and "12" reads as 12-12.
        // An empty end, as in "3-", fails toInt.
        const QStringList ends = part.split('-');
        if (ends.size() > 2)
            return std::nullopt;
        bool ok1 = false, ok2 = false;
        const int a = ends.first().toInt(&ok1);
        const int b = ends.last().toInt(&ok2);
        if (!ok1 || !ok2 || a < 1 || b > kChannels || a > b)
            return std::nullopt;
        for (int n = a; n <= b; ++n)
            if (!out.contains(n - 1))
                out << n - 1;
    }
    return out;
}

Outcome Network::handle(const QByteArray &frame, qint64 nowNs)
{
    Outcome out;
    const std::optional<Request> req = parseRequest(frame);
    if (!req) {
        out.note = QStringLiteral("malformed frame, ignored");
        return out;
    }
    // A space is channel 0 and '~' (126) is 94, the last; 127 falls outside.
    const int index = static_cast<unsigned char>(req->address) - 32;
    if (index < 0 || index >= kChannels) {
        out.note = QStringLiteral("no such address, ignored");
        return out;
    }
    const QString who = QStringLiteral("ch %1").arg(index + 1);
    if (!m_present[size_t(index)]) {
        out.note = who + QStringLiteral(" absent");
        return out;
    }
    if (req->subAddress != ' ') {
        out.note = who + QStringLiteral(" other sub-address, ignored");
        return out;
    }

    ReplyPlan plan;
    // Both sources add to the same plan. This comes before the checksum test, so a damaged request
    // uses up counted faults too.
    m_faults[size_t(index)].applyNext(plan, req->address);
    m_rates.applyNext(plan, req->address);
    if (!plan.applied.isEmpty())
        out.note = who + QStringLiteral(" fault ") + plan.applied.join(',');
    if (plan.silent)
        return out;

    Answer a;
    // A bad checksum outranks a planned NAK, and in both cases the controller is not asked.
    if (!req->checksumOk)
        a = {false, NakCode::Checksum, req->item, {}};
    else if (plan.nakCode)
        a = {false, plan.nakCode, req->item, {}}; // refused: the request is not carried out
    else
        a = m_controllers[size_t(index)].answer(*req, nowNs);

    // The checksum is built over the replaced address, so that fault alone leaves a well-formed
    // frame.
    const char address = plan.address ? plan.address : req->address;
    QByteArray reply = a.ack ? ackReply(address, req->subAddress, req->command, a.item, a.data)
                             : nakReply(address, a.nakCode, req->command, a.item);
    if (plan.badChecksum) {
        const QByteArray body = reply.mid(1, reply.size() - 4);
        const QByteArray good = checksum(body);
        // "3F" becomes "40"; "FF" gives 0100, whose last two digits "00" still differ.
        const QByteArray wrong = hex4(good.toInt(nullptr, 16) + 1).right(2);
        reply.replace(reply.size() - 3, 2, wrong);
    }
    out.reply = true;
    out.bytes = plan.before + reply + plan.after;
    out.lateMs = plan.lateMs;
    return out;
}

} // namespace sim
