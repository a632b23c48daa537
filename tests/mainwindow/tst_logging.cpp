// The logging page: the bytes of the log file over simulated runs (a manual clock moved by
// the test, the sampler called directly), the Start, Stop and Browse buttons, the restore
// at start-up, the cases where a busy line, a moved clock, a refused file or an odd
// channel name must not cost or corrupt a line, and the channel boxes' columns.
#include "core/LogSchedule.h"
#include "dialogs/NameWidth.h"
#include "core/Model.h"
#include "core/ValueText.h"
#include "core/WriteStyle.h"
#include "line/Logger.h"
#include "mainwindow/MainDisp.h"
#include "mainwindow/pages/LoggingPage.h"
#include "platform/AppIdentity.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/ui/Messages.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/support/FileFaults.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/UiFonts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QScopeGuard>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include <unistd.h>

namespace {

QString S(const char *t)
{
    return QString::fromUtf8(t);
}

const QDateTime kNoon(QDate(2026, 3, 7), QTime(12, 0, 0));
const char *const kRefused = "/proc/sys/kernel/version"; // refuses writing, even to root

// Items of one CSV line: quoted texts with doubled quotes, each followed by a comma
// (title line: none). Independent of the writer, to check what a reader gets.
QStringList fields(const QByteArray &line)
{
    QStringList out;
    const QString s = QString::fromUtf8(line);
    int i = 0;
    while (i < s.size()) {
        if (s[i] != QLatin1Char('"'))
            return {S("<bad>")};
        QString item;
        ++i;
        for (;;) {
            if (i >= s.size())
                return {S("<unterminated>")};
            if (s[i] == QLatin1Char('"')) {
                if (i + 1 < s.size() && s[i + 1] == QLatin1Char('"')) {
                    item += QLatin1Char('"');
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            item += s[i++];
        }
        out << item;
        if (i < s.size()) {
            if (s[i] != QLatin1Char(','))
                return {S("<bad>")};
            ++i;
        }
    }
    return out;
}

struct Rig {
    Rig()
    {
        {
            platform::Settings probe;
            QFile::remove(probe.fileName());
        }
        settings = std::make_unique<platform::Settings>();
        w = std::make_unique<MainDisp>(model, *settings, clock);
        w->services().logFileDialog = [this](const QString &initDir, const QString &name) {
            dialogDirs << initDir;
            dialogNames << name;
            return dialogAnswers.isEmpty() ? QString() : dialogAnswers.takeFirst();
        };
        for (int ch = 0; ch < ChCount; ++ch) {
            model.Pv_data[size_t(ch)] = qint16(100 + ch);
            model.Pv_read[size_t(ch)] = true;
        }
        // Generated names come from the clock: each rig starts without the file.
        QFile::remove(LogFile_name(clock));
    }
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    void tick(std::initializer_list<int> chans)
    {
        for (int ch : chans)
            w->loggingPage()->ui().log_Check1[size_t(ch)]->setChecked(true);
    }
    // The sampler every 200 ms of simulated time until (and including) t.
    void runUntil(const QDateTime &t)
    {
        while (clock.now() < t) {
            clock.advanceMSecs(200);
            w->loggingPage()->Timer1_Timer();
        }
    }
    void checkAt(const QDateTime &t)
    {
        clock.set(t);
        w->loggingPage()->Timer1_Timer();
    }
    QByteArray bytes(const QString &file) const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The file's lines without their CR LF; a line ended otherwise is reported as such.
    QList<QByteArray> lines(const QString &file) const
    {
        QByteArray b = bytes(file);
        QList<QByteArray> out;
        while (!b.isEmpty()) {
            const int end = b.indexOf("\r\n");
            if (end < 0) {
                out << "<no CR LF>";
                break;
            }
            const QByteArray l = b.left(end);
            if (l.contains('\n') || l.contains('\r'))
                out << "<stray line break>";
            else
                out << l;
            b.remove(0, end + 2);
        }
        return out;
    }
    QStringList timesOf(const QString &file) const
    {
        QStringList t;
        for (const QByteArray &l : lines(file)) {
            const QStringList f = fields(l);
            if (f.size() >= 2 && f[0] != LoadResString(str::LogDateColumn) && f.size() > 1)
                t << f[1];
        }
        return t;
    }

    QTemporaryDir dir;
    Model model;
    std::unique_ptr<platform::Settings> settings;
    platform::ManualClock clock{kNoon};
    std::unique_ptr<MainDisp> w;
    QStringList dialogAnswers, dialogDirs, dialogNames;
};

QString hms(int h, int m, int s)
{
    return writestyle::timeText(QDateTime(kNoon.date(), QTime(h, m, s)));
}

// Panel 2 while the sampler's lines cannot be written.
QString failingPanel()
{
    return LoadResString(str::LogFailing);
}

// The message for a log file that cannot be written for a reason other than a refusal:
// our text, the file and the system's reason, one to a line.
bool isWriteFailure(const QString &text, const QString &file, const QString &reason = QString())
{
    const QStringList parts = text.split(QLatin1Char('\n'));
    return parts.size() == 3 && parts[0] == LoadResString(str::LogWriteFailed)
           && parts[1] == QDir::toNativeSeparators(file) && !parts[2].isEmpty()
           && (reason.isEmpty() || parts[2] == reason);
}

} // namespace

class tst_Logging : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { m_msgs.texts.clear(), m_msgs.titles.clear(), m_msgs.answers.clear(); }
    void cleanupTestCase() { platform::setMessages(nullptr); }

    void timeAndDateForms_data();
    void timeAndDateForms();
    void startRefusedWithoutChannel_data();
    void startRefusedWithoutChannel();
    void startWithGeneratedName();
    void runWritesOneLinePerInterval();
    void stopThenStartAppendsNewHeader();
    void overwriteQuestion();
    void emptyNameAsksForOne();
    void browse();
    void lateCheckStillWritesTheLine();
    void heldLoopLeavesAGap_data();
    void heldLoopLeavesAGap();
    void unreadChannelLogsEmpty();
    void clockSetBackOrForward();
    void midnight();
    void failedStartShowsNoLogging_data();
    void failedStartShowsNoLogging();
    void columnsFixedAtStart();
    void namesCannotBreakTheLine_data();
    void namesCannotBreakTheLine();
    void newFileFailureKeepsOldFile_data();
    void newFileFailureKeepsOldFile();
    void refusedFileDuringRunGoesOn();
    void vanishedFolderDuringRun();
    void fileGoneDuringRunStartsWithHeader_data();
    void fileGoneDuringRunStartsWithHeader();
    void fullDisk();
    void restoreAtStartup();
    void channelColumns_data();
    void channelColumns();
    void restoreWithoutStoredName_data();
    void restoreWithoutStoredName();
    void restoreCannotOpenSaysSo_data();
    void restoreCannotOpenSaysSo();
    void restoreWithoutChannelSaysSoLater();
    void restoreAnswerAfterWindowGone();

private:
    platform::ScriptedMessages m_msgs;
};

void tst_Logging::channelColumns_data()
{
    QTest::addColumn<bool>("wide");   // every other name as wide as a name can be
    QTest::addColumn<int>("columns"); // 0: fewer than five
    QTest::newRow("short names") << false << 5;
    QTest::newRow("widest names") << true << 0;
}

// The channel boxes stand in five columns of twenty, and in fewer, longer columns only
// when the names leave no room for five: every name whole, nothing to scroll sideways,
// the channels in order down each column.
void tst_Logging::channelColumns()
{
    QFETCH(bool, wide);
    QFETCH(int, columns);
    if (const QString why = uifonts::missing(S("DejaVu Sans"), S("fonts-dejavu-core")); !why.isEmpty())
        QSKIP(qPrintable(why));
    uifonts::AppFamily use(S("DejaVu Sans"));
    Rig r;
    for (int ch = 1; wide && ch < ChCount; ch += 2)
        r.settings->save(S("Chname%1").arg(ch + 1, 2, 10, QLatin1Char('0')),
                         names::widestName(QApplication::font(), Language::English));
    r.w->CHname_read();
    r.w->SSTab2->setCurrentIndex(4);
    r.w->show();
    r.w->resize(1024, 700);
    QVERIFY(QTest::qWaitForWindowExposed(r.w.get()));
    QCoreApplication::processEvents();
    const auto &boxes = r.w->loggingPage()->ui().log_Check1;
    QScrollArea *area = nullptr;
    for (QWidget *p = boxes[0]->parentWidget(); p && !area; p = p->parentWidget())
        area = qobject_cast<QScrollArea *>(p);
    QVERIFY(area);
    QTRY_VERIFY(area->widget()->width() <= area->viewport()->width());
    int seen = 1;
    for (int ch = 1; ch < ChCount; ++ch) {
        const QRect above = boxes[size_t(ch - 1)]->geometry(), box = boxes[size_t(ch)]->geometry();
        if (box.x() == above.x()) {
            QVERIFY2(box.y() > above.y(), qPrintable(S("channel %1 is not under %2").arg(ch + 1).arg(ch)));
        } else {
            QVERIFY2(box.x() > above.right(), qPrintable(S("channel %1 is not right of %2").arg(ch + 1).arg(ch)));
            QCOMPARE(box.y(), boxes[0]->y());
            ++seen;
        }
        QVERIFY2(box.width() >= boxes[size_t(ch)]->sizeHint().width(), qPrintable(boxes[size_t(ch)]->text()));
    }
    if (columns)
        QCOMPARE(seen, columns);
    else
        QVERIFY(seen < 5);
    if (seen == 5)
        QCOMPARE(boxes[20]->y(), boxes[0]->y());
}

void tst_Logging::initTestCase()
{
    platform::initApplicationIdentity();
    setLanguage(Language::English);
    platform::setMessages(&m_msgs);
    QVERIFY(QDir().mkpath(platform::programFolder() + S("/Logging")));
}

void tst_Logging::timeAndDateForms_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    // The suite runs under the C locale: 24-hour time with seconds, the date by numbers.
    QTest::newRow("C") << QLocale() << S("2026-03-07") << S("08:06:53");
    QTest::newRow("Japanese") << QLocale(QLocale::Japanese, QLocale::Japan) << S("2026/03/07") << S("8:06:53");
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << S("3/7/2026") << S("8:06:53 AM");
}

