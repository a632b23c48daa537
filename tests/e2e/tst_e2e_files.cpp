// The files and the settings store of the whole program, as an operator finds them: the
// run's alarm history file with the events of alarms that come and go, the two chart
// files made or kept at start, a start in English and in Japanese, settings written
// before a start and used by it, and settings and logging carried across a restart.
#include "tests/e2e/E2eHarness.h"
#include "tests/support/FileBytes.h"

#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <QtEndian>

#include <array>

#include <sys/resource.h>

using e2e::Harness;
using e2e::readFrame;

namespace {

// One line of the history file: three quoted items.
struct HistoryLine {
    QString time, channel, message;
};

std::optional<HistoryLine> parseHistoryLine(const QString &line)
{
    static const QRegularExpression re(QStringLiteral("^\"([^\"]*)\",\"([^\"]*)\",\"([^\"]*)\"$"));
    const QRegularExpressionMatch m = re.match(line);
    if (!m.hasMatch())
        return std::nullopt;
    return HistoryLine{m.captured(1), m.captured(2), m.captured(3)};
}

// "h:n:s AM/PM": 12-hour clock, no leading zeros.
bool isEventTime(const QString &t)
{
    static const QRegularExpression re(QStringLiteral("^(1[0-2]|[1-9]):([1-5]?[0-9]):([1-5]?[0-9]) (AM|PM)$"));
    return re.match(t).hasMatch();
}

// Messages of the history events, checking the form of every line on the way.
QStringList eventMessages(const QStringList &events, const QString &channel)
{
    QStringList out;
    for (const QString &l : events) {
        const auto p = parseHistoryLine(l);
        if (!p || !isEventTime(p->time) || p->channel != channel)
            return {QStringLiteral("malformed: ") + l};
        out << p->message;
    }
    return out;
}

// Default trace colour palette of the chart, entry = channel mod 40.
constexpr std::array<qint32, 40> kPalette{
    0x0000FF, 0x0080FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF, 0x808080, 0x0000C0, 0x0040C0,
    0x00C0C0, 0x00C000, 0xC0C000, 0xC00000, 0xC000C0, 0x404040, 0x000080, 0x004080, 0x008080, 0x008000,
    0x808000, 0x800000, 0x800080, 0x000000, 0x000040, 0x404080, 0x004040, 0x004000, 0x404000, 0x400000,
    0x400040, 0xE0E0E0, 0x8080FF, 0x80C0FF, 0x80FFFF, 0x80FF80, 0xFFFF80, 0xFF8080, 0xFF80FF, 0xC0C0C0};

// The settings a chart file keeps, record by record.
struct ChartSettings {
    std::array<qint32, 95> colour{};
    qint32 xLong = 1, period = 5, yHigh = 400, yLow = 0;
    std::array<qint16, 95> selected{};
    qint16 run = 0, spare1 = 0, spare2 = 0, spare3 = 1, divisions = 4;

    static ChartSettings defaults()
    {
        ChartSettings s;
        for (int c = 0; c < 95; ++c)
            s.colour[size_t(c)] = kPalette[size_t(c % 40)];
        return s;
    }

