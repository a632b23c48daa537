#include "Controller.h"

#include <cmath>
#include <numbers>

namespace sim {

namespace {

// The item codes the controllers act on, each written once; the other settings are only
// stored (kSettings).
namespace code {
constexpr char ModelInfo[] = "0000"; // the presence probe and the start-up and data clear exchanges
constexpr char Pv[] = "0080";
constexpr char Mv1[] = "0081";
constexpr char Mv2[] = "0082";
constexpr char Status[] = "0085";
constexpr char Ct1[] = "0088";
constexpr char Ct2[] = "0089";
constexpr char Unused[] = "00A0";
constexpr char Opt[] = "00A1";
constexpr char Opt2[] = "00A2";
constexpr char Sv[] = "0001";
constexpr char At[] = "0003";
constexpr char PBand[] = "0004";
constexpr char Integral[] = "0006";
constexpr char Derivative[] = "0007";
constexpr char Correction[] = "0015";
constexpr char ScaleHigh[] = "0018";
constexpr char ScaleLow[] = "0019";
constexpr char OutHigh[] = "001C";
constexpr char OutLow[] = "001D";
constexpr char CoolOutHigh[] = "0020";
constexpr char CoolOutLow[] = "0021";
constexpr char OutputOn[] = "0037";
constexpr char InputType[] = "0044";
constexpr char AlarmCommand[] = "0051";
} // namespace code

struct SettingDef {
    const char *code;
    qint16 factory;
};

// Factory settings for input type 0 (K, -200 to 1370 deg.C).
constexpr SettingDef kSettings[] = {
    {code::Sv, 200},          // SV
    {code::At, 0},            // auto-tuning
    {code::PBand, 30},        // main proportional band
    {"0005", 10},             // cooling proportional band
    {code::Integral, 200},    // integral time
    {code::Derivative, 50},   // derivative time
    {"0008", 30},             // main proportional cycle
    {"0009", 20},             // cooling proportional cycle
    {"000A", 0},              // manual reset
    {"000B", 0},              // alarm 1 value
    {"000C", 0},              // alarm 2 value
    {"000D", 0},              // alarm 3 value
    {"000E", 0},              // alarm 4 value
    {"000F", 0},              // heater burnout 1
    {"0010", 0},              // loop break time
    {"0011", 0},              // loop break span
    {"0012", 0},              // non-volatile memory save
    {code::Correction, 0},    // sensor correction
    {"0016", 0},              // overlap/dead band
    {code::ScaleHigh, 1370},  // scaling high
    {code::ScaleLow, -200},   // scaling low
    {"001B", 0},              // PV filter
    {code::OutHigh, 100},     // main output high limit
    {code::OutLow, 0},        // main output low limit
    {"001E", 10},             // main hysteresis
    {"001F", 0},              // cooling action mode
    {code::CoolOutHigh, 100}, // cooling output high limit
    {code::CoolOutLow, 0},    // cooling output low limit
    {"0022", 10},             // cooling hysteresis
    {"0023", 0},              // alarm 1 type
    {"0024", 0},              // alarm 2 type
    {"0025", 10},             // alarm 1 hysteresis
    {"0026", 10},             // alarm 2 hysteresis
    {"0027", 10},             // alarm 3 hysteresis
    {"0028", 10},             // alarm 4 hysteresis
    {"0029", 0},              // alarm 1 delay
    {"002A", 0},              // alarm 2 delay
    {"002B", 0},              // alarm 3 delay
    {"002C", 0},              // alarm 4 delay
    {code::OutputOn, 1},      // control output: 1 on, 0 off
    {"0038", 0},              // control status at power-on
    {"0040", 0},              // alarm 1 energized/deenergized
    {"0042", 0},              // alarm 1 hold
    {"0043", 0},              // alarm 2 hold
    {code::InputType, 0},     // input type
    {"0045", 0},              // direct/reverse
    {"0047", 20},             // AT bias
    {"0048", 100},            // anti-reset windup
    {"0049", 0},              // alarm 3 type
    {"004A", 0},              // alarm 4 type
    {"004B", 0},              // alarm 3 hold
    {"004C", 0},              // alarm 4 hold
    {"004D", 0},              // heater burnout 2
    {"0050", 0},              // output at input abnormal
    {code::AlarmCommand, 0},  // alarm release (1) / reset (2): write-only in use, reads give the last one
};

constexpr const char *kMonitors[] = {code::ModelInfo, code::Pv,  code::Mv1,    code::Mv2, code::Status,
                                     code::Ct1,       code::Ct2, code::Unused, code::Opt, code::Opt2};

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
        m_settings[code::At] = 0;
        m_settings[code::PBand] = clamp16(std::max(1, setting(code::PBand) * 4 / 5));
        m_settings[code::Integral] = clamp16(std::max(1, setting(code::Integral) * 9 / 10));
        m_settings[code::Derivative] = clamp16(std::max(1, setting(code::Derivative) * 9 / 10));
    }
}

