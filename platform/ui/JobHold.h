#pragma once
// While a job holds the line (the start-up scan, a write, a re-read, the data clear) the
// window repaints and answers the desktop, but it is not the operator's: a click or a key
// made then is dropped rather than carried out when the job returns, a minute later; a
// busy cursor says so. A request to close a window is kept and served once the job has
// returned, except for windows whose close ends the program (the opening window); the
// program's own close() of a window is not held.
// Messages shown later wait, and samplers (the logger, the chart) take no sample: one that
// fell due runs once the job has returned.
//
// Input that comes while no hold exists is not touched.
#include <functional>

class QObject;
class QWidget;

namespace platform {

class JobHold
{
public:
    JobHold();
    ~JobHold();
    JobHold(const JobHold &) = delete;
    JobHold &operator=(const JobHold &) = delete;

    // True while a hold exists.
    static bool active();
    // Runs fn at the event loop's first turn after the last hold is gone: once per owner
    // however often it is asked meanwhile, and not at all when the owner is gone by then.
    static void afterJob(QObject *owner, std::function<void()> fn);
    // This window's close acts at once, also during a job.
    static void closeAtOnce(QWidget *window);
};

} // namespace platform
