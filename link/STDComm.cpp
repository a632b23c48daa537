#include "link/STDComm.h"

#include "platform/ComPorts.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QPointer>
#include <QSerialPort>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <limits>
#include <optional>

#include <sys/ioctl.h>
#include <termios.h>

namespace {

constexpr char STX = 0x02;
constexpr char ETX = 0x03;
constexpr char ACK = 0x06;
constexpr char NAK = 0x15;
constexpr int kShortestAckReply = 11;
// The wait hook is not run when less than this is left of a try.
constexpr int kHookMarginMs = 25;

// Descriptions the callers may show; the setting errors exist in Japanese only.
const char16_t *const kBadPortText = u"このプロパティにはCOM1～COM8までの値を代入してください。";
const char16_t *const kBadBaudText = u"このプロパティには 2400、4800、9600、19200 の何れかの値を代入してください";
const char16_t *const kBadParityText = u"このプロパティには None, Even or Odd を代入してください";
const char16_t *const kBadDataBitText = u"このプロパティには 7 or 8 を代入してください";
const char16_t *const kBadStopBitText = u"このプロパティには 1 or 2 を代入してください";
const char16_t *const kBadFlowText =
    u"このプロパティには None, Xon/Xoff, RTS/CTS, RTSXonXoff 中の一つを代入してください";
const char16_t *const kOpenFailedText = u"通信コントロールの接続中に原因不明エラーが発生しました。";
const char16_t *const kLineFailedText = u"通信ポートの送受信中にエラーが発生しました。";
const char16_t *const kCtsOffText = u"Communications port cannot be opend.(通信ポートをオープン出来ません！)";
const char16_t *const kMessageTitle = u"VarkelComm3";

[[noreturn]] void fail(int number, const char16_t *text)
{
    throw STDCommError(number, QString::fromUtf16(text));
}

[[noreturn]] void raiseLine(const QString &detail)
{
    throw STDCommError(STDCommError::LineFailed,
                       QString::fromUtf16(kLineFailedText) + QStringLiteral(" (") + detail + QLatin1Char(')'));
}

qint16 toShort(qint32 value)
{
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        throw STDCommError(STDCommError::Overflow, QStringLiteral("Overflow"));
    return static_cast<qint16>(value);
}

// A complete reply (checksum checked) that names another address than the request's, or,
// positive, another item: it answers some other exchange. A reply too short to carry
// the field is not judged by it.
bool answersOther(const QString &reply, const QString &address, const QString &item)
{
    const QStringView body = QStringView(reply).mid(1, reply.size() - 4);
    if (address.size() == 1 && !body.isEmpty() && body.at(0) != address.at(0))
        return true;
    return reply.at(0) == QLatin1Char(ACK) && item.size() == 4 && body.size() >= 7 && body.mid(3, 4) != item;
}

// The reply of one try as its characters come: from an ACK or NAK to the ETX. Characters
// before the first ACK/NAK (ETX included) are noise.
class ReplyCollector
{
public:
    ReplyCollector(const QString &address, const QString &item) : m_address(address), m_item(item) {}

    // Takes the characters the port holds: the reply, or STDComm::ChecksumError, as soon as
    // one ends that is not another exchange's; nothing while none has.
    std::optional<QString> take(QSerialPort &port)
    {
        char c;
        while (port.getChar(&c)) {
            if (c == ACK || c == NAK) {
                m_collected = QChar(QLatin1Char(c));
                m_started = true;
                continue;
            }
            if (!m_started)
                continue;
            m_collected += QChar(QLatin1Char(c));
            if (c == ETX) {
                const qsizetype n = m_collected.size();
                if (n < 4) // no room for a checksum: a reply, but not a good one
                    return STDComm::ChecksumError;
                if (STDComm::MakeSum(m_collected.mid(1, n - 4)) != m_collected.mid(n - 3, 2))
                    return STDComm::ChecksumError;
                if (!answersOther(m_collected, m_address, m_item))
                    return m_collected;
                // Another exchange's reply on the line: wait on for this one's.
                restart();
            } else if (m_collected.size() >= STDComm::MaxReplyChars) {
                // No reply is this long: drop it as noise and wait for a fresh ACK/NAK.
                restart();
            }
        }
        return std::nullopt;
    }

