/*
 * Keeps the bytes of both directions in queues stamped with the time they are due, so a caller
 * with a clock can play a serial line. Bytes go in through receive, come out of takeArrived as
 * frames or junk, and replies pass through send to takeDue. nextDeadline tells how long the caller
 * may sleep in between.
 */
#include "Line.h"

#include <algorithm>

namespace sim {

void Line::receive(const QByteArray &bytes, qint64 nowNs)
{
    for (char c : bytes) {
        if (m_timing.pace) {
            // At 9600 baud a character takes 1,041,666 ns, so a block of 8 read at once arrives
            // over about 8.3 ms. The max restarts the count after an idle line.
            m_inFreeNs = std::max(m_inFreeNs, nowNs) + m_timing.charNs();
            m_in.push_back({m_inFreeNs, c});
        } else {
            m_in.push_back({nowNs, c});
        }
    }
}

QList<Line::Arrival> Line::takeArrived(qint64 nowNs)
{
    QList<Arrival> out;
    while (!m_in.empty() && m_in.front().atNs <= nowNs) {
        const InByte b = m_in.front();
        m_in.pop_front();
        switch (m_reader.push(b.c)) {
        case FrameReader::Event::Junk:
            out.append({b.atNs, true, m_reader.takeJunk()});
            break;
        case FrameReader::Event::Frame:
            out.append({b.atNs, false, m_reader.takeFrame()});
            break;
        case FrameReader::Event::None:
            break;
        }
    }
    return out;
}

void Line::send(const QByteArray &bytes, qint64 arrivedNs, int extraMs)
{
    // Counted from the frame's arrival, not from the call, so a slow caller adds no delay.
    qint64 start = arrivedNs + qint64(extraMs) * 1'000'000;
    if (m_timing.pace)
        start += qint64(m_timing.turnaroundMs) * 1'000'000;
    // Requests are answered one after the other: a late reply holds back the next.
    start = std::max(start, m_outFreeNs);
    m_out.push_back({start, bytes});
    m_outFreeNs = m_timing.pace ? start + bytes.size() * m_timing.charNs() : start;
}

qint64 Line::dueOf(const OutReply &r, int k) const
{
    // k counts from 0: a byte is due at the end of its character time.
    return m_timing.pace ? r.startNs + (k + 1) * m_timing.charNs() : r.startNs;
}

Line::Due Line::takeDue(qint64 nowNs)
{
    Due due;
    while (!m_out.empty()) {
        OutReply &r = m_out.front();
        while (r.sent < r.bytes.size() && dueOf(r, r.sent) <= nowNs) {
            if (r.sent == 0)
                due.started << r.bytes;
            due.bytes += r.bytes.at(r.sent++);
        }
        if (r.sent < r.bytes.size())
            break;
        m_out.pop_front();
    }
    return due;
}

std::optional<qint64> Line::nextDeadline() const
{
    std::optional<qint64> t;
    if (!m_in.empty())
        t = m_in.front().atNs;
    if (!m_out.empty()) {
        const OutReply &r = m_out.front();
        const qint64 o = dueOf(r, r.sent);
        t = t ? std::min(*t, o) : o;
    }
    return t;
}

void Line::reset()
{
    m_reader.reset();
    m_in.clear();
    m_out.clear();
    m_inFreeNs = 0;
    m_outFreeNs = 0;
}

} // namespace sim