    // 199 records of 4 bytes, little-endian; the upper half of an Integer record is 0.
    QByteArray bytes() const
    {
        QByteArray b(199 * 4, '\0');
        auto putLong = [&](int rec, qint32 v) { qToLittleEndian<qint32>(v, b.data() + (rec - 1) * 4); };
        auto putInt = [&](int rec, qint16 v) { qToLittleEndian<qint16>(v, b.data() + (rec - 1) * 4); };
        for (int c = 0; c < 95; ++c) {
            putLong(c + 1, colour[size_t(c)]);
            putInt(c + 100, selected[size_t(c)]);
        }
        putLong(96, xLong);
        putLong(97, period);
        putLong(98, yHigh);
        putLong(99, yLow);
        putInt(195, run);
        putInt(196, spare1);
        putInt(197, spare2);
        putInt(198, spare3);
        putInt(199, divisions);
        return b;
    }
};

// Record rec of a chart file as a number: a Long record whole, an Integer record by its
// first two bytes (the others are never read).
qint32 record(const QByteArray &file, int rec)
{
    const char *p = file.constData() + (rec - 1) * 4;
    return rec >= 100 ? qFromLittleEndian<qint16>(p) : qFromLittleEndian<qint32>(p);
}

// The settings both files share (axis, period, Y limits, run flag, spares, divisions).
bool isSharedRecord(int rec)
{
    return (rec >= 96 && rec <= 99) || rec >= 195;
}

// Empty when the file holds the records of want. A shared record may instead hold the
// value of alt (the other file's): the chart keeps those alike in both files when it
// takes the settings over at start.
QString describeDifference(const QByteArray &got, const QByteArray &want, const QByteArray &alt = QByteArray())
{
    if (got.size() != want.size())
        return QStringLiteral("size %1, expected %2").arg(got.size()).arg(want.size());
    for (int rec = 1; rec <= 199; ++rec) {
        const qint32 gv = record(got, rec), wv = record(want, rec);
        if (gv == wv || (!alt.isEmpty() && isSharedRecord(rec) && gv == record(alt, rec)))
            continue;
        return QStringLiteral("record %1 holds %2, expected %3").arg(rec).arg(gv).arg(wv);
    }
    return QString();
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

// Lines of a text file without their CR LF; false in *crlf when a line lacks the CR.
QStringList textLines(const QString &path, bool *crlf = nullptr)
{
    QByteArray data = fileBytes(path);
    data.truncate(data.lastIndexOf('\n') + 1);
    QStringList out;
    if (crlf)
        *crlf = true;
    for (QByteArray l : data.split('\n')) {
        if (l.isEmpty())
            continue;
        if (l.endsWith('\r'))
            l.chop(1);
        else if (crlf)
            *crlf = false;
        out << QString::fromUtf8(l);
    }
    return out;
}

// The platform's short date form with a four-digit year.
// Runs the program until it polls.
bool startPolling(Harness &h, const QStringList &env = {})
{
    return h.startApp(env) && h.waitForPolling();
}

// Sets a status word and waits until the program has read it and finished with it.
bool pinStatus(Harness &h, int number, int value)
{
    h.sim().command(QStringLiteral("set %1 stat 0x%2").arg(number).arg(value, 4, 16, QLatin1Char('0')));
    if (!h.sim().lastCommandOk())
        return false;
    h.sim().clearLog();
    return h.waitForFrame(readFrame(number - 1, QStringLiteral("0085")), 60000) && h.waitForNextRequest();
}

} // namespace

class tst_E2eFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void foldersAndHistoryFileAtStart();
    void alarmHistory_data();
    void alarmHistory();
    void chartFiles_data();
    void chartFiles();
    void languageStart_data();
    void languageStart();
    void timeoutFromStore_data();
    void timeoutFromStore();
    void channelNameFromStore();
    void settingsAndLoggingAcrossRestart();
    void fileSizeLimitDuringLogging();
};

void tst_E2eFiles::initTestCase()
{
    if (Harness::appPath().isEmpty())
        QSKIP("QTR_APP (the program to run) is not set");
}

