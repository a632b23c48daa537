/*
 * Checks the timing and naming of log output against a clock that is set by hand, so no case
 * depends on the real time. LogTime_set() takes an interval index and the clock, and leaves the
 * chosen interval, the current time and the next due time in the Model, where the tests read them.
 * LogFile_name() builds a path from the same kind of clock, and FileSize_ok() is a plain threshold
 * on a length. The Model is rebuilt before each test row, so no schedule carries over.
 */
#include "core/LogSchedule.h"
#include "core/Model.h"
#include "platform/AppIdentity.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include <memory>

class TstLogSchedule : public QObject
{
    Q_OBJECT
    std::unique_ptr<Model> m;

private slots:
    void initTestCase() { platform::initApplicationIdentity(); }
    void init() { m = std::make_unique<Model>(); }

    void nextTime_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QTime>("now");
        QTest::addColumn<int>("expectIndex");
        QTest::addColumn<QTime>("next");
        QTest::newRow("1 h past midnight") << 7 << QTime(23, 30, 0) << 7 << QTime(0, 30, 0);
        // 55 s plus 10 s is 65 s: 5 s stay, the carry makes minute 60, and that carries on into
        // hour 13.
        QTest::newRow("10 s carry into hour") << 0 << QTime(12, 59, 55) << 0 << QTime(13, 0, 5);
        QTest::newRow("10 s past midnight") << 0 << QTime(23, 59, 55) << 0 << QTime(0, 0, 5);
        QTest::newRow("30 min") << 6 << QTime(10, 45, 20) << 6 << QTime(11, 15, 20);
        QTest::newRow("30 s exact minute") << 1 << QTime(8, 14, 30) << 1 << QTime(8, 15, 0);
        QTest::newRow("1 min past midnight") << 2 << QTime(23, 59, 0) << 2 << QTime(0, 0, 0);
        QTest::newRow("5 min") << 3 << QTime(0, 0, 0) << 3 << QTime(0, 5, 0);
        QTest::newRow("10 min carry") << 4 << QTime(9, 55, 59) << 4 << QTime(10, 5, 59);
        QTest::newRow("15 min past midnight") << 5 << QTime(23, 50, 1) << 5 << QTime(0, 5, 1);
        // An index outside the list falls back to interval 0, which adds 10 s, and the returned
        // index says so. The next row does the same from the upper side with index 8.
        QTest::newRow("nothing chosen") << -1 << QTime(6, 0, 0) << 0 << QTime(6, 0, 10);
        QTest::newRow("beyond list") << 8 << QTime(6, 0, 55) << 0 << QTime(6, 1, 5);
    }
    void nextTime()
    {
        QFETCH(int, index);
        QFETCH(QTime, now);
        QFETCH(int, expectIndex);
        QFETCH(QTime, next);
        platform::ManualClock clock(QDateTime(QDate(2024, 3, 7), now));
        // This call must come first: it fills the three Model fields compared below.
        QCOMPARE(LogTime_set(*m, index, clock), expectIndex);
        QCOMPARE(m->Log_interval, Log_intervals[size_t(expectIndex)]);
        QCOMPARE(m->Log_now, (std::array<int, 3>{now.hour(), now.minute(), now.second()}));
        QCOMPARE(m->Log_next, (std::array<int, 3>{next.hour(), next.minute(), next.second()}));
    }

    // Every interval from every second of the day lands one interval later on the clock.
    void nextTimeMatchesClockArithmetic()
    {
        for (int i = 0; i < LogIntervalCount; ++i) {
            const auto &iv = Log_intervals[size_t(i)];
            const int secs = iv[0] * 3600 + iv[1] * 60 + iv[2];
            // Steps of 7 s keep the run short, and since 7 shares no factor with 3600 the samples
            // still meet each combination of minute and second.
            for (int s = 0; s < 86400; s += 7) {
                const QTime now = QTime(0, 0).addSecs(s);
                platform::ManualClock clock(QDateTime(QDate(2024, 1, 1), now));
                LogTime_set(*m, i, clock);
                // QTime::addSecs() wraps at midnight, so 23:59:55 plus 10 s gives 00:00:05, the
                // same wrap the schedule must make.
                const QTime want = now.addSecs(secs);
                QCOMPARE(m->Log_next, (std::array<int, 3>{want.hour(), want.minute(), want.second()}));
            }
        }
    }

    void fileName_data()
    {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QString>("name");
        QTest::newRow("no leading zeros") << QDateTime(QDate(2024, 3, 7), QTime(9, 5, 30)) << "2024_3_7_9_5_30.csv";
        QTest::newRow("midnight") << QDateTime(QDate(2025, 12, 31), QTime(0, 0, 0)) << "2025_12_31_0_0_0.csv";
        QTest::newRow("two digits") << QDateTime(QDate(2026, 10, 15), QTime(23, 59, 59)) << "2026_10_15_23_59_59.csv";
    }
    void fileName()
    {
        QFETCH(QDateTime, at);
        QFETCH(QString, name);
        // Taken before the call, to show afterwards that building the name leaves the process's
        // working folder alone.
        const QString cwd = QDir::currentPath();
        platform::ManualClock clock(at);
        const QString path = LogFile_name(clock);
        QCOMPARE(path, platform::programFolder() + QStringLiteral("/Logging/") + name);
        QCOMPARE(QDir::currentPath(), cwd);
        QVERIFY(QDir::isAbsolutePath(path));
    }

    void fileSize_data()
    {
        QTest::addColumn<qint64>("length");
        QTest::addColumn<int>("result");
        QTest::newRow("0") << qint64(0) << 0;
        QTest::newRow("300") << qint64(300) << 0;
        // The result changes between 300 and 301: 300 still gives 0 and 301 is the first length to
        // give 1. A negative length counts as small.
        QTest::newRow("301") << qint64(301) << 1;
        QTest::newRow("-1") << qint64(-1) << 0;
        QTest::newRow("2^31-1") << qint64(2147483647) << 1;
    }
    void fileSize()
    {
        QFETCH(qint64, length);
        QFETCH(int, result);
        QCOMPARE(FileSize_ok(length), result);
    }
};

QTEST_GUILESS_MAIN(TstLogSchedule)
#include "tst_logschedule.moc"
