#pragma once
// The handshake of the posters that send one channel after another (the all-channels
// Transmit and the all-channels file load): before posting the next channel they let
// the window and the scheduler run until the job they posted last has ended, which
// clears Write_busy, and the input left waiting by the exchanges meanwhile has been
// carried out. The wait sleeps in a local event loop; the scheduler's tick that finds the
// loop free to post ends it at once, and a short check covers posters whose
// jobs some other scheduler serves. It never spins.
struct Model;

namespace busywait {

// Time between two looks at the flag while window events and scheduler ticks run.
constexpr int CheckMs = 10;

// Marks a send loop as running for its whole length (Model::Write_loops), whatever way
// it ends: while it runs, every exchange's waiting input has its turn before a post.
class SendLoop
{
public:
    explicit SendLoop(Model &m);
    ~SendLoop();
    SendLoop(const SendLoop &) = delete;
    SendLoop &operator=(const SendLoop &) = delete;

private:
    Model &m_model;
};

// True while Write_busy is set and a posted whole-channel job is still there to clear
// it, and after an exchange until the input left waiting by it has been carried out
// (Write_loopTurn): a question that input raises stands before the next channel's chain,
// and the loop goes on once it is answered. A Write_busy that no pending job can clear
// any more (the scheduler is back at polling with nothing queued) is cleared here, so a
// poster never waits for nothing.
bool writeBusy(Model &m);

// Lets pending window events and timer ticks run for up to ms, or until the scheduler
// ends the wait (Model::Write_loopWait, which names this wait meanwhile). False when the
// program is ending (the event loops were told to quit): the caller stops at once.
// The window stays the operator's here, and a question the input raises runs its own loop
// above this one, where the ticks poll. What must not run here: a poll once the loop may
// post (the tick ends the wait instead), and a job while a job runs (the scheduler's own
// guard). Tests: tst_linehold (sendLoopsPollNotBetweenChannels,
// transmitTakesInputBetweenChannels, closeWhileExitQuestionStands).
bool yieldOnce(Model &m, int ms = CheckMs);

// Yields until writeBusy() is false. False when the program is ending.
bool waitWhileBusy(Model &m);

} // namespace busywait