void tst_Logging::timeAndDateForms()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, date);
    QFETCH(QString, time);
    const QLocale before;
    QLocale::setDefault(locale);
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    Rig r;
    r.clock.set(QDateTime(kNoon.date(), QTime(8, 6, 53)));
    r.tick({0});
    r.w->loggingPage()->ui().Check1->setChecked(true);
    r.w->loggingPage()->ui().Savename_text->setText(r.path("forms.csv"));
    r.w->loggingPage()->Command1_Click(0);
    const QList<QByteArray> l = r.lines(r.path("forms.csv"));
    QCOMPARE(l.size(), 3);
    QCOMPARE(fields(l[2]).mid(0, 2), (QStringList{date, time}));
}

void tst_Logging::startRefusedWithoutChannel_data()
{
    QTest::addColumn<bool>("tickAbsent");
    QTest::newRow("nothing ticked") << false;
    QTest::newRow("only absent channels ticked") << true;
}

void tst_Logging::startRefusedWithoutChannel()
{
    QFETCH(bool, tickAbsent);
    Rig r;
    if (tickAbsent) {
        r.model.Ch_noreply[4] = 1;
        r.tick({4});
    }
    r.w->loggingPage()->ui().Check1->setChecked(true);
    r.w->loggingPage()->Command1_Click(0);
    QCOMPARE(m_msgs.texts, QStringList{LoadResString(str::NoLogChannel)});
    QVERIFY(r.w->loggingPage()->ui().Savename_text->text().isEmpty());
    QVERIFY(!r.w->loggingPage()->ui().Timer1->isActive());
    QCOMPARE(r.w->panelText(2), LoadResString(str::LoggingStandby));
    QVERIFY(!r.settings->contains(S("log_start")));
}

