#pragma once
// The logging page: the PV of the ticked channels into a CSV file at the chosen interval.
// Start, Stop and Browse, the continue box, the sampler and the restore of logging at
// start-up; the file and its schedule are the Logger's.

#include "line/Logger.h"

#include <QWidget>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;

struct MainDispServices;
struct Model;

namespace platform {
class Clock;
class Settings;
} // namespace platform

class LoggingPage : public QWidget
{
    Q_OBJECT
public:
    LoggingPage(Model &model, platform::Settings &settings, platform::Clock &clock, const MainDispServices &services,
                QWidget *parent = nullptr);
    ~LoggingPage() override;

    // The controls others may touch: the shell and the tests.
    struct Ui {
        QLabel *Label10 = nullptr, *Label57 = nullptr;
        std::array<QPushButton *, 3> Command1{}; // 0 Start, 1 Stop, 2 Browse
        QGroupBox *Frame_logging = nullptr;      // the logging settings, off while logging runs
        QComboBox *Logging_time = nullptr;
        QLabel *intervalCaption = nullptr; // Label61(1)
        std::array<QCheckBox *, 95> log_Check1{};
        QLabel *fileNameCaption = nullptr; // Label1(80)
        QLabel *Savename_text = nullptr;
        QCheckBox *Check1 = nullptr; // continue to save data
        QTimer *Timer1 = nullptr;    // the sampler, 200 ms, on exactly while logging runs;
                                     // it takes no sample while a job holds the line
    };
    const Ui &ui() const { return m_ui; }

    void Command1_Click(int Index); // 0 Start, 1 Stop, 2 Browse
    void Check1_Click();
    void Timer1_Timer();
    // The scheduler's start-up step: boxes of absent channels unticked and disabled; with
    // logStart, the file name from the store, one poll per ticked box, then Start.
    void loggingRestore(bool logStart);
    Logger &logger() { return *m_logger; }

    // The channel names beside the boxes.
    void setChannelNames(const QStringList &names);
    // The page's keys: "Logtim", "Check1" and "LogName " + channel index; the save also
    // "Log_Filename", once the logging restore has read it (an end before leaves it as
    // stored).
    void restore(platform::Settings &s);
    void save(platform::Settings &s) const;
    // The program has ended (or will once the running job has returned): no more lines,
    // and every handler does nothing.
    void programEnded();

signals:
    // The logging state for status panel 2.
    void statusText(const QString &text);
    // One poll step and a display refresh, for fresh values in the first line of a
    // restored logging.
    void pollRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void setCaptions();
    // The channel boxes in columns of twenty, or in fewer, longer columns when the names
    // are too wide for five side by side: a name is never cut, and the boxes scroll up
    // and down but not sideways.
    void arrangeChecks();
    void placeChecks(int columns);
    bool CommonDialog1_Show();
    // Start: channels, file name and question (shown after the running job when later),
    // then beginLogging.
    void startLogging(bool later);
    void beginLogging(const QList<int> &channels, bool later);
    void reportLogFailure(Logger::Result r, bool later);

    Ui m_ui;
    QScrollArea *m_checkArea = nullptr;
    QGridLayout *m_checkGrid = nullptr;
    int m_checkColumns = 0;
    Model &m_model;
    platform::Settings &m_settings;
    platform::Clock &m_clock;
    const MainDispServices &m_services;
    std::unique_ptr<Logger> m_logger;
    QString m_logDialogFileName; // the file dialog's last confirmed name
    bool m_restoring = false;    // restore() is running
    bool m_nameRestored = false; // loggingRestore() has run
    bool m_ended = false;        // the program has ended
};
