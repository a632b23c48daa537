#pragma once
// The pseudo-terminal the program opens as its serial port. The simulator holds the
// master side and keeps one descriptor of the slave open itself, so the master never
// sees a hang-up while the program closes and reopens the port.
#include <QString>

namespace sim {

class Pty
{
public:
    Pty() = default;
    ~Pty() { close(); }
    Pty(const Pty &) = delete;
    Pty &operator=(const Pty &) = delete;

    // Opens a new pty in raw mode at the given speed; false with *error set.
    bool open(int baud, QString *error);
    void close(); // the port vanishes (the link, if any, is removed)
    bool isOpen() const { return m_master >= 0; }

    int masterFd() const { return m_master; }
    QString slavePath() const { return m_slavePath; }

    // A symlink to the slave kept while the pty is open; refuses to replace anything but
    // a symlink.
    bool setLink(const QString &path, QString *error);

    // Speed the program last set on its side (0 when unknown).
    int programBaud() const;

private:
    bool makeLink(QString *error);
    void removeLink();

    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
    QString m_link;
};

} // namespace sim
