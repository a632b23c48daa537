#include "IsolatedFolders.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Plain data: set before any dynamic initializer runs and still there after every
// destructor.
char g_root[4096];
pid_t g_owner = 0;

void removeRoot()
{
    // Only the process that made it: a forked child that exits must not pull the folder
    // from under its parent.
    if (g_root[0] == '\0' || ::getpid() != g_owner)
        return;
    std::error_code ignored;
    std::filesystem::remove_all(g_root, ignored);
}

[[noreturn]] void refuse(const char *what)
{
    // Running on in the user's own folders is what this is here to prevent.
    std::perror(what);
    std::_Exit(EXIT_FAILURE);
}

// Before any static initializer of the suite itself (priority 101 runs first).
__attribute__((constructor(101))) void isolateFolders()
{
    const char *tmp = std::getenv("TMPDIR");
    const int n = std::snprintf(g_root, sizeof g_root, "%s/qtr-test-XXXXXX",
                                tmp != nullptr && *tmp != '\0' ? tmp : "/tmp");
    if (n <= 0 || std::size_t(n) >= sizeof g_root || ::mkdtemp(g_root) == nullptr)
        refuse("qtr test folders: mkdtemp");
    g_owner = ::getpid();
    std::atexit(removeRoot);

    struct Folder {
        const char *var;
        const char *sub;
    };
    constexpr Folder kFolders[] = {
        {"HOME", "/home"},
        {"XDG_CONFIG_HOME", "/config"},
        {"XDG_DATA_HOME", "/data"},
        {"XDG_CACHE_HOME", "/cache"},
        {"XDG_STATE_HOME", "/state"},
        {"XDG_RUNTIME_DIR", "/run"}, // Qt insists on mode 0700 here
    };
    for (const Folder &f : kFolders) {
        const std::string path = std::string(g_root) + f.sub;
        if (::mkdir(path.c_str(), 0700) != 0 || ::setenv(f.var, path.c_str(), 1) != 0)
            refuse("qtr test folders");
    }
}

} // namespace

namespace testsupport {

QString isolatedRoot()
{
    return QFile::decodeName(g_root);
}

} // namespace testsupport
