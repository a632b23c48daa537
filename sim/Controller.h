#pragma once
// One controller module (one channel) of the network: its settings, its monitor values
// and how it answers a request addressed to it. Faults on the line are not its business
// (see Faults.h); it only answers as a healthy controller would.
#include "Frame.h"

#include <QByteArray>
#include <QMap>
#include <optional>

namespace sim {

// Reply decided by a controller: ACK with data, or NAK with an error code.
struct Answer {
    bool ack = true;
    char nakCode = '0';
    QByteArray item; // item field of the reply
    QByteArray data; // data fields (ACK only)
};

// Error codes of a NAK.
namespace NakCode {
constexpr char Checksum = '1'; // request checksum wrong
constexpr char Command = '2';  // unknown command type
constexpr char Item = '3';     // unknown item code
constexpr char Data = '4';     // bad data: format, range, not writable, wrong guard code
constexpr char KeyLock = '5';  // settings locked: operated at the keys
} // namespace NakCode

struct ControllerDefaults {
    int model = 0x0101;
    int opt = 0x0000;
    int opt2 = 0x0000;
    int aword = 0x0000;
    QByteArray startupCode = "0001"; // guard of the start-up write to item 0000
    QByteArray clearCode = "9999";   // guard of the data clear write to item 0000
    double atSeconds = 10.0;         // how long auto-tuning runs
    bool still = false;              // PV stays at SV, outputs fixed
};

class Controller
{
public:
    Controller(int index, const ControllerDefaults &defaults);

    // Answer to a request with a good checksum addressed to this controller.
    Answer answer(const Request &r, qint64 nowNs);

    // Value a read of the item would give now; nullopt for an unknown item.
    std::optional<qint16> read(const QByteArray &item, qint64 nowNs);
    // Sets a setting or command item without the controller's write checks; false for an
    // unknown or monitor item. AT set to 1 runs from nowNs.
    bool store(const QByteArray &item, qint16 value, qint64 nowNs);
    // The operator changes a setting at the front keys: value stored and the re-read
    // request (0x8000) raised until the status word has been read.
    bool keyEdit(const QByteArray &item, qint16 value, qint64 nowNs);

    void resetSettings(); // factory defaults of every setting (data clear)

    // Monitor values pinned by the test harness; nullopt = simulated.
    enum Pin { PinPv, PinStat, PinMv1, PinMv2, PinCt1, PinCt2, PinCount };
    void pin(Pin which, std::optional<qint16> value);

    int model = 0;
    int opt = 0;
    int opt2 = 0;
    int aword = 0;
    bool keyLock = false;

    static bool isKnownItem(const QByteArray &item);
    static bool isSettingItem(const QByteArray &item);

private:
    Answer readAnswer(const Request &r, qint64 nowNs);
    Answer writeAnswer(const Request &r, qint64 nowNs);
    void advance(qint64 nowNs);
    qint16 pv(qint64 nowNs) const;
    qint16 mv1(qint64 nowNs) const;
    qint16 mv2(qint64 nowNs) const;
    qint16 status(qint64 nowNs) const;
    int setting(const char *item) const { return m_settings.value(QByteArray(item)); }
    void applyInputType(int type);

    int m_index;
    ControllerDefaults m_defaults;
    QMap<QByteArray, qint16> m_settings; // items 0001..0050 and the command item 0051
    std::optional<qint16> m_pins[PinCount];
    bool m_atRunning = false;
    qint64 m_atEndNs = 0;
    bool m_rereadRequest = false;
};

// Raw input range of an input type: sensor types by their table, linear types by the
// scaling limits (high, low) given.
struct InputRange {
    int high;
    int low;
    bool tenths;
};
InputRange inputRange(int type, int scaleHigh, int scaleLow);

} // namespace sim
