#pragma once
// The controller's side of a pseudo-terminal, scripted byte for byte, for line tests.
// The link blocks its thread while it waits for a reply, so the peer runs in a forked
// child: for each request frame (STX..ETX) it receives it plays the next step of its
// script. The test process can also write to the line directly (unsolicited bytes).
#include <QByteArray>
#include <QList>
#include <QString>

#include <sys/types.h>

class PtyPeer
{
public:
    struct Step {
        QByteArray reply;    // bytes written back
        int delayMs = 0;     // before the first byte
        int chunk = 0;       // bytes per write, 0 = all at once
        int gapMs = 0;       // between chunks
        int floodMs = 0;     // after the reply: noise without ETX for this long
        bool vanish = false; // the device goes away instead of answering
    };

    PtyPeer();
    ~PtyPeer();
    PtyPeer(const PtyPeer &) = delete;
    PtyPeer &operator=(const PtyPeer &) = delete;

    bool isValid() const { return m_master >= 0; }
    QString devicePath() const { return m_device; }

    // deaf: never reads the line (output backs up on the link's side).
    void start(const QList<Step> &script, bool deaf = false);
    void stop();
    QList<QByteArray> received();        // request frames, in order (stops the child first)
    void write(const QByteArray &bytes); // from the test process, now
    // From the test process on the link's side of the line, as a request from the link
    // would go: the peer answers it by its script, and the answer waits there unread.
    void writeAsLink(const QByteArray &bytes);
    // Waits, without running any event loop, until the link's side of the line holds at
    // least `bytes` unread characters (what the peer or write() sent has arrived there);
    // false after timeoutMs. The link takes nothing from the line meanwhile, as long as no
    // event loop runs.
    bool waitArrived(int bytes, int timeoutMs = 2000) const;
    void vanish();        // close every master side: the device is gone
    void releaseMaster(); // only the child keeps the line; it goes when the child does

private:
    int m_master = -1;
    int m_slave = -1; // held so the line exists before and between opens
    int m_log[2] = {-1, -1};
    int m_ctl[2] = {-1, -1};
    pid_t m_child = -1;
    QString m_device;
    QList<QByteArray> m_frames;
};
