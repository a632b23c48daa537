#pragma once
// The serial line between the pty and the controllers. A pty moves bytes at once; with
// pacing on, the line gives each character its time on the wire (10 bits: start, 7 data,
// parity, stop), so a request arrives only after its last character's time, and a reply
// leaves one character per character time after the controller's turnaround.
#include "Frame.h"

#include <QByteArray>
#include <QList>
#include <deque>
#include <optional>

namespace sim {

struct LineTiming {
    bool pace = false;
    int baud = 9600;
    int turnaroundMs = 2; // only with pace
    qint64 charNs() const { return 10 * 1'000'000'000LL / baud; }
};

class Line
{
public:
    void setTiming(const LineTiming &t) { m_timing = t; }
    const LineTiming &timing() const { return m_timing; }

    // Bytes the program wrote, read from the pty at nowNs.
    void receive(const QByteArray &bytes, qint64 nowNs);

    // What the controllers' side has seen complete by nowNs, in order.
    struct Arrival {
        qint64 atNs;
        bool junk;
        QByteArray bytes;
    };
    QList<Arrival> takeArrived(qint64 nowNs);

    // Queues a reply to a frame that arrived at arrivedNs, extraMs later than normal.
    // Replies go out in the order queued, never overlapping.
    void send(const QByteArray &bytes, qint64 arrivedNs, int extraMs);

    // Bytes due on the pty by nowNs, and the replies that began in them (for the log).
    struct Due {
        QByteArray bytes;
        QList<QByteArray> started;
    };
    Due takeDue(qint64 nowNs);

    // Earliest time something is due (arrival or output), if any.
    std::optional<qint64> nextDeadline() const;

    void reset(); // port gone: drop everything in flight

private:
    struct InByte {
        qint64 atNs;
        char c;
    };
    struct OutReply {
        qint64 startNs;
        QByteArray bytes;
        int sent = 0;
    };
    qint64 dueOf(const OutReply &r, int k) const;

    LineTiming m_timing;
    FrameReader m_reader;
    std::deque<InByte> m_in;
    qint64 m_inFreeNs = 0; // when the incoming wire is free again
    std::deque<OutReply> m_out;
    qint64 m_outFreeNs = 0; // when the outgoing wire is free again
};

} // namespace sim
