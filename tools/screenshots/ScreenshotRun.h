#pragma once
// Drives the running main window through its pages and saves a picture of each: waits for
// the start-up scan and some polls, then switches page by page, lets the refresh catch
// up and grabs the window. Everything happens from the event loop, as an operator would
// click through the program.
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <vector>

class MainDisp;

class ScreenshotRun : public QObject
{
    Q_OBJECT
public:
    struct Options {
        QString outDir;
        int chartSeconds = 120; // how long the chart runs before its picture
        int minPolls = 60;      // poll steps after the scan before the first picture
        int timeoutSec = 300;   // the whole run gives up after this
    };

    ScreenshotRun(MainDisp &main, Options options, QObject *parent = nullptr);

    // Starts the line work and the sequence; the event loop runs it. finished(code) ends it.
    void start();
    QStringList saved() const { return m_saved; }

signals:
    void finished(int exitCode);

private:
    struct Step {
        std::function<void()> action;
        int waitAfterMs;
    };
    void scanDone();
    void pollDone();
    void buildSteps();
    void runNext();
    void shot(const QString &name);
    void fail(const QString &why);
    void page(int index);

    MainDisp &m_main;
    Options m_opt;
    std::vector<Step> m_steps;
    size_t m_next = 0;
    bool m_scanDone = false;
    bool m_sequenceStarted = false;
    bool m_done = false;
    int m_pollsAfterScan = 0;
    QTimer m_watchdog;
    QStringList m_saved;
};
