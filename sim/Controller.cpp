#include "Controller.h"

#include <cmath>
#include <numbers>

namespace sim {

namespace {

struct SettingDef {
    const char *code;
    qint16 factory;
};

// Factory settings for input type 0 (K, -200 to 1370 deg.C).
constexpr SettingDef kSettings[] = {
    {"0001", 200},                                            // SV
    {"0003", 0},                                              // auto-tuning
    {"0004", 30},                                             // main proportional band
    {"0005", 10},                                             // cooling proportional band
    {"0006", 200},                                            // integral time
    {"0007", 50},                                             // derivative time
    {"0008", 30},                                             // main proportional cycle
    {"0009", 20},                                             // cooling proportional cycle
    {"000A", 0},                                              // manual reset
    {"000B", 0},    {"000C", 0},  {"000D", 0},  {"000E", 0},  // alarm 1..4 values
    {"000F", 0},                                              // heater burnout 1
    {"0010", 0},                                              // loop break time
    {"0011", 0},                                              // loop break span
    {"0012", 0},                                              // non-volatile memory save
    {"0015", 0},                                              // sensor correction
    {"0016", 0},                                              // overlap/dead band
    {"0018", 1370},                                           // scaling high
    {"0019", -200},                                           // scaling low
    {"001B", 0},                                              // PV filter
    {"001C", 100},                                            // main output high limit
    {"001D", 0},                                              // main output low limit
    {"001E", 10},                                             // main hysteresis
    {"001F", 0},                                              // cooling action mode
    {"0020", 100},                                            // cooling output high limit
    {"0021", 0},                                              // cooling output low limit
    {"0022", 10},                                             // cooling hysteresis
    {"0023", 0},    {"0024", 0},                              // alarm 1, 2 types
    {"0025", 10},   {"0026", 10}, {"0027", 10}, {"0028", 10}, // alarm hysteresis
    {"0029", 0},    {"002A", 0},  {"002B", 0},  {"002C", 0},  // alarm delays
    {"0037", 1},                                              // control output: 1 on, 0 off
    {"0038", 0},                                              // control status at power-on
    {"0040", 0},                                              // alarm 1 energized/deenergized
    {"0042", 0},    {"0043", 0},                              // alarm 1, 2 hold
    {"0044", 0},                                              // input type
    {"0045", 0},                                              // direct/reverse
    {"0047", 20},                                             // AT bias
    {"0048", 100},                                            // anti-reset windup
    {"0049", 0},    {"004A", 0},                              // alarm 3, 4 types
    {"004B", 0},    {"004C", 0},                              // alarm 3, 4 hold
    {"004D", 0},                                              // heater burnout 2
    {"0050", 0},                                              // output at input abnormal
    {"0051", 0}, // alarm release (1) / reset (2): write-only in use, reads give the last one
};

constexpr const char *kMonitors[] = {"0000", "0080", "0081", "0082", "0085", "0088", "0089", "00A0", "00A1", "00A2"};

struct SensorRange {
    int high;
    int low;
    bool tenths;
};
constexpr SensorRange kSensors[30] = {
    {1370, -200, false}, {5000, -1999, true}, {1000, -200, false}, {1760, 0, false},    {1760, 0, false},
    {1820, 0, false},    {800, -200, false},  {4000, -1999, true}, {1300, -200, false}, {1390, 0, false},
    {2315, 0, false},    {8500, -1999, true}, {5000, -1999, true}, {850, -200, false},  {500, -200, false},
    {2500, -320, false}, {9320, -1999, true}, {1800, -320, false}, {3200, 0, false},    {3200, 0, false},
    {3300, 0, false},    {1500, -320, false}, {7500, -1999, true}, {2300, -320, false}, {2500, 0, false},
    {4200, 0, false},    {9999, -1999, true}, {9000, -1999, true}, {1500, -300, false}, {900, -300, false},
};

constexpr qint64 kNsPerSec = 1'000'000'000;

qint16 clamp16(long v)
{
    return static_cast<qint16>(std::clamp<long>(v, -32768, 32767));
}

} // namespace

InputRange inputRange(int type, int scaleHigh, int scaleLow)
{
    if (type >= 0 && type < 30)
        return {kSensors[type].high, kSensors[type].low, kSensors[type].tenths};
    return {scaleHigh, scaleLow, false};
}

bool Controller::isSettingItem(const QByteArray &item)
{
    for (const SettingDef &d : kSettings)
        if (item == d.code)
            return true;
    return false;
}

bool Controller::isKnownItem(const QByteArray &item)
{
    for (const char *m : kMonitors)
        if (item == m)
            return true;
    return isSettingItem(item);
}

Controller::Controller(int index, const ControllerDefaults &defaults)
    : model(defaults.model), opt(defaults.opt), opt2(defaults.opt2), aword(defaults.aword), m_index(index),
      m_defaults(defaults)
{
    resetSettings();
}

void Controller::resetSettings()
{
    m_settings.clear();
    for (const SettingDef &d : kSettings)
        m_settings.insert(QByteArray(d.code), d.factory);
    m_atRunning = false;
}

void Controller::pin(Pin which, std::optional<qint16> value)
{
    m_pins[which] = value;
}

void Controller::advance(qint64 nowNs)
{
    if (m_atRunning && nowNs >= m_atEndNs) {
        // Auto-tuning done: the controller has found its own PID values.
        m_atRunning = false;
        m_settings["0003"] = 0;
        m_settings["0004"] = clamp16(std::max(1, setting("0004") * 4 / 5));
        m_settings["0006"] = clamp16(std::max(1, setting("0006") * 9 / 10));
        m_settings["0007"] = clamp16(std::max(1, setting("0007") * 9 / 10));
    }
}

qint16 Controller::pv(qint64 nowNs) const
{
    if (m_pins[PinPv])
        return *m_pins[PinPv];
    const int sv = setting("0001") + setting("0015");
    if (m_defaults.still)
        return clamp16(sv);
    // Slow swing around SV, a little apart for every channel.
    const InputRange r = inputRange(setting("0044"), setting("0018"), setting("0019"));
    const double amplitude = std::max(2.0, std::abs(r.high - r.low) / 500.0);
    const double period = 40.0 + 3.0 * (m_index % 7);
    const double t = double(nowNs) / double(kNsPerSec);
    const double phase = 2 * std::numbers::pi * (t / period + m_index / 10.0);
    return clamp16(std::lround(sv + amplitude * std::sin(phase)));
}

qint16 Controller::mv1(qint64 nowNs) const
{
    if (m_pins[PinMv1])
        return *m_pins[PinMv1];
    if (setting("0037") == 0)
        return 0;
    const long lo = setting("001D") * 10L, hi = setting("001C") * 10L;
    const long mv = 500 + (setting("0001") - pv(nowNs)) * 20L;
    return clamp16(std::clamp(mv, std::min(lo, hi), std::max(lo, hi)));
}

qint16 Controller::mv2(qint64 nowNs) const
{
    if (m_pins[PinMv2])
        return *m_pins[PinMv2];
    if (setting("0037") == 0 || !(opt & 0x100))
        return 0;
    const long lo = setting("0021") * 10L, hi = setting("0020") * 10L;
    const long mv = (pv(nowNs) - setting("0001")) * 20L;
    return clamp16(std::clamp(mv, std::min(lo, hi), std::max(lo, hi)));
}

qint16 Controller::status(qint64 nowNs) const
{
    int s;
    if (m_pins[PinStat]) {
        s = quint16(*m_pins[PinStat]);
    } else {
        s = 0;
        const int p = pv(nowNs), sv = setting("0001");
        if (setting("0037") != 0) {
            if (p < sv)
                s |= 0x0001;
            if ((opt & 0x100) && p > sv)
                s |= 0x0002;
        }
        const InputRange r = inputRange(setting("0044"), setting("0018"), setting("0019"));
        if (p > r.high)
            s |= 0x0100;
        if (p < r.low)
            s |= 0x0200;
        if (m_atRunning)
            s |= 0x0800;
    }
    if (m_rereadRequest)
        s |= 0x8000;
    return static_cast<qint16>(quint16(s));
}

std::optional<qint16> Controller::read(const QByteArray &item, qint64 nowNs)
{
    advance(nowNs);
    if (item == "0000")
        return qint16(quint16(model));
    if (item == "0080")
        return pv(nowNs);
    if (item == "0081")
        return mv1(nowNs);
    if (item == "0082")
        return mv2(nowNs);
    if (item == "0085")
        return status(nowNs);
    if (item == "0088")
        return m_pins[PinCt1] ? *m_pins[PinCt1] : qint16((opt & 0x20) ? mv1(nowNs) * 150 / 1000 : 0);
    if (item == "0089")
        return m_pins[PinCt2] ? *m_pins[PinCt2] : qint16((opt & 0x40) ? mv1(nowNs) * 150 / 1000 : 0);
    if (item == "00A0")
        return 0;
    if (item == "00A1")
        return qint16(quint16(opt));
    if (item == "00A2")
        return qint16(quint16(opt2));
    const auto it = m_settings.constFind(item);
    if (it == m_settings.cend())
        return std::nullopt;
    return *it;
}

void Controller::applyInputType(int type)
{
    m_settings["0044"] = clamp16(type);
    // A new input type brings its own range: the scaling limits follow it and SV is kept inside.
    const InputRange r = type >= 30 ? InputRange{1000, 0, false} : inputRange(type, 0, 0);
    m_settings["0018"] = clamp16(r.high);
    m_settings["0019"] = clamp16(r.low);
    m_settings["0001"] = clamp16(std::clamp(setting("0001"), r.low, r.high));
}

bool Controller::store(const QByteArray &item, qint16 value, qint64 nowNs)
{
    advance(nowNs);
    if (!m_settings.contains(item))
        return false;
    if (item == "0044") {
        applyInputType(value);
        return true;
    }
    m_settings[item] = value;
    if (item == "0003") {
        m_atRunning = value == 1;
        m_atEndNs = nowNs + qint64(m_defaults.atSeconds * double(kNsPerSec));
    }
    return true;
}

bool Controller::keyEdit(const QByteArray &item, qint16 value, qint64 nowNs)
{
    if (!store(item, value, nowNs))
        return false;
    m_rereadRequest = true;
    return true;
}

Answer Controller::answer(const Request &r, qint64 nowNs)
{
    switch (r.command) {
    case ' ':
        return readAnswer(r, nowNs);
    case 'P':
        return writeAnswer(r, nowNs);
    case 'a':
        // Model information exchange of the start-up; the data word carries extra option bits.
        if (!r.item.isEmpty() || !r.data.isEmpty())
            return {false, NakCode::Data, r.item, {}};
        return {true, '0', "0000", hex4(aword)};
    case 'q':
        // Start-up confirmation; the program only looks at ACK/NAK.
        if (r.item != "0000" || r.data != "0000")
            return {false, NakCode::Data, r.item, {}};
        return {true, '0', r.item, {}};
    default:
        return {false, NakCode::Command, r.item, {}};
    }
}

Answer Controller::readAnswer(const Request &r, qint64 nowNs)
{
    if (!r.data.isEmpty())
        return {false, NakCode::Data, r.item, {}};
    const std::optional<qint16> v = read(r.item, nowNs);
    if (!v)
        return {false, NakCode::Item, r.item, {}};
    if (r.item == "0085")
        m_rereadRequest = false; // the request has been seen
    return {true, '0', r.item, hex4(*v)};
}

Answer Controller::writeAnswer(const Request &r, qint64 nowNs)
{
    advance(nowNs);
    const Answer nak{false, NakCode::Data, r.item, {}};
    if (!isKnownItem(r.item))
        return {false, NakCode::Item, r.item, {}};
    if (keyLock)
        return {false, NakCode::KeyLock, r.item, {}};
    const std::optional<qint16> v = parseHex4(r.data);
    if (!v)
        return nak;
    if (r.item == "0000") {
        if (r.data == m_defaults.clearCode)
            resetSettings();
        else if (r.data != m_defaults.startupCode)
            return nak;
        return {true, '0', r.item, {}};
    }
    if (!isSettingItem(r.item))
        return nak; // monitor items are read only
    const int value = *v;
    if ((r.item == "0044" && (value < 0 || value > 35))
        || ((r.item == "0003" || r.item == "0037") && (value < 0 || value > 1))
        || (r.item == "0051" && (value < 1 || value > 2)))
        return nak;
    store(r.item, *v, nowNs);
    return {true, '0', r.item, {}};
}

} // namespace sim
