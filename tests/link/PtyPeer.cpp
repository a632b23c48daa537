/*
 * Plays a scripted device on the master end of a pseudo-terminal while the test's thread is
 * blocked. start() opens a log pipe and a control pipe and forks; the child cuts the incoming
 * bytes into STX..ETX frames, writes each to the log behind a length, and then plays the next step
 * of the script. stop() closes the control pipe, reads the log until the child has gone and
 * decodes it into m_frames, so requests become visible to the test only after the child has ended.
 * The object keeps its own slave descriptor open until it is destroyed.
 */
#include "PtyPeer.h"

#include "tests/support/LineWait.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

void sleepMs(int ms)
{
    if (ms <= 0)
        return;
    // Split because tv_nsec must stay below one second: 1500 ms becomes 1 s and 500,000,000 ns.
    timespec ts{ms / 1000, long(ms % 1000) * 1000000L};
    // nanosleep puts the time left into ts, so an interrupted sleep goes on with the rest.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {}
}

// Gives up when the other side has stopped reading for two seconds.
void writeAll(int fd, const char *p, size_t n)
{
    int stalledMs = 0;
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if ((errno == EINTR || errno == EAGAIN) && stalledMs < 2000) {
                sleepMs(1);
                ++stalledMs;
                continue;
            }
            return;
        }
        // Any progress starts the two seconds again, so a slow reader still gets a long reply
        // whole.
        stalledMs = 0;
        p += w;
        n -= size_t(w);
    }
}

long long nowMs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

// The child: only system calls on memory copied at fork.
[[noreturn]] void runPeer(int master, int log, int ctl, const QList<PtyPeer::Step> &script, bool deaf)
{
    // Static, because a megabyte is a lot for a stack and the child must not allocate. Longer
    // frames are logged cut to this size.
    static char frame[1 << 20];
    size_t len = 0;
    bool inFrame = false;
    qsizetype next = 0;
    char buf[4096];
    for (;;) {
        // Nothing is ever written to ctl: the parent closes its end, and poll reports that hang-up
        // whatever events were asked for.
        pollfd fds[2] = {{ctl, POLLIN, 0}, {master, short(deaf ? 0 : POLLIN), 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            _exit(1);
        }
        // Told to stop: the requests already on the line are logged (not answered) first.
        // On a loaded machine this child may not have run since the link sent them, and
        // what was sent must not depend on that.
        const bool stopping = fds[0].revents != 0;
        if (stopping && deaf)
            _exit(0);
        if (!stopping && !(fds[1].revents & POLLIN)) {
            sleepMs(1); // no reader on the other side yet
            continue;
        }
        const ssize_t n = ::read(master, buf, sizeof buf);
        // While stopping, the read is made without waiting for POLLIN. The master is non-blocking,
        // so an empty line gives -1, which means that all requests have been logged.
        if (n <= 0) {
            if (stopping)
                _exit(0);
            sleepMs(1);
            continue;
        }
        for (ssize_t i = 0; i < n; ++i) {
            const char c = buf[i];
            // An STX inside a frame drops the part collected so far and starts again.
            if (c == 0x02) {
                inFrame = true;
                len = 0;
            }
            if (!inFrame)
                continue;
            if (len < sizeof frame)
                frame[len++] = c;
            if (c != 0x03)
                continue;
            inFrame = false;
            // The length goes first in native byte order; an 11-byte request takes 15 bytes of
            // log. Logging comes before the step, so a request answered by vanishing is recorded
            // too.
            const uint32_t size = uint32_t(len);
            writeAll(log, reinterpret_cast<const char *>(&size), sizeof size);
            writeAll(log, frame, len);
            if (stopping || next >= script.size())
                continue;
            const PtyPeer::Step &step = script.at(next++);
            if (step.vanish)
                _exit(0);
            sleepMs(step.delayMs);
            const QByteArray &r = step.reply;
            // With an empty reply and no chunk size this is 0, but then the loop below never runs.
            // A 15-byte reply in chunks of 3 makes five writes with four gaps.
            const int chunk = step.chunk > 0 ? step.chunk : int(r.size());
            for (qsizetype at = 0; at < r.size(); at += chunk) {
                if (at > 0)
                    sleepMs(step.gapMs);
                writeAll(master, r.constData() + at, size_t(qMin<qsizetype>(chunk, r.size() - at)));
            }
            if (step.floodMs > 0) {
                static const char noise[] = "\x06 0123456789ABCDEF\xFF\x80\x7F 0123456789ABCDEF0123456789";
                const long long end = nowMs() + step.floodMs;
                while (nowMs() < end) {
                    // Skips the leading 06h and the closing zero byte, so the noise can neither
                    // start a reply nor end one.
                    writeAll(master, noise + 1, sizeof noise - 2);
                    sleepMs(1);
                }
            }
        }
    }
}

} // namespace