void tst_Logging::startWithGeneratedName()
{
    Rig r;
    r.tick({0, 2});
    r.model.Pv_data[0] = 123;
    r.model.Para_data[2][54] = 30; // linear input, two decimals
    r.model.Para_data[2][66] = 2;
    r.model.Pv_data[2] = -1234;
    r.w->loggingPage()->ui().Check1->setChecked(true);
    r.w->loggingPage()->Command1_Click(0);

    const QString file = LogFile_name(r.clock);
    QVERIFY(file.endsWith(S("/Logging/2026_3_7_12_0_0.csv")));
    QCOMPARE(r.w->loggingPage()->ui().Savename_text->text(), file);
    const QString date = writestyle::dateText(kNoon);
    const QByteArray expected = "\"Process variable data\"\r\n"
                                "\"Date  : \",\"Time  :\",\"Ch01\",\"Ch03\",\r\n"
                                "\""
                                + date.toUtf8() + "\",\"12:00:00\",\"" + DataToText(r.model, 0, 0).toUtf8()
                                + "\",\"-12.34\",\r\n";
    QCOMPARE(r.bytes(file), expected);
    QCOMPARE(m_msgs.texts, QStringList());
    QCOMPARE(r.settings->get(S("log_start")), S("1"));
    QCOMPARE(r.w->panelText(2), LoadResString(str::Logging));
    QVERIFY(!r.w->loggingPage()->ui().Command1[0]->isEnabled());
    QVERIFY(!r.w->loggingPage()->ui().Frame_logging->isEnabled());
    QVERIFY(r.w->loggingPage()->ui().Timer1->isActive());
    QCOMPARE(r.w->loggingPage()->ui().Timer1->interval(), 200);
    QCOMPARE(r.model.Log_next, (std::array<int, 3>{12, 0, 10}));
}

void tst_Logging::runWritesOneLinePerInterval()
{
    Rig r;
    r.tick({0});
    r.w->loggingPage()->ui().Check1->setChecked(true);
    r.w->loggingPage()->Command1_Click(0);
    const QString file = r.w->loggingPage()->ui().Savename_text->text();
    r.runUntil(kNoon.addSecs(35));
    QCOMPARE(r.timesOf(file), (QStringList{hms(12, 0, 0), hms(12, 0, 10), hms(12, 0, 20), hms(12, 0, 30)}));
    QCOMPARE(r.model.Log_next, (std::array<int, 3>{12, 0, 40}));

    // The data lines follow the PV as it changes.
    r.model.Pv_data[0] = 777;
    r.runUntil(kNoon.addSecs(40));
    QCOMPARE(fields(r.lines(file).constLast()).at(2), DataToText(r.model, 0, 0));
    QCOMPARE(r.lines(file).size(), 2 + 5);

    // A longer interval: 1 min.
    Rig m;
    m.tick({1});
    m.w->loggingPage()->ui().Logging_time->setCurrentIndex(2);
    m.w->loggingPage()->ui().Check1->setChecked(true);
    m.w->loggingPage()->Command1_Click(0);
    m.runUntil(kNoon.addSecs(150));
    QCOMPARE(m.timesOf(m.w->loggingPage()->ui().Savename_text->text()),
             (QStringList{hms(12, 0, 0), hms(12, 1, 0), hms(12, 2, 0)}));
}

void tst_Logging::stopThenStartAppendsNewHeader()
{
    Rig r;
    r.tick({0});
    r.w->loggingPage()->ui().Check1->setChecked(true);
    r.w->loggingPage()->Command1_Click(0);
    const QString file = r.w->loggingPage()->ui().Savename_text->text();
    r.runUntil(kNoon.addSecs(10));
    r.w->loggingPage()->Command1_Click(1);
    QVERIFY(!r.w->loggingPage()->ui().Timer1->isActive());
    QCOMPARE(r.settings->get(S("log_start")), S("0"));
    QCOMPARE(r.w->panelText(2), LoadResString(str::LoggingStandby));
    QVERIFY(r.w->loggingPage()->ui().Command1[0]->isEnabled());
    QVERIFY(r.w->loggingPage()->ui().Frame_logging->isEnabled());
    r.w->loggingPage()->Timer1_Timer();
    r.clock.advanceSecs(30);
    r.w->loggingPage()->Timer1_Timer(); // stopped: nothing more
    QCOMPARE(r.lines(file).size(), 4);
    r.w->loggingPage()->Command1_Click(1); // a second Stop does nothing
    QCOMPARE(r.settings->get(S("log_start")), S("0"));

    r.w->loggingPage()->Command1_Click(0);
    const QList<QByteArray> l = r.lines(file);
    QCOMPARE(l.size(), 7);
    QCOMPARE(l[4], QByteArray("\"Process variable data\""));
    QCOMPARE(fields(l[6]).at(1), hms(12, 0, 40));
    QCOMPARE(r.settings->get(S("log_start")), S("1"));
}

void tst_Logging::overwriteQuestion()
{
    Rig r;
    r.tick({0});
    const QString old = r.path("old.csv");
    {
        QFile f(old);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("earlier run\r\n");
    }
    r.w->loggingPage()->ui().Savename_text->setText(old);

    // No, then the dialog cancelled: the declined file stays as it was, nothing starts.
    m_msgs.answers << platform::MsgAnswer::No;
    r.w->loggingPage()->Command1_Click(0);
    QCOMPARE(m_msgs.texts,
             (QStringList{LoadResString(str::AskOverwriteIndicatedFile), LoadResString(str::DesignateNewFile)}));
    QCOMPARE(r.dialogDirs.size(), 1);
    QCOMPARE(r.bytes(old), QByteArray("earlier run\r\n"));
    QVERIFY(!r.w->loggingPage()->ui().Timer1->isActive());
    QVERIFY(!r.settings->contains(S("log_start")));

    // No, then another file chosen: that one is written.
    m_msgs.texts.clear();
    r.w->loggingPage()->ui().Savename_text->setText(old);
    m_msgs.answers << platform::MsgAnswer::No;
    r.dialogAnswers << r.path("other.csv");
    r.w->loggingPage()->Command1_Click(0);
    QCOMPARE(r.w->loggingPage()->ui().Savename_text->text(), r.path("other.csv"));
    QCOMPARE(r.lines(r.path("other.csv")).size(), 3);
    QCOMPARE(r.bytes(old), QByteArray("earlier run\r\n"));
    r.w->loggingPage()->Command1_Click(1);

    // Yes: the named file is emptied and gets the new header.
    m_msgs.texts.clear();
    r.w->loggingPage()->ui().Savename_text->setText(old);
    m_msgs.answers << platform::MsgAnswer::Yes;
    r.w->loggingPage()->Command1_Click(0);
    QCOMPARE(m_msgs.texts, QStringList{LoadResString(str::AskOverwriteIndicatedFile)});
    const QList<QByteArray> l = r.lines(old);
    QCOMPARE(l.size(), 3);
    QCOMPARE(l[0], QByteArray("\"Process variable data\""));
}

