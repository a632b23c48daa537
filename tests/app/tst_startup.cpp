// Start-up of the program: folders and this run's alarm history file, the opening window,
// the report of what could not be created, and the order seen from outside (the real
// program against the simulator: nothing goes on the line before the files exist and
// the opening window is on screen).
#include "app/OpuningDisp.h"
#include "app/ProgramEntry.h"
#include "core/Model.h"
#include "core/WriteStyle.h"
#include "line/AlarmHistory.h"
#include "mainwindow/MainDisp.h"
#include "mainwindow/pages/ListPage.h"
#include "mainwindow/pages/OneChannelPage.h"
#include "mainwindow/pages/SettingPage.h"
#include "platform/AppIdentity.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/ui/Messages.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/support/FileFaults.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/SimProcess.h"
#include "tests/support/WindowSystemInput.h"
#include "tests/support/FileBytes.h"
#include "tests/support/FrameChecksum.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <unistd.h>

namespace {

void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// The header lines as the file must hold them, spelled out.
QByteArray expectedHeader(const QDateTime &start)
{
    return "\"QTR-100 Alarm history\",\"    Data  : \",\"" + writestyle::dateText(start).toUtf8()
           + "\"\r\n\"Time\",\"Channel\",\"Contain\"\r\n";
}

// Monotonic nanoseconds from a "<seconds>.<micro>" stamp of the simulator's log or of the
// program's start-up probe.
qint64 stampNs(const QString &stamp)
{
    const QStringList parts = stamp.split(QLatin1Char('.'));
    if (parts.size() != 2)
        return -1;
    return parts[0].toLongLong() * 1000000000 + parts[1].leftJustified(6, QLatin1Char('0')).toLongLong() * 1000;
}

// The program's start as the entry makes it, on the simulator with the given channels
// present. The shortest reply time-out (choice 1, 100 ms) keeps the probes of absent
// addresses short; where all answer, the longest (14, 4 s) keeps a reply that load delays
// from being taken for a missing one.
struct StartOnSim {
    SimProcess sim;
    QTemporaryDir store;
    platform::Settings settings{store.filePath("store.ini")};
    platform::ManualClock clock{QDateTime(QDate(2024, 3, 7), QTime(9, 5))};
    ProgramEntry entry{settings, clock};

    const int timeCount;

    StartOnSim(const char *channels, int timeCount) : sim({"--channels", channels, "--still"}), timeCount(timeCount) {}
    // After sim.start(): COM1 on it, then everything before the run loop.
    void start()
    {
        sim.pointCom(1);
        settings.save(QStringLiteral("Time_Count"), QString::number(timeCount));
        entry.start();
    }
};

// A read request as the controllers must receive it.
QString readFrame(int ch, const QString &item)
{
    const QString body = QString(QChar(char16_t(ch + 32))) + QStringLiteral("  ") + item;
    return QChar(0x02) + body + frameChecksum(body) + QChar(0x03);
}

} // namespace

class tst_Startup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase() { platform::setMessages(nullptr); }

    void historyFileName_data();
    void historyFileName();
    void firstStartCreatesFoldersAndHeader();
    void historyHeaderDate_data();
    void historyHeaderDate();
    void existingFoldersAreLeftAlone();
    void sameMinuteKeepsEarlierRun();
    void eventIntoEmptyFileFollowsHeader_data();
    void eventIntoEmptyFileFollowsHeader();
    void cannotCreate_data();
    void cannotCreate();
    void leftoversOfWholeFileWritesRemoved();
    void openingWindow_data();
    void openingWindow();
    void startStepsInOrder();
    void failureReportedOnceAndStartGoesOn_data();
    void failureReportedOnceAndStartGoesOn();
    void runsToMainWindowDespiteBrokenFolder();
    void closingOpeningWindowEndsProgram();
    void startAndTearDownCleanly();
    void orderSeenFromOutside();

private:
    QString programFolder() const { return platform::programFolder(); }
    platform::ScriptedMessages m_msgs;
    std::unique_ptr<QTemporaryDir> m_data;
};

void tst_Startup::initTestCase()
{
    platform::initApplicationIdentity();
    platform::setMessages(&m_msgs);
}

