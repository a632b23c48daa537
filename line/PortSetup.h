#pragma once
// Bringing the stored communication settings to the link, opening the port and testing
// it with one PV read of the first address. A failed test asks for the communication
// dialog; while it is open (Port_wait) the settings are applied without opening.
#include <QObject>
#include <QString>

#include <functional>

struct Model;
class STDComm;

namespace platform {
class Settings;
}

class PortSetup : public QObject
{
    Q_OBJECT
public:
    PortSetup(Model &model, STDComm &comm, platform::Settings &settings, QObject *parent = nullptr);

    // "ok" when the port opened and the test got a positive reply, else "".
    QString Comm_open();
    QString Comm_portset(const QString &port, const QString &speed);

    // Reply time-out of a time-out choice (1..14), or -1 for any other choice.
    static int timeoutForChoice(int timeCount);

    // Runs while the port test waits for its reply (see STDComm::setWaitHook); false
    // abandons the test: the line is closing, so no dialog is asked for.
    void setWaitHook(std::function<bool()> hook) { m_waitHook = std::move(hook); }

signals:
    // The test failed: show the communication dialog (its OK calls LineWork::portDialogAccepted).
    void portDialogRequested();
    // The time-out choice was applied: the menu checks this entry (1..14) only.
    void timeoutChoiceApplied(int timeCount);

private:
    Model &m_model;
    STDComm &m_comm;
    platform::Settings &m_settings;
    std::function<bool()> m_waitHook;
};