// First start in an empty data folder: Logging, History and Setdata exist, and the run's
// history file, named after the minute of the start, holds its two header lines.
void tst_E2eFiles::foldersAndHistoryFileAtStart()
{
    Harness h;
    QVERIFY(h.startSim());
    h.setSetting(QStringLiteral("Time_Count"), QStringLiteral("1"));
    const QDateTime before = QDateTime::currentDateTime();
    QVERIFY(startPolling(h));
    const QDateTime after = QDateTime::currentDateTime();

    for (const char *folder : {"Logging", "History", "Setdata"})
        QVERIFY2(QFileInfo(h.programFolder() + QLatin1Char('/') + QLatin1String(folder)).isDir(), folder);

    const QStringList files = h.historyFiles();
    QCOMPARE(files.size(), 1);
    auto nameAt = [](const QDateTime &t) {
        return QStringLiteral("His_%1_%2_%3_%4_%5.txt")
            .arg(t.date().year())
            .arg(t.date().month())
            .arg(t.date().day())
            .arg(t.time().hour())
            .arg(t.time().minute());
    };
    const QString name = QFileInfo(files.first()).fileName();
    QVERIFY2(name == nameAt(before) || name == nameAt(after), qPrintable(name));

    bool crlf = false;
    const QStringList lines = textLines(files.first(), &crlf);
    QVERIFY(crlf);
    QCOMPARE(lines.size(), 2);
    // The C locale's short date names the month: the files take the date by numbers.
    const QString date = before.date().toString(QStringLiteral("yyyy-MM-dd"));
    QCOMPARE(lines.at(0), QStringLiteral("\"QTR-100 Alarm history\",\"    Data  : \",\"%1\"").arg(date));
    QCOMPARE(lines.at(1), QStringLiteral("\"Time\",\"Channel\",\"Contain\""));

    QVERIFY(h.stopApp());
    QCOMPARE(h.unexpectedStderr(), QStringList());
}

// Status words set at channel 2, one after the other, each read by the program before
// the next: every change of a tested alarm bit is one line, in the bits' order.
void tst_E2eFiles::alarmHistory_data()
{
    QTest::addColumn<QList<int>>("statuses");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("alarm 1 comes and goes")
        << QList<int>{0x0004, 0x0000} << QStringList{"Alarm 1 was turned on.", "Alarm 1 was turned off."};
    QTest::newRow("two bits at once, in table order")
        << QList<int>{0x0044, 0x0000}
        << QStringList{"Alarm 1 was turned on.", "Heater burnout alarm 1 was turned on.", "Alarm 1 was turned off.",
                       "Heater burnout alarm 1 was turned off."};
    QTest::newRow("overscale to underscale")
        << QList<int>{0x0100, 0x0200, 0x0000}
        << QStringList{"PV is in overscale.", "PV is now normal after overscale was released.", "PV is in underscale.",
                       "PV is now normal after underscale is released."};
    QTest::newRow("alarms 2 to 4, loop break, second heater, short circuits")
        << QList<int>{0x3438, 0x0000}
        << QStringList{"Alarm 2 was turned on.",
                       "Alarm 3 was turned on.",
                       "Alarm 4 was turned on.",
                       "Heater burnout alarm 2 was turned on.",
                       "Actuator short circuit alarm 1 was turned on.",
                       "Actuator short circuit alarm 2 was turned on.",
                       "Alarm 2 was turned off.",
                       "Alarm 3 was turned off.",
                       "Alarm 4 was turned off.",
                       "Heater burnout alarm 2 was turned off.",
                       "Actuator short circuit alarm 1 was turned off.",
                       "Actuator short circuit alarm 2 was turned off."};
    QTest::newRow("loop break") << QList<int>{0x0080, 0x0000}
                                << QStringList{"Loop break alarm was turned on.", "Loop break alarm was turned off."};
    QTest::newRow("auto-tuning and output bits write nothing") << QList<int>{0x0803, 0x0000} << QStringList{};
    QTest::newRow("an unchanged word writes nothing")
        << QList<int>{0x0004, 0x0004} << QStringList{"Alarm 1 was turned on."};
}

void tst_E2eFiles::alarmHistory()
{
    QFETCH(QList<int>, statuses);
    QFETCH(QStringList, messages);

    Harness h;
    QVERIFY(h.startSim());
    h.setSetting(QStringLiteral("Time_Count"), QStringLiteral("1"));
    QVERIFY(startPolling(h));
    QCOMPARE(h.historyEvents(), QStringList());

    for (int s : statuses)
        QVERIFY2(pinStatus(h, 2, s), qPrintable(h.appExitDescription()));

    QCOMPARE(eventMessages(h.historyEvents(), QStringLiteral("Ch02")), messages);
    QVERIFY(h.historyBytes().endsWith("\r\n"));
    QVERIFY(h.stopApp());
    QCOMPARE(h.unexpectedStderr(), QStringList());
}

