#pragma once
// The handshake of the posters that send one channel after another (the all-channels
// Transmit and the all-channels file load): before posting the next channel they let
// the window and the scheduler run until the job they posted last has ended, which
// clears Write_busy, and the input made during it has been carried out. The wait sleeps
// in a local event loop between short checks; it never spins.
struct Model;

namespace busywait {

// Time between two looks at the flag while window events and scheduler ticks run.
constexpr int CheckMs = 10;

// True while Write_busy is set and a posted whole-channel job is still there to clear
// it, and after a send loop's job until the input made during it has been carried out
// (Write_loopTurn): a question that input raises stands before the next channel's chain,
// and the loop goes on once it is answered. A Write_busy that no pending job can clear
// any more (the scheduler is back at polling with nothing queued) is cleared here, so a
// poster never waits for nothing.
bool writeBusy(Model &m);

// Lets pending window events and timer ticks run for up to CheckMs. False when the
// program is ending (the event loops were told to quit): the caller stops at once.
bool yieldOnce(int ms = CheckMs);

// Yields until writeBusy() is false. False when the program is ending.
bool waitWhileBusy(Model &m);

} // namespace busywait