void tst_Logging::emptyNameAsksForOne()
{
    Rig r;
    r.tick({3});
    r.dialogAnswers << r.path("typed");
    r.w->loggingPage()->Command1_Click(0);
    QCOMPARE(m_msgs.texts, QStringList{LoadResString(str::DesignateNewFile)});
    // The dialog's default extension.
    QCOMPARE(r.w->loggingPage()->ui().Savename_text->text(), r.path("typed.csv"));
    QCOMPARE(r.lines(r.path("typed.csv")).size(), 3);
    QVERIFY(r.w->loggingPage()->ui().Timer1->isActive());
}

void tst_Logging::browse()
{
    Rig r;
    r.dialogAnswers << r.path("a.csv");
    r.w->loggingPage()->Command1_Click(2);
    QCOMPARE(r.dialogDirs, QStringList{platform::programFolder() + S("/Logging")});
    QCOMPARE(r.w->loggingPage()->ui().Savename_text->text(), r.path("a.csv"));
    // Cancelled: the name the dialog holds from its last use.
    r.w->loggingPage()->ui().Savename_text->setText(S("/elsewhere/b.csv"));
    r.w->loggingPage()->Command1_Click(2);
    QCOMPARE(r.dialogNames.constLast(), r.path("a.csv"));
    QCOMPARE(r.w->loggingPage()->ui().Savename_text->text(), r.path("a.csv"));
    QVERIFY(!QFile::exists(r.path("a.csv"))); // choosing writes nothing
    QCOMPARE(m_msgs.texts, QStringList());
}

void tst_Logging::lateCheckStillWritesTheLine()
{
    Rig r;
    r.tick({0});
    r.w->loggingPage()->ui().Check1->setChecked(true);
    r.w->loggingPage()->Command1_Click(0);
    const QString file = r.w->loggingPage()->ui().Savename_text->text();
    r.checkAt(kNoon.addMSecs(9800));
    // The line is busy from 12:00:09.8 to 12:00:13.4: the 12:00:10 line comes late.
    r.checkAt(kNoon.addMSecs(13400));
    QCOMPARE(r.timesOf(file), (QStringList{hms(12, 0, 0), hms(12, 0, 13)}));
    // No second line for the same due time; the next one keeps its place.
    r.runUntil(kNoon.addMSecs(19800));
    QCOMPARE(r.timesOf(file).size(), 2);
    r.runUntil(kNoon.addSecs(20));
    QCOMPARE(r.timesOf(file), (QStringList{hms(12, 0, 0), hms(12, 0, 13), hms(12, 0, 20)}));
}

void tst_Logging::heldLoopLeavesAGap_data()
{
    QTest::addColumn<int>("heldMs");
    QTest::addColumn<QStringList>("times");
    // The event loop held from 12:00:00 at a 10 s interval: one line when it is free
    // again, then the next due time of the run, never copies with one time stamp.
    QTest::newRow("27 s") << 27000 << QStringList{hms(12, 0, 0), hms(12, 0, 27), hms(12, 0, 30), hms(12, 0, 40)};
    QTest::newRow("35 s") << 35000 << QStringList{hms(12, 0, 0), hms(12, 0, 35), hms(12, 0, 40)};
    QTest::newRow("to the due second") << 30000 << QStringList{hms(12, 0, 0), hms(12, 0, 30), hms(12, 0, 40)};
}

void tst_Logging::heldLoopLeavesAGap()
{
    QFETCH(int, heldMs);
    QFETCH(QStringList, times);
    Rig r;
    r.tick({0});
    r.w->loggingPage()->ui().Check1->setChecked(true);
    r.w->loggingPage()->Command1_Click(0);
    const QString file = r.w->loggingPage()->ui().Savename_text->text();
    r.checkAt(kNoon.addMSecs(heldMs));
    r.runUntil(kNoon.addSecs(40));
    QCOMPARE(r.timesOf(file), times);
    QCOMPARE(r.w->loggingPage()->logger().linesWritten(), qint64(times.size()));
}

// A channel that no reply has given a PV since the start gets an empty field, as a lost
// channel does, not a value no controller reported; its first reading fills it.
void tst_Logging::unreadChannelLogsEmpty()
{
    Rig r;
    r.model.Pv_read[7] = false;
    r.model.Pv_data[7] = 0;
    r.tick({0, 7});
    r.w->loggingPage()->ui().Check1->setChecked(true);
    r.w->loggingPage()->Command1_Click(0);
    const QString file = r.w->loggingPage()->ui().Savename_text->text();
    QCOMPARE(fields(r.lines(file).at(2)).mid(2), (QStringList{DataToText(r.model, 0, 0), QString()}));
    r.model.Pv_data[7] = 207;
    r.model.Pv_read[7] = true;
    r.runUntil(kNoon.addSecs(10));
    QCOMPARE(fields(r.lines(file).at(3)).mid(2), (QStringList{DataToText(r.model, 0, 0), S("207")}));
}

void tst_Logging::clockSetBackOrForward()
{
    Rig r;
    r.tick({0});
    r.w->loggingPage()->ui().Check1->setChecked(true);
    r.w->loggingPage()->Command1_Click(0);
    const QString file = r.w->loggingPage()->ui().Savename_text->text();
    r.runUntil(kNoon.addSecs(10));
    // Set back an hour: logging goes on one interval later, not in an hour.
    r.clock.set(kNoon.addSecs(-3600));
    r.w->loggingPage()->Timer1_Timer();
    QCOMPARE(r.timesOf(file).size(), 2);
    r.runUntil(kNoon.addSecs(-3600 + 10));
    QCOMPARE(r.timesOf(file).constLast(), hms(11, 0, 10));
    QCOMPARE(r.timesOf(file).size(), 3);

    // Set forward by a day: one line, then the schedule runs from the new time.
    r.checkAt(kNoon.addDays(1).addMSecs(500));
    QCOMPARE(r.timesOf(file).size(), 4);
    r.runUntil(kNoon.addDays(1).addSecs(10));
    QCOMPARE(r.timesOf(file).size(), 5);
}

