/*
 * Runs the event loop that ties the pty, the line timing, the controllers and the log together,
 * and carries out text commands. Bytes from the pty go to Line, complete frames from there to
 * Network, and the replies back through Line into m_outPending and out to the pty. Commands come
 * from the start options or stdin and pass through execute, which gives one answer line for each.
 * start must succeed before run; everything happens in one thread, so a command takes effect
 * between two passes over the line.
 */
#include "Simulator.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace sim {

// "0x1F" gives 31 and "-5" gives -5. The prefix must come first, so "-0x5" is read as decimal and
// fails, as does a number too large for int.
std::optional<int> parseNumber(const QString &text)
{
    bool ok = false;
    const int v = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toInt(&ok, 16)
                                                                            : text.toInt(&ok, 10);
    return ok ? std::optional<int>(v) : std::nullopt;
}

namespace {

// A number that fits 16 bits, signed or not.
std::optional<qint16> parseValue(const QString &text)
{
    const std::optional<int> v = parseNumber(text);
    // Both ways of writing a 16-bit pattern are taken: 65535 and -1 end up as the same value, -1.
    if (!v || *v < -32768 || *v > 0xFFFF)
        return std::nullopt;
    return static_cast<qint16>(static_cast<quint16>(*v & 0xFFFF));
}

std::optional<bool> parseOnOff(const QString &text)
{
    if (text == QLatin1String("on"))
        return true;
    if (text == QLatin1String("off"))
        return false;
    return std::nullopt;
}

QString err(const QString &why)
{
    return QStringLiteral("err ") + why;
}

const QString kOk = QStringLiteral("ok");

} // namespace

Simulator::Simulator(const SimOptions &options) : m_opt(options), m_net(options.defaults, options.seed)
{
    // Network starts with all channels absent; the ones listed here are switched on.
    for (int ch : m_opt.channels)
        m_net.setPresent(ch, true);
    m_line.setTiming(m_opt.timing);
}

