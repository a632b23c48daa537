// A suite keeps out of the user's folders however it is started: inside one, every folder
// Qt and the program would use lies in the suite's own temporary folder; a suite run by
// hand with a person's HOME (and no XDG variables) leaves that HOME byte for byte as it was.
#include "platform/AppIdentity.h"
#include "platform/Settings.h"
#include "tests/support/FileBytes.h"
#include "tests/support/IsolatedFolders.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Every file and folder below root (hidden ones too), relative to it, with the bytes of files.
QMap<QString, QByteArray> tree(const QString &root)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo fi(path);
        out.insert(QDir(root).relativeFilePath(path),
                   fi.isFile() && !fi.isSymLink() ? fileBytes(path) : QByteArray("<dir>"));
    }
    return out;
}

} // namespace

class tst_IsolatedFolders : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { platform::initApplicationIdentity(); }
    void foldersLieInsideTheRoot();
    void runByHandLeavesHomeAlone_data();
    void runByHandLeavesHomeAlone();
};

void tst_IsolatedFolders::foldersLieInsideTheRoot()
{
    const QString root = testsupport::isolatedRoot();
    QVERIFY(QFileInfo(root).isDir());
    const QString inside = root + QLatin1Char('/');
    for (const auto loc :
         {QStandardPaths::HomeLocation, QStandardPaths::ConfigLocation, QStandardPaths::AppConfigLocation,
          QStandardPaths::AppDataLocation, QStandardPaths::GenericDataLocation, QStandardPaths::CacheLocation,
          QStandardPaths::GenericCacheLocation, QStandardPaths::RuntimeLocation})
        QVERIFY2(QStandardPaths::writableLocation(loc).startsWith(inside),
                 qPrintable(QStandardPaths::writableLocation(loc)));
    QVERIFY(QDir::homePath().startsWith(inside));
    const platform::Settings store;
    QVERIFY2(store.fileName().startsWith(inside), qPrintable(store.fileName()));
    QVERIFY2(platform::programFolder().startsWith(inside), qPrintable(platform::programFolder()));
}

void tst_IsolatedFolders::runByHandLeavesHomeAlone_data()
{
    QTest::addColumn<QString>("suite");
    for (const QString &exe : QStringLiteral(QTR_BY_HAND).split(QLatin1Char('|')))
        QTest::newRow(qPrintable(QFileInfo(exe).fileName())) << exe;
}

// The suite sees a person's HOME with a settings store and a program folder in it, as a
// contributor's shell gives it; afterwards nothing under that HOME has changed.
void tst_IsolatedFolders::runByHandLeavesHomeAlone()
{
    QFETCH(QString, suite);
    QTemporaryDir home;
    const QString org = QString::fromLatin1(platform::OrganizationName);
    const QString app = QString::fromLatin1(platform::ApplicationName);
    const QString store = home.filePath(QStringLiteral(".config/%1/%2.ini").arg(org, app));
    const QString folder = home.filePath(QStringLiteral(".local/share/%1/%2").arg(org, app));
    QVERIFY(QDir().mkpath(QFileInfo(store).path()));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/History")));
    QVERIFY(writeFileBytes(store, "[QTR-100 Monitor]\nTime_Count=7\nSpeed=19200\n"));
    QVERIFY(writeFileBytes(folder + QStringLiteral("/PVCHART1.DAT"), "the user's chart"));
    QVERIFY(writeFileBytes(folder + QStringLiteral("/History/His_2024_1_1_0_0.txt"), "the user's history\r\n"));
    const QMap<QString, QByteArray> before = tree(home.path());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"})
        env.remove(QString::fromLatin1(var));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QTR_SIM"), QStringLiteral(QTR_SIM_PATH));
    QTemporaryDir cwd;
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(cwd.path());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(suite, {});
    QVERIFY2(p.waitForStarted(10000), qPrintable(p.errorString()));
    const bool ended = p.waitForFinished(200000);
    const QByteArray out = p.readAll();
    QVERIFY2(ended && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, out.right(3000).constData());

    const QMap<QString, QByteArray> after = tree(home.path());
    QStringList changed;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (before.value(it.key()) != it.value())
            changed << it.key();
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!after.contains(it.key()))
            changed << it.key() + QStringLiteral(" (gone)");
    QVERIFY2(changed.isEmpty(), qPrintable(changed.join(QStringLiteral(", "))));
}

QTEST_GUILESS_MAIN(tst_IsolatedFolders)
#include "tst_isolatedfolders.moc"
