#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace platform {

namespace {

QString systemReason(int error)
{
    return QString::fromStdString(std::generic_category().message(error));
}

bool writeAll(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) { // no progress and no reason: do not loop on it
            errno = EIO;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// The mode a newly created file gets from the process's umask.
mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The rename is on the disk only once the folder is: best effort, a folder that cannot
// be synced does not make the write fail.
void syncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// The target itself when path is a symbolic link: its temporaries are made beside it.
QString targetOf(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink() && !info.canonicalFilePath().isEmpty())
        return info.canonicalFilePath();
    return info.absoluteFilePath();
}

// What a temporary's name adds to its target's: the mark, then mkostemp's unique part.
constexpr char TempMark[] = ".qtrtmp-";
constexpr qsizetype UniqueChars = 6;

// mkostemp's unique part: six of [A-Za-z0-9].
bool isUniquePart(QStringView part)
{
    if (part.size() != UniqueChars)
        return false;
    for (QChar c : part)
        if (c.unicode() > 0x7f || !c.isLetterOrNumber())
            return false;
    return true;
}

} // namespace

bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *reason)
{
    auto fail = [reason](int error) {
        if (reason)
            *reason = systemReason(error);
        return false;
    };
    if (path.isEmpty())
        return fail(ENOENT);

    const QString targetPath = targetOf(path);
    const QByteArray target = QFile::encodeName(targetPath);
    const QByteArray folder = QFile::encodeName(QFileInfo(targetPath).absolutePath());

    // A file the user may not write is not replaced behind its back, though the folder
    // would allow it.
    if (::access(target.constData(), F_OK) == 0 && ::access(target.constData(), W_OK) != 0)
        return fail(errno);

    // The temporary name is the target's own, the mark and a unique part, so a leftover
    // of a power cut shows which file it belongs to and is never taken for a person's.
    QByteArray temp = target + TempMark + QByteArray(UniqueChars, 'X');
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return fail(errno);

    // The permissions are kept where the file system has them (not on every one).
    struct stat old {};
    (void)::fchmod(fd, ::stat(target.constData(), &old) == 0 ? (old.st_mode & 07777) : newFileMode());
    int error = 0;
    if (!writeAll(fd, bytes.constData(), bytes.size()))
        error = errno;
    // A file system that cannot sync (EINVAL) has nothing more to put on the disk.
    if (!error && ::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP)
        error = errno;
    if (::close(fd) != 0 && !error && errno != EINTR)
        error = errno;
    if (!error && ::rename(temp.constData(), target.constData()) != 0)
        error = errno;
    if (error) {
        ::unlink(temp.constData());
        return fail(error);
    }
    syncFolder(folder);
    return true;
}

int removeLeftoverTemporaries(const QString &path)
{
    if (path.isEmpty())
        return 0;
    const QFileInfo target(targetOf(path));
    const QString prefix = target.fileName() + QLatin1String(TempMark);
    const QDir folder = target.absoluteDir();
    int removed = 0;
    // Plain files only: mkostemp makes nothing else, and a link, a folder or a pipe of
    // that name is someone else's.
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &name : names) {
        if (!name.startsWith(prefix) || !isUniquePart(QStringView(name).mid(prefix.size())))
            continue;
        removed += QFile::remove(folder.filePath(name)) ? 1 : 0;
    }
    return removed;
}

} // namespace platform
