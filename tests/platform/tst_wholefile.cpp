// Files written whole: they land complete, or the old file stays byte for byte and the
// caller gets the system's reason. Failures are made for real: a full tmpfs (root only),
// a file size limit, a missing folder, a folder in the file's place. What a killed write
// leaves behind is removed, and nothing else: not the operator's copies beside the files.
#include "platform/WholeFile.h"
#include "tests/support/FileBytes.h"
#include "tests/support/FileFaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
enum Kind { PlainFile, Folder, Link, Pipe };

// Everything in a folder but "." and "..", sorted.
QStringList entries(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// The temporaries' name, spelled out: the target's name, ".qtrtmp-" and mkstemp's six
// letters or digits.
bool isMarkedTemporary(const QString &name, const QString &target)
{
    const QString prefix = target + QStringLiteral(".qtrtmp-");
    if (!name.startsWith(prefix) || name.size() != prefix.size() + 6)
        return false;
    for (QChar c : name.mid(prefix.size()))
        if (c.unicode() > 0x7f || !c.isLetterOrNumber())
            return false;
    return true;
}

// Replaces path in a child that the kernel kills half way (a file size limit with its
// signal's default action); returns the one new name left in path's folder.
QString killedWriteLeftover(const QString &path)
{
    const QStringList before = entries(QFileInfo(path).absolutePath());
    const pid_t child = ::fork();
    if (child < 0)
        return {};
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
    if (::waitpid(child, &status, 0) != child || !WIFSIGNALED(status) || WTERMSIG(status) != SIGXFSZ)
        return {};
    QStringList added = entries(QFileInfo(path).absolutePath());
    for (const QString &name : before)
        added.removeOne(name);
    return added.size() == 1 ? added.first() : QString();
}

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
    // action) leaves its temporary beside the target, under the target's name and the
    // temporaries' mark; the sweep removes it and leaves the target as it was.
    void leftoversOfKilledWrites()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("PVCHART1.DAT");
        QVERIFY(writeFileBytes(path, "old"));
        const QString leftover = killedWriteLeftover(path);
        QVERIFY2(isMarkedTemporary(leftover, "PVCHART1.DAT"), qPrintable(leftover));

        QCOMPARE(platform::removeLeftoverTemporaries(path), 1);
        QCOMPARE(entries(dir.path()), QStringList{"PVCHART1.DAT"});
        QCOMPARE(fileBytes(path), QByteArray("old"));
        QCOMPARE(platform::removeLeftoverTemporaries(path), 0);
    }

    // What the sweep must leave: the operator's own copies beside the files written
    // whole, names that come close to the mark, the mark beside another file, and
    // whatever is not a plain file. A real leftover beside them still goes.
    void lookAlikesStay_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        const QString store = QStringLiteral("KDV-QTR01M_R102.ini"), pv = QStringLiteral("PVCHART1.DAT");
        // The operator's copies: a dot and six letters or digits, as mkstemp's part is.
        QTest::newRow("store .backup") << store << store + ".backup" << int(PlainFile);
        QTest::newRow("store .2026Q4") << store << store + ".2026Q4" << int(PlainFile);
        QTest::newRow("chart .before") << pv << pv + ".before" << int(PlainFile);
        QTest::newRow("chart .202612") << pv << pv + ".202612" << int(PlainFile);
        QTest::newRow("other chart .mycopy")
            << QStringLiteral("SVCHART2.DAT") << "SVCHART2.DAT.mycopy" << int(PlainFile);
        QTest::newRow("chart .Zz09aB") << pv << pv + ".Zz09aB" << int(PlainFile);
        QTest::newRow("chart .bak") << pv << pv + ".bak" << int(PlainFile);
        QTest::newRow("chart .lock") << pv << pv + ".lock" << int(PlainFile);
        QTest::newRow("chart .12345") << pv << pv + ".12345" << int(PlainFile);
        QTest::newRow("chart .1234567") << pv << pv + ".1234567" << int(PlainFile);
        QTest::newRow("chart .ab-c12") << pv << pv + ".ab-c12" << int(PlainFile);
        QTest::newRow("chart, non-ASCII letter") << pv << pv + ".ab\u00e9c12" << int(PlainFile);
        QTest::newRow("chart, no dot") << pv << pv + "Xabc123" << int(PlainFile);
        // Close to the mark.
        QTest::newRow("mark, five") << pv << pv + ".qtrtmp-abc12" << int(PlainFile);
        QTest::newRow("mark, seven") << pv << pv + ".qtrtmp-abc1234" << int(PlainFile);
        QTest::newRow("mark, nothing after") << pv << pv + ".qtrtmp-" << int(PlainFile);
        QTest::newRow("mark in capitals") << pv << pv + ".QTRTMP-abc123" << int(PlainFile);
        QTest::newRow("mark, underscore") << pv << pv + ".qtrtmp_abc123" << int(PlainFile);
        QTest::newRow("mark, no dot") << pv << pv + "qtrtmp-abc123" << int(PlainFile);
        QTest::newRow("mark, a dash inside") << pv << pv + ".qtrtmp-ab-c12" << int(PlainFile);
        QTest::newRow("mark, a blank inside") << pv << pv + ".qtrtmp-ab c12" << int(PlainFile);
        QTest::newRow("mark, non-ASCII letter") << pv << pv + ".qtrtmp-ab\u00e9c12" << int(PlainFile);
        QTest::newRow("mark, more after") << pv << pv + ".qtrtmp-abc123.bak" << int(PlainFile);
        // The mark beside a file that is not the one swept.
        QTest::newRow("mark, other chart") << pv << "SVCHART2.DAT.qtrtmp-abc123" << int(PlainFile);
        QTest::newRow("mark, target in other case") << pv << "pvchart1.dat.qtrtmp-abc123" << int(PlainFile);
        QTest::newRow("mark, longer target") << pv << "XPVCHART1.DAT.qtrtmp-abc123" << int(PlainFile);
        QTest::newRow("mark, shorter target") << pv << "PVCHART1.DA.qtrtmp-abc123" << int(PlainFile);
        // Not plain files.
        QTest::newRow("folder with the mark") << pv << pv + ".qtrtmp-dir123" << int(Folder);
        QTest::newRow("link with the mark") << pv << pv + ".qtrtmp-lnk123" << int(Link);
        QTest::newRow("pipe with the mark") << pv << pv + ".qtrtmp-fifo12" << int(Pipe);
    }
    void lookAlikesStay()
    {
        QFETCH(QString, target);
        QFETCH(QString, name);
        QFETCH(int, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(target), alike = dir.filePath(name);
        QVERIFY(writeFileBytes(path, "old"));
        const QString elsewhere = dir.filePath("elsewhere.txt");
        QVERIFY(writeFileBytes(elsewhere, "linked"));
        switch (Kind(kind)) {
        case PlainFile:
            QVERIFY(writeFileBytes(alike, "keep"));
            break;
        case Folder:
            QVERIFY(QDir(dir.path()).mkdir(name));
            break;
        case Link:
            QVERIFY(QFile::link(elsewhere, alike));
            break;
        case Pipe:
            QCOMPARE(::mkfifo(QFile::encodeName(alike).constData(), 0600), 0);
            break;
        }
        const QString leftover = killedWriteLeftover(path);
        QVERIFY2(isMarkedTemporary(leftover, target), qPrintable(leftover));

        QCOMPARE(platform::removeLeftoverTemporaries(path), 1);
        QVERIFY(!QFileInfo::exists(dir.filePath(leftover)));
        QStringList want{target, name, "elsewhere.txt"};
        want.sort();
        QCOMPARE(entries(dir.path()), want);
        QCOMPARE(fileBytes(path), QByteArray("old"));
        const QFileInfo left(alike);
        switch (Kind(kind)) {
        case PlainFile:
            QCOMPARE(fileBytes(alike), QByteArray("keep"));
            break;
        case Folder:
            QVERIFY(left.isDir());
            break;
        case Link:
            QVERIFY(left.isSymLink());
            QCOMPARE(fileBytes(elsewhere), QByteArray("linked"));
            break;
        case Pipe:
            QVERIFY(!left.isFile() && !left.isDir() && !left.isSymLink());
            break;
        }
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
        QVERIFY(writeFileBytes(target + ".qtrtmp-Q1w2E3", "cut short"));
        QVERIFY(writeFileBytes(target + ".backup", "the operator's"));
        QVERIFY(writeFileBytes(dir.filePath("store.ini.backup"), "the operator's"));
        QCOMPARE(platform::removeLeftoverTemporaries(dir.filePath("store.ini")), 1);
        QCOMPARE(entries(dir.filePath("real")), QStringList({"store.ini", "store.ini.backup"}));
        QCOMPARE(entries(dir.path()), QStringList({"real", "store.ini", "store.ini.backup"}));
    }
};

QTEST_GUILESS_MAIN(TstWholeFile)
#include "tst_wholefile.moc"