void tst_Logging::midnight()
{
    Rig r;
    r.clock.set(QDateTime(QDate(2026, 3, 7), QTime(23, 59, 55)));
    r.tick({0});
    r.w->loggingPage()->ui().Check1->setChecked(true);
    r.w->loggingPage()->Command1_Click(0);
    QCOMPARE(r.model.Log_next, (std::array<int, 3>{0, 0, 5}));
    const QString file = r.w->loggingPage()->ui().Savename_text->text();
    r.runUntil(QDateTime(QDate(2026, 3, 8), QTime(0, 0, 5)));
    const QStringList last = fields(r.lines(file).constLast());
    QCOMPARE(last.at(0), writestyle::dateText(QDateTime(QDate(2026, 3, 8), QTime(0, 0, 5))));
    QCOMPARE(last.at(1), hms(0, 0, 5));
}

void tst_Logging::failedStartShowsNoLogging_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("refused");
    QTest::newRow("folder missing") << S("/nonexistent-folder/x.csv") << false;
    QTest::newRow("name is a folder") << S("/tmp") << false;
    QTest::newRow("file refused") << S(kRefused) << true;
}

void tst_Logging::failedStartShowsNoLogging()
{
    QFETCH(QString, file);
    QFETCH(bool, refused);
    Rig r;
    r.settings->save(S("log_start"), S("0"));
    r.tick({0});
    r.w->loggingPage()->ui().Check1->setChecked(true);
    r.w->loggingPage()->ui().Savename_text->setText(file);
    r.clock.set(kNoon.addSecs(3));
    r.w->loggingPage()->Command1_Click(0);
    // The operator's own Start: said at once, with the system's reason unless refused.
    QCOMPARE(m_msgs.texts.size(), 1);
    if (refused)
        QCOMPARE(m_msgs.texts.at(0), LoadResString(str::LogFileRefused));
    else
        QVERIFY2(isWriteFailure(m_msgs.texts.at(0), file), qPrintable(m_msgs.texts.at(0)));
    QCOMPARE(m_msgs.titles, QStringList{LoadResString(str::ProgramName)});
    QCOMPARE(r.w->panelText(2), LoadResString(str::LoggingStandby));
    QCOMPARE(r.settings->get(S("log_start")), S("0"));
    QVERIFY(!r.w->loggingPage()->ui().Timer1->isActive());
    QVERIFY(r.w->loggingPage()->ui().Command1[0]->isEnabled());
    QVERIFY(r.w->loggingPage()->ui().Frame_logging->isEnabled());
    QCOMPARE(r.model.Log_next, (std::array<int, 3>{12, 0, 13}));
}

void tst_Logging::columnsFixedAtStart()
{
    Rig r;
    r.model.Ch_noreply[1] = 1;
    r.tick({0, 1, 2});
    r.w->loggingPage()->ui().Check1->setChecked(true);
    r.w->loggingPage()->Command1_Click(0);
    const QString file = r.w->loggingPage()->ui().Savename_text->text();
    // A data clear's rescan later: Ch03 stops answering, Ch02 answers again.
    r.model.Ch_noreply[1] = 0;
    r.model.Ch_noreply[2] = 1;
    r.runUntil(kNoon.addSecs(10));
    const QList<QByteArray> l = r.lines(file);
    QCOMPARE(l.size(), 4);
    QCOMPARE(fields(l[1]),
             (QStringList{LoadResString(str::LogDateColumn), LoadResString(str::LogTimeColumn), S("Ch01"), S("Ch03")}));
    for (int i = 2; i < 4; ++i)
        QCOMPARE(fields(l[i]).size(), 4);
    QCOMPARE(fields(l[3]).at(2), DataToText(r.model, 0, 0));
    QCOMPARE(fields(l[3]).at(3), QString());
    QVERIFY(l[3].endsWith("\"\","));
}

void tst_Logging::namesCannotBreakTheLine_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<QString>("read");
    QTest::newRow("ordinary") << S("Zone-1 east") << QByteArray("\"Zone-1 east\",") << S("Zone-1 east");
    QTest::newRow("double quote") << S("Oven \"A\"") << QByteArray("\"Oven \"\"A\"\"\",") << S("Oven \"A\"");
    QTest::newRow("comma") << S("a,b") << QByteArray("\"a,b\",") << S("a,b");
    QTest::newRow("line feed") << S("x\ny") << QByteArray("\"x y\",") << S("x y");
    QTest::newRow("CR LF") << S("x\r\ny") << QByteArray("\"x  y\",") << S("x  y");
    QTest::newRow("cut to 12") << S("ABCDEFGHIJKLMNOP") << QByteArray("\"ABCDEFGHIJKL\",") << S("ABCDEFGHIJKL");
    QTest::newRow("japanese") << S("炉１") << QString(S("\"炉１\",")).toUtf8() << S("炉１");
    // Spreadsheets would run these as formulas: the usual apostrophe guard.
    QTest::newRow("formula") << S("=1+2") << QByteArray("\"'=1+2\",") << S("'=1+2");
    QTest::newRow("plus") << S("+A1") << QByteArray("\"'+A1\",") << S("'+A1");
    QTest::newRow("minus") << S("-5 zone") << QByteArray("\"'-5 zone\",") << S("'-5 zone");
    QTest::newRow("at") << S("@SUM(A1)") << QByteArray("\"'@SUM(A1)\",") << S("'@SUM(A1)");
    QTest::newRow("cut as typed, then guarded")
        << S("=ABCDEFGHIJKLMNOP") << QByteArray("\"'=ABCDEFGHIJK\",") << S("'=ABCDEFGHIJK");
}

void tst_Logging::namesCannotBreakTheLine()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, item);
    QFETCH(QString, read);
    Rig r;
    r.settings->save(S("Chname02"), name);
    r.tick({1});
    r.w->loggingPage()->ui().Check1->setChecked(true);
    r.w->loggingPage()->Command1_Click(0);
    const QList<QByteArray> l = r.lines(r.w->loggingPage()->ui().Savename_text->text());
    QCOMPARE(l.size(), 3);
    QCOMPARE(l[1], QByteArray("\"Date  : \",\"Time  :\",") + item);
    QCOMPARE(fields(l[1]).size(), 3);
    QCOMPARE(fields(l[1]).at(2), read);
    QCOMPARE(fields(l[2]).size(), 3);
    // On screen the name stays as typed.
    r.w->CHname_read();
    QCOMPARE(r.w->loggingPage()->ui().log_Check1[1]->text(), name);
}

