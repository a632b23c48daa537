#pragma once
// Waiting for characters to arrive on the program's side of a serial line, without running
// any event loop: the link reads its port only inside an exchange or an event loop, so what
// has arrived stays countable until the test goes on.
#include <ctime>

#include <sys/ioctl.h>

namespace testsupport {

// True once the terminal `fd` holds at least `bytes` unread characters; false after timeoutMs.
inline bool waitUnread(int fd, int bytes, int timeoutMs = 2000)
{
    for (int waited = 0;; ++waited) {
        int queued = 0;
        if (fd >= 0 && ::ioctl(fd, FIONREAD, &queued) == 0 && queued >= bytes)
            return true;
        if (waited >= timeoutMs)
            return false;
        const timespec ms{0, 1000000L};
        ::nanosleep(&ms, nullptr);
    }
}

} // namespace testsupport
