/*
 * Applies the stored port, speed and time-out to the serial link and tests the line with one PV
 * read. Comm_open replaces stored values outside the accepted ones, then Comm_portset closes the
 * port, sets it up and, unless Port_wait is set, opens and tests it. A failed test sets Port_wait
 * and asks for the dialog; an abandoned one does neither.
 */
#include "line/PortSetup.h"

#include "core/Model.h"
#include "link/STDComm.h"
#include "platform/Settings.h"

#include <exception>
#include <utility>

namespace {
// Each step of the set-up goes on past a failing one.
template<typename F>
void guarded(F &&step)
{
    // A step that throws is not reported: a failed PortOpen shows only as a test without a
    // positive reply.
    try {
        std::forward<F>(step)();
    } catch (const std::exception &) {
    }
}
} // namespace

PortSetup::PortSetup(Model &model, STDComm &comm, platform::Settings &settings, QObject *parent)
    : QObject(parent), m_model(model), m_comm(comm), m_settings(settings)
{
}

int PortSetup::timeoutForChoice(int timeCount)
{
    if (timeCount >= 1 && timeCount <= 10)
        return 100 * timeCount;
    switch (timeCount) {
    case 11:
        return 1500;
    case 12:
        return 2000;
    case 13:
        return 3000;
    case 14:
        return 4000;
    default:
        return -1;
    }
}

QString PortSetup::Comm_open()
{
    QString speed = m_settings.get(QStringLiteral("Speed"), QStringLiteral("9600"));
    if (speed != QLatin1String("19200") && speed != QLatin1String("9600")) {
        speed = QStringLiteral("9600");
        m_settings.save(QStringLiteral("Speed"), speed);
    }
    QString port = m_settings.get(QStringLiteral("Port"), QStringLiteral("COM1"));
    if (port != QLatin1String("COM2") && port != QLatin1String("COM1")) {
        port = QStringLiteral("COM1");
        m_settings.save(QStringLiteral("Port"), port);
    }
    return Comm_portset(port, speed);
}

QString PortSetup::Comm_portset(const QString &port, const QString &speed)
{
    guarded([&] { m_comm.PortClose(); });
    const int ms = timeoutForChoice(m_model.Time_Count);
    // With -1 the link keeps its present time-out and no menu entry is signalled.
    if (ms > 0) {
        emit timeoutChoiceApplied(m_model.Time_Count);
        guarded([&] { m_comm.setTimeOut(ms); });
    }
    guarded([&] { m_comm.setPort(port); });
    guarded([&] { m_comm.setBaudRate(speed); });

    QString reply;
    bool abandoned = false;
    if (!m_model.Port_wait) {
        guarded([&] { m_comm.PortOpen(); });
        // The hook holds a reference to a local, so it is removed below even when the exchange
        // throws. Once abandoned, it stays so and m_waitHook is not asked again.
        m_comm.setWaitHook([&] {
            abandoned = abandoned || (m_waitHook && !m_waitHook());
            return !abandoned;
        });
        guarded([&] {
            reply = m_comm.RWcomm(QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "),
                                  m_model.Item_code[item::Pv], QString(), 2);
        });
        m_comm.setWaitHook({});
    }
    // 0x06 is the ASCII ACK. It is tested first, so a positive reply counts even if the wait was
    // abandoned.
    if (reply.startsWith(QChar(char16_t(0x06))))
        return QStringLiteral("ok");
    if (abandoned)
        return QString();
    if (m_model.Port_wait)
        return QString();
    // Set and closed before the signal, so a directly connected slot already finds the waiting
    // state.
    m_model.Port_wait = true;
    guarded([&] { m_comm.PortClose(); });
    emit portDialogRequested();
    return QString();
}