// A Start in a new file over an old one ("continue" not ticked) whose new lines cannot be
// written (a full disk, a file size limit): the old file stays byte for byte and the
// failure is said with the system's reason; logging stays in standby.
void tst_Logging::newFileFailureKeepsOldFile_data()
{
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<QString>("reason");
    QTest::newRow("file size limit") << false << S("File too large");
    QTest::newRow("full disk") << true << S("No space left on device");
}

void tst_Logging::newFileFailureKeepsOldFile()
{
    QFETCH(bool, fullDisk);
    QFETCH(QString, reason);
    QTemporaryDir tmp;
    QString folder = tmp.path();
    std::unique_ptr<SmallTmpfs> fs;
    if (fullDisk) {
        folder = tmp.filePath(S("fs"));
        fs = std::make_unique<SmallTmpfs>(folder);
        if (!fs->mounted())
            QSKIP(qPrintable(fs->why()));
    }
    const QString file = folder + S("/plant.csv");
    const QByteArray old = "\"Process variable data\"\r\n\"Date  : \",\"Time  :\",\"Ch01\",\r\n";
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(old), old.size());
    }

    Rig r;
    r.tick({0, 1, 2});
    r.w->loggingPage()->ui().Savename_text->setText(file);
    m_msgs.answers << platform::MsgAnswer::Yes; // overwrite the named file
    {
        std::unique_ptr<FileSizeLimit> limit;
        if (fullDisk)
            QVERIFY(fs->fill());
        else
            limit = std::make_unique<FileSizeLimit>(old.size() + 20);
        r.w->loggingPage()->Command1_Click(0);
    }
    QCOMPARE(m_msgs.texts.size(), 2);
    QCOMPARE(m_msgs.texts.at(0), LoadResString(516));
    QVERIFY2(isWriteFailure(m_msgs.texts.at(1), file, reason), qPrintable(m_msgs.texts.at(1)));
    QCOMPARE(r.bytes(file), old);
    QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    left.removeOne(S("filler"));
    QCOMPARE(left, QStringList{S("plant.csv")});
    QVERIFY(!r.w->loggingPage()->ui().Timer1->isActive());
    QCOMPARE(r.w->panelText(2), LoadResString(18));
    QVERIFY(!r.settings->contains(S("log_start")));
}

void tst_Logging::refusedFileDuringRunGoesOn()
{
    Rig r;
    const QString target = r.path("target.csv");
    const QString link = r.path("log.csv");
    QVERIFY(QFile::link(target, link));
    r.tick({0});
    r.w->loggingPage()->ui().Check1->setChecked(true);
    r.w->loggingPage()->ui().Savename_text->setText(link);
    r.w->loggingPage()->Command1_Click(0);
    QCOMPARE(r.lines(target).size(), 3);

    // Another program holds the file: the due line fails with one message, shown after
    // the sampler's tick, even when further checks fail while it is open; the next line
    // is due one interval later and the panel says so while it lasts.
    QVERIFY(QFile::remove(link));
    QVERIFY(QFile::link(S(kRefused), link));
    struct Nested : platform::MessageService {
        Rig *r = nullptr;
        QStringList texts, titles;
        platform::MsgAnswer show(const QString &t, const QString &title, platform::MsgButtons,
                                 platform::MsgIcon) override
        {
            texts << t;
            titles << title;
            r->clock.advanceSecs(15);
            r->w->loggingPage()->Timer1_Timer();
            return platform::MsgAnswer::Ok;
        }
    } nested;
    nested.r = &r;
    platform::setMessages(&nested);
    r.checkAt(kNoon.addSecs(10));
    QCOMPARE(nested.texts, QStringList());
    QCOMPARE(r.w->panelText(2), failingPanel());
    QCoreApplication::processEvents();
    r.runUntil(r.clock.now().addSecs(30));
    QCoreApplication::processEvents();
    platform::setMessages(&m_msgs);
    QCOMPARE(nested.texts, QStringList{LoadResString(str::LogFileRefused)});
    QCOMPARE(nested.titles, QStringList{LoadResString(str::ProgramName)});
    QVERIFY(r.w->loggingPage()->ui().Timer1->isActive());
    QCOMPARE(r.w->panelText(2), failingPanel());
    QCOMPARE(r.lines(target).size(), 3);

    // Freed again: logging goes on by itself, and the panel says so.
    QVERIFY(QFile::remove(link));
    QVERIFY(QFile::link(target, link));
    const QDateTime failedAt = r.clock.now();
    r.runUntil(failedAt.addSecs(10));
    QCOMPARE(r.lines(target).size(), 4);
    QCOMPARE(r.w->panelText(2), LoadResString(str::Logging));
    QCoreApplication::processEvents();
    QCOMPARE(m_msgs.texts, QStringList());

    // A new run of failures is said again.
    QVERIFY(QFile::remove(link));
    QVERIFY(QFile::link(S(kRefused), link));
    r.runUntil(r.clock.now().addSecs(10));
    QCoreApplication::processEvents();
    QCOMPARE(m_msgs.texts, QStringList{LoadResString(str::LogFileRefused)});
}

// A file that goes away while logging runs (its folder removed): said once with the
// system's reason, on the panel while it lasts, and the lines land again once the folder
// is back, in a new file that starts with the run's header.
void tst_Logging::vanishedFolderDuringRun()
{
    Rig r;
    const QString folder = r.path("plant");
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + S("/log.csv");
    r.tick({0});
    r.w->loggingPage()->ui().Check1->setChecked(true);
    r.w->loggingPage()->ui().Savename_text->setText(file);
    r.w->loggingPage()->Command1_Click(0);
    QCOMPARE(r.lines(file).size(), 3);
    const QList<QByteArray> headerLines = r.lines(file).mid(0, 2);

    QVERIFY(QDir(folder).removeRecursively());
    r.runUntil(kNoon.addSecs(40));
    QCOMPARE(m_msgs.texts, QStringList()); // not inside the sampler's tick
    QCoreApplication::processEvents();
    QCOMPARE(m_msgs.texts.size(), 1);
    QVERIFY2(isWriteFailure(m_msgs.texts.at(0), file), qPrintable(m_msgs.texts.at(0)));
    QCOMPARE(m_msgs.titles, QStringList{LoadResString(str::ProgramName)});
    QCOMPARE(r.w->panelText(2), failingPanel());
    QVERIFY(r.w->loggingPage()->ui().Timer1->isActive());

    QVERIFY(QDir().mkpath(folder));
    r.runUntil(r.clock.now().addSecs(10));
    // A new file: the run's title and column lines first.
    QCOMPARE(r.lines(file).size(), 3);
    QCOMPARE(r.lines(file).mid(0, 2), headerLines);
    QCOMPARE(fields(r.lines(file).at(2)).size(), 3);
    QCOMPARE(r.w->panelText(2), LoadResString(str::Logging));
    QCoreApplication::processEvents();
    QCOMPARE(m_msgs.texts.size(), 1);
}

