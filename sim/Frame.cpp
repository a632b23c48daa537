/*
 * Cuts the incoming byte stream into frames, splits a frame into its fields, and wraps answers for
 * the way back. FrameReader does the cutting one byte at a time; parseRequest then takes a frame
 * apart, and ackReply or nakReply build the answer, with checksum serving both directions. The sum
 * covers what lies between the lead byte and the sum itself. State between calls lives in
 * FrameReader alone: the frame being collected, the junk, and one finished frame.
 */
#include "Frame.h"

namespace sim {

QByteArray checksum(const QByteArray &body)
{
    unsigned sum = 0;
    for (char c : body)
        sum = (sum + static_cast<unsigned char>(c)) & 0xFFu;
    // A sum of 0x41 gives 0xBF, sent as "BF". For a sum of 0 the subtraction yields 0x100, and the
    // second mask brings that back to "00", so the text stays two digits.
    const unsigned sum2 = (0x100u - sum) & 0xFFu;
    return QByteArray::number(sum2, 16).toUpper().rightJustified(2, '0');
}

QByteArray hex4(int value)
{
    // The mask turns -2 into FFFE and keeps wider values from giving more than four digits.
    return QByteArray::number(static_cast<unsigned>(value) & 0xFFFFu, 16).toUpper().rightJustified(4, '0');
}

std::optional<qint16> parseHex4(const QByteArray &text)
{
    if (text.size() != 4)
        return std::nullopt;
    unsigned v = 0;
    for (char c : text) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return std::nullopt; // lower case is a format error for the controller
        v = v * 16 + unsigned(d);
    }
    // "FFFE" collects to 65534, and the step through quint16 makes it -2.
    return static_cast<qint16>(static_cast<quint16>(v));
}

std::optional<Request> parseRequest(const QByteArray &frame)
{
    // STX a s c ss ETX is the shortest frame ("a" carries no item).
    if (frame.size() < 7 || frame.front() != STX || frame.back() != ETX)
        return std::nullopt;
    // Drops STX in front and sum plus ETX behind. The shortest frame of 7 bytes leaves 3 here, so
    // at(0) to at(2) below exist.
    const QByteArray body = frame.mid(1, frame.size() - 4);
    const QByteArray sum = frame.mid(frame.size() - 3, 2);
    const QByteArray rest = body.mid(3);
    if (!rest.isEmpty() && rest.size() < 4)
        return std::nullopt;
    Request r;
    r.address = body.at(0);
    r.subAddress = body.at(1);
    r.command = body.at(2);
    r.item = rest.left(4);
    r.data = rest.mid(4);
    // A wrong sum still yields a Request, because the caller answers it with a NAK. Text is
    // compared, so lower-case digits count as wrong.
    r.checksumOk = checksum(body) == sum;
    return r;
}

QByteArray ackReply(char address, char subAddress, char command, const QByteArray &item, const QByteArray &data)
{
    QByteArray body;
    body += address;
    body += subAddress;
    body += command;
    body += item;
    body += data;
    return ACK + body + checksum(body) + ETX;
}

QByteArray nakReply(char address, char code, char command, const QByteArray &item)
{
    QByteArray body;
    body += address;
    body += code;
    body += command;
    body += item;
    return NAK + body + checksum(body) + ETX;
}

QString escape(const QByteArray &bytes)
{
    QString out;
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case STX:
            out += QLatin1String("<STX>");
            break;
        case ETX:
            out += QLatin1String("<ETX>");
            break;
        case ACK:
            out += QLatin1String("<ACK>");
            break;
        case NAK:
            out += QLatin1String("<NAK>");
            break;
        case ESC:
            out += QLatin1String("<ESC>");
            break;
        default:
            if (c >= 0x20 && c < 0x7F && c != '<')
                out += QLatin1Char(char(c));
            else
                out += QStringLiteral("<%1>").arg(unsigned(c), 2, 16, QLatin1Char('0')).toUpper();
        }
    }
    return out;
}

FrameReader::Event FrameReader::push(char c)
{
    if (c == STX) {
        if (m_started)
            m_junk += m_frame; // an unfinished frame is noise
        m_frame = QByteArray(1, c);
        m_started = true;
        // The new frame has already begun when Junk is reported; takeJunk() leaves it untouched.
        return m_junk.isEmpty() ? Event::None : Event::Junk;
    }
    if (!m_started) {
        m_junk += c;
        return m_junk.size() >= maxFrame ? Event::Junk : Event::None;
    }
    m_frame += c;
    if (c == ETX) {
        // There is one slot for a finished frame, so it must be taken before the next ETX
        // overwrites it.
        m_done = m_frame;
        m_frame.clear();
        m_started = false;
        return Event::Frame;
    }
    if (m_frame.size() > maxFrame) {
        m_junk += m_frame;
        m_frame.clear();
        m_started = false;
        return Event::Junk;
    }
    return Event::None;
}

QByteArray FrameReader::takeFrame()
{
    return std::exchange(m_done, {});
}

QByteArray FrameReader::takeJunk()
{
    return std::exchange(m_junk, {});
}

void FrameReader::reset()
{
    m_frame.clear();
    m_junk.clear();
    m_done.clear();
    m_started = false;
}

} // namespace sim
