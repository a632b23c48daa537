#pragma once
// Log of the line, one line per event, appended and flushed line by line:
//   <monotonic seconds, 6 decimals> <TAG> <payload>
// TAG RX: a request frame as received (STX..ETX); TX: a reply as sent (garbage included);
// JUNK: received bytes outside a frame; EV: what the simulator did (commands, silence).
// RX/TX/JUNK payloads are escaped (Frame.h escape()).
#include <QByteArray>
#include <QString>

namespace sim {

class LineLog
{
public:
    LineLog() = default;
    ~LineLog();
    LineLog(const LineLog &) = delete;
    LineLog &operator=(const LineLog &) = delete;

    bool open(const QString &path, QString *error);
    void bytes(qint64 atNs, const char *tag, const QByteArray &raw);
    void event(qint64 atNs, const QString &text);

private:
    void write(qint64 atNs, const char *tag, const QString &payload);
    int m_fd = -1;
};

} // namespace sim
