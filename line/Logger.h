#pragma once
// The logging file and its schedule, without widgets: the header and data lines of the
// CSV file (each write opens, appends and closes, so another program can read the file
// between lines) and the due time of the next line.
//
// The channels of a run are fixed when it starts: every data line has the columns of
// the header above it. A channel that stops answering later, or has not been read since
// the program started, keeps its column with an empty field.
//
// The due time is kept as a date and time, not only a time of day: a check that comes
// late (the window thread was busy on the line) still writes the line, with the real
// time. A check writes at most one line: due times that passed while no check ran leave
// a gap in the file, never copies of one line.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

struct Model;
namespace platform {
class Settings;
class Clock;
} // namespace platform

class Logger
{
public:
    enum class Result {
        Ok,           // written
        NotDue,       // the sampler found nothing due
        AccessDenied, // the file refused writing (read-only, not ours)
        Failed,       // any other failure (no folder, disk full, empty name)
    };

    // Channel names in the header are cut to this many characters.
    static constexpr int NameChars = 12;

    Logger(Model &model, const platform::Settings &settings, const platform::Clock &clock);

    // Items joined into one line: each item quoted and followed by a comma, or (for the
    // title line) the items joined by commas with none at the end; ended by CR LF.
    static QByteArray csvLine(const QStringList &items, bool trailingComma = true);

    // A stored name without a folder is taken in the program folder.
    static QString resolvePath(const QString &name);

    // Header name of a channel: the stored name cut to its first 12 characters, guarded
    // against being read as a formula.
    QString headerName(int ch) const;

    // Sets Log_interval, Log_now and Log_next from the interval list's index (the first
    // line is due one interval from now). Returns the index the list must show.
    int schedule(int listIndex);

    // Start of a run: the title line and the column line, then the first data line, all for
    // the given channels in channel order; appended, or else replacing the file whole (a
    // failure leaves the old file as it was). On success the run's channels are fixed and
    // the logger is running.
    Result begin(const QString &path, bool append, const QList<int> &channels);
    // One check of the sampler: one line when a due time has come; the next due time is
    // the first one after now.
    Result sample();
    void end();

    // True from a write that failed until the next one that lands.
    bool failing() const { return m_failing; }
    // The system's reason for the last failure.
    const QString &failureReason() const { return m_failureReason; }

    bool running() const { return m_running; }
    const QList<int> &channels() const { return m_channels; }
    const QString &path() const { return m_path; }
    QDateTime due() const { return m_due; }
    qint64 linesWritten() const { return m_lines; }
    int intervalSecs() const { return m_intervalSecs; }

private:
    QByteArray dataLine(const QDateTime &t) const;
    // header: what an appended file found empty or missing gets before the bytes.
    Result write(const QByteArray &bytes, bool replace, const QByteArray &header = QByteArray());
    void setNext(const QDateTime &due);

    Model &m_model;
    const platform::Settings &m_settings;
    const platform::Clock &m_clock;
    bool m_running = false;
    QString m_path;
    QList<int> m_channels;
    QByteArray m_header; // title and column lines of the run
    QDateTime m_due;
    QDateTime m_lastStamp; // whole second of the last data line
    int m_intervalSecs = 10;
    qint64 m_lines = 0;
    bool m_failing = false;
    QString m_failureReason;
};
