#pragma once
// Test fixtures for files that cannot be written, made real rather than pretended:
//
//   SmallTmpfs fs(dir.path());            // a 64 KiB tmpfs over the folder (root only)
//   if (!fs.mounted()) QSKIP(qPrintable(fs.why()));
//   fs.fill();                            // not one more byte fits
//
//   FileSizeLimit limit(100);             // this process cannot make a file longer than
//                                         // 100 bytes: such writes fail with EFBIG
//
// Both undo themselves when they go out of scope.
#include <QString>

#include <sys/resource.h>

class SmallTmpfs
{
public:
    explicit SmallTmpfs(const QString &folder, int kib = 64);
    ~SmallTmpfs();
    SmallTmpfs(const SmallTmpfs &) = delete;
    SmallTmpfs &operator=(const SmallTmpfs &) = delete;

    bool mounted() const { return m_mounted; }
    // Why it is not mounted, as a skip message.
    QString why() const { return m_why; }
    // Fills the file system with one file until no byte more fits; true when it is full.
    bool fill();

private:
    QString m_folder;
    bool m_mounted = false;
    QString m_why;
};

class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};
