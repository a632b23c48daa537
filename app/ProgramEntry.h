#pragma once
// The program entry: the objects that live for the whole run and the start-up order that
// brings them up. Main() is ProgramEntry::start() followed by run().
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class MainDisp;
class OpuningDisp;
struct Model;
namespace platform {
class Clock;
class ExitWatcher;
class Settings;
} // namespace platform

// This run's alarm history file name in the History folder: His_<y>_<m>_<d>_<h>_<min>.txt,
// numbers without leading zeros.
QString historyFileName(const QString &programFolder, const platform::Clock &clock);

// The two header lines of an alarm history file started at the clock's time, CR LF
// included.
QByteArray historyHeader(const platform::Clock &clock);

// Folders "Logging" and "History", this run's alarm history file (His_File), folder
// "Setdata", in that order, all in the program folder. A start within the same minute as
// the previous one finds that run's file: its lines stay and this run's header follows
// them. Returns the paths that could not be created (empty when all is well).
QStringList prepareProgramFolder(Model &model, const platform::Clock &clock);

// Removes what whole-file writes cut short by a kill or a power cut left beside the files
// the program replaces whole and names itself (the settings store, the chart files, the
// help copies): only names with the temporaries' mark, never beside the operator's files
// (setting data, logs), whose names the program does not know at start. Returns how many
// were removed.
int removeWriteLeftovers(const platform::Settings &settings);

class ProgramEntry
{
public:
    ProgramEntry(platform::Settings &settings, platform::Clock &clock);
    ~ProgramEntry();
    ProgramEntry(const ProgramEntry &) = delete;
    ProgramEntry &operator=(const ProgramEntry &) = delete;

    // Everything before the run loop: the main window loaded hidden with its default
    // choices, the folders and this run's history file, the leftovers of writes cut
    // short removed, the opening window on screen,
    // the settings restored and the chart files read. A failing step is skipped and the
    // next one runs. Folders or files that could not be created are reported to the
    // operator once, from the event loop, so the line is served while the message waits.
    void start();
    // The run loop (port set-up, scheduler); returns the exit code when the program ends.
    int run();

    Model &model() { return *m_model; }
    MainDisp *mainDisp() const { return m_main.get(); }
    OpuningDisp *opening() const { return m_opening.get(); }
    QStringList failedPaths() const { return m_failed; }

private:
    void showOpening();
    void reportFailedPaths();

    platform::Settings &m_settings;
    platform::Clock &m_clock;
    // Declared in the order they must outlive each other: the windows refer to the model.
    std::unique_ptr<Model> m_model;
    std::unique_ptr<MainDisp> m_main;
    std::unique_ptr<OpuningDisp> m_opening;
    QStringList m_failed;
};

// The ends nobody is asked about (a signal, the desktop session's end) go to the main
// window from now on.
void watchEnds(platform::ExitWatcher &exits, MainDisp &main);

// The program's entry point; returns the process exit code.
int Main();