// The file deleted or emptied by someone else while logging runs: the next line starts
// the new file with the run's header, and no message is due.
void tst_Logging::fileGoneDuringRunStartsWithHeader_data()
{
    QTest::addColumn<bool>("deleted"); // else emptied
    QTest::newRow("deleted") << true;
    QTest::newRow("emptied") << false;
}

void tst_Logging::fileGoneDuringRunStartsWithHeader()
{
    QFETCH(bool, deleted);
    Rig r;
    const QString file = r.path("log.csv");
    r.tick({0, 2});
    r.w->loggingPage()->ui().Check1->setChecked(true);
    r.w->loggingPage()->ui().Savename_text->setText(file);
    r.w->loggingPage()->Command1_Click(0);
    r.runUntil(kNoon.addSecs(10));
    const QList<QByteArray> before = r.lines(file);
    QCOMPARE(before.size(), 4);

    if (deleted)
        QVERIFY(QFile::remove(file));
    else
        QVERIFY(QFile::resize(file, 0));
    r.runUntil(kNoon.addSecs(20));
    QCOMPARE(r.lines(file).size(), 3);
    QCOMPARE(r.lines(file).mid(0, 2), before.mid(0, 2));
    QCOMPARE(fields(r.lines(file).at(2)).at(1), hms(12, 0, 20));
    // The lines after it follow as before.
    r.runUntil(kNoon.addSecs(30));
    QCOMPARE(r.lines(file).size(), 4);
    QCoreApplication::processEvents();
    QCOMPARE(m_msgs.texts, QStringList());
    QCOMPARE(r.w->panelText(2), LoadResString(str::Logging));
}

// A real full file system (a small tmpfs): the line that does not fit is said once with
// the system's reason, never left half written, and lines land again once there is room.
void tst_Logging::fullDisk()
{
    if (geteuid() != 0)
        QSKIP("mounting a small tmpfs needs root; the full-disk case is not run");
    QTemporaryDir mountPoint;
    const QStringList mountArgs{S("-t"), S("tmpfs"), S("-o"), S("size=64k"), S("tmpfs"), mountPoint.path()};
    if (QProcess::execute(S("mount"), mountArgs) != 0)
        QSKIP("cannot mount a tmpfs here; the full-disk case is not run");
    const auto unmount = qScopeGuard([&] { QProcess::execute(S("umount"), {mountPoint.path()}); });

    Rig r;
    const QString file = mountPoint.filePath(S("log.csv"));
    r.tick({0, 1, 2});
    r.w->loggingPage()->ui().Check1->setChecked(true);
    r.w->loggingPage()->ui().Savename_text->setText(file);
    r.w->loggingPage()->Command1_Click(0);
    QVERIFY(r.w->loggingPage()->ui().Timer1->isActive());

    // Everything else takes the rest of the room.
    const QString filler = mountPoint.filePath(S("filler"));
    {
        QFile f(filler);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (f.write(block) == block.size())
            continue;
    }
    // The log file's own last block still takes some lines; one of them will not fit.
    for (int i = 0; i < 200 && r.w->panelText(2) != failingPanel(); ++i)
        r.runUntil(r.clock.now().addSecs(10));
    QCOMPARE(r.w->panelText(2), failingPanel());
    QCoreApplication::processEvents();
    QCOMPARE(m_msgs.texts.size(), 1);
    QVERIFY2(isWriteFailure(m_msgs.texts.at(0), file, S("No space left on device")), qPrintable(m_msgs.texts.at(0)));
    const QList<QByteArray> before = r.lines(file);
    QVERIFY(!before.contains("<no CR LF>"));
    QVERIFY(r.bytes(file).endsWith("\r\n"));

    // Still full: the due lines fail without a further message.
    r.runUntil(r.clock.now().addSecs(30));
    QCoreApplication::processEvents();
    QCOMPARE(m_msgs.texts.size(), 1);
    QCOMPARE(r.lines(file), before);

    // Room again: the next due line lands.
    QVERIFY(QFile::remove(filler));
    r.runUntil(r.clock.now().addSecs(10));
    QCOMPARE(r.lines(file).size(), before.size() + 1);
    QCOMPARE(r.w->panelText(2), LoadResString(str::Logging));
    QCOMPARE(fields(r.lines(file).constLast()).size(), 5);
}

void tst_Logging::restoreAtStartup()
{
    Rig r;
    const QString file = r.path("run.csv");
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("\"Process variable data\"\r\n");
    }
    r.w->loggingPage()->ui().Check1->setChecked(true);
    r.settings->save(S("log_start"), S("1"));
    r.settings->save(S("Log_Filename"), file);
    r.tick({0, 5});
    r.model.Ch_noreply[5] = 1; // did not answer this start's scan
    r.w->loggingPage()->loggingRestore(true);

    QCOMPARE(r.w->loggingPage()->ui().Savename_text->text(), file);
    QVERIFY(!r.w->loggingPage()->ui().log_Check1[5]->isChecked());
    // The running logging disables the whole frame; the boxes themselves:
    QVERIFY(!r.w->loggingPage()->ui().log_Check1[5]->isEnabledTo(r.w->loggingPage()->ui().Frame_logging));
    QVERIFY(r.w->loggingPage()->ui().log_Check1[0]->isEnabledTo(r.w->loggingPage()->ui().Frame_logging));
    QCOMPARE(m_msgs.texts, QStringList());
    const QList<QByteArray> l = r.lines(file);
    QCOMPARE(l.size(), 4); // the earlier content kept, a new header and line appended
    QCOMPARE(fields(l[2]),
             (QStringList{LoadResString(str::LogDateColumn), LoadResString(str::LogTimeColumn), S("Ch01")}));
    QVERIFY(r.w->loggingPage()->ui().Timer1->isActive());

    // Not running at the last exit: only the boxes.
    Rig idle;
    idle.tick({7});
    idle.model.Ch_noreply[7] = 1;
    idle.w->loggingPage()->loggingRestore(false);
    QVERIFY(!idle.w->loggingPage()->ui().log_Check1[7]->isChecked());
    QVERIFY(!idle.w->loggingPage()->ui().log_Check1[7]->isEnabled());
    QVERIFY(!idle.w->loggingPage()->ui().Timer1->isActive());
    QVERIFY(idle.w->loggingPage()->ui().Savename_text->text().isEmpty());
    QCOMPARE(m_msgs.texts, QStringList());
}

