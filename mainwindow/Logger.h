#pragma once
// The logging file and its schedule, without widgets: the header and data lines of the
// CSV file (each write opens, appends and closes, so another program can read the file
// between lines) and the due time of the next line.
//
// The channels of a run are fixed when it starts: every data line has the columns of
// the header above it. A channel that stops answering later keeps its column with an
// empty field.
//
// The due time is kept as a date and time, not only a time of day: a check that comes
// late (the window thread was busy on the line) still writes the line, with the real
// time, and every due time gets exactly one line.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

struct Model;
namespace platform {
class Settings;
class Clock;
}

class Logger {
public:
    enum class Result {
        Ok,             // written
        NotDue,         // the sampler found nothing due
        AccessDenied,   // the file refused writing (read-only, not ours)
        Failed,         // any other failure (no folder, disk full, empty name)
    };

    // A check that finds the schedule further behind than this takes it for a change of
    // the system clock: it writes one line and starts the schedule again from now.
    static constexpr qint64 MaxCatchUpSecs = 3600;
    // Channel names in the header are cut to this many characters.
    static constexpr int NameChars = 12;

    Logger(Model &model, const platform::Settings &settings, const platform::Clock &clock);

    // Items joined into one line: each item quoted and followed by a comma, or (for the
    // title line) the items joined by commas with none at the end; ended by CR LF.
    static QByteArray csvLine(const QStringList &items, bool trailingComma = true);
    // Date and time of a data line in the platform's short date and time forms
    // (four-digit years, no time zone).
    static QString dateText(const QDateTime &t);
    static QString timeText(const QDateTime &t);

    // A stored name without a folder is taken in the program folder.
    static QString resolvePath(const QString &name);

    // Header name of a channel: the stored name, cut to its first 12 characters.
    QString headerName(int ch) const;

    // Sets Log_interval, Log_now and Log_next from the interval list's index (the first
    // line is due one interval from now). Returns the index the list must show.
    int schedule(int listIndex);

    // Start of a run: the title line and the column line (the file emptied first unless
    // append), then the first data line, all for the given channels in channel order.
    // On success the run's channels are fixed and the logger is running.
    Result begin(const QString &path, bool append, const QList<int> &channels);
    // One check of the sampler: writes the lines of every due time that has come.
    Result sample();
    void end();

    bool running() const { return m_running; }
    const QList<int> &channels() const { return m_channels; }
    const QString &path() const { return m_path; }
    QDateTime due() const { return m_due; }
    qint64 linesWritten() const { return m_lines; }
    int intervalSecs() const { return m_intervalSecs; }

private:
    QByteArray dataLine(const QDateTime &t) const;
    Result append(const QByteArray &bytes);
    Result write(const QByteArray &bytes, bool truncate);
    void setNext(const QDateTime &due);

    Model &m_model;
    const platform::Settings &m_settings;
    const platform::Clock &m_clock;
    bool m_running = false;
    QString m_path;
    QList<int> m_channels;
    QDateTime m_due;
    int m_intervalSecs = 10;
    qint64 m_lines = 0;
};