// The chart files at start: a missing one is made with the defaults (796 bytes), an
// existing one is read and left as it is.
void tst_E2eFiles::chartFiles_data()
{
    QTest::addColumn<QByteArray>("pvBefore"); // empty: no file
    QTest::addColumn<QByteArray>("svBefore");
    QTest::addColumn<QByteArray>("pvAfter");
    QTest::addColumn<QByteArray>("svAfter");

    const QByteArray defaults = ChartSettings::defaults().bytes();
    ChartSettings own = ChartSettings::defaults();
    own.colour.fill(0x123456);
    own.xLong = 0;
    own.period = 17;
    own.yHigh = 900;
    own.yLow = -100;
    own.divisions = 7;
    own.selected[3] = 1;
    const QByteArray custom = own.bytes();

    QTest::newRow("neither file") << QByteArray() << QByteArray() << defaults << defaults;
    QTest::newRow("only the PV file") << custom << QByteArray() << custom << defaults;
    QTest::newRow("only the SV file") << QByteArray() << custom << defaults << custom;
    QTest::newRow("both files") << custom << custom << custom << custom;
}

void tst_E2eFiles::chartFiles()
{
    QFETCH(QByteArray, pvBefore);
    QFETCH(QByteArray, svBefore);
    QFETCH(QByteArray, pvAfter);
    QFETCH(QByteArray, svAfter);

    Harness h;
    QVERIFY(h.startSim());
    h.setSetting(QStringLiteral("Time_Count"), QStringLiteral("1"));
    const QString pv = h.programFolder() + QStringLiteral("/PVCHART1.DAT");
    const QString sv = h.programFolder() + QStringLiteral("/SVCHART2.DAT");
    if (!pvBefore.isEmpty())
        QVERIFY(writeFile(pv, pvBefore));
    if (!svBefore.isEmpty())
        QVERIFY(writeFile(sv, svBefore));

    QVERIFY(startPolling(h));
    QCOMPARE(QFileInfo(pv).size(), 796);
    QCOMPARE(QFileInfo(sv).size(), 796);
    // A file made at start may take the shared settings of the one that was there.
    const QString pvDiff = describeDifference(fileBytes(pv), pvAfter, pvBefore.isEmpty() ? svBefore : QByteArray());
    QVERIFY2(pvDiff.isEmpty(), qPrintable(QStringLiteral("PVCHART1.DAT: ") + pvDiff));
    const QString svDiff = describeDifference(fileBytes(sv), svAfter, svBefore.isEmpty() ? pvBefore : QByteArray());
    QVERIFY2(svDiff.isEmpty(), qPrintable(QStringLiteral("SVCHART2.DAT: ") + svDiff));

    QVERIFY(h.stopApp());
    QCOMPARE(h.unexpectedStderr(), QStringList());
}

// A start in either language: no complaint on stderr, the history in that language with
// the date of its header in the platform's short form.
void tst_E2eFiles::languageStart_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("dateForm");
    QTest::newRow("English") << "en_US.UTF-8" << int(Language::English) << "M/d/yyyy";
    QTest::newRow("Japanese") << "ja_JP.UTF-8" << int(Language::Japanese) << "yyyy/MM/dd";
}