    // Characters a positive reply under way still lacks to be the shortest one can be (ACK,
    // address, sub-address, command type, item, checksum, ETX); 0 for any other state.
    int missingOfShortestAck() const
    {
        if (!m_started || m_collected.at(0) != QLatin1Char(ACK))
            return 0;
        return qMax<int>(0, kShortestAckReply - int(m_collected.size()));
    }

private:
    void restart()
    {
        m_collected.clear();
        m_started = false;
    }

    const QString &m_address;
    const QString &m_item;
    QString m_collected;
    bool m_started = false;
};

int fieldWidth(QChar cmdType, char fourBytesType)
{
    const char16_t c = cmdType.unicode();
    if (c == u' ' || c == u'"' || c == u'`' || c == u'a' || c == char16_t(fourBytesType))
        return 4;
    if (c == u'!' || c == u'#')
        return 8;
    return 0;
}

} // namespace

// ---------------------------------------------------------------------------

STDCommError::STDCommError(int number, const QString &text)
    : m_number(number), m_text(text), m_what(QByteArray::number(number) + ' ' + text.toUtf8())
{
}

int STDCommError::number() const noexcept
{
    return m_number;
}
QString STDCommError::text() const
{
    return m_text;
}
const char *STDCommError::what() const noexcept
{
    return m_what.constData();
}

// ---------------------------------------------------------------------------

const QString STDComm::ChecksumError = QStringLiteral("\x1b");

struct STDComm::Private {
    QSerialPort port;

    // Settings as the caller assigned them.
    QString Port = QStringLiteral("COM1");
    QString BaudRate = QStringLiteral("9600");
    QString DataBit = QStringLiteral("7");
    QString Pality = QStringLiteral("EVEN");
    QString StopBit = QStringLiteral("1");
    QString Flow = QStringLiteral("NONE");
    qint32 InputBufSize = 1024;
    qint32 OutputBufSize = 512;
    QString InputBuffer;
    QString OutputBuffer;
    qint32 TimeOut = 100;
    QString RecvError;
    qint32 RThreshold = 4;
    bool EventsCheck = false;
    bool BSuccessFlag = false;

    // What the line itself holds; Port/Flow reach it at once, the rest at PortOpen.
    int linePort = 1;
    int lineHandshake = 0;
    int inputLen = 0; // characters one InputBuffer read takes; 0 = all
    qint16 lineInBufSize = 1024;
    qint16 lineOutBufSize = 512;
    qint16 lineThreshold = 4;

    MessageHook hook;
    WaitHook waitHook;
    QDeadlineTimer hookDue; // the wait hook's next run, kept across the tries of an exchange
    bool abandoned = false; // the wait hook gave up the running exchange

    int GetPortNo() const;
    QString GetBaud() const;
    QString GetParity() const;
    QString GetDataBit() const;
    QString GetStopBit() const;
    int GetFlowNo() const;
    static QString GetFlowName(int code);

    void applyHandshake(int code);
    bool ctsOn();
    void pullPending();
    void checkLine();
    void closeNow();
    int outputQueued() const;
    void pause(qint64 us);
    qint64 charTimeUs() const;

    // One try of an exchange, in the order SendRecv takes them.
    QDeadlineTimer sendRequest(const QString &frame);
    bool hookSlices(const QDeadlineTimer &deadline) const;
    bool runWaitHook(const QPointer<STDComm> &alive);
    bool waitSlice(const QDeadlineTimer &deadline, bool sliced, int missingChars, const QPointer<STDComm> &alive);
};

int STDComm::Private::GetPortNo() const
{
    if (Port.size() == 4 && Port.left(3).compare(QLatin1String("COM"), Qt::CaseInsensitive) == 0
        && Port.at(3) >= QLatin1Char('1') && Port.at(3) <= QLatin1Char('8'))
        return Port.at(3).unicode() - '0';
    fail(STDCommError::BadPort, kBadPortText);
}

QString STDComm::Private::GetBaud() const
{
    for (const char *ok : {"2400", "4800", "9600", "19200"})
        if (BaudRate == QLatin1String(ok))
            return BaudRate;
    fail(STDCommError::BadBaud, kBadBaudText);
}

QString STDComm::Private::GetParity() const
{
    const QString p = Pality.toUpper();
    if (p == QLatin1String("NONE"))
        return QStringLiteral("N");
    if (p == QLatin1String("EVEN"))
        return QStringLiteral("E");
    if (p == QLatin1String("ODD"))
        return QStringLiteral("O");
    fail(STDCommError::BadParity, kBadParityText);
}

