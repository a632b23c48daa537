/*
 * Ignores SIGXFSZ for the whole process, every thread included; programs it executes inherit this.
 */
#include "platform/FileSizeLimit.h"

#include <csignal>

namespace platform {

void failWritesPastFileSizeLimit()
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

} // namespace platform
