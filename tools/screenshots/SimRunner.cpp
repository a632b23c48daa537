/*
 * Starts a simulator program, takes the device path from its first output line and stops it again.
 * start() blocks until that line is there or fails with a text in m_error; the destructor calls
 * stop().
 */
#include "SimRunner.h"

#include <QDeadlineTimer>

SimRunner::SimRunner(QString program, QStringList args) : m_program(std::move(program)), m_args(std::move(args))
{
    // Only the first line of its output is read; its errors still reach the terminal.
    m_proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

SimRunner::~SimRunner()
{
    stop();
}

bool SimRunner::start(int timeoutMs)
{
    m_proc.start(m_program, m_args);
    if (!m_proc.waitForStarted(timeoutMs)) {
        m_error = QStringLiteral("cannot start %1: %2").arg(m_program, m_proc.errorString());
        return false;
    }
    // The deadline starts afresh after the launch, so start() can take up to twice timeoutMs.
    const QDeadlineTimer deadline(timeoutMs);
    while (!m_proc.canReadLine()) {
        if (deadline.hasExpired() || m_proc.state() != QProcess::Running
            || !m_proc.waitForReadyRead(int(deadline.remainingTime()))) {
            // The line may have arrived just as the wait failed or the process ended; it is still
            // accepted.
            if (m_proc.canReadLine())
                break;
            m_error = QStringLiteral("%1 printed no device path").arg(m_program);
            stop();
            return false;
        }
    }
    m_device = QString::fromLocal8Bit(m_proc.readLine()).trimmed();
    if (m_device.isEmpty()) {
        m_error = QStringLiteral("%1 printed an empty device path").arg(m_program);
        stop();
        return false;
    }
    return true;
}

void SimRunner::stop()
{
    // Makes repeated calls harmless, such as the destructor's after a failed start().
    if (m_proc.state() == QProcess::NotRunning)
        return;
    m_proc.write("quit\n");
    m_proc.closeWriteChannel();
    if (!m_proc.waitForFinished(2000)) {
        m_proc.terminate();
        if (!m_proc.waitForFinished(2000)) {
            m_proc.kill();
            m_proc.waitForFinished(2000);
        }
    }
}
