/*
 * Turns a chosen list entry into an interval and a next due time of day, both kept in the Model as
 * hour, minute, second triples, and builds the time-stamped path of a csv file from the same kind
 * of clock reading.
 */
#include "core/LogSchedule.h"

#include "core/Model.h"
#include "platform/AppIdentity.h"
#include "platform/Clock.h"

#include <QDateTime>

int LogTime_set(Model &m, int listIndex, const platform::Clock &clock)
{
    if (listIndex < 0 || listIndex >= LogIntervalCount)
        listIndex = 0;
    m.Log_interval = Log_intervals[size_t(listIndex)];

    const QTime now = clock.now().time();
    m.Log_now = {now.hour(), now.minute(), now.second()};

    // One subtraction per field is enough, as the intervals stay below 60 and add at most one
    // hour: 23:59:55 plus 10 s gives 65, then 60, then 24, so 00:00:05.
    int s = m.Log_now[2] + m.Log_interval[2];
    int carry = 0;
    if (s >= 60) {
        s -= 60;
        carry = 1;
    }
    int mi = m.Log_now[1] + m.Log_interval[1] + carry;
    carry = 0;
    if (mi >= 60) {
        mi -= 60;
        carry = 1;
    }
    int h = m.Log_now[0] + m.Log_interval[0] + carry;
    if (h >= 24)
        h -= 24;
    m.Log_next = {h, mi, s};
    return listIndex;
}

QString LogFile_name(const platform::Clock &clock)
{
    const QDateTime t = clock.now();
    const QDate d = t.date();
    const QTime tm = t.time();
    const QString stamp = QStringLiteral("%1_%2_%3_%4_%5_%6")
                              .arg(d.year())
                              .arg(d.month())
                              .arg(d.day())
                              .arg(tm.hour())
                              .arg(tm.minute())
                              .arg(tm.second());
    return platform::programFolder() + QStringLiteral("/Logging/") + stamp + QStringLiteral(".csv");
}

int FileSize_ok(qint64 length)
{
    return length > 300 ? 1 : 0;
}
