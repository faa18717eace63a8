#pragma once

#include <QString>

// How one encoder run of a batch row ended, decided once from what was seen.
namespace batch {

enum class RowOutcome { Finished, Error, Stopped };

struct RunFacts
{
    bool stoppedByUser = false;  // Stop was pressed (or the disk was full) during the run
    bool refused = false;        // the output guard refused the row; the encoder did not run
    bool errorSeen = false;      // a decoding error or "Operation not permitted" was reported
    bool statisticsSeen = false; // the final statistics line arrived
    bool crashed = false;        // the encoder ended abnormally (signal, failed start)
    int exitCode = 0;
};

// Stopped when the user stopped it; otherwise finished only for a run that exited
// normally with code 0 after its statistics line and reported no error; anything
// else is an error, and an error seen once stays an error.
RowOutcome rowOutcome(const RunFacts &facts);

// The row's status word: "finished", "error" or "stopped".
QString statusWord(RowOutcome outcome);

} // namespace batch