void tst_E2eFiles::languageStart()
{
    QFETCH(QString, lang);
    QFETCH(int, language);
    QFETCH(QString, dateForm);

    Harness h;
    QVERIFY(h.startSim());
    h.setSetting(QStringLiteral("Time_Count"), QStringLiteral("1"));
    const QDate today = QDate::currentDate();
    QVERIFY(startPolling(h, {QStringLiteral("LANG=") + lang}));
    QVERIFY(pinStatus(h, 1, 0x0004));
    QVERIFY(pinStatus(h, 1, 0x0000));

    setLanguage(Language(language));
    const QStringList want{LoadResString(str::Alarm1On), LoadResString(str::Alarm1Off)};
    setLanguage(Language::English);
    if (language == int(Language::Japanese))
        QVERIFY(want.at(0) != LoadResString(str::Alarm1On));

    const QStringList lines = h.historyLines();
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(0),
             QStringLiteral("\"QTR-100 Alarm history\",\"    Data  : \",\"%1\"").arg(today.toString(dateForm)));
    QCOMPARE(eventMessages(lines.mid(2), QStringLiteral("Ch01")), want);

    QVERIFY(h.appRunning());
    QVERIFY(h.stopApp());
    QCOMPARE(h.unexpectedStderr(), QStringList());
}

// The reply time-out choice stored before the start is the one the program waits with:
// an absent channel's single probe costs one time-out.
void tst_E2eFiles::timeoutFromStore_data()
{
    QTest::addColumn<QString>("timeCount");
    QTest::addColumn<int>("ms");
    QTest::newRow("1: 100 ms") << "1" << 100;
    QTest::newRow("4: 400 ms") << "4" << 400;
    QTest::newRow("11: 1500 ms") << "11" << 1500;
}

void tst_E2eFiles::timeoutFromStore()
{
    QFETCH(QString, timeCount);
    QFETCH(int, ms);

    // Channels 93 to 95 absent: their probes are the last three of the scan.
    Harness h({QStringLiteral("--channels"), QStringLiteral("1-92"), QStringLiteral("--still")});
    QVERIFY(h.startSim());
    h.setSetting(QStringLiteral("Time_Count"), timeCount);
    QVERIFY(startPolling(h, {}));

    QList<double> probes;
    for (int ch : {92, 93, 94}) {
        const QString probe = readFrame(ch, QStringLiteral("0000"));
        for (const e2e::SimEvent &e : h.simEvents())
            if (e.tag == QLatin1String("RX") && e.payload == probe)
                probes << e.t;
    }
    QCOMPARE(probes.size(), 3);
    // One probe waits one time-out before the next goes. A moment of load on the machine
    // lengthens a gap; one on the simulator makes it note a probe late, which lengthens the
    // gap before and shortens the one after. So the smaller gap bounds the time-out from
    // above, the larger from below.
    const int shortMs = int(qMin(probes[1] - probes[0], probes[2] - probes[1]) * 1000);
    const int longMs = int(qMax(probes[1] - probes[0], probes[2] - probes[1]) * 1000);
    QVERIFY2(longMs >= ms - 5 && shortMs < ms + 100,
             qPrintable(QStringLiteral("%1 and %2 ms between probes").arg(shortMs).arg(longMs)));
    QVERIFY(h.stopApp());
}

// A channel name stored before the start is the one the alarm history writes.
void tst_E2eFiles::channelNameFromStore()
{
    Harness h;
    QVERIFY(h.startSim());
    h.setSetting(QStringLiteral("Time_Count"), QStringLiteral("1"));
    h.setSetting(QStringLiteral("Chname02"), QStringLiteral("Boiler 2"));
    QVERIFY(startPolling(h));
    QVERIFY(pinStatus(h, 2, 0x0008));
    QCOMPARE(eventMessages(h.historyEvents(), QStringLiteral("Boiler 2")), QStringList{"Alarm 2 was turned on."});
    QVERIFY(h.stopApp());
}

