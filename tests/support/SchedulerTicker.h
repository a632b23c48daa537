#pragma once
// Runs the scheduler's ticks back to back from the event loop, as the program's timer does.
#include "line/LineWork.h"

#include <QTimer>

struct Ticker {
    explicit Ticker(LineWork &w)
    {
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, &timer, [&w] { w.scheduledTick(); });
        timer.start();
    }
    QTimer timer;
};