PtyPeer::PtyPeer()
{
    char name[128] = {};
    if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
        m_master = m_slave = -1;
        return;
    }
    // Raw mode keeps the terminal from echoing, translating line ends or taking 03h, the ETX, as
    // the interrupt key.
    termios tio{};
    ::tcgetattr(m_slave, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(m_slave, TCSANOW, &tio);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    m_device = QString::fromLocal8Bit(name);
}

PtyPeer::~PtyPeer()
{
    // Stopping first lets the child finish by itself; vanish() then finds no child to kill and
    // only closes the master.
    stop();
    vanish();
    if (m_slave >= 0)
        ::close(m_slave);
}

// Frames of earlier runs stay in m_frames, so received() counts over all starts of one object.
void PtyPeer::start(const QList<Step> &script, bool deaf)
{
    stop();
    if (::pipe(m_log) != 0 || ::pipe(m_ctl) != 0)
        return;
    m_child = ::fork();
    if (m_child == 0) {
        ::close(m_log[0]);
        ::close(m_ctl[1]);
        runPeer(m_master, m_log[1], m_ctl[0], script, deaf);
    }
    ::close(m_log[1]);
    ::close(m_ctl[0]);
    // The parent must not keep the log's write end, or stop() would never read EOF.
    m_log[1] = m_ctl[0] = -1;
}

void PtyPeer::stop()
{
    if (m_child <= 0)
        return;
    ::close(m_ctl[1]);
    m_ctl[1] = -1;
    // Read the log while the child finishes, so a full pipe cannot hold it up.
    // A child stuck mid-step is killed after a while; what it logged stays readable.
    QByteArray raw;
    char buf[4096];
    for (int idleMs = 0;;) {
        pollfd fd{m_log[0], POLLIN, 0};
        if (::poll(&fd, 1, 100) == 0) {
            idleMs += 100;
            if (idleMs >= 3000)
                ::kill(m_child, SIGKILL);
            continue;
        }
        const ssize_t n = ::read(m_log[0], buf, sizeof buf);
        if (n > 0) {
            raw.append(buf, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break; // EOF: the child has gone
    }
    ::waitpid(m_child, nullptr, 0);
    m_child = -1;
    ::close(m_log[0]);
    m_log[0] = -1;
    for (qsizetype at = 0; at + qsizetype(sizeof(uint32_t)) <= raw.size();) {
        uint32_t size;
        // Copied, since a length may start at an unaligned offset: after a first 11-byte frame the
        // next one is at 15.
        memcpy(&size, raw.constData() + at, sizeof size);
        at += sizeof size;
        m_frames.append(raw.mid(at, size));
        at += size;
    }
}

QList<QByteArray> PtyPeer::received()
{
    stop();
    return m_frames;
}

void PtyPeer::write(const QByteArray &bytes)
{
    if (m_master >= 0)
        writeAll(m_master, bytes.constData(), size_t(bytes.size()));
}

void PtyPeer::writeAsLink(const QByteArray &bytes)
{
    if (m_slave >= 0)
        writeAll(m_slave, bytes.constData(), size_t(bytes.size()));
}

bool PtyPeer::waitArrived(int bytes, int timeoutMs) const
{
    return testsupport::waitUnread(m_slave, bytes, timeoutMs);
}

void PtyPeer::vanish()
{
    // The child's copy of the master goes with the child.
    if (m_child > 0)
        ::kill(m_child, SIGKILL);
    stop();
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
}

// Call it after start(): a child forked later would inherit no master. From here on isValid() is
// false and write() does nothing.
void PtyPeer::releaseMaster()
{
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
}
