#pragma once
// The controller simulator as a child process: started on its pseudo-terminal, whose path
// is its first line of output, and told to quit at the end.
#include <QProcess>
#include <QString>
#include <QStringList>

class SimRunner
{
public:
    SimRunner(QString program, QStringList args);
    ~SimRunner();
    SimRunner(const SimRunner &) = delete;
    SimRunner &operator=(const SimRunner &) = delete;

    // Starts the simulator and reads its pty path; false (with error() set) on failure.
    bool start(int timeoutMs = 5000);
    void stop();
    QString devicePath() const { return m_device; }
    QString error() const { return m_error; }

private:
    QString m_program;
    QStringList m_args;
    QProcess m_proc;
    QString m_device;
    QString m_error;
};
