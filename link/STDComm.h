#pragma once
// VarkelComm3: the controller link. One STDComm object owns the serial line to the
// QTR-100 network: port settings kept as texts, open/close, and one framed
// request/reply exchange per RWcomm call.
//
// Every numbered error, and any failure of the serial layer, reaches the caller as
// STDCommError. Exchange outcomes (reply, NAK, time-out, bad checksum) are results,
// never errors: the whole reply (ACK or NAK .. ETX), "" (no complete reply), or
// STDComm::ChecksumError ("\x1b"). Input still waiting when a request is sent (a reply
// that came after its time-out, noise) is discarded, so it is never taken as the answer;
// so is a frame that arrives during the wait for another address or (positive) another
// item than the request's: the try waits on for its own reply until its time-out.
#include "link/VarkelComm3Export.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariant>

#include <exception>
#include <functional>
#include <memory>

class VARKELCOMM3_EXPORT STDCommError : public std::exception
{
public:
    enum : int {
        Overflow = 6, // a buffer size or threshold outside the 16-bit signed range
        BadPort = 30001,
        BadBaud = 30002,
        BadParity = 30003,
        BadDataBit = 30004,
        BadStopBit = 30005,
        BadFlow = 30006,
        OpenFailed = 30019, // anything that goes wrong inside PortOpen
        LineFailed = 30020, // the serial layer failed during an exchange (port closed, device gone)
    };

    STDCommError(int number, const QString &text);
    int number() const noexcept;
    QString text() const;
    const char *what() const noexcept override;

private:
    int m_number;
    QString m_text;
    QByteArray m_what;
};

class VARKELCOMM3_EXPORT STDComm : public QObject
{
    Q_OBJECT
public:
    explicit STDComm(QObject *parent = nullptr);
    ~STDComm() override; // closes nothing gracefully: call PortClose() first

    static const QString ChecksumError; // "\x1b"
    // Longest reply text collected; a longer run after ACK/NAK without ETX is dropped
    // as noise and the try waits on (ending in "" at its time-out unless a good reply follows).
    static constexpr int MaxReplyChars = 1024;
    // Upper bound of the wait for output to drain in PortClose.
    static constexpr int CloseDrainMaxMs = 2000;

    // One transaction: up to Inttry tries, each sending the frame and waiting TimeOut ms.
    QString RWcomm(const QString &StrAddr, const QString &StrSubAddr, const QString &StrCmdType, const QString &StrItem,
                   const QString &StrData, qint16 Inttry);
    QString GetNData(const QString &StrRecv, qint16 n) const; // field n (1..), 0 = all data
    qint16 isDataNum(const QString &StrRecv) const;

    bool PortOpen();  // false (after the CTS message) when CTS is off; 30019 on any failure
    void PortClose(); // bounded wait for output to drain, then close
    void RecvBufClear();
    void SendBufClear();

    // Settings as texts. Port and Flow are checked at once (30001 / 30006, text kept);
    // the others are checked by PortOpen.
    QString Port(); // "COM" + the port actually selected
    void setPort(const QString &value);
    QString BaudRate() const;
    void setBaudRate(const QString &value);
    QString Pality() const;
    void setPality(const QString &value);
    QString DataBit() const;
    void setDataBit(const QString &value);
    QString StopBit() const;
    void setStopBit(const QString &value);
    QString Flow(); // name of the handshaking actually selected
    void setFlow(const QString &value);

    qint32 TimeOut() const; // reply time-out of one try, ms
    void setTimeOut(qint32 ms);
    bool EventsCheck() const; // false: the reply wait runs queued events; true: it blocks
    void setEventsCheck(bool value);

    QString OutputBuffer() const; // the last request frame sent (or what was assigned)
    void setOutputBuffer(const QString &value);
    QString InputBuffer(); // takes waiting received characters (all, or one after an exchange)
    QString RecvError() const;
    void setRecvError(const QString &value);
    bool BSuccessFlag() const;
    void setBSuccessFlag(bool value);

    qint32 InputBufSize(); // setters raise STDCommError::Overflow outside -32768..32767
    void setInputBufSize(qint32 value);
    qint32 OutputBufSize();
    void setOutputBufSize(qint32 value);
    qint32 RThreshold();
    void setRThreshold(qint32 value);
    qint32 CommID() const; // file descriptor of the open port, -1 when closed

    // The CTS-off message of PortOpen goes here; without a hook it is written to stderr.
    using MessageHook = std::function<void(const QString &text, const QString &title)>;
    void setMessageHook(MessageHook hook);

    // While EventsCheck blocks the reply wait, the caller still gets the thread back at
    // least every WaitHookEveryMs: the hook runs between two slices of the wait (never
    // after the try's time-out, never while a reply is being collected faster than that).
    // It returns false to abandon the exchange: RWcomm then returns "" at once and makes
    // no further try. A reply that arrived while the hook ran is still taken; the try's
    // time-out is kept from its start, the hook's own time included. The hook must not
    // start another exchange on this object: the two would share the line and the state of
    // the wait under way. Nothing here refuses one; the caller's hook has to keep it out.
    static constexpr int WaitHookEveryMs = 50;
    using WaitHook = std::function<bool()>;
    void setWaitHook(WaitHook hook);

    // Frame building, public for tests.
    static QString MakeSum(const QString &text);
    static QString MakeFrame(const QString &StrAddr, const QString &StrSubAddr, const QString &StrCmdType,
                             const QString &StrItem, const QString &StrData);

signals:
    // Declared for callers that connect to them; never emitted.
    void Checked(bool BOperation);
    void OnComm(const QVariant &ComEvent);

private:
    QString SendRecv(const QString &frame, const QString &address, const QString &item);

    struct Private;
    std::unique_ptr<Private> d;
};

// Creating the one link object: the program goes through these instead of a component registry.
extern "C" {
VARKELCOMM3_EXPORT STDComm *CreateSTDComm();
VARKELCOMM3_EXPORT void DestroySTDComm(STDComm *comm);
}

struct STDCommDeleter {
    void operator()(STDComm *comm) const { DestroySTDComm(comm); }
};
using STDCommPtr = std::unique_ptr<STDComm, STDCommDeleter>;
inline STDCommPtr createSTDComm()
{
    return STDCommPtr(CreateSTDComm());
}
