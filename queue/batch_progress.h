#pragma once

#include <QSet>
#include <QString>
#include <QtGlobal>

// The arithmetic of a batch's progress: numbers in, numbers out. The encoder's
// texts are read elsewhere; seconds here are whole seconds of the source.
namespace batch {

// The notice about a full disk comes when fewer bytes than this are free.
constexpr qint64 diskFullBelowBytes = 5 * 1024;

// Whether the output volume counts as full; an unknown amount (negative) does not.
bool diskIsFull(qint64 freeBytes);

// Whether the encoder's "Operation not permitted" line says that the disk ran out
// of space. The encoder removes its partial output before it ends, so the free
// space read afterwards no longer shows the disk that was full while it wrote.
bool reportsFullDisk(const QString &line);

// The row's percentage, 0..100; 0 while the row's length is unknown (0 seconds).
int rowPercent(int secondsIntoRow, int rowSeconds);

// The batch's percentage, 0..100: by seconds of the checked rows, or, when their
// total is 0 seconds, by rows ended out of the rows of the batch.
int overallPercent(int secondsIntoRow, int doneSeconds, int totalSeconds, int rowsEnded,
                   int rowsTotal);

// The time still needed when done of total units took elapsedMs; 0 while nothing is done.
qint64 remainingMs(qint64 elapsedMs, qint64 doneUnits, qint64 totalUnits);

// The status line over the overall bar, or an empty text when the overall
// percentage is not within 0..99. elapsed and remaining are clock texts.
QString statusLine(int overall, const QString &elapsed, const QString &remaining);

// The rows of one batch that have ended (finished or failed), each counted once.
class Tally
{
public:
    // A new batch.
    void reset();
    // Counts a row's seconds once; false when the row had already ended.
    bool endRow(int row, int rowSeconds);
    bool hasEnded(int row) const { return endedRows.contains(row); }
    int doneSeconds() const { return done; }
    int rowsEnded() const { return endedRows.size(); }

private:
    QSet<int> endedRows;
    int done = 0;
};

} // namespace batch
