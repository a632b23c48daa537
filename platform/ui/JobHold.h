#pragma once
// While a job holds the line (the start-up scan, a write, a re-read, the data clear) the
// window repaints and answers the desktop, but it is not the operator's: a click or a key
// made then is dropped rather than carried out when the job returns, a minute later; a
// busy cursor says so. A request to close a window is kept and served once the job has
// returned, with the window's close(), except for windows whose close ends the program
// (the opening window); the program's own close() of a window is not held.
// Messages shown later wait, and samplers (the logger, the chart) take no sample: one that
// fell due runs once the job has returned.
//
// A hold of the all-channels send loops (the Transmit, the all-channels file load) leaves
// the window the operator's: input is not dropped but waits for the job's end (the line's
// yields leave it queued), no busy cursor shows, and closes wait the same way; messages
// and samples wait as for any hold.
//
// Input that comes while no hold exists is not touched.
#include <functional>

class QObject;
class QWidget;

namespace platform {

class JobHold
{
public:
    enum class Input {
        Dropped, // the operator's input made meanwhile is dropped
        Waits    // it waits for the hold's end (the holder's yields leave it queued)
    };
    explicit JobHold(Input input = Input::Dropped);
    ~JobHold();
    JobHold(const JobHold &) = delete;
    JobHold &operator=(const JobHold &) = delete;

    // True while a hold exists.
    static bool active();
    // True while a hold that drops input exists.
    static bool dropsInput();
    // Runs fn at the event loop's first turn after the last hold is gone: once per owner
    // however often it is asked meanwhile, and not at all when the owner is gone by then.
    static void afterJob(QObject *owner, std::function<void()> fn);
    // This window's close acts at once, also during a job.
    static void closeAtOnce(QWidget *window);

private:
    Input m_input;
};

} // namespace platform
