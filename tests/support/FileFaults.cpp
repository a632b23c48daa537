/*
 * Makes file writes fail for real, each fault lasting from an object's constructor to its
 * destructor. SmallTmpfs mounts a small memory file system over a folder and fills it, so later
 * writes there get ENOSPC. FileSizeLimit lowers a limit of the whole process.
 */
#include "FileFaults.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

SmallTmpfs::SmallTmpfs(const QString &folder, int kib) : m_folder(folder)
{
    if (::geteuid() != 0) {
        m_why = QStringLiteral("a full file system needs a tmpfs mount, which needs root; not run as root");
        return;
    }
    QDir().mkpath(folder);
    const QByteArray options = "size=" + QByteArray::number(kib) + "k";
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        m_why = QStringLiteral("cannot mount a tmpfs on %1: %2").arg(folder, reason);
        return;
    }
    m_mounted = true;
}

SmallTmpfs::~SmallTmpfs()
{
    // A lazy unmount works even while a file in the folder is still open.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

bool SmallTmpfs::fill()
{
    if (!m_mounted)
        return false;
    const QByteArray path = QFile::encodeName(QDir(m_folder).filePath(QStringLiteral("filler")));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const QByteArray chunk(4096, 'f');
    // page by page, then byte by byte, until the file system refuses
    while (::write(fd, chunk.constData(), size_t(chunk.size())) > 0) {}
    // A refused 4096-byte write can still leave room for a shorter one.
    while (::write(fd, "f", 1) > 0) {}
    // Read before close(), which could change errno; it still holds the reason the last write
    // failed.
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    // Past the limit the kernel sends SIGXFSZ, which would end the test; ignored, the
    // write fails with EFBIG instead.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &m_old);
    rlimit limited = m_old;
    // Only the soft limit drops: without privileges a process may raise it again up to the hard
    // limit, as the destructor does.
    limited.rlim_cur = rlim_t(bytes);
    ::setrlimit(RLIMIT_FSIZE, &limited);
}

FileSizeLimit::~FileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
}