QString STDComm::Private::GetDataBit() const
{
    if (DataBit == QLatin1String("7") || DataBit == QLatin1String("8"))
        return DataBit;
    fail(STDCommError::BadDataBit, kBadDataBitText);
}

QString STDComm::Private::GetStopBit() const
{
    if (StopBit == QLatin1String("1") || StopBit == QLatin1String("2"))
        return StopBit;
    fail(STDCommError::BadStopBit, kBadStopBitText);
}

int STDComm::Private::GetFlowNo() const
{
    static const char *const names[] = {"NONE", "XON/XOFF", "RTS/CTS", "BOTH"};
    for (int code = 0; code < 4; ++code)
        if (Flow == QLatin1String(names[code]))
            return code;
    fail(STDCommError::BadFlow, kBadFlowText);
}

QString STDComm::Private::GetFlowName(int code)
{
    static const char *const names[] = {"NONE", "XON/XOFF", "RTS/CTS", "BOTH"};
    return code >= 0 && code < 4 ? QString::fromLatin1(names[code]) : QString();
}

void STDComm::Private::applyHandshake(int code)
{
    port.setFlowControl(code == 1   ? QSerialPort::SoftwareControl
                        : code >= 2 ? QSerialPort::HardwareControl
                                    : QSerialPort::NoFlowControl);
    if (code == 3 && port.isOpen()) {
        // RTS/CTS and XON/XOFF together: the serial layer offers one or the other.
        termios tio{};
        if (::tcgetattr(port.handle(), &tio) == 0) {
            tio.c_iflag |= IXON | IXOFF;
            ::tcsetattr(port.handle(), TCSANOW, &tio);
        }
    }
}

bool STDComm::Private::ctsOn()
{
    // A pty or an adapter without modem lines cannot tell: counts as on.
    if (!platform::deviceReportsModemLines(port.handle()))
        return true;
    const bool on = port.pinoutSignals() & QSerialPort::ClearToSendSignal;
    port.clearError();
    return on;
}

// Takes what the device holds into the port's buffer without waiting.
void STDComm::Private::pullPending()
{
    if (port.bytesAvailable() == 0) {
        port.waitForReadyRead(0);
        checkLine();
    }
}

// A failure of the device (gone, unplugged, I/O error) ends the exchange as an error; the
// port is closed so later calls fail at once instead of waiting on a dead line.
void STDComm::Private::checkLine()
{
    const QSerialPort::SerialPortError e = port.error();
    if (e == QSerialPort::NoError || e == QSerialPort::TimeoutError) {
        port.clearError();
        return;
    }
    const QString detail = port.errorString();
    port.clearError();
    closeNow();
    raiseLine(detail);
}

void STDComm::Private::closeNow()
{
    if (!port.isOpen())
        return;
    // Drop unsent output so that the close itself cannot wait on the driver.
    port.clear(QSerialPort::Output);
    port.close();
    port.clearError();
}

int STDComm::Private::outputQueued() const
{
    int queued = 0;
    if (port.isOpen() && ::ioctl(port.handle(), TIOCOUTQ, &queued) != 0)
        queued = 0;
    return int(port.bytesToWrite()) + queued;
}