void tst_Startup::init()
{
    // Every case starts with an empty program folder of its own.
    m_data = std::make_unique<QTemporaryDir>();
    qputenv("XDG_DATA_HOME", m_data->path().toLocal8Bit());
    m_msgs.texts.clear();
    m_msgs.titles.clear();
    m_msgs.answers.clear();
    setLanguage(Language::English);
}

void tst_Startup::cleanup()
{
    m_data.reset();
}

void tst_Startup::historyFileName_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QString>("name");
    QTest::newRow("single digits") << QDateTime(QDate(2024, 3, 7), QTime(9, 5, 59)) << "His_2024_3_7_9_5.txt";
    QTest::newRow("two digits") << QDateTime(QDate(2026, 12, 31), QTime(23, 59, 0)) << "His_2026_12_31_23_59.txt";
    QTest::newRow("midnight") << QDateTime(QDate(2025, 10, 1), QTime(0, 0, 30)) << "His_2025_10_1_0_0.txt";
}

void tst_Startup::historyFileName()
{
    QFETCH(QDateTime, start);
    QFETCH(QString, name);
    const platform::ManualClock clock(start);
    QCOMPARE(::historyFileName(QStringLiteral("/p"), clock), QStringLiteral("/p/History/") + name);
}

void tst_Startup::firstStartCreatesFoldersAndHeader()
{
    const QDateTime start(QDate(2024, 3, 7), QTime(9, 5, 12));
    const platform::ManualClock clock(start);
    Model model;
    const QStringList failed = prepareProgramFolder(model, clock);
    QVERIFY2(failed.isEmpty(), qPrintable(failed.join(", ")));
    for (const char *name : {"Logging", "History", "Setdata"})
        QVERIFY2(QFileInfo(programFolder() + "/" + name).isDir(), name);
    QCOMPARE(model.His_File, programFolder() + "/History/His_2024_3_7_9_5.txt");
    QCOMPARE(fileBytes(model.His_File), expectedHeader(start));
    QCOMPARE(QDir(programFolder() + "/History").entryList(QDir::Files), QStringList{"His_2024_3_7_9_5.txt"});
}

// The header's start date in the locale's short numeric form with a four-digit year, as
// the log lines take it.
void tst_Startup::historyHeaderDate_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QByteArray>("date");
    QTest::newRow("Japanese") << QLocale(QLocale::Japanese, QLocale::Japan) << QByteArray("2024/03/07");
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << QByteArray("3/7/2024");
    QTest::newRow("C") << QLocale::c() << QByteArray("2024-03-07");
}

void tst_Startup::historyHeaderDate()
{
    QFETCH(QLocale, locale);
    QFETCH(QByteArray, date);
    const QLocale before;
    QLocale::setDefault(locale);
    const platform::ManualClock clock(QDateTime(QDate(2024, 3, 7), QTime(20, 5, 12)));
    const QByteArray header = historyHeader(clock);
    QLocale::setDefault(before);
    QCOMPARE(header,
             "\"QTR-100 Alarm history\",\"    Data  : \",\"" + date + "\"\r\n\"Time\",\"Channel\",\"Contain\"\r\n");
}

void tst_Startup::existingFoldersAreLeftAlone()
{
    const QString pf = programFolder();
    writeFile(pf + "/Logging/old.csv", "\"1\",\r\n");
    writeFile(pf + "/History/His_2024_3_6_8_0.txt", "earlier run\r\n");
    writeFile(pf + "/Setdata/ch1.dat", "\"QTR-100\"\r\n");
    const platform::ManualClock clock(QDateTime(QDate(2024, 3, 7), QTime(9, 5)));
    Model model;
    QVERIFY(prepareProgramFolder(model, clock).isEmpty());
    QCOMPARE(fileBytes(pf + "/Logging/old.csv"), QByteArray("\"1\",\r\n"));
    QCOMPARE(fileBytes(pf + "/History/His_2024_3_6_8_0.txt"), QByteArray("earlier run\r\n"));
    QCOMPARE(fileBytes(pf + "/Setdata/ch1.dat"), QByteArray("\"QTR-100\"\r\n"));
    QCOMPARE(QDir(pf + "/Logging").entryList(QDir::Files), QStringList{"old.csv"});
    QCOMPARE(QDir(pf + "/Setdata").entryList(QDir::Files), QStringList{"ch1.dat"});
}

