// The yardstick of the start-up benchmark: a Qt program that shows one empty window,
// prints the monotonic time of its first paint ("painted <s>.<us>") and ends.
#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

class Bare : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_done)
            return;
        m_done = true;
        const qint64 ns = QDeadlineTimer::current(Qt::PreciseTimer).deadlineNSecs();
        std::printf("painted %lld.%06lld\n", ns / 1000000000, ns % 1000000000 / 1000);
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    }

private:
    bool m_done = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Bare w;
    w.resize(495, 400);
    w.show();
    return app.exec();
}