// Run 1 finds a bad port and speed in the store and logging marked as running: it
// stores "COM1" and "9600" back and logs the ticked channels at once with their stored
// decimal places. Run 2, after the program was ended, starts with the repaired values
// and continues logging in the same file under a second header.
void tst_E2eFiles::settingsAndLoggingAcrossRestart()
{
    Harness h;
    QVERIFY(h.startSim());
    const QString logFile = h.programFolder() + QStringLiteral("/Logging/plant.csv");
    h.setSetting(QStringLiteral("Time_Count"), QStringLiteral("1"));
    h.setSetting(QStringLiteral("Port"), QStringLiteral("com1"));
    h.setSetting(QStringLiteral("Speed"), QStringLiteral("38400"));
    h.setSetting(QStringLiteral("log_start"), QStringLiteral("1"));
    h.setSetting(QStringLiteral("Check1"), QStringLiteral("1"));
    h.setSetting(QStringLiteral("Log_Filename"), logFile);
    h.setSetting(QStringLiteral("Logtim"), QStringLiteral("0")); // 10 s
    h.setSetting(QStringLiteral("LogName 0"), QStringLiteral("1"));
    h.setSetting(QStringLiteral("LogName 2"), QStringLiteral("1"));
    h.setSetting(QStringLiteral("Decimalpoint001"), QStringLiteral("2"));
    h.setSetting(QStringLiteral("Chname03"), QStringLiteral("Dryer"));
    h.setSetting(QStringLiteral("Decimalpoint003"), QStringLiteral("3"));
    // Channel 1 a linear input (decimal place from the store), channel 3 a sensor with
    // tenths (its own decimal place).
    h.sim().command(QStringLiteral("set 1 item 0044 30"));
    h.sim().command(QStringLiteral("set 3 item 0044 1"));
    h.sim().command(QStringLiteral("set 1 pv 1234"));
    h.sim().command(QStringLiteral("set 3 pv -56"));
    QVERIFY(h.sim().lastCommandOk());

    const QString lineA = QStringLiteral("\"Process variable data\"");
    const QString lineB = QStringLiteral("\"Date  : \",\"Time  :\",\"Ch01\",\"Dryer\",");
    // The first line of a run may come before channel 3's PV was polled: an empty field,
    // never a value no controller reported.
    static const QRegularExpression data(QStringLiteral("^\"[^\"]+\",\"[^\"]+\",\"12\\.34\",\"(-5\\.6|)\",$"));
    auto dataLines = [&](const QStringList &lines) {
        int n = 0;
        for (const QString &l : lines)
            n += data.match(l).hasMatch();
        return n;
    };

    // Run 1.
    QVERIFY(startPolling(h));
    QVERIFY(h.waitFor([&] { return textLines(logFile).size() >= 3; }, 60000));
    QVERIFY(h.stopApp());
    QCOMPARE(h.unexpectedStderr(), QStringList());
    QCOMPARE(h.setting(QStringLiteral("Port")), QStringLiteral("COM1"));
    QCOMPARE(h.setting(QStringLiteral("Speed")), QStringLiteral("9600"));
    QCOMPARE(h.setting(QStringLiteral("log_start")), QStringLiteral("1"));
    bool crlf = false;
    QStringList lines = textLines(logFile, &crlf);
    QVERIFY(crlf);
    QVERIFY2(lines.size() >= 3, qPrintable(lines.join('\n')));
    QCOMPARE(lines.at(0), lineA);
    QCOMPARE(lines.at(1), lineB);
    QVERIFY2(dataLines(lines) == int(lines.size()) - 2, qPrintable(lines.join('\n')));

    // Run 2: same store, same folders.
    const int run1Lines = int(lines.size());
    h.sim().clearLog();
    QVERIFY2(startPolling(h), qPrintable(h.describe()));
    QVERIFY(h.waitFor([&] { return textLines(logFile).size() >= run1Lines + 3; }, 60000));
    lines = textLines(logFile);
    QCOMPARE(lines.at(run1Lines), lineA);
    QCOMPARE(lines.at(run1Lines + 1), lineB);
    // The sampler's next line follows one interval (10 s) after the first, well before the
    // next choice's 30 s.
    QVERIFY(h.waitFor([&] { return textLines(logFile).size() >= run1Lines + 4; }, 25000));
    lines = textLines(logFile);
    QVERIFY2(dataLines(lines) == int(lines.size()) - 4, qPrintable(lines.join('\n')));
    QVERIFY2(lines.last().endsWith(QLatin1String("\"-5.6\",")), qPrintable(lines.last()));
    QVERIFY(h.appRunning());
    QVERIFY(h.stopApp());
    QCOMPARE(h.unexpectedStderr(), QStringList());
    QCOMPARE(h.setting(QStringLiteral("Speed")), QStringLiteral("9600"));
}

