// Files written whole: they land complete, or the old file stays byte for byte and the
// caller gets the system's reason. Failures are made for real: a full tmpfs (root only),
// a file size limit, a missing folder, a folder in the file's place.
#include "platform/WholeFile.h"
#include "tests/support/FileBytes.h"
#include "tests/support/FileFaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

mode_t modeOf(const QString &path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

enum Fault { SizeLimit, NoFolder, FolderInPlace, ReadOnlyFile };

} // namespace

class TstWholeFile : public QObject
{
    Q_OBJECT
private slots:
    void writesAndReplaces()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.dat");
        QString reason = QStringLiteral("untouched");
        QVERIFY(platform::writeWholeFile(path, "first", &reason));
        QCOMPARE(reason, QStringLiteral("untouched"));
        QCOMPARE(fileBytes(path), QByteArray("first"));
        QVERIFY(platform::writeWholeFile(path, QByteArray()));
        QCOMPARE(fileBytes(path), QByteArray());
        const QByteArray big(300000, 'x'); // more than any write buffer
        QVERIFY(platform::writeWholeFile(path, big));
        QCOMPARE(fileBytes(path), big);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.dat"});
    }

    // An existing file keeps its permissions; a new one gets what the umask gives.
    void permissions()
    {
        QTemporaryDir dir;
        const QString kept = dir.filePath("kept.dat");
        QVERIFY(writeFileBytes(kept, "old"));
        QVERIFY(QFile::setPermissions(kept, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        QVERIFY(platform::writeWholeFile(kept, "new"));
        QCOMPARE(modeOf(kept), mode_t(0640));

        const mode_t mask = ::umask(022);
        const QString fresh = dir.filePath("fresh.dat");
        QVERIFY(platform::writeWholeFile(fresh, "new"));
        ::umask(mask);
        QCOMPARE(modeOf(fresh), mode_t(0644));
    }

    // A link is followed: its target gets the new contents and the link stays a link.
    void symbolicLink()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath("target.dat"), link = dir.filePath("link.dat");
        QVERIFY(writeFileBytes(target, "old"));
        QVERIFY(QFile::link(target, link));
        QVERIFY(platform::writeWholeFile(link, "new"));
        QCOMPARE(fileBytes(target), QByteArray("new"));
        QVERIFY(QFileInfo(link).isSymLink());
    }

    void failures_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("file size limit") << int(SizeLimit) << QStringLiteral("File too large");
        QTest::newRow("no such folder") << int(NoFolder) << QStringLiteral("No such file or directory");
        QTest::newRow("a folder in the file's place") << int(FolderInPlace) << QStringLiteral("Is a directory");
        QTest::newRow("a read-only file") << int(ReadOnlyFile) << QStringLiteral("Permission denied");
    }
    void failures()
    {
        QFETCH(int, fault);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QString path = dir.filePath("a.dat");
        const QByteArray old = "old contents, byte for byte\r\n";
        QVERIFY(writeFileBytes(path, old));
        QString got;
        bool ok = true;
        switch (Fault(fault)) {
        case SizeLimit: {
            FileSizeLimit limit(100);
            ok = platform::writeWholeFile(path, QByteArray(264, 'n'), &got);
            break;
        }
        case NoFolder:
            path = dir.filePath("gone/a.dat");
            ok = platform::writeWholeFile(path, "new", &got);
            break;
        case FolderInPlace:
            path = dir.filePath("folder.dat");
            QVERIFY(QDir(dir.path()).mkdir("folder.dat"));
            ok = platform::writeWholeFile(path, "new", &got);
            break;
        case ReadOnlyFile:
            if (::geteuid() == 0)
                QSKIP("root may write any file; this case needs another user");
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
            ok = platform::writeWholeFile(path, "new", &got);
            break;
        }
        QVERIFY(!ok);
        QCOMPARE(got, reason);
        QCOMPARE(fileBytes(dir.filePath("a.dat")), old);
        QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(left, QStringList{"a.dat"}); // no temporary file left behind
    }

    // The case the buffered writer got wrong: the data fits a buffer, the disk has no room.
    void fullFileSystem()
    {
        QTemporaryDir dir;
        SmallTmpfs fs(dir.filePath("fs"));
        if (!fs.mounted())
            QSKIP(qPrintable(fs.why()));
        const QString path = dir.filePath("fs/PVCHART1.DAT");
        const QByteArray old(796, '\x5A');
        QVERIFY(platform::writeWholeFile(path, old));
        QVERIFY(fs.fill());
        QString reason;
        QVERIFY(!platform::writeWholeFile(path, QByteArray(796, '\x11'), &reason));
        QCOMPARE(reason, QStringLiteral("No space left on device"));
        QCOMPARE(fileBytes(path), old);
        QStringList left = QDir(dir.filePath("fs")).entryList(QDir::Files | QDir::Hidden);
        left.sort();
        QCOMPARE(left, QStringList({"PVCHART1.DAT", "filler"}));
    }
};

QTEST_GUILESS_MAIN(TstWholeFile)
#include "tst_wholefile.moc"