// Sleeps in the OS; with EventsCheck off, queued events run meanwhile.
void STDComm::Private::pause(qint64 us)
{
    if (us <= 0)
        return;
    if (!EventsCheck && QCoreApplication::instance()) {
        QEventLoop loop;
        QTimer::singleShot(int((us + 999) / 1000), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    } else {
        QThread::usleep(quint64(us));
    }
}

// One character on the line: start bit, data bits, parity bit, stop bits.
qint64 STDComm::Private::charTimeUs() const
{
    const int bits = 1 + port.dataBits() + (port.parity() == QSerialPort::NoParity ? 0 : 1)
                     + (port.stopBits() == QSerialPort::TwoStop ? 2 : 1);
    return qint64(bits) * 1000000 / qMax<qint32>(port.baudRate(), 1);
}

// Sends the request after dropping the input still waiting: whatever is there belongs to
// an earlier request (a reply that came after its time-out, line noise) and must never
// pass for the answer to this one. The try's time-out runs from before the write.
QDeadlineTimer STDComm::Private::sendRequest(const QString &frame)
{
    inputLen = 1;
    if (!port.isOpen())
        raiseLine(QStringLiteral("port is not open"));
    port.clear(QSerialPort::Input);
    checkLine();

    const QDeadlineTimer deadline(TimeOut > 0 ? TimeOut : 0);
    OutputBuffer = frame;
    if (port.write(frame.toLatin1()) < 0)
        checkLine();
    port.flush();
    checkLine();
    return deadline;
}

// Whether the blocking wait is cut into slices for the wait hook. Not in the last moments
// of the try: a hook that takes a while there would stretch the time-out.
bool STDComm::Private::hookSlices(const QDeadlineTimer &deadline) const
{
    return EventsCheck && waitHook && deadline.remainingTime() > kHookMarginMs;
}

// The wait hook's turn. False when the try ends here: the hook gave the exchange up, or
// released the object (nothing of it may be touched then).
bool STDComm::Private::runWaitHook(const QPointer<STDComm> &alive)
{
    const bool goOn = waitHook();
    if (!alive)
        return false;
    if (!goOn) {
        abandoned = true;
        return false;
    }
    hookDue.setRemainingTime(WaitHookEveryMs, Qt::PreciseTimer);
    pullPending();
    return true;
}

// One slice of the reply wait: until input comes, the try's time-out, or (sliced) the wait
// hook's next turn. False when an event handler released the object meanwhile.
bool STDComm::Private::waitSlice(const QDeadlineTimer &deadline, bool sliced, int missingChars,
                                 const QPointer<STDComm> &alive)
{
    // A positive reply that cannot have ended yet: sleep for the line time of the
    // characters it lacks rather than waking for every one. (With events running, the
    // port's notifier wakes per character anyway.)
    if (EventsCheck && missingChars > 0) {
        const qint64 us = missingChars * charTimeUs();
        pause(qMin<qint64>(us, deadline.remainingTimeNSecs() / 1000));
    }

    int remaining = int(qMin<qint64>(deadline.remainingTime(), std::numeric_limits<int>::max()));
    if (sliced)
        remaining = int(qMin<qint64>(remaining, qMax<qint64>(hookDue.remainingTime(), 0)));
    if (!EventsCheck && QCoreApplication::instance()) {
        // The caller asked for its events to run during the wait: whatever it has queued
        // runs here, its timers and input included. As with the wait hook, none of it may
        // start another exchange on this object, and the link does not stop one; a caller
        // that cannot promise that keeps EventsCheck on (the program does, and runs its
        // window through the hook). Tested: waitHookNotWhereEventsRun, deviceVanishes.
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(&port, &QSerialPort::readyRead, &loop, &QEventLoop::quit);
        QObject::connect(&port, &QSerialPort::errorOccurred, &loop, &QEventLoop::quit);
        timer.start(remaining);
        loop.exec();
        if (!alive)
            return false;
    } else {
        port.waitForReadyRead(remaining);
    }
    checkLine();
    return true;
}

// ---------------------------------------------------------------------------

STDComm::STDComm(QObject *parent) : QObject(parent), d(std::make_unique<Private>()) {}

STDComm::~STDComm()
{
    d->closeNow();
}

QString STDComm::MakeSum(const QString &text)
{
    unsigned s = 0;
    for (const char c : text.toLatin1())
        s = (s + static_cast<unsigned char>(c)) & 0xFFu;
    return QStringLiteral("%1").arg((~s + 1u) & 0xFFu, 2, 16, QLatin1Char('0')).toUpper();
}

QString STDComm::MakeFrame(const QString &StrAddr, const QString &StrSubAddr, const QString &StrCmdType,
                           const QString &StrItem, const QString &StrData)
{
    const QString body = StrAddr + StrSubAddr + StrCmdType + StrItem + StrData;
    return QLatin1Char(STX) + body + MakeSum(body) + QLatin1Char(ETX);
}

QString STDComm::RWcomm(const QString &StrAddr, const QString &StrSubAddr, const QString &StrCmdType,
                        const QString &StrItem, const QString &StrData, qint16 Inttry)
{
    QString result;
    QPointer<STDComm> alive(this);
    d->abandoned = false;
    d->hookDue.setRemainingTime(WaitHookEveryMs, Qt::PreciseTimer);
    for (int tries = Inttry; tries >= 1; --tries) {
        result = SendRecv(MakeFrame(StrAddr, StrSubAddr, StrCmdType, StrItem, StrData), StrAddr, StrItem);
        if (!alive || d->abandoned || (!result.isEmpty() && result != ChecksumError))
            break;
    }
    return result;
}

QString STDComm::SendRecv(const QString &frame, const QString &address, const QString &item)
{
    const QDeadlineTimer deadline = d->sendRequest(frame);
    ReplyCollector reply(address, item);
    const QPointer<STDComm> alive(this);
    for (;;) {
        if (std::optional<QString> done = reply.take(d->port))
            return *std::move(done);
        if (deadline.hasExpired())
            return QString();
        const bool sliced = d->hookSlices(deadline);
        if (sliced && d->hookDue.hasExpired()) {
            if (!d->runWaitHook(alive))
                return QString();
            continue; // what came meanwhile is read before the deadline is looked at again
        }
        if (!d->waitSlice(deadline, sliced, reply.missingOfShortestAck(), alive))
            return QString();
    }
}

QString STDComm::GetNData(const QString &StrRecv, qint16 n) const
{
    if (StrRecv.size() < 15)
        return QString();
    QString data = StrRecv.mid(8, StrRecv.size() - 11);
    if (n == 0)
        return data;
    const int w = fieldWidth(StrRecv.at(3), 'b');
    if (w == 0 || n < 0)
        return QString();
    const qsizetype a = qsizetype(n - 1) * w;
    return a + w <= data.size() ? data.mid(a, w) : QString();
}

qint16 STDComm::isDataNum(const QString &StrRecv) const
{
    if (StrRecv.size() < 15)
        return 0;
    const qsizetype len = StrRecv.size() - 11;
    const int w = fieldWidth(StrRecv.at(3), 'r');
    if (w == 0 || len % w != 0)
        return 0;
    return qint16(qMin<qsizetype>(len / w, std::numeric_limits<qint16>::max()));
}

bool STDComm::PortOpen()
{
    QSerialPort &port = d->port;
    try {
        d->closeNow();
        const int n = d->GetPortNo();
        d->linePort = n;
        const QString baud = d->GetBaud();
        const QString parity = d->GetParity();
        const QString dataBits = d->GetDataBit();
        const QString stopBits = d->GetStopBit();
        const int flow = d->GetFlowNo();

        const QString device = platform::comDevicePath(QStringLiteral("COM%1").arg(n));
        if (device.isEmpty())
            throw STDCommError(STDCommError::OpenFailed, QString());
        port.setPortName(device);
        port.setBaudRate(baud.toInt());
        port.setParity(parity == QLatin1String("N")   ? QSerialPort::NoParity
                       : parity == QLatin1String("E") ? QSerialPort::EvenParity
                                                      : QSerialPort::OddParity);
        port.setDataBits(dataBits == QLatin1String("7") ? QSerialPort::Data7 : QSerialPort::Data8);
        port.setStopBits(stopBits == QLatin1String("1") ? QSerialPort::OneStop : QSerialPort::TwoStop);
        if (!port.open(QIODevice::ReadWrite)) {
            // Settings an earlier process left on the device (a run killed with the port
            // open) can make ours a request the device reports as refused: once more from
            // a known state. A device that is missing or held by another is not touched.
            const QSerialPort::SerialPortError e = port.error();
            port.clearError();
            if (e == QSerialPort::DeviceNotFoundError || e == QSerialPort::PermissionError
                || e == QSerialPort::OpenError || !platform::resetTerminal(device) || !port.open(QIODevice::ReadWrite))
                throw STDCommError(STDCommError::OpenFailed, port.errorString());
        }
        d->lineHandshake = flow;
        d->applyHandshake(flow);
        port.clearError();
    } catch (const STDCommError &) {
        port.clearError();
        d->closeNow();
        fail(STDCommError::OpenFailed, kOpenFailedText);
    }

    if (d->ctsOn())
        return true;
    const QString text = QString::fromUtf16(kCtsOffText);
    const QString title = QString::fromUtf16(kMessageTitle);
    if (d->hook) {
        d->hook(text, title);
    } else {
        const QByteArray line = (title + QStringLiteral(": ") + text + QLatin1Char('\n')).toLocal8Bit();
        std::fputs(line.constData(), stderr);
    }
    d->closeNow();
    return false;
}

void STDComm::PortClose()
{
    QSerialPort &port = d->port;
    if (!port.isOpen())
        return;
    // Let queued output go, but never wait on a line that does not drain (flow control
    // held off, adapter gone): the time the queue needs at the line speed, capped.
    const int queued = d->outputQueued();
    if (queued > 0) {
        const qint64 needMs = qint64(queued) * d->charTimeUs() / 1000 + 100;
        const QDeadlineTimer deadline(qMin<qint64>(needMs, CloseDrainMaxMs));
        for (;;) {
            if (port.bytesToWrite() > 0)
                port.waitForBytesWritten(int(deadline.remainingTime()));
            port.clearError();
            if (d->outputQueued() == 0 || deadline.hasExpired() || !port.isOpen())
                break;
            d->pause(qMin<qint64>(deadline.remainingTime(), 10) * 1000);
        }
    }
    d->closeNow();
}

void STDComm::RecvBufClear()
{
    if (d->port.isOpen()) {
        d->port.clear(QSerialPort::Input);
        d->port.clearError();
    }
}

void STDComm::SendBufClear()
{
    if (d->port.isOpen()) {
        d->port.clear(QSerialPort::Output);
        d->port.clearError();
    }
}

QString STDComm::Port()
{
    d->Port = QStringLiteral("COM%1").arg(d->linePort);
    return d->Port;
}

void STDComm::setPort(const QString &value)
{
    d->Port = value;
    d->linePort = d->GetPortNo();
}

QString STDComm::BaudRate() const
{
    return d->BaudRate;
}
void STDComm::setBaudRate(const QString &value)
{
    d->BaudRate = value;
}
QString STDComm::Pality() const
{
    return d->Pality;
}
void STDComm::setPality(const QString &value)
{
    d->Pality = value;
}
QString STDComm::DataBit() const
{
    return d->DataBit;
}
void STDComm::setDataBit(const QString &value)
{
    d->DataBit = value;
}
QString STDComm::StopBit() const
{
    return d->StopBit;
}
void STDComm::setStopBit(const QString &value)
{
    d->StopBit = value;
}

QString STDComm::Flow()
{
    d->Flow = Private::GetFlowName(d->lineHandshake);
    return d->Flow;
}

void STDComm::setFlow(const QString &value)
{
    d->Flow = value;
    d->lineHandshake = d->GetFlowNo();
    d->applyHandshake(d->lineHandshake);
    d->port.clearError();
}

qint32 STDComm::TimeOut() const
{
    return d->TimeOut;
}
void STDComm::setTimeOut(qint32 ms)
{
    d->TimeOut = ms;
}
bool STDComm::EventsCheck() const
{
    return d->EventsCheck;
}
void STDComm::setEventsCheck(bool value)
{
    d->EventsCheck = value;
}

QString STDComm::OutputBuffer() const
{
    return d->OutputBuffer;
}
void STDComm::setOutputBuffer(const QString &value)
{
    d->OutputBuffer = value;
}

QString STDComm::InputBuffer()
{
    if (!d->port.isOpen())
        raiseLine(QStringLiteral("port is not open"));
    d->pullPending();
    const QByteArray bytes = d->inputLen == 0 ? d->port.readAll() : d->port.read(d->inputLen);
    d->InputBuffer = QString::fromLatin1(bytes);
    return d->InputBuffer;
}

QString STDComm::RecvError() const
{
    return d->RecvError;
}
void STDComm::setRecvError(const QString &value)
{
    d->RecvError = value;
}
bool STDComm::BSuccessFlag() const
{
    return d->BSuccessFlag;
}
void STDComm::setBSuccessFlag(bool value)
{
    d->BSuccessFlag = value;
}

qint32 STDComm::InputBufSize()
{
    d->InputBufSize = d->lineInBufSize;
    return d->InputBufSize;
}

void STDComm::setInputBufSize(qint32 value)
{
    d->InputBufSize = value;
    d->lineInBufSize = toShort(value);
}

qint32 STDComm::OutputBufSize()
{
    d->OutputBufSize = d->lineOutBufSize;
    return d->OutputBufSize;
}

void STDComm::setOutputBufSize(qint32 value)
{
    d->OutputBufSize = value;
    d->lineOutBufSize = toShort(value);
}

qint32 STDComm::RThreshold()
{
    d->RThreshold = d->lineThreshold;
    return d->RThreshold;
}

void STDComm::setRThreshold(qint32 value)
{
    d->RThreshold = value;
    d->lineThreshold = toShort(value);
}

qint32 STDComm::CommID() const
{
    return d->port.isOpen() ? qint32(d->port.handle()) : -1;
}

void STDComm::setMessageHook(MessageHook hook)
{
    d->hook = std::move(hook);
}

void STDComm::setWaitHook(WaitHook hook)
{
    d->waitHook = std::move(hook);
}

STDComm *CreateSTDComm()
{
    return new STDComm;
}

void DestroySTDComm(STDComm *comm)
{
    delete comm;
}
