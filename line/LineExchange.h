#pragma once
// One exchange with a channel and the judging of its reply, shared by every line job
// (poll, scan, re-read, writes, data clear): the status texts, the NAK and checksum
// history lines, the communication-error text, the key-operation case.
//
// A failure of the serial layer itself (adapter unplugged, device gone) is not allowed
// to end the program: it counts as a missing reply and marks the port lost, and the
// scheduler reopens the port when it comes back.
//
// The yield hook gives the window thread back while the line is held: between two
// exchanges of a job, and while an exchange waits for its reply (at least every
// STDComm::WaitHookEveryMs). The window repaints and an end request is seen there. An end
// cuts the job short as a lost port does: the exchange that waits is abandoned and the
// remaining ones are skipped.
#include "core/Model.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <optional>

struct Model;
class STDComm;
class AlarmHistory;

class LineExchange : public QObject
{
    Q_OBJECT
public:
    enum class Reply { Ack, Nak, KeyOperation, Checksum, None };

    LineExchange(Model &model, STDComm &comm, AlarmHistory &history, QObject *parent = nullptr);

    STDComm &comm() { return m_comm; }

    // One transaction with channel ch (Com_Adr set from ch, Com_SubAdr as it stands).
    // "" when the job is cut short or the serial layer fails.
    QString exchange(int ch, const QString &cmdType, const QString &item, const QString &data, int tries);

    // Runs before every exchange of a job but its first, and inside every reply wait (the
    // program's is platform::lineYield). It must start no exchange: one asked for
    // meanwhile is refused ("", nothing sent).
    void setYield(std::function<void()> yield) { m_yield = std::move(yield); }
    // The yield as a reply wait runs it, for a wait outside exchange() (the port test):
    // false when the line is closing and the wait is to be abandoned.
    bool yieldInWait();
    // A job starts: its first exchange follows the event loop's own turn, so needs no pause.
    void beginJob() { m_exchangedInJob = false; }
    // The line is closing: every later exchange is skipped.
    void setEnding(bool ending) { m_ending = ending; }
    // The running job cannot go on (port lost or line closing): a scan stops without
    // deciding presence, other jobs run through without exchanges.
    bool cutShort() const { return m_portLost || m_ending; }
    // An exchange is under way (its yields are reply waits, not pauses between two).
    bool inExchange() const { return m_inExchange; }

    // The reply classes every job shares. keyOperationCase: a NAK with error code "5"
    // emits keyOperation (the text and a beep) instead of a history line.
    Reply judge(const QString &reply, int ch, bool keyOperationCase);
    // The same for the reply to a read: a positive reply whose data is not one field of
    // exactly four hexadecimal digits is judged like a garbled one, so nothing is stored.
    Reply judgeRead(const QString &reply, int ch);
    // The value a reply to a read carries: positive, and its data one such field.
    std::optional<qint16> readValue(const QString &reply) const;

    // Exactly four hexadecimal digits as a signed 16-bit value; anything else nullopt.
    static std::optional<qint16> rawValue(const QString &hex);
    // The data field of a write: four upper-case hexadecimal digits of the two's complement.
    static QString hex4(qint16 value);

    // Status-bar panel 1 ("OK" / "NG" / ""), emitted when it changes.
    void setPanel1(const QString &text);
    // Status-bar panel 4, emitted every time (posters write it too).
    void setPanel4(const QString &text);
    // The communication-error text, emitted when its visibility changes.
    void setCommErrorVisible(bool visible);
    bool commErrorVisible() const { return m_commErrorVisible; }

    // Serial layer failure seen since the last reopen.
    bool portLost() const { return m_portLost; }
    void setPortLost(bool lost) { m_portLost = lost; }
    // Closes and reopens the port with the settings it has; true when it is open again.
    bool reopenPort();
    // Empties the receive buffer; a failing serial layer marks the port lost.
    void clearReceive();
    void clearSend();

    // The value the controller was last seen to hold for a setting (read, or a write it
    // acknowledged). A refused write puts it back into Para_data.
    qint16 held(int ch, int item) const;
    void setHeld(int ch, int item, qint16 value);

signals:
    void panel1Changed(const QString &text);
    void panel4Changed(const QString &text);
    void communicationErrorVisible(bool visible);
    void keyOperation();

private:
    void yieldNow();

    Model &m_model;
    STDComm &m_comm;
    AlarmHistory &m_history;
    QString m_panel1;
    bool m_commErrorVisible = false;
    bool m_portLost = false;
    bool m_ending = false;
    bool m_exchangedInJob = false;
    bool m_inExchange = false;
    bool m_inYield = false;
    std::function<void()> m_yield;
    std::array<std::array<qint16, ItemCount>, ChCount> m_held{};
};
