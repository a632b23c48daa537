#pragma once
// Line faults the simulator can put on a channel's replies: set per channel (for ever or
// for the next N requests) or drawn at a rate for every reply.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <random>

namespace sim {

enum class FaultKind { NoReply, Nak, Checksum, Late, GarbageBefore, GarbageAfter, WrongAddress };
constexpr int kFaultKinds = 7;

struct FaultSpec {
    FaultKind kind = FaultKind::NoReply;
    int number = 0;   // nak: error code char; late: ms; wrongaddr: address char (0 = next)
    QByteArray bytes; // garbage bytes
    int count = -1;   // requests it applies to; -1 = until cleared
};

// Parses "KIND [ARG] [xN]": noreply | nak CODE | checksum | late MS |
// garbage-before [HEX] | garbage-after [HEX] | wrongaddr [CH]. Nullopt with *error set.
std::optional<FaultSpec> parseFault(const QStringList &tokens, QString *error);
std::optional<FaultKind> faultKindByName(const QString &name);
QString faultKindName(FaultKind kind);

// What happens to one reply.
struct ReplyPlan {
    bool silent = false;
    char nakCode = 0; // not 0: answer NAK with this code instead
    bool badChecksum = false;
    int lateMs = 0;
    QByteArray before, after;
    char address = 0;    // not 0: reply under this address
    QStringList applied; // names of the faults used, for the log

    void add(const FaultSpec &f, char ownAddress);
};

// Faults set on one channel.
class ChannelFaults
{
public:
    void set(const FaultSpec &f) { m_faults[size_t(f.kind)] = f; }
    void clear() { m_faults = {}; }
    bool any() const;
    // Faults for the next reply; counted ones are used up.
    void applyNext(ReplyPlan &plan, char ownAddress);

private:
    std::array<std::optional<FaultSpec>, kFaultKinds> m_faults{};
};

// Faults drawn at random for every reply of every channel.
class FaultRates
{
public:
    explicit FaultRates(unsigned seed = 1) : m_rng(seed) {}
    void set(const FaultSpec &f, double probability);
    void clear();
    void reseed(unsigned seed) { m_rng.seed(seed); }
    void applyNext(ReplyPlan &plan, char ownAddress);

private:
    struct Rate {
        double p = 0;
        FaultSpec fault;
    };
    std::array<Rate, kFaultKinds> m_rates{};
    std::mt19937 m_rng;
};

} // namespace sim
