#pragma once
// One turn of the event loop while the line is held: between two exchanges of a job and
// inside every reply wait (the link's wait hook). The window stays painted and answering
// the desktop, and an end request is seen.
//
// What must not run in these turns, and what keeps it out:
// - a second exchange or job: LineExchange refuses an exchange asked for in a yield; a
//   scheduler tick, a poll or a wake does nothing while a job runs;
// - a message box: LaterHold here, and the job hold;
// - in a job that drops input (JobHold::Input::Dropped), the operator's clicks, keys and
//   close box: let in here only for the job hold to drop them (the close is kept for the
//   job's end);
// - in a poll's exchange or a send loop's job (JobHold::Input::Waits), the operator's
//   input: left queued here, carried out once the exchange or job has returned;
// - the logger's and chart's samples while a job holds the line: they ask JobHold and
//   put the sample off.
// Tests: tst_line::noExchangeInsideYield, tst_linehold, tst_jobhold.
namespace platform {

void lineYield();

// The turn after a job that left the operator's input waiting (a send loop's job): that
// input is carried out now, before the line's next job. Timers wait for the turn's end,
// so no tick starts a job before the input; a dialog the input opens runs its own loop,
// where they fire as usual.
void waitingInputTurn();

} // namespace platform
