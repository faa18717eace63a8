/*
 * Turns the facts gathered during one encoder run into a single outcome and maps that outcome to
 * the row's status word.
 */
#include "queue/batch_outcome.h"

namespace batch {

RowOutcome rowOutcome(const RunFacts &facts)
{
    // A stop outranks any error seen before it.
    if (facts.stoppedByUser)
        return RowOutcome::Stopped;
    if (facts.refused || facts.errorSeen || facts.crashed || facts.exitCode != 0
        || !facts.statisticsSeen)
        return RowOutcome::Error;
    return RowOutcome::Finished;
}

QString statusWord(RowOutcome outcome)
{
    switch (outcome) {
    case RowOutcome::Finished:
        return QStringLiteral("finished");
    case RowOutcome::Error:
        return QStringLiteral("error");
    case RowOutcome::Stopped:
        break;
    }
    return QStringLiteral("stopped");
}

} // namespace batch
