/*
 * Turns the words of a fault command into a FaultSpec and lays pending faults over the plan of one
 * reply. ChannelFaults supplies them by count and FaultRates by chance; both go through
 * ReplyPlan::add, so several can meet in one plan. parseFault checks the argument ranges, and add
 * relies on them when it narrows numbers to char.
 */
#include "Faults.h"

namespace sim {

namespace {
struct KindName {
    FaultKind kind;
    const char *name;
};
// Read in both directions: a kind without a row here cannot be parsed and has an empty name.
constexpr KindName kNames[] = {
    {FaultKind::NoReply, "noreply"},
    {FaultKind::Nak, "nak"},
    {FaultKind::Checksum, "checksum"},
    {FaultKind::Late, "late"},
    {FaultKind::GarbageBefore, "garbage-before"},
    {FaultKind::GarbageAfter, "garbage-after"},
    {FaultKind::WrongAddress, "wrongaddr"},
};

// Line noise: an ETX among it must not end a reply, and trailing noise is left for the
// next exchange to read first.
const QByteArray kGarbageBefore("#\x03~", 3);
const QByteArray kGarbageAfter("~\x03", 2);
} // namespace

std::optional<FaultKind> faultKindByName(const QString &name)
{
    for (const KindName &k : kNames)
        if (name == QLatin1String(k.name))
            return k.kind;
    return std::nullopt;
}

QString faultKindName(FaultKind kind)
{
    for (const KindName &k : kNames)
        if (k.kind == kind)
            return QLatin1String(k.name);
    return {};
}

// The words are a kind, an optional argument and an optional count: late 200 x3 gives number 200
// and count 3. On failure *error is written without a null check, so callers must pass a valid
// pointer.
std::optional<FaultSpec> parseFault(const QStringList &tokensIn, QString *error)
{
    QStringList tokens = tokensIn;
    FaultSpec f;
    // The count comes off first, leaving just kind and argument. A lone x is no count, so nak x
    // still means the code x.
    if (!tokens.isEmpty() && tokens.last().size() > 1 && tokens.last().startsWith('x')) {
        bool ok = false;
        f.count = tokens.last().mid(1).toInt(&ok);
        if (!ok || f.count < 1) {
            *error = QStringLiteral("bad count %1").arg(tokens.last());
            return std::nullopt;
        }
        tokens.removeLast();
    }
    if (tokens.isEmpty()) {
        *error = QStringLiteral("fault kind missing");
        return std::nullopt;
    }
    const std::optional<FaultKind> kind = faultKindByName(tokens.first());
    if (!kind) {
        *error = QStringLiteral("unknown fault %1").arg(tokens.first());
        return std::nullopt;
    }
    f.kind = *kind;
    const QString arg = tokens.value(1);
    if (tokens.size() > 2) {
        *error = QStringLiteral("too many arguments");
        return std::nullopt;
    }
    bool ok = true;
    switch (f.kind) {
    case FaultKind::Nak:
        if (arg.size() != 1 || arg.at(0).unicode() < 0x20 || arg.at(0).unicode() > 0x7E) {
            *error = QStringLiteral("nak needs a one-character code");
            return std::nullopt;
        }
        f.number = arg.at(0).toLatin1();
        break;
    case FaultKind::Late:
        f.number = arg.toInt(&ok);
        if (!ok || f.number < 0 || f.number > 60000) {
            *error = QStringLiteral("late needs milliseconds 0..60000");
            return std::nullopt;
        }
        break;
    case FaultKind::GarbageBefore:
    case FaultKind::GarbageAfter:
        if (arg.isEmpty()) {
            f.bytes = f.kind == FaultKind::GarbageBefore ? kGarbageBefore : kGarbageAfter;
        } else {
            f.bytes = QByteArray::fromHex(arg.toLatin1());
            // fromHex skips characters that are not hex digits, so the length comparison catches
            // them and odd digit counts: 23z gives one byte, and 2 is not 3.
            if (f.bytes.isEmpty() || f.bytes.size() * 2 != arg.size()) {
                *error = QStringLiteral("garbage needs hex bytes");
                return std::nullopt;
            }
        }
        break;
    case FaultKind::WrongAddress:
        if (!arg.isEmpty()) {
            const int ch = arg.toInt(&ok);
            if (!ok || ch < 1 || ch > 95) {
                *error = QStringLiteral("wrongaddr needs a channel 1..95");
                return std::nullopt;
            }
            // Channel 1 becomes address 32 and channel 95 becomes 126. None becomes 0, which add
            // takes as no address given.
            f.number = ch - 1 + 32;
        }
        break;
    case FaultKind::NoReply:
    case FaultKind::Checksum:
        if (!arg.isEmpty()) {
            *error = QStringLiteral("%1 takes no argument").arg(tokens.first());
            return std::nullopt;
        }
        break;
    }
    return f;
}

// Delays and noise add up, so late 200 and late 300 give 500 ms; for a NAK code or an address the
// last fault added wins.
void ReplyPlan::add(const FaultSpec &f, char ownAddress)
{
    applied << faultKindName(f.kind);
    switch (f.kind) {
    case FaultKind::NoReply:
        silent = true;
        break;
    case FaultKind::Nak:
        nakCode = char(f.number);
        break;
    case FaultKind::Checksum:
        badChecksum = true;
        break;
    case FaultKind::Late:
        lateMs += f.number;
        break;
    case FaultKind::GarbageBefore:
        before += f.bytes;
        break;
    case FaultKind::GarbageAfter:
        after += f.bytes;
        break;
    case FaultKind::WrongAddress:
        // The default is the next address up, wrapping from 126 to 32 to stay in the channel
        // range.
        address = f.number ? char(f.number) : char(ownAddress == 126 ? 32 : ownAddress + 1);
        break;
    }
}

bool ChannelFaults::any() const
{
    for (const auto &f : m_faults)
        if (f)
            return true;
    return false;
}

void ChannelFaults::applyNext(ReplyPlan &plan, char ownAddress)
{
    for (auto &f : m_faults) {
        if (!f)
            continue;
        plan.add(*f, ownAddress);
        // A count of 3 lasts for three calls and then empties the slot; a count of 0 or less is
        // never used up.
        if (f->count > 0 && --f->count == 0)
            f.reset();
    }
}

void FaultRates::set(const FaultSpec &f, double probability)
{
    // One slot per kind: setting a kind again replaces its earlier rate.
    m_rates[size_t(f.kind)] = {probability, f};
}

void FaultRates::clear()
{
    m_rates = {};
}

void FaultRates::applyNext(ReplyPlan &plan, char ownAddress)
{
    std::uniform_real_distribution<double> draw(0.0, 1.0);
    // Each kind is drawn on its own, so one reply can get several. The draw lies below 1, so a
    // probability of 1 fires every time. The fault's count plays no part here.
    for (const Rate &r : m_rates)
        if (r.p > 0 && draw(m_rng) < r.p)
            plan.add(r.fault, ownAddress);
}

} // namespace sim
