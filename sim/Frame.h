#pragma once
// Framing as the controllers see it: request parsing, reply building, checksum.
// Written independently of the program's link library on purpose: the simulator is
// the other end of the line and must not share the program's mistakes.
#include <QByteArray>
#include <QString>
#include <optional>

namespace sim {

constexpr char STX = 0x02;
constexpr char ETX = 0x03;
constexpr char ACK = 0x06;
constexpr char NAK = 0x15;
constexpr char ESC = 0x1B;

// Two upper-case hex digits: two's complement of the low byte of the sum of the codes.
QByteArray checksum(const QByteArray &body);

// Four upper-case hex digits of the 16-bit two's complement.
QByteArray hex4(int value);
// Exactly four upper-case hex digits -> signed 16-bit value.
std::optional<qint16> parseHex4(const QByteArray &text);

// One request frame STX addr sub cmd [item(4) [data]] sum(2) ETX.
struct Request {
    char address = 0;
    char subAddress = 0;
    char command = 0;
    QByteArray item; // empty or four characters
    QByteArray data; // whatever follows the item
    bool checksumOk = false;
};

// nullopt when the frame is too short to carry an address, command and checksum, or
// when the characters after the command cannot be split into a four-character item.
std::optional<Request> parseRequest(const QByteArray &frame);

QByteArray ackReply(char address, char subAddress, char command, const QByteArray &item, const QByteArray &data);
// NAK, address, error code, command, item, checksum, ETX.
QByteArray nakReply(char address, char code, char command, const QByteArray &item);

// Readable log form: printable ASCII as is, '<' and other bytes as <STX> <ETX> <ACK>
// <NAK> <ESC> or <hh>.
QString escape(const QByteArray &bytes);

// Collects request frames from the received byte stream the way a controller does:
// STX starts a frame afresh (whatever was collected is junk), ETX ends a started frame,
// bytes outside a frame are junk, a frame longer than maxFrame is dropped as junk.
class FrameReader
{
public:
    enum class Event { None, Frame, Junk };
    static constexpr int maxFrame = 64;

    // Feeds one byte. Frame: takeFrame() holds STX..ETX. Junk: takeJunk() holds bytes
    // thrown away so far (reported when a frame starts or the junk grows long).
    Event push(char c);
    QByteArray takeFrame();
    QByteArray takeJunk();
    bool hasJunk() const { return !m_junk.isEmpty(); }
    void reset();

private:
    QByteArray m_frame;
    QByteArray m_junk;
    QByteArray m_done;
    bool m_started = false;
};

} // namespace sim
