#include "line/Logger.h"

#include "core/ChannelName.h"
#include "core/LogSchedule.h"
#include "core/Model.h"
#include "core/ValueText.h"
#include "core/WriteStyle.h"
#include "platform/AppIdentity.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QDir>

namespace {

QDateTime wholeSecond(const QDateTime &t)
{
    const QTime tm = t.time();
    return QDateTime(t.date(), QTime(tm.hour(), tm.minute(), tm.second()), t.timeSpec());
}

} // namespace

Logger::Logger(Model &model, const platform::Settings &settings, const platform::Clock &clock)
    : m_model(model), m_settings(settings), m_clock(clock)
{
}

QByteArray Logger::csvLine(const QStringList &items, bool trailingComma)
{
    return writestyle::line(items, trailingComma);
}

QString Logger::resolvePath(const QString &name)
{
    if (name.isEmpty() || !QDir::isRelativePath(name))
        return name;
    return QDir(platform::programFolder()).filePath(name);
}

QString Logger::headerName(int ch) const
{
    return writestyle::cellText(chname::stored(m_settings, ch).left(NameChars));
}

int Logger::schedule(int listIndex)
{
    const int index = LogTime_set(m_model, listIndex, m_clock);
    const auto &iv = m_model.Log_interval;
    m_intervalSecs = qMax(1, iv[0] * 3600 + iv[1] * 60 + iv[2]);
    // One reading of the clock for the time of day and the due date and time, so both
    // name the same second.
    const QDateTime now = wholeSecond(m_clock.now());
    m_model.Log_now = {now.time().hour(), now.time().minute(), now.time().second()};
    setNext(now.addSecs(m_intervalSecs));
    return index;
}

void Logger::setNext(const QDateTime &due)
{
    m_due = due;
    const QTime t = due.time();
    m_model.Log_next = {t.hour(), t.minute(), t.second()};
}

QByteArray Logger::dataLine(const QDateTime &t) const
{
    QStringList items{writestyle::dateText(t), writestyle::timeText(t)};
    for (int ch : m_channels) {
        // A channel that no longer answers, or that no reply has given a PV yet, keeps
        // its column, empty: no value a controller did not report.
        const size_t c = size_t(ch);
        items << (m_model.Ch_noreply[c] == 1 || !m_model.Pv_read[c] ? QString() : DataToText(m_model, item::Pv, ch));
    }
    return csvLine(items);
}

Logger::Result Logger::write(const QByteArray &bytes, bool replace, const QByteArray &header)
{
    const QString path = resolvePath(m_path);
    const writestyle::FileWrite w = replace ? writestyle::replaceLines(path, bytes)
                                            : writestyle::addLines(path, bytes, header);
    m_failing = !w.ok;
    m_failureReason = w.reason;
    if (w.ok)
        return Result::Ok;
    return w.refused ? Result::AccessDenied : Result::Failed;
}

Logger::Result Logger::begin(const QString &path, bool append, const QList<int> &channels)
{
    m_running = false;
    m_path = path;
    m_channels.clear();
    QStringList columns{LoadResString(str::LogDateColumn), LoadResString(str::LogTimeColumn)};
    for (int ch : channels) {
        if (!Model::validCh(ch))
            continue;
        m_channels << ch;
        columns << headerName(ch);
    }
    const QByteArray header = csvLine({LoadResString(str::ProcessVariableData)}, false) + csvLine(columns);
    const QDateTime now = m_clock.now();
    // A new file's first lines replace the old file whole: a failure leaves it as it was.
    // Every start writes its header, also after the lines of an earlier run.
    const Result r = write(header + dataLine(now), !append);
    if (r != Result::Ok)
        return r;
    m_header = header;
    m_lastStamp = wholeSecond(now);
    m_lines = 1;
    m_running = true;
    return Result::Ok;
}

Logger::Result Logger::sample()
{
    const QDateTime now = m_clock.now();
    const QDateTime sec = wholeSecond(now);
    m_model.Log_now = {sec.time().hour(), sec.time().minute(), sec.time().second()};
    if (!m_running || !m_due.isValid())
        return Result::NotDue;

    // The clock was set back: the next line comes one interval from now, not after the
    // clock has caught up with the old schedule.
    if (sec.secsTo(m_due) > m_intervalSecs)
        setNext(sec.addSecs(m_intervalSecs));
    if (sec < m_due)
        return Result::NotDue;

    // The next due time is the first one after now on the run's grid of due times: the
    // due times a held thread (or a clock set forward) let pass leave a gap.
    setNext(m_due.addSecs((m_due.secsTo(sec) / m_intervalSecs + 1) * m_intervalSecs));
    // A clock set back onto the second of the last line must not give that stamp twice.
    if (sec == m_lastStamp)
        return Result::NotDue;

    // A file deleted (or its folder replaced) while the run goes on starts again with the
    // run's header.
    const Result r = write(dataLine(now), false, m_header);
    if (r == Result::Ok) {
        m_lastStamp = sec;
        ++m_lines;
    }
    return r;
}

void Logger::end()
{
    m_running = false;
}