// Two starts in one minute name the same file: the first run's header and events stay,
// the second run's header and events follow them.
void tst_Startup::sameMinuteKeepsEarlierRun()
{
    const QDateTime first(QDate(2024, 3, 7), QTime(9, 5, 2));
    platform::ManualClock clock(first);
    QTemporaryDir store;
    platform::Settings settings(store.filePath("store.ini"));

    Model run1;
    QVERIFY(prepareProgramFolder(run1, clock).isEmpty());
    AlarmHistory history1(run1, settings, clock);
    clock.advanceSecs(3);
    history1.History_Write(QStringLiteral("Alarm1"), 0, -1);

    clock.set(first.addSecs(40));
    Model run2;
    QVERIFY(prepareProgramFolder(run2, clock).isEmpty());
    QCOMPARE(run2.His_File, run1.His_File);
    AlarmHistory history2(run2, settings, clock);
    clock.advanceSecs(1);
    history2.History_Write(QStringLiteral("NAK"), 2, 0);

    const QByteArray expected =
        expectedHeader(first) + "\"9:5:5 AM\",\"Ch01\",\"Alarm 1 was turned on.\"\r\n" + expectedHeader(first)
        + "\"9:5:43 AM\",\"Ch03\",\"Negative acknowledgement was returned from controller.\"\r\n";
    QCOMPARE(fileBytes(run1.His_File), expected);
}

// This run's history file found empty or missing at an event (made empty by a start on a
// full disk, deleted since): the event follows the run's two header lines, with the date
// of the start.
void tst_Startup::eventIntoEmptyFileFollowsHeader_data()
{
    QTest::addColumn<bool>("fullDisk"); // else deleted during the run
    QTest::newRow("start on a full disk, room again") << true;
    QTest::newRow("deleted during the run") << false;
}

void tst_Startup::eventIntoEmptyFileFollowsHeader()
{
    QFETCH(bool, fullDisk);
    const QDateTime start(QDate(2024, 3, 7), QTime(23, 59, 2));
    platform::ManualClock clock(start);
    QTemporaryDir store;
    platform::Settings settings(store.filePath("store.ini"));
    const QString historyFolder = programFolder() + "/History";
    std::unique_ptr<SmallTmpfs> fs;
    Model model;
    if (fullDisk) {
        fs = std::make_unique<SmallTmpfs>(historyFolder);
        if (!fs->mounted())
            QSKIP(qPrintable(fs->why()));
        QVERIFY(fs->fill());
        QVERIFY(prepareProgramFolder(model, clock).contains(QDir::toNativeSeparators(model.His_File)));
        QCOMPARE(fileBytes(model.His_File), QByteArray());
        QVERIFY(QFile::remove(historyFolder + "/filler"));
    } else {
        QVERIFY(prepareProgramFolder(model, clock).isEmpty());
        QVERIFY(QFile::remove(model.His_File));
    }
    AlarmHistory history(model, settings, clock);
    clock.advanceSecs(60); // the next day: the header keeps the date of the start
    history.History_Write(QStringLiteral("Alarm1"), 0, -1);
    history.History_Write(QStringLiteral("Alarm1"), 0, 0);
    QCOMPARE(fileBytes(model.His_File), expectedHeader(start)
                                            + "\"12:0:2 AM\",\"Ch01\",\"Alarm 1 was turned on.\"\r\n"
                                              "\"12:0:2 AM\",\"Ch01\",\"Alarm 1 was turned off.\"\r\n");
}

void tst_Startup::cannotCreate_data()
{
    // What stands in the way, and the paths (relative to the program folder; "*" = this
    // run's history file) that must be reported, in start-up order.
    QTest::addColumn<QString>("blocker");
    QTest::addColumn<QStringList>("reported");
    QTest::newRow("History is a file") << "file:History" << QStringList{"History", "*"};
    QTest::newRow("Logging is a file") << "file:Logging" << QStringList{"Logging"};
    QTest::newRow("Setdata is a file") << "file:Setdata" << QStringList{"Setdata"};
    QTest::newRow("history file name taken by a folder") << "dir:*" << QStringList{"*"};
    QTest::newRow("program folder is a file") << "file:." << QStringList{"Logging", "History", "*", "Setdata"};
    QTest::newRow("read-only program folder") << "readonly:." << QStringList{"Logging", "History", "*", "Setdata"};
}