qint64 Simulator::nowNs()
{
    timespec ts{};
    // The monotonic clock is not moved by changes to the time of day, which would otherwise shift
    // the deadlines in Line. Arrival times, deadlines and log stamps share it.
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

bool Simulator::start(QString *error)
{
    // The order matters: the log is opened first so that the start commands appear in it, and the
    // link path is stored while the pty is closed, for open to create the link.
    if (!m_opt.logPath.isEmpty() && !m_log.open(m_opt.logPath, error))
        return false;
    if (!m_opt.linkPath.isEmpty() && !m_pty.setLink(m_opt.linkPath, error))
        return false;
    if (!m_pty.open(m_opt.timing.baud, error))
        return false;
    for (const QString &c : std::as_const(m_opt.startCommands)) {
        const QString answer = execute(c);
        // One refused command stops the start, and the error names the command with its answer.
        if (answer.startsWith(QLatin1String("err"))) {
            *error = QStringLiteral("%1: %2").arg(c, answer);
            return false;
        }
    }
    m_log.event(nowNs(), QStringLiteral("start %1").arg(m_pty.slavePath()));
    return true;
}

void Simulator::say(const QByteArray &line)
{
    const QByteArray out = line + '\n';
    qsizetype done = 0;
    while (done < out.size()) {
        // Written straight to the descriptor, so no buffer holds an answer back from a reader
        // waiting on a pipe.
        const ssize_t n = ::write(STDOUT_FILENO, out.constData() + done, size_t(out.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return; // nobody listens any more
        done += n;
    }
}

int Simulator::run()
{
    sigset_t sigs;
    sigemptyset(&sigs);
    sigaddset(&sigs, SIGTERM);
    sigaddset(&sigs, SIGINT);
    sigaddset(&sigs, SIGHUP);
    // Blocked signals wait to be read from the descriptor. Unblocked, SIGTERM would end the
    // process before the pty is closed and its link removed.
    sigprocmask(SIG_BLOCK, &sigs, nullptr);
    const int sigFd = signalfd(-1, &sigs, SFD_CLOEXEC | SFD_NONBLOCK);
    // With SIGPIPE ignored, writing to a closed stdout returns an error, which say handles,
    // instead of ending the process.
    signal(SIGPIPE, SIG_IGN);
    // Only now: whoever reads the path may signal us at once.
    say(m_pty.slavePath().toLocal8Bit());

    bool stdinOpen = m_opt.useStdin;
    while (!m_quit) {
        // The set is built anew on each pass, since commands can close or reopen the pty. An index
        // of -1 marks a descriptor left out.
        pollfd fds[3];
        nfds_t n = 0;
        const int sigIdx = sigFd >= 0 ? int(n) : -1;
        if (sigFd >= 0)
            fds[n++] = {sigFd, POLLIN, 0};
        const int inIdx = stdinOpen ? int(n) : -1;
        if (stdinOpen)
            fds[n++] = {STDIN_FILENO, POLLIN, 0};
        const int ptyIdx = m_pty.isOpen() ? int(n) : -1;
        // POLLOUT is asked for only while bytes are waiting; a writable pty would otherwise wake
        // the loop at once, over and over.
        if (m_pty.isOpen())
            fds[n++] = {m_pty.masterFd(), short(POLLIN | (m_outPending.isEmpty() ? 0 : POLLOUT)), 0};

        timespec timeout{};
        timespec *tp = nullptr;
        if (const std::optional<qint64> due = m_line.nextDeadline()) {
            // A deadline already past gives 0, so ppoll returns without sleeping; 1.5 s ahead
            // splits into 1 s and 500,000,000 ns. With no deadline tp stays null and the wait
            // lasts until a descriptor is ready.
            const qint64 wait = std::max<qint64>(0, *due - nowNs());
            timeout.tv_sec = wait / 1'000'000'000;
            timeout.tv_nsec = wait % 1'000'000'000;
            tp = &timeout;
        }
        const int r = ppoll(fds, n, tp, nullptr);
        if (r < 0 && errno != EINTR)
            break;

        if (sigIdx >= 0 && (fds[sigIdx].revents & POLLIN)) {
            signalfd_siginfo info{};
            if (::read(sigFd, &info, sizeof info) > 0)
                m_log.event(nowNs(), QStringLiteral("signal %1, stopping").arg(info.ssi_signo));
            // The rest of this pass still runs; the loop condition ends it afterwards.
            m_quit = true;
        }
        if (ptyIdx >= 0 && m_pty.isOpen()) {
            if (fds[ptyIdx].revents & POLLIN)
                readPty(nowNs());
            if (fds[ptyIdx].revents & POLLOUT)
                flushOut();
        }
        // Runs after a plain timeout too, which is how paced bytes get moving. It comes before
        // stdin, so frames that have already arrived are answered under the settings in force
        // before the next command.
        serviceLine(nowNs());
        // A closed pipe may report POLLHUP without POLLIN; the read then returns 0 and leads to
        // the stop below.
        if (inIdx >= 0 && (fds[inIdx].revents & (POLLIN | POLLHUP | POLLERR))) {
            char buf[4096];
            const ssize_t got = ::read(STDIN_FILENO, buf, sizeof buf);
            if (got > 0) {
                m_stdinBuf.append(buf, got);
                readStdin();
            } else if (got == 0 || errno != EINTR) {
                // A last command without a newline is completed here, so it is still carried out
                // and answered.
                if (!m_stdinBuf.isEmpty()) {
                    m_stdinBuf += '\n';
                    readStdin();
                }
                stdinOpen = false;
                m_quit = true;
                m_log.event(nowNs(), QStringLiteral("stdin closed, stopping"));
            }
        }
    }
    if (sigFd >= 0)
        ::close(sigFd);
    // Takes the symlink away as well, so no stale path is left behind by a normal stop.
    m_pty.close();
    return 0;
}

void Simulator::readStdin()
{
    qsizetype nl;
    // One read may hold several lines or part of one: whole lines are executed in order and a
    // partial one stays in the buffer. After quit the remaining lines are left alone.
    while (!m_quit && (nl = m_stdinBuf.indexOf('\n')) >= 0) {
        const QString line = QString::fromLocal8Bit(m_stdinBuf.left(nl)).trimmed();
        m_stdinBuf.remove(0, nl + 1);
        say(execute(line).toLocal8Bit());
    }
}

// Drains the master until it would block. The blocks share one time stamp; with pacing on, Line
// spreads their characters out from there.
void Simulator::readPty(qint64 now)
{
    char buf[4096];
    for (;;) {
        const ssize_t got = ::read(m_pty.masterFd(), buf, sizeof buf);
        if (got > 0) {
            m_line.receive(QByteArray(buf, got), now);
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        return; // EAGAIN: all read
    }
}

// Moves the line forward to the given time: first what has arrived is logged and answered, then
// the output that is due is released. Requests go first so that a reply without delay can leave in
// the same call.
void Simulator::serviceLine(qint64 now)
{
    for (const Line::Arrival &a : m_line.takeArrived(now)) {
        if (a.junk) {
            m_log.bytes(a.atNs, "JUNK", a.bytes);
            continue;
        }
        m_log.bytes(a.atNs, "RX", a.bytes);
        if (m_opt.matchBaud) {
            const int programBaud = m_pty.programBaud();
            // On a mismatch the frame stays logged as RX but does not reach Network, so it uses up
            // no faults. An unknown speed, reported as 0, counts as a mismatch too.
            if (programBaud != m_opt.timing.baud) {
                m_log.event(a.atNs, QStringLiteral("line at %1 baud, controllers at %2: not understood")
                                        .arg(programBaud)
                                        .arg(m_opt.timing.baud));
                continue;
            }
        }
        // Works with the arrival time rather than now, so a late pass of the loop does not change
        // the timing of the reply.
        const Outcome o = m_net.handle(a.bytes, a.atNs);
        if (!o.note.isEmpty())
            m_log.event(a.atNs, o.note);
        if (o.reply)
            m_line.send(o.bytes, a.atNs, o.lateMs);
    }
    const Line::Due due = m_line.takeDue(now);
    // A reply is logged whole when its first byte falls due, even if pacing sends the rest over
    // later calls.
    for (const QByteArray &reply : due.started)
        m_log.bytes(now, "TX", reply);
    if (!due.bytes.isEmpty()) {
        // Added behind whatever the pty has not yet accepted, which keeps the bytes in order.
        m_outPending += due.bytes;
        flushOut();
    }
}

void Simulator::flushOut()
{
    while (!m_outPending.isEmpty() && m_pty.isOpen()) {
        const ssize_t n = ::write(m_pty.masterFd(), m_outPending.constData(), size_t(m_outPending.size()));
        if (n > 0) {
            // The pty may take just part of the data; the remainder stays first in the buffer and
            // makes the loop ask for POLLOUT.
            m_outPending.remove(0, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return; // EAGAIN: poll for POLLOUT
    }
}

QString Simulator::reopen()
{
    QString error;
    // Queued input and output belong to the old port and must go first, or they would turn up on
    // the new one. Pacing and turnaround survive, as Line::reset leaves the timing alone.
    m_line.reset();
    m_outPending.clear();
    if (!m_pty.open(m_opt.timing.baud, &error))
        return err(error);
    m_log.event(nowNs(), QStringLiteral("reopen %1").arg(m_pty.slavePath()));
    return kOk + ' ' + m_pty.slavePath();
}

// Carries out one command line and returns "ok", "ok" with a result, or "err" with the reason.
// Blank lines and those starting with '#' also get "ok", but leave no log entry.
QString Simulator::execute(const QString &lineIn)
{
    const QString line = lineIn.trimmed();
    const QStringList t = line.split(' ', Qt::SkipEmptyParts);
    if (t.isEmpty() || line.startsWith('#'))
        return kOk;
    const qint64 now = nowNs();
    // Logged before it is carried out, so the entry precedes those the command itself causes, and
    // refused commands are recorded too.
    m_log.event(now, QStringLiteral("cmd ") + line);
    const QString &cmd = t.first();

    if (cmd == QLatin1String("ping"))
        return kOk;
    if (cmd == QLatin1String("quit")) {
        m_quit = true;
        return kOk;
    }
    if (cmd == QLatin1String("mark"))
        return kOk; // only the log line above
    // The pty stays closed until reopen; meanwhile the loop goes on with signals and stdin.
    // Dropping the queues leaves no deadline to wake it.
    if (cmd == QLatin1String("hangup")) {
        m_pty.close();
        m_line.reset();
        m_outPending.clear();
        return kOk;
    }
    if (cmd == QLatin1String("reopen"))
        return reopen();
    if (cmd == QLatin1String("pace") && t.size() == 2) {
        const std::optional<bool> on = parseOnOff(t[1]);
        if (!on)
            return err("pace on|off");
        // A copy of the current timing is changed and put back, so the other two settings keep
        // their values.
        LineTiming timing = m_line.timing();
        timing.pace = *on;
        m_line.setTiming(timing);
        return kOk;
    }
    if (cmd == QLatin1String("baud") && t.size() == 2) {
        const int baud = t[1].toInt();
        // Text that is not a number converts to 0 and is refused here as well.
        if (baud != 9600 && baud != 19200)
            return err("baud 9600|19200");
        LineTiming timing = m_line.timing();
        timing.baud = baud;
        m_line.setTiming(timing);
        // The options need the new speed too: serviceLine compares the program's speed with it and
        // reopen sets up the next pty with it.
        m_opt.timing.baud = baud;
        return kOk;
    }
    if (cmd == QLatin1String("turnaround") && t.size() == 2) {
        bool ok = false;
        const int ms = t[1].toInt(&ok);
        if (!ok || ms < 0 || ms > 10000)
            return err("turnaround MS");
        LineTiming timing = m_line.timing();
        timing.turnaroundMs = ms;
        m_line.setTiming(timing);
        return kOk;
    }
    if (cmd == QLatin1String("seed") && t.size() == 2) {
        bool ok = false;
        const uint seed = t[1].toUInt(&ok);
        if (!ok)
            return err("seed N");
        // Restarting the generator with the same seed repeats the same draws; the rates themselves
        // are kept.
        m_net.rates().reseed(seed);
        return kOk;
    }
    if (cmd == QLatin1String("rate")) {
        if (t.size() == 2 && t[1] == QLatin1String("none")) {
            m_net.rates().clear();
            return kOk;
        }
        if (t.size() < 3)
            return err("rate KIND P [ARG] | rate none");
        bool ok = false;
        const double p = t[2].toDouble(&ok);
        if (!ok || p < 0 || p > 1)
            return err("rate probability 0..1");
        // Takes the probability out so that parseFault sees its usual form: "rate late 0.1 50"
        // becomes "late 50".
        QStringList faultArgs{t[1]};
        faultArgs += t.mid(3);
        if (p == 0) { // off: no argument needed
            const std::optional<FaultKind> kind = faultKindByName(t[1]);
            if (!kind)
                return err(QStringLiteral("unknown fault %1").arg(t[1]));
            FaultSpec off;
            off.kind = *kind;
            m_net.rates().set(off, 0);
            return kOk;
        }
        QString why;
        const std::optional<FaultSpec> f = parseFault(faultArgs, &why);
        if (!f)
            return err(why);
        m_net.rates().set(*f, p);
        return kOk;
    }

    // Commands on channels: CMD CHS ...
    if (t.size() < 3)
        return err(QStringLiteral("unknown or incomplete command: %1").arg(line));
    // From here the second word is a channel list: "fault 1-3 noreply x2" gives the indexes 0, 1
    // and 2, with "noreply x2" left as arguments.
    const std::optional<QList<int>> chs = Network::parseChannels(t[1]);
    if (!chs)
        return err(QStringLiteral("bad channel list %1").arg(t[1]));
    const QStringList args = t.mid(2);

    if (cmd == QLatin1String("present") && args.size() == 1) {
        const std::optional<bool> on = parseOnOff(args[0]);
        if (!on)
            return err("present CHS on|off");
        for (int ch : *chs)
            m_net.setPresent(ch, *on);
        return kOk;
    }
    if (cmd == QLatin1String("fault")) {
        if (args.size() == 1 && args[0] == QLatin1String("none")) {
            for (int ch : *chs)
                m_net.faults(ch).clear();
            return kOk;
        }
        QString why;
        // Parsed once before a channel is touched, so a bad fault changes none of them.
        const std::optional<FaultSpec> f = parseFault(args, &why);
        if (!f)
            return err(why);
        // Each channel stores its own copy, so with x2 the count runs separately on each.
        for (int ch : *chs)
            m_net.faults(ch).set(*f);
        return kOk;
    }
    if (cmd == QLatin1String("set"))
        return executeSet(*chs, args);
    if (cmd == QLatin1String("get") && args.size() == 2 && args[0] == QLatin1String("item")) {
        if (chs->size() != 1)
            return err("get takes one channel");
        const std::optional<qint16> v = m_net.controller(chs->first()).read(args[1].toLatin1(), now);
        if (!v)
            return err(QStringLiteral("unknown item %1").arg(args[1]));
        // The answer is in the line's own notation: a value of -1 reads "ok FFFF".
        return kOk + ' ' + QString::fromLatin1(hex4(*v));
    }
    return err(QStringLiteral("unknown or incomplete command: %1").arg(line));
}

// Handles "set CHS WHAT ...": pins, the key lock, setting items, then plain fields. Values are
// checked before the loop over the channels, so a refused command leaves all of them as they were.
QString Simulator::executeSet(const QList<int> &chs, const QStringList &args)
{
    const qint64 now = nowNs();
    const QString what = args.value(0);
    static const struct {
        const char *name;
        Controller::Pin pin;
    } pins[] = {
        {"pv", Controller::PinPv},   {"stat", Controller::PinStat}, {"mv", Controller::PinMv1},
        {"mv2", Controller::PinMv2}, {"ct1", Controller::PinCt1},   {"ct2", Controller::PinCt2},
    };
    for (const auto &p : pins) {
        if (what != QLatin1String(p.name))
            continue;
        if (args.size() != 2)
            return err(QStringLiteral("set CHS %1 VALUE|auto").arg(what));
        // "auto" leaves this empty, and pin receives the empty optional in place of a number.
        std::optional<qint16> v;
        if (args[1] != QLatin1String("auto")) {
            v = parseValue(args[1]);
            if (!v)
                return err(QStringLiteral("bad value %1").arg(args[1]));
        }
        for (int ch : chs)
            m_net.controller(ch).pin(p.pin, v);
        return kOk;
    }
    if (what == QLatin1String("keylock") && args.size() == 2) {
        const std::optional<bool> on = parseOnOff(args[1]);
        if (!on)
            return err("set CHS keylock on|off");
        for (int ch : chs)
            m_net.controller(ch).keyLock = *on;
        return kOk;
    }
    if ((what == QLatin1String("item") || what == QLatin1String("key")) && args.size() == 3) {
        const QByteArray code = args[1].toLatin1();
        const std::optional<qint16> v = parseValue(args[2]);
        if (!v)
            return err(QStringLiteral("bad value %1").arg(args[2]));
        if (!Controller::isSettingItem(code))
            return err(QStringLiteral("%1 is not a setting item").arg(args[1]));
        for (int ch : chs) {
            // The same code and value go in by two routes: "key" through keyEdit, "item" through
            // store.
            if (what == QLatin1String("key"))
                m_net.controller(ch).keyEdit(code, *v, now);
            else
                m_net.controller(ch).store(code, *v, now);
        }
        return kOk;
    }
    if (args.size() == 2) {
        const std::optional<qint16> v = parseValue(args[1]);
        // A pointer to member picks the field by name, so one loop serves all four. It stays null
        // for other names, which then reach the error at the end.
        int Controller::*field = nullptr;
        if (what == QLatin1String("model"))
            field = &Controller::model;
        else if (what == QLatin1String("opt"))
            field = &Controller::opt;
        else if (what == QLatin1String("opt2"))
            field = &Controller::opt2;
        else if (what == QLatin1String("aword"))
            field = &Controller::aword;
        if (field) {
            if (!v)
                return err(QStringLiteral("bad value %1").arg(args[1]));
            // These fields are int, and the cast keeps the 16-bit pattern unsigned: -1 is stored
            // as 65535.
            for (int ch : chs)
                m_net.controller(ch).*field = quint16(*v);
            return kOk;
        }
    }
    return err(QStringLiteral("unknown set: %1").arg(args.join(' ')));
}

} // namespace sim
