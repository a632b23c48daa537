// Files written whole: they land complete, or the old file stays byte for byte and the
// caller gets the system's reason. Failures are made for real: a full tmpfs (root only),
// a file size limit, a missing folder, a folder in the file's place. What a killed write
// leaves behind is removed, and nothing else.
#include "platform/WholeFile.h"
#include "tests/support/FileBytes.h"
#include "tests/support/FileFaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

    // A write ended by the kernel half way (a file size limit with its signal's default
    // action) leaves its temporary beside the target; the sweep removes it, and only
    // names of exactly that form.
    void leftoversOfKilledWrites()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("PVCHART1.DAT");
        QVERIFY(writeFileBytes(path, "old"));
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 10;
            ::setrlimit(RLIMIT_FSIZE, &limit);
            ::signal(SIGXFSZ, SIG_DFL);
            platform::writeWholeFile(path, QByteArray(796, '\x11'));
            ::_exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
        const QStringList leftover = QDir(dir.path()).entryList({"PVCHART1.DAT.*"}, QDir::Files);
        QCOMPARE(leftover.size(), 1);

        // Look-alikes that are not the program's own: other suffixes, other files, a
        // folder, a symbolic link.
        const QStringList alike{"PVCHART1.DAT.bak",    "PVCHART1.DAT.12345",  "PVCHART1.DAT.1234567",
                                "PVCHART1.DAT.ab-c12", "PVCHART1.DAT.lock",   "PVCHART1.DATXabc123",
                                "SVCHART2.DAT.abc123", "pvchart1.dat.abc123", "PVCHART1.DAT.ab\u00e9c12"};
        for (const QString &name : alike)
            QVERIFY(writeFileBytes(dir.filePath(name), "keep"));
        QVERIFY(QDir(dir.path()).mkdir("PVCHART1.DAT.dir123"));
        QVERIFY(QFile::link(dir.filePath("SVCHART2.DAT.abc123"), dir.filePath("PVCHART1.DAT.lnk123")));
        QVERIFY(writeFileBytes(dir.filePath("PVCHART1.DAT.Zz09aB"), "cut short"));

        QCOMPARE(platform::removeLeftoverTemporaries(path), 2);
        QStringList left =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
        left.sort();
        QStringList want = alike + QStringList{"PVCHART1.DAT", "PVCHART1.DAT.dir123", "PVCHART1.DAT.lnk123"};
        want.sort();
        QCOMPARE(left, want);
        QCOMPARE(fileBytes(path), QByteArray("old"));
        QCOMPARE(platform::removeLeftoverTemporaries(path), 0);
    }

    // Through a symbolic link the temporaries are beside the link's target, and so is the
    // sweep.
    void leftoversBesideLinkTarget()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("real"));
        const QString target = dir.filePath("real/store.ini");
        QVERIFY(writeFileBytes(target, "x"));
        QVERIFY(QFile::link(target, dir.filePath("store.ini")));
        QVERIFY(writeFileBytes(target + ".Q1w2E3", "cut short"));
        QCOMPARE(platform::removeLeftoverTemporaries(dir.filePath("store.ini")), 1);
        QCOMPARE(QDir(dir.filePath("real")).entryList(QDir::Files), QStringList{"store.ini"});
    }
};

QTEST_GUILESS_MAIN(TstWholeFile)
#include "tst_wholefile.moc"