qint16 Controller::pv(qint64 nowNs) const
{
    if (m_pins[PinPv])
        return *m_pins[PinPv];
    const int sv = setting(code::Sv) + setting(code::Correction);
    if (m_defaults.still)
        return clamp16(sv);
    // Slow swing around SV, a little apart for every channel.
    const InputRange r = inputRange(setting(code::InputType), setting(code::ScaleHigh), setting(code::ScaleLow));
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
    if (setting(code::OutputOn) == 0)
        return 0;
    const long lo = setting(code::OutLow) * 10L, hi = setting(code::OutHigh) * 10L;
    const long mv = 500 + (setting(code::Sv) - pv(nowNs)) * 20L;
    return clamp16(std::clamp(mv, std::min(lo, hi), std::max(lo, hi)));
}

qint16 Controller::mv2(qint64 nowNs) const
{
    if (m_pins[PinMv2])
        return *m_pins[PinMv2];
    if (setting(code::OutputOn) == 0 || !(opt & 0x100))
        return 0;
    const long lo = setting(code::CoolOutLow) * 10L, hi = setting(code::CoolOutHigh) * 10L;
    const long mv = (pv(nowNs) - setting(code::Sv)) * 20L;
    return clamp16(std::clamp(mv, std::min(lo, hi), std::max(lo, hi)));
}

qint16 Controller::status(qint64 nowNs) const
{
    int s;
    if (m_pins[PinStat]) {
        s = quint16(*m_pins[PinStat]);
    } else {
        s = 0;
        const int p = pv(nowNs), sv = setting(code::Sv);
        if (setting(code::OutputOn) != 0) {
            if (p < sv)
                s |= 0x0001;
            if ((opt & 0x100) && p > sv)
                s |= 0x0002;
        }
        const InputRange r = inputRange(setting(code::InputType), setting(code::ScaleHigh), setting(code::ScaleLow));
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
    if (item == code::ModelInfo)
        return qint16(quint16(model));
    if (item == code::Pv)
        return pv(nowNs);
    if (item == code::Mv1)
        return mv1(nowNs);
    if (item == code::Mv2)
        return mv2(nowNs);
    if (item == code::Status)
        return status(nowNs);
    if (item == code::Ct1)
        return m_pins[PinCt1] ? *m_pins[PinCt1] : qint16((opt & 0x20) ? mv1(nowNs) * 150 / 1000 : 0);
    if (item == code::Ct2)
        return m_pins[PinCt2] ? *m_pins[PinCt2] : qint16((opt & 0x40) ? mv1(nowNs) * 150 / 1000 : 0);
    if (item == code::Unused)
        return 0;
    if (item == code::Opt)
        return qint16(quint16(opt));
    if (item == code::Opt2)
        return qint16(quint16(opt2));
    const auto it = m_settings.constFind(item);
    if (it == m_settings.cend())
        return std::nullopt;
    return *it;
}

void Controller::applyInputType(int type)
{
    m_settings[code::InputType] = clamp16(type);
    // A new input type brings its own range: the scaling limits follow it and SV is kept inside.
    const InputRange r = type >= 30 ? InputRange{1000, 0, false} : inputRange(type, 0, 0);
    m_settings[code::ScaleHigh] = clamp16(r.high);
    m_settings[code::ScaleLow] = clamp16(r.low);
    m_settings[code::Sv] = clamp16(std::clamp(setting(code::Sv), r.low, r.high));
}

bool Controller::store(const QByteArray &item, qint16 value, qint64 nowNs)
{
    advance(nowNs);
    if (!m_settings.contains(item))
        return false;
    if (item == code::InputType) {
        applyInputType(value);
        return true;
    }
    m_settings[item] = value;
    if (item == code::At) {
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
        return {true, '0', code::ModelInfo, hex4(aword)};
    case 'q':
        // Start-up confirmation; the program only looks at ACK/NAK.
        if (r.item != code::ModelInfo || r.data != "0000")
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
    if (r.item == code::Status)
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
    if (r.item == code::ModelInfo) {
        if (r.data == m_defaults.clearCode)
            resetSettings();
        else if (r.data != m_defaults.startupCode)
            return nak;
        return {true, '0', r.item, {}};
    }
    if (!isSettingItem(r.item))
        return nak; // monitor items are read only
    const int value = *v;
    if ((r.item == code::InputType && (value < 0 || value > 35))
        || ((r.item == code::At || r.item == code::OutputOn) && (value < 0 || value > 1))
        || (r.item == code::AlarmCommand && (value < 1 || value > 2)))
        return nak;
    store(r.item, *v, nowNs);
    return {true, '0', r.item, {}};
}

} // namespace sim
