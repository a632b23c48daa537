#pragma once
// Alarm check of each status word read from a channel, and the alarm history: the
// in-memory table His_Data (the last 100 events), this run's history file and, through
// historyLineAdded, the grid of the history viewer.
#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>

struct Model;

namespace platform {
class Settings;
class Clock;
} // namespace platform

class AlarmHistory : public QObject
{
    Q_OBJECT
public:
    AlarmHistory(Model &model, platform::Settings &settings, platform::Clock &clock, QObject *parent = nullptr);

    // Compares the status word just stored in Stat_data(ch) with the alarm memory and
    // writes one history event per changed alarm bit; a falling AT bit clears the AT item.
    void AlarmChk(int ch);

    // Records one event (kind code, channel, state -1 = on, else off) in His_Data, the
    // viewer and the history file. A file that cannot be written is reported once per run
    // of failures, with the system's reason (historyFileFailed).
    void History_Write(const QString &kind, int ch, int state);

    // Texts of an event as they are written.
    static QString eventDate(const QDateTime &t); // "yyyy/m/d"
    static QString eventTime(const QDateTime &t); // "h:n:s AM/PM", 12-hour clock
    static QString message(const QString &kind, int state);
    // One line of the history file, CR LF included.
    static QByteArray fileLine(const QString &time, const QString &name, const QString &message);

    // True while the last attempt to append to the file failed.
    bool fileFailing() const { return m_fileFailing; }

signals:
    // A new event in row 1..100 of the table; the viewer writes it and blanks row + 1.
    void historyLineAdded(int row, const QString &date, const QString &time, const QString &channel,
                          const QString &message);
    // The history file could not be written: the message for the operator. The window
    // shows it after the running job, so the line keeps being polled while it stands.
    void historyFileFailed(const QString &text);

private:
    QString channelName(int ch) const;

    Model &m_model;
    platform::Settings &m_settings;
    platform::Clock &m_clock;
    bool m_fileFailing = false;
};
