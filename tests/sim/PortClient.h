#pragma once
// The program's end of the simulator's pty, in plain POSIX: frames out, raw bytes in.
#include <QByteArray>
#include <QString>

class PortClient
{
public:
    PortClient() = default;
    ~PortClient();
    PortClient(const PortClient &) = delete;
    PortClient &operator=(const PortClient &) = delete;

    bool open(const QString &path, int baud = 9600);
    void close();
    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    bool setBaud(int baud);

    // STX body checksum ETX, the checksum computed apart from the simulator.
    static QByteArray frame(const QByteArray &body);

    void write(const QByteArray &bytes);
    // Sends a frame and collects bytes until a reply (ACK or NAK ... ETX) is complete or
    // timeoutMs passes. Everything read is returned, noise included. The default is for
    // replies that come: long enough for a loaded machine, and a complete one returns at once.
    QByteArray exchange(const QByteArray &body, int timeoutMs = 10000);
    QByteArray readReply(int timeoutMs = 10000);
    // Everything that arrives within ms.
    QByteArray readFor(int ms);

    // The reply part of collected bytes: from the last ACK/NAK up to the following ETX.
    static QByteArray replyOf(const QByteArray &raw);

private:
    int m_fd = -1;
};