void tst_Logging::restoreWithoutStoredName_data()
{
    QTest::addColumn<bool>("continueFile");
    QTest::newRow("continue ticked: a generated name") << true;
    QTest::newRow("not ticked: the name 0 in the program folder") << false;
}

void tst_Logging::restoreWithoutStoredName()
{
    QFETCH(bool, continueFile);
    Rig r;
    r.settings->save(S("log_start"), S("1"));
    r.settings->save(S("Check1"), continueFile ? S("1") : S("0"));
    r.w->loggingPage()->ui().Check1->setChecked(continueFile);
    r.settings->remove(S("Log_Filename"));
    r.tick({0});
    r.w->loggingPage()->loggingRestore(true);
    const QString expected = continueFile ? LogFile_name(r.clock) : S("0");
    QCOMPARE(r.w->loggingPage()->ui().Savename_text->text(), expected);
    const QString written = continueFile ? expected : platform::programFolder() + S("/0");
    // The restore runs inside the scheduler's job: its question comes after it.
    QCOMPARE(m_msgs.texts, QStringList());
    QCOMPARE(r.w->loggingPage()->ui().Timer1->isActive(), continueFile);
    QCoreApplication::processEvents();
    QCOMPARE(m_msgs.texts, continueFile ? QStringList() : QStringList{LoadResString(str::AskOverwriteIndicatedFile)});
    QVERIFY(r.w->loggingPage()->ui().Timer1->isActive());
    QCOMPARE(r.lines(written).size(), 3);
    QVERIFY(!QFile::exists(QDir::current().filePath(S("0"))) || QDir::currentPath() == platform::programFolder());
    QFile::remove(written);
}

// A restore at start whose file cannot be written says so, after the scheduler's job
// that runs it; logging stays in standby and the store keeps "log_start" for the next
// start.
void tst_Logging::restoreCannotOpenSaysSo_data()
{
    QTest::addColumn<QString>("stored"); // "Log_Filename"; empty: none stored
    QTest::addColumn<bool>("loggingIsAFile");
    QTest::addColumn<int>("message"); // 950 with the reason, or the string id
    QTest::newRow("stored file's folder gone") << S("/nonexistent-folder/plant.csv") << false << 950;
    QTest::newRow("Logging is a file") << QString() << true << 950;
    QTest::newRow("refused") << S(kRefused) << false << 555;
}

void tst_Logging::restoreCannotOpenSaysSo()
{
    QFETCH(QString, stored);
    QFETCH(bool, loggingIsAFile);
    QFETCH(int, message);
    const QString logging = platform::programFolder() + S("/Logging");
    const QString aside = logging + S(".aside");
    if (loggingIsAFile) {
        QVERIFY(QDir().rename(logging, aside));
        QFile f(logging);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const auto putBack = qScopeGuard([&] {
        if (loggingIsAFile) {
            QFile::remove(logging);
            QDir().rename(aside, logging);
        }
    });

    Rig r;
    r.settings->save(S("log_start"), S("1"));
    r.settings->save(S("Check1"), S("1"));
    r.w->loggingPage()->ui().Check1->setChecked(true);
    if (stored.isEmpty())
        r.settings->remove(S("Log_Filename"));
    else
        r.settings->save(S("Log_Filename"), stored);
    r.tick({0});
    r.w->loggingPage()->loggingRestore(true);
    QCOMPARE(m_msgs.texts, QStringList());
    QCoreApplication::processEvents();
    QCOMPARE(m_msgs.texts.size(), 1);
    if (message == 555)
        QCOMPARE(m_msgs.texts.at(0), LoadResString(str::LogFileRefused));
    else
        QVERIFY2(isWriteFailure(m_msgs.texts.at(0), r.w->loggingPage()->ui().Savename_text->text()),
                 qPrintable(m_msgs.texts.at(0)));
    QCOMPARE(m_msgs.titles, QStringList{LoadResString(str::ProgramName)});
    QVERIFY(!r.w->loggingPage()->ui().Timer1->isActive());
    QCOMPARE(r.w->panelText(2), LoadResString(str::LoggingStandby));
    QCOMPARE(r.settings->get(S("log_start")), S("1"));
}

// Nothing the restore has to say is shown inside the job: no channel to log either.
void tst_Logging::restoreWithoutChannelSaysSoLater()
{
    Rig r;
    r.settings->save(S("log_start"), S("1"));
    r.tick({3});
    r.model.Ch_noreply[3] = 1;
    r.w->loggingPage()->loggingRestore(true);
    QCOMPARE(m_msgs.texts, QStringList());
    QCoreApplication::processEvents();
    QCOMPARE(m_msgs.texts, QStringList{LoadResString(str::NoLogChannel)});
    QCOMPARE(m_msgs.titles, QStringList{LoadResString(str::ProgramName)});
}

// An answer that comes after the window has gone starts nothing.
void tst_Logging::restoreAnswerAfterWindowGone()
{
    auto r = std::make_unique<Rig>();
    r->settings->save(S("log_start"), S("1"));
    r->w->loggingPage()->ui().Savename_text->setText(r->path("x.csv"));
    r->settings->save(S("Log_Filename"), r->path("x.csv"));
    r->tick({0});
    r->w->loggingPage()->loggingRestore(true);
    r.reset();
    QCoreApplication::processEvents();
    QCOMPARE(m_msgs.texts, QStringList{LoadResString(str::AskOverwriteIndicatedFile)});
}

QTEST_MAIN(tst_Logging)
#include "tst_logging.moc"
