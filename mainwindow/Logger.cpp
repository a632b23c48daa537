#include "mainwindow/Logger.h"

#include "core/ChannelName.h"
#include "core/LogSchedule.h"
#include "core/Model.h"
#include "core/ValueText.h"
#include "core/WriteStyle.h"
#include "platform/AppIdentity.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "resources/StringTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace {

// The file (or, for a new file, its folder) refuses writing: read-only, or not ours.
bool refused(const QString &file)
{
    const QFileInfo fi(file);
    if (fi.exists())
        return !fi.isDir() && !fi.isWritable();
    const QFileInfo dir(fi.absolutePath());
    return dir.isDir() && !dir.isWritable();
}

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

QString Logger::dateText(const QDateTime &t)
{
    QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    // A two-digit year would make lines of different centuries alike.
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return QLocale::system().toString(t.date(), format);
}

QString Logger::timeText(const QDateTime &t)
{
    // The zone name ("t" outside quotes) is not part of the time of day the file records.
    const QString long_ = QLocale::system().timeFormat(QLocale::LongFormat);
    QString format;
    bool inQuote = false;
    for (QChar c : long_) {
        if (c == QLatin1Char('\''))
            inQuote = !inQuote;
        if (inQuote || c != QLatin1Char('t'))
            format += c;
    }
    return QLocale::system().toString(t.time(), format.trimmed());
}

QString Logger::resolvePath(const QString &name)
{
    if (name.isEmpty() || !QDir::isRelativePath(name))
        return name;
    return QDir(platform::programFolder()).filePath(name);
}

QString Logger::headerName(int ch) const
{
    return chname::stored(m_settings, ch).left(NameChars);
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
    QStringList items{dateText(t), timeText(t)};
    for (int ch : m_channels) {
        // A channel that no longer answers keeps its column, empty.
        items << (m_model.Ch_noreply[size_t(ch)] == 1 ? QString() : DataToText(m_model, 0, ch));
    }
    return csvLine(items);
}

Logger::Result Logger::write(const QByteArray &bytes, bool truncate)
{
    const QString file = resolvePath(m_path);
    if (file.isEmpty())
        return Result::Failed;
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | (truncate ? QIODevice::Truncate : QIODevice::Append)))
        return refused(file) ? Result::AccessDenied : Result::Failed;
    const bool all = f.write(bytes) == bytes.size();
    f.close();
    return all && f.error() == QFileDevice::NoError ? Result::Ok : Result::Failed;
}

Logger::Result Logger::append(const QByteArray &bytes)
{
    return write(bytes, false);
}

Logger::Result Logger::begin(const QString &path, bool append, const QList<int> &channels)
{
    m_running = false;
    m_path = path;
    m_channels.clear();
    QStringList columns{LoadResString(557), LoadResString(558)};
    for (int ch : channels) {
        if (!Model::validCh(ch))
            continue;
        m_channels << ch;
        columns << headerName(ch);
    }
    const QByteArray header = csvLine({LoadResString(556)}, false) + csvLine(columns);
    Result r = write(header, !append);
    if (r != Result::Ok)
        return r;
    r = this->append(dataLine(m_clock.now()));
    if (r != Result::Ok)
        return r;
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

    const qint64 behind = m_due.secsTo(sec);
    qint64 count = behind / m_intervalSecs + 1;
    QDateTime next = m_due.addSecs(count * m_intervalSecs);
    if (behind > MaxCatchUpSecs) {
        count = 1;
        next = sec.addSecs(m_intervalSecs);
    }
    // Advanced before writing, so a check nested in the write's failure report does not
    // write the same due time again.
    setNext(next);

    const QByteArray line = dataLine(now);
    const Result r = append(line.repeated(int(count)));
    if (r == Result::Ok)
        m_lines += count;
    return r;
}

void Logger::end()
{
    m_running = false;
}