void tst_Startup::cannotCreate()
{
    QFETCH(QString, blocker);
    QFETCH(QStringList, reported);
    const platform::ManualClock clock(QDateTime(QDate(2024, 3, 7), QTime(9, 5)));
    const QString pf = programFolder();
    const QString hisName = QStringLiteral("History/His_2024_3_7_9_5.txt");
    const QString kind = blocker.section(QLatin1Char(':'), 0, 0);
    QString target = blocker.section(QLatin1Char(':'), 1);
    if (target == QLatin1String("*"))
        target = hisName;
    const QString path = target == QLatin1String(".") ? pf : pf + "/" + target;
    if (kind == QLatin1String("file")) {
        QDir(pf).removeRecursively();
        writeFile(path, "x");
    } else if (kind == QLatin1String("dir")) {
        QVERIFY(QDir().mkpath(path));
    } else {
        if (::geteuid() == 0)
            QSKIP("file permissions do not bind the superuser");
        QVERIFY(QFile::setPermissions(pf, QFile::ReadOwner | QFile::ExeOwner));
    }

    Model model;
    const QStringList failed = prepareProgramFolder(model, clock);
    QFile::setPermissions(pf, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QStringList expected;
    for (const QString &r : reported)
        expected << QDir::toNativeSeparators(pf + "/" + (r == QLatin1String("*") ? hisName : r));
    QCOMPARE(failed, expected);
    // Whatever could be made was made, and His_File names this run's file all the same.
    QCOMPARE(model.His_File, pf + "/" + hisName);
    for (const char *name : {"Logging", "History", "Setdata"})
        if (!reported.contains(QLatin1String(name)))
            QVERIFY2(QFileInfo(pf + "/" + name).isDir(), name);
    if (!reported.contains(QLatin1String("*")))
        QCOMPARE(fileBytes(pf + "/" + hisName), expectedHeader(clock.now()));
}

// Temporaries that a killed whole-file write left beside the settings store, the chart
// files and the help copies go at start: their names carry a mark no person writes.
// The operator's own copies beside those files stay, whatever their names look like, and
// so do marked names beside what the operator names (setting data, logs).
void tst_Startup::leftoversOfWholeFileWritesRemoved()
{
    QTemporaryDir store;
    const platform::Settings settings(store.filePath("store.ini"));
    const QString pf = programFolder();
    const QStringList leftovers{store.filePath("store.ini.qtrtmp-Q1w2E3"), pf + "/PVCHART1.DAT.qtrtmp-x1Y2z3",
                                pf + "/SVCHART2.DAT.qtrtmp-ABCDEF", pf + "/Help/KDV-QTR01M_E.html.qtrtmp-abc123",
                                pf + "/Help/KDV-QTR01M_J.html.qtrtmp-000000"};
    const QStringList kept{store.filePath("store.ini"),
                           store.filePath("store.ini.lock"),
                           store.filePath("store.ini.backup"),
                           store.filePath("store.ini.2026Q4"),
                           store.filePath("store.ini.qtrtmp-Q1w2E"),
                           store.filePath("other.ini.qtrtmp-Q1w2E3"),
                           pf + "/PVCHART1.DAT",
                           pf + "/PVCHART1.DAT.bak",
                           pf + "/PVCHART1.DAT.before",
                           pf + "/PVCHART1.DAT.202612",
                           pf + "/PVCHART1.DAT.QTRTMP-x1Y2z3",
                           pf + "/SVCHART2.DAT.mycopy",
                           pf + "/SVCHART2.DAT.abcdefg",
                           pf + "/Help/KDV-QTR01M_E.html.abc123",
                           pf + "/Help/KDV-QTR01M_J.html.qtrtmp-00000-",
                           pf + "/Setdata/ch1.dat.abc123",
                           pf + "/Setdata/ch1.dat.qtrtmp-abc123",
                           pf + "/Logging/plant.csv.abc123",
                           pf + "/Logging/plant.csv.qtrtmp-abc123",
                           pf + "/History/His_2024_3_7_9_5.txt.abc123",
                           pf + "/History/His_2024_3_7_9_5.txt.qtrtmp-abc123"};
    for (const QString &path : leftovers + kept)
        writeFile(path, "x");

    QCOMPARE(removeWriteLeftovers(settings), int(leftovers.size()));
    for (const QString &path : leftovers)
        QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
    for (const QString &path : kept)
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
}

void tst_Startup::openingWindow_data()
{
    QTest::addColumn<Language>("language");
    QTest::newRow("English") << Language::English;
    QTest::newRow("Japanese") << Language::Japanese;
}

void tst_Startup::openingWindow()
{
    QFETCH(Language, language);
    setLanguage(language);
    OpuningDisp w;
    QCOMPARE(w.windowTitle(), LoadResString(1));
    QCOMPARE(w.Label1->text(), LoadResString(2));
    QCOMPARE(w.Label3->text(), LoadResString(16));
    QCOMPARE(w.Label2->text(), QStringLiteral("QTR-13A Monitoring Software"));
    QCOMPARE(w.Label4->text(), QStringLiteral("KDV-QTR01M"));
    QCOMPARE(w.ProgressBar1->minimum(), 0);
    QCOMPARE(w.ProgressBar1->maximum(), 95);
    QCOMPARE(w.ProgressBar1->value(), 0);
    const QString caption = language == Language::English ? QStringLiteral("QTR-100 Monitoring software")
                                                          : QStringLiteral("QTR-100モニタソフトウェア");
    QCOMPARE(w.windowTitle(), caption);
    QVERIFY(!w.painted());
}

// Everything before the run loop, in process: the main window loaded and hidden with its
// default choices, the files made, the opening window painted, settings restored, chart
// files read or made, and no port opened.
void tst_Startup::startStepsInOrder()
{
    QTemporaryDir store;
    platform::Settings settings(store.filePath("store.ini"));
    settings.save(QStringLiteral("Chname03"), QStringLiteral("Oven 3"));
    const QDateTime start(QDate(2024, 3, 7), QTime(9, 5, 12));
    platform::ManualClock clock(start);
    ProgramEntry entry(settings, clock);
    entry.model().Sel_item = 33;
    entry.model().His_Row = 40;
    entry.model().Port_wait = true;
    entry.start();

    MainDisp *main = entry.mainDisp();
    QVERIFY(main);
    QVERIFY(!main->isVisible());
    QCOMPARE(entry.model().Sel_item, 10);
    QCOMPARE(entry.model().His_Row, 1);
    QCOMPARE(entry.model().Port_wait, false);
    QVERIFY(main->settingPage()->ui().Option1[0]->isChecked());
    QVERIFY(main->listPage()->ui().Option2[0]->isChecked());
    QCOMPARE(entry.model().His_File, programFolder() + "/History/His_2024_3_7_9_5.txt");
    QCOMPARE(fileBytes(entry.model().His_File), expectedHeader(start));
    QVERIFY(entry.failedPaths().isEmpty());

    QVERIFY(entry.opening());
    QVERIFY(entry.opening()->isVisible());
    QVERIFY(entry.opening()->painted());

    // regRead: names in the lists; system_init: both chart files.
    QCOMPARE(main->oneChannelPage()->ui().tb3_CHName->count(), 95);
    QCOMPARE(main->oneChannelPage()->ui().tb3_CHName->itemText(2), QStringLiteral("Oven 3"));
    QCOMPARE(main->settingPage()->ui().label_setdata[2]->text(), QStringLiteral("Oven 3"));
    QVERIFY(QFileInfo::exists(programFolder() + "/PVCHART1.DAT"));
    QVERIFY(QFileInfo::exists(programFolder() + "/SVCHART2.DAT"));

    QVERIFY(main->QTR100Com);
    QVERIFY(!main->lineWork());
    QTest::qWait(50);
    QVERIFY(m_msgs.texts.isEmpty());
}

void tst_Startup::failureReportedOnceAndStartGoesOn_data()
{
    QTest::addColumn<QString>("fileInPlaceOf");
    QTest::addColumn<int>("paths");
    QTest::newRow("History") << "History" << 2;
    QTest::newRow("program folder") << "." << 4;
}

// A folder or file that cannot be made is said once, in one message listing them all,
// and start-up goes on: settings restored, opening window shown.
void tst_Startup::failureReportedOnceAndStartGoesOn()
{
    QFETCH(QString, fileInPlaceOf);
    QFETCH(int, paths);
    const QString pf = programFolder();
    QDir(pf).removeRecursively();
    writeFile(fileInPlaceOf == QLatin1String(".") ? pf : pf + "/" + fileInPlaceOf, "x");

    QTemporaryDir store;
    platform::Settings settings(store.filePath("store.ini"));
    platform::ManualClock clock(QDateTime(QDate(2024, 3, 7), QTime(9, 5)));
    ProgramEntry entry(settings, clock);
    entry.start();
    QCOMPARE(entry.failedPaths().size(), paths);
    QVERIFY(entry.failedPaths().contains(QDir::toNativeSeparators(entry.model().His_File)));
    // Said from the event loop, not while start-up waits.
    QVERIFY2(m_msgs.texts.filter(LoadResString(str::FoldersNotCreated)).isEmpty(), qPrintable(m_msgs.texts.join('|')));
    QVERIFY(entry.opening()->isVisible());
    QCOMPARE(entry.mainDisp()->oneChannelPage()->ui().tb3_CHName->count(), 95);

    const QString intro = LoadResString(str::FoldersNotCreated);
    QTRY_COMPARE_WITH_TIMEOUT(m_msgs.texts.filter(intro).size(), 1, 30000);
    const QString text = m_msgs.texts.filter(intro).first();
    QVERIFY(text.startsWith(intro));
    for (const QString &p : entry.failedPaths())
        QVERIFY2(text.contains(p), qPrintable(p));
    QCOMPARE(m_msgs.titles.at(m_msgs.texts.indexOf(text)), LoadResString(str::ProgramName));
    QTest::qWait(50);
    QCOMPARE(m_msgs.texts.filter(intro).size(), 1);
}

// The whole run with a History folder that cannot be made: the port opens, the scan runs,
// the opening window goes and the main window comes, and the one message was said.
void tst_Startup::runsToMainWindowDespiteBrokenFolder()
{
    writeFile(programFolder() + "/History", "x");
    StartOnSim s("1-95", 14);
    QVERIFY(s.sim.start());
    s.start();
    ProgramEntry &entry = s.entry;
    SimProcess &sim = s.sim;
    MainDisp *main = entry.mainDisp();
    QSignalSpy done(main, &MainDisp::openingDone);
    // exit(), not quit(): quit() would close the windows and ask the exit question.
    QObject::connect(
        main, &MainDisp::openingDone, qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    // The scan reads every setting of 95 channels: on a loaded machine that takes minutes.
    QTimer::singleShot(240000, qApp, [] { QCoreApplication::exit(1); });
    QCOMPARE(entry.run(), 0);
    QCOMPARE(done.size(), 1);
    QVERIFY2(main->isVisible(), qPrintable(m_msgs.texts.join('|')));
    QVERIFY(!entry.opening()->isVisible());
    QCOMPARE(entry.opening()->ProgressBar1->value(), 95);
    QVERIFY(!sim.received().isEmpty());
    QCOMPARE(m_msgs.texts.filter(LoadResString(str::FoldersNotCreated)).size(), 1);
}

// The opening window's close box during the scan ends the program as an end request does:
// the scan is cut short within an exchange, the settings are saved, status 0.
void tst_Startup::closingOpeningWindowEndsProgram()
{
    StartOnSim s("1-3", 1);
    QVERIFY(s.sim.start());
    s.start();
    ProgramEntry &entry = s.entry;
    MainDisp *main = entry.mainDisp();
    QVERIFY(main && entry.opening());
    QSignalSpy done(main, &MainDisp::openingDone);
    QElapsedTimer sinceClose;
    QObject::connect(main, &MainDisp::openingProgress, entry.opening(), [&](int value) {
        if (value == 10 && !sinceClose.isValid()) {
            wsinput::closeRequest(entry.opening());
            sinceClose.start();
        }
    });
    QTimer::singleShot(120000, qApp, [] { QCoreApplication::exit(99); });
    QCOMPARE(entry.run(), 0);
    QVERIFY(sinceClose.isValid());
    // The rest of the scan would take another 8.5 s.
    QVERIFY2(sinceClose.elapsed() < 3000, qPrintable(QString::number(sinceClose.elapsed())));
    QCOMPARE(done.size(), 0);
    QVERIFY(!main->isVisible());
    QVERIFY(s.settings.contains(QStringLiteral("SSTab2"))); // the exit save
    QVERIFY(!s.sim.received().contains(readFrame(20, QStringLiteral("0000"))));
}

// Built up and torn down without a warning and without a window left behind.
void tst_Startup::startAndTearDownCleanly()
{
    const int before = QApplication::topLevelWidgets().size();
    QStringList warnings;
    static QStringList *sink = nullptr;
    sink = &warnings;
    const QtMessageHandler old = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &, const QString &m) {
            // The offscreen platform's remarks on what it cannot do are not ours.
            if (type != QtDebugMsg && type != QtInfoMsg && !m.startsWith(QLatin1String("This plugin does not support")))
                *sink << m;
        });
    {
        QTemporaryDir store;
        platform::Settings settings(store.filePath("store.ini"));
        platform::ManualClock clock;
        ProgramEntry entry(settings, clock);
        entry.start();
        QTest::qWait(20);
    }
    qInstallMessageHandler(old);
    sink = nullptr;
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(QApplication::topLevelWidgets().size(), before);
}

