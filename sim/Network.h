#pragma once
// The 95 addresses of the line: which controllers are present, the faults set on them,
// and the reply (if any) to one received frame.
#include "Controller.h"
#include "Faults.h"

#include <QList>
#include <vector>

namespace sim {

constexpr int kChannels = 95;

// What the line gets back for one frame.
struct Outcome {
    bool reply = false;
    QByteArray bytes; // everything sent: garbage, reply, garbage
    int lateMs = 0;   // extra delay before it goes out
    QString note;     // why there is no reply, or which faults were used
};

class Network
{
public:
    explicit Network(const ControllerDefaults &defaults, unsigned seed = 1);

    Outcome handle(const QByteArray &frame, qint64 nowNs);

    Controller &controller(int index) { return m_controllers[size_t(index)]; }
    bool isPresent(int index) const { return m_present[size_t(index)]; }
    void setPresent(int index, bool on) { m_present[size_t(index)] = on; }
    ChannelFaults &faults(int index) { return m_faults[size_t(index)]; }
    FaultRates &rates() { return m_rates; }

    // "all", or operator numbers 1..95 as a list of numbers and ranges ("1-8,12").
    // Returns channel indexes 0..94; nullopt on a bad list.
    static std::optional<QList<int>> parseChannels(const QString &list);

private:
    std::vector<Controller> m_controllers;
    std::vector<bool> m_present;
    std::vector<ChannelFaults> m_faults;
    FaultRates m_rates;
};

} // namespace sim