// A limit on file size (as a start script's "ulimit -f" sets) that the next log line
// crosses: the line fails like a line on a full disk. The program keeps running and
// polling, the torn part of the line is cut back, and the end by a signal still saves.
void tst_E2eFiles::fileSizeLimitDuringLogging()
{
    Harness h({QStringLiteral("--channels"), QStringLiteral("1-3"), QStringLiteral("--still")});
    QVERIFY(h.startSim());
    const QString logFile = h.programFolder() + QStringLiteral("/Logging/plant.csv");
    h.setSetting(QStringLiteral("Time_Count"), QStringLiteral("1"));
    h.setSetting(QStringLiteral("log_start"), QStringLiteral("1"));
    h.setSetting(QStringLiteral("Check1"), QStringLiteral("1")); // append
    h.setSetting(QStringLiteral("Log_Filename"), logFile);
    h.setSetting(QStringLiteral("Logtim"), QStringLiteral("0")); // 10 s
    h.setSetting(QStringLiteral("LogName 0"), QStringLiteral("1"));
    // Earlier runs' lines make the log the largest file, so the limit above it leaves
    // room for the settings store's exit save.
    QByteArray earlier = "\"Process variable data\"\r\n\"Date  : \",\"Time  :\",\"Ch01\",\r\n";
    while (earlier.size() < 128 * 1024)
        earlier += "\"2024-03-07\",\"9:00:00\",\"25.0\",\r\n";
    QVERIFY(writeFile(logFile, earlier));

    QVERIFY(startPolling(h));
    // This run's header and first line.
    QVERIFY(h.waitFor([&] { return textLines(logFile).size() >= int(earlier.count('\n')) + 3; }, 60000));
    const QByteArray before = fileBytes(logFile);
    QVERIFY(before.endsWith("\r\n"));
    const QDateTime written = QFileInfo(logFile).lastModified();

    // The next line can put 10 bytes into the file, no more.
    rlimit limit{};
    QCOMPARE(::prlimit(pid_t(h.appPid()), RLIMIT_FSIZE, nullptr, &limit), 0);
    limit.rlim_cur = rlim_t(before.size() + 10);
    QCOMPARE(::prlimit(pid_t(h.appPid()), RLIMIT_FSIZE, &limit, nullptr), 0);

    // The line is due 10 s after the first (well before the next choice's 30 s); the failed
    // write still touches the file.
    QVERIFY2(h.waitFor([&] { return !h.appRunning() || QFileInfo(logFile).lastModified() != written; }, 25000),
             qPrintable(h.describe()));
    // The torn part of the line is cut back at once, not by the next line 10 s later.
    QVERIFY(h.waitFor([&] { return fileBytes(logFile) == before; }, 5000));
    QVERIFY2(h.appRunning(), qPrintable(h.describe()));

    h.sim().clearLog();
    QVERIFY2(h.waitForFrame(readFrame(2, QStringLiteral("0085")), 60000), qPrintable(h.describe()));
    QVERIFY(h.setting(QStringLiteral("SSTab2")).isEmpty());
    QVERIFY2(h.stopApp(), qPrintable(h.describe()));
    QCOMPARE(h.appExitCode(), 0);
    QCOMPARE(h.unexpectedStderr(), QStringList());
    // The exit save has landed.
    QVERIFY(!h.setting(QStringLiteral("SSTab2")).isEmpty());
    QCOMPARE(fileBytes(logFile), before);
}

QTEST_GUILESS_MAIN(tst_E2eFiles)
#include "tst_e2e_files.moc"