// The real program against the simulator: the first request reaches the line only after
// the three folders and this run's history file with its two header lines exist and the
// opening window has been painted.
void tst_Startup::orderSeenFromOutside()
{
    SimProcess sim({"--channels", "1-3", "--still"});
    QVERIFY(sim.start());
    QTemporaryDir home;
    for (const char *d : {"config", "data", "run"})
        QVERIFY(QDir(home.path()).mkpath(d));
    QFile::setPermissions(home.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("XDG_RUNTIME_DIR", home.filePath("run"));
    env.insert("QTR_COM1", sim.portPath());
    env.insert("QTR_STARTUP_PROBE", "1");
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(QTR_PROGRAM), {});
    QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));

    auto firstRx = [&]() -> QString {
        for (const QString &l : sim.log())
            if (l.section(' ', 1, 1) == QLatin1String("RX"))
                return l;
        return {};
    };
    QTRY_VERIFY_WITH_TIMEOUT(!firstRx().isEmpty(), 120000);
    const qint64 rxNs = stampNs(firstRx().section(' ', 0, 0));
    // Wall clock of that moment, for the file system's times.
    const qint64 monoNowNs = QDeadlineTimer::current(Qt::PreciseTimer).deadlineNSecs();
    const qint64 wallNowMs = QDateTime::currentMSecsSinceEpoch();
    const qint64 rxWallMs = wallNowMs - (monoNowNs - rxNs) / 1000000;

    program.terminate();
    program.waitForFinished(5000);
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());

    // The opening window was painted before the first request.
    qint64 paintNs = -1;
    for (const QString &l : err.split('\n'))
        if (l.startsWith(QLatin1String("opening-painted ")))
            paintNs = stampNs(l.section(' ', 1, 1));
    QVERIFY2(paintNs > 0, qPrintable(err));
    QVERIFY2(paintNs < rxNs, qPrintable(QStringLiteral("painted %1 ns, first request %2 ns").arg(paintNs).arg(rxNs)));

    const QString pf = home.filePath("data") + "/" + QString::fromLatin1(platform::OrganizationName) + "/"
                       + QString::fromLatin1(platform::ApplicationName);
    const QStringList his = QDir(pf + "/History").entryList({"His_*.txt"}, QDir::Files);
    QCOMPARE(his.size(), 1);
    const QString hisPath = pf + "/History/" + his.first();
    QStringList made{pf + "/Logging", pf + "/History", pf + "/Setdata", hisPath};
    for (const QString &p : made) {
        const QFileInfo fi(p);
        QVERIFY2(fi.exists(), qPrintable(p));
        // File times come from a coarse clock, never later than the moment itself.
        const QDateTime born = fi.birthTime().isValid() ? fi.birthTime() : fi.lastModified();
        QVERIFY2(born.toMSecsSinceEpoch() <= rxWallMs,
                 qPrintable(QStringLiteral("%1 made %2 ms after the first request")
                                .arg(p)
                                .arg(born.toMSecsSinceEpoch() - rxWallMs)));
    }
    // Only the two header lines: nothing had happened on the line yet.
    QVERIFY(QFileInfo(hisPath).lastModified().toMSecsSinceEpoch() <= rxWallMs);
    QCOMPARE(fileBytes(hisPath), expectedHeader(QFileInfo(hisPath).lastModified()));
    QCOMPARE(sim.received().first(), QString("\x02   0080D8\x03"));
}

QTEST_MAIN(tst_Startup)
#include "tst_startup.moc"
