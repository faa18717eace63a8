/*
 * Plain progress arithmetic for a batch: percentages clamped to 0..100, remaining time
 * extrapolated from elapsed time, full-disk tests and the status line. Tally records which rows
 * have ended and sums their seconds, so each row is counted once.
 */
#include "queue/batch_progress.h"

namespace batch {

namespace {

int percentOf(qint64 part, qint64 whole)
{
    if (whole <= 0)
        return 0;
    // The 64-bit product keeps precision before dividing: 45 of 60 gives 75, and a part past the
    // whole clamps to 100.
    return static_cast<int>(qBound<qint64>(0, part * 100 / whole, 100));
}

} // namespace

bool diskIsFull(qint64 freeBytes)
{
    return freeBytes >= 0 && freeBytes < diskFullBelowBytes;
}

bool reportsFullDisk(const QString &line)
{
    return line.contains(QLatin1String("No space left on device"))
           || line.contains(QLatin1String("Disk quota exceeded"));
}

int rowPercent(int secondsIntoRow, int rowSeconds)
{
    return percentOf(secondsIntoRow, rowSeconds);
}

int overallPercent(int secondsIntoRow, int doneSeconds, int totalSeconds, int rowsEnded,
                   int rowsTotal)
{
    if (totalSeconds <= 0)
        return percentOf(rowsEnded, rowsTotal);
    // Example: 30 seconds into a row after 120 done, out of 300, gives 50.
    return percentOf(qint64(secondsIntoRow) + doneSeconds, totalSeconds);
}

qint64 remainingMs(qint64 elapsedMs, qint64 doneUnits, qint64 totalUnits)
{
    if (doneUnits <= 0)
        return 0;
    // Example: 30000 ms for 25 of 100 units gives 30000 * 100 / 25 - 30000 = 90000 ms.
    const double remaining = double(elapsedMs) * double(totalUnits) / double(doneUnits)
                             - double(elapsedMs);
    return remaining > 0 ? static_cast<qint64>(remaining) : 0;
}

QString statusLine(int overall, const QString &elapsed, const QString &remaining)
{
    // At 100 the line is empty, so a completed batch shows no status.
    if (overall < 0 || overall > 99)
        return QString();
    return QStringLiteral("Total progress:  %1%     Elapsed Time:  %2     Remaining Time:  %3")
        .arg(overall)
        .arg(elapsed, remaining);
}

void Tally::reset()
{
    endedRows.clear();
    done = 0;
}

bool Tally::endRow(int row, int rowSeconds)
{
    if (endedRows.contains(row))
        return false;
    endedRows.insert(row);
    // A negative duration adds nothing.
    done += qMax(0, rowSeconds);
    return true;
}

} // namespace batch
