/*
 * Runs the checked rows of a BatchRows table one after another through a single encoder QProcess,
 * driven by a timer tick. A tick that finds the encoder stopped settles the run that ended, moves
 * the cursor to the next checked row and starts it. Encoder output passes through readOutput and
 * the progress parser into handleEvent, which fills the run's facts, the tally and the progress
 * signals. runRow names the row being run or is -1, and endRow emits each row's outcome once.
 * Stopping and pausing act on the encoder's process group.
 */
#include "queue/batchrunner.h"

#include "platform/freespace.h"
#include "platform/processgroupcontrol.h"
#include "queue/batch_arguments.h"
#include "queue/batchrows.h"
#include "rows/clocktext.h"
#include "rows/conversionjob.h"
#include "queue/outputguard.h"
#include "queue/outputnames.h"

#include <QDir>
#include <QFileInfo>

#include <signal.h>

BatchRunner::BatchRunner(BatchRows &rows, ProcessGroupControl &group, FreeSpace &freeSpace,
                         QObject *parent)
    : QObject(parent), rows(rows), group(group), freeSpace(freeSpace), encoder(this)
{
    connect(&timer, &QTimer::timeout, this, &BatchRunner::tick);
    connect(&encoder, &QProcess::readyReadStandardOutput, this, &BatchRunner::readOutput);
    connect(&encoder, &QProcess::readyReadStandardError, this, &BatchRunner::readOutput);
    // The finished signal only brings the next tick forward; the ended run is settled in tick or
    // stop, not here.
    connect(&encoder, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &BatchRunner::encoderEnded);
    connect(&group, &ProcessGroupControl::suspendDone, this, &BatchRunner::suspendDone);
}

BatchRunner::~BatchRunner()
{
    // The encoder's whole group ends with the runner, not only its leader.
    encoder.disconnect(this);
    const pid_t pid = pid_t(encoder.processId());
    // The pid > 1 test keeps -pid from being 0 or -1, which kill takes as the caller's own group
    // and as every process it may signal.
    if (encoder.state() != QProcess::NotRunning && pid > 1) {
        ::kill(-pid, SIGKILL);
        ::kill(pid, SIGKILL);
    }
}

void BatchRunner::setEncoderProgram(const QString &path)
{
    encoderProgram = path;
}

void BatchRunner::setLingerGraceMs(int ms)
{
    lingerGraceMs = ms;
}

pid_t BatchRunner::encoderPid() const
{
    // 0 unless running, so pause never addresses a process that is only starting or has ended.
    return encoder.state() == QProcess::Running ? pid_t(encoder.processId()) : 0;
}

// ---- Starting, driving and stopping -------------------------------------------

void BatchRunner::start()
{
    if (mode_ == Mode::Running)
        return; // a running batch is never started over
    // Every per-batch field is reset here, so a batch never inherits the cursor, ended rows or
    // failures of the one before.
    cursor = 0;
    mode_ = Mode::Running;
    paused = false;
    suspendedPid = 0;
    runRow = -1;
    tally.reset();
    failedRows.clear();
    batchClock.start();
    // An encoder still alive from an earlier run gets its time, then is ended.
    earlierRunStopAsked = false;
    // The clock runs only when an encoder survives from before; tick waits earlierRunGraceMs on it
    // before forcing that group to stop.
    if (encoder.state() != QProcess::NotRunning)
        earlierRunClock.start();
    else
        earlierRunClock.invalidate();

    bool anyChecked = false;
    for (int row = 0; row < rows.rowCount() && !anyChecked; ++row)
        anyChecked = rows.isChecked(row);
    if (!anyChecked) {
        // Nothing to convert: the batch ends at once, without the action after it.
        finishBatch(false);
        return;
    }
    timer.start(tickMs);
}

void BatchRunner::tick()
{
    // The timer is stopped on entry and restarted on each path that goes on, so a return without a
    // restart leaves the batch idle.
    timer.stop();
    if (mode_ != Mode::Running)
        return;
    switch (encoder.state()) {
    case QProcess::Running:
        timer.start(tickMs);
        // With no row being run, a running encoder is a survivor of an earlier batch; no row
        // starts until it is gone.
        if (runRow < 0) {
            if (!earlierRunStopAsked && earlierRunClock.isValid()
                && earlierRunClock.elapsed() >= earlierRunGraceMs) {
                earlierRunStopAsked = true;
                group.forceStop(pid_t(encoder.processId()));
            }
            return;
        }
        // An encoder that stays after its statistics line is ended once its grace is over.
        if (facts.statisticsSeen && !paused && !lingerKill && lingerClock.isValid()
            && lingerClock.elapsed() >= lingerGraceMs) {
            // lingerKill makes endRun count the forced end as a normal exit with code 0, since the
            // statistics had already arrived.
            lingerKill = true;
            emit logText(tr("The encoder stayed after its last row; it is ended."));
            group.forceStop(pid_t(encoder.processId()));
        }
        return;
    case QProcess::Starting:
        timer.start(tickMs);
        return;
    case QProcess::NotRunning:
        break;
    }

    // The run has ended: its last output is read and its outcome decided before anything else.
    if (runRow >= 0)
        endRun();
    // endRun can stop the batch (a full disk), so the mode is checked again.
    if (mode_ != Mode::Running)
        return;
    if (paused) {
        timer.start(tickMs);
        return;
    }
    // The batch ends with its last checked row, not after the unchecked rows below it.
    if (!checkedRowFrom(cursor)) {
        finishBatch(true);
        return;
    }
    // One row is taken per tick. Example: with row 0 unchecked and row 1 checked, one tick skips
    // row 0 and the next starts row 1.
    const int row = cursor++;
    if (rows.isChecked(row))
        startRow(row);
    // A refused row ends inside startRow without starting the encoder, leaving runRow at -1, so
    // the next tick moves straight on.
    if (mode_ == Mode::Running)
        timer.start(tickMs);
}

bool BatchRunner::checkedRowFrom(int row) const
{
    for (; row < rows.rowCount(); ++row) {
        if (rows.isChecked(row))
            return true;
    }
    return false;
}

// The next tick comes at once when a run ends, not up to a tick later.
void BatchRunner::encoderEnded()
{
    if (mode_ == Mode::Running && timer.isActive())
        timer.start(0);
}

QString BatchRunner::freeOutputPath(int row, const QString &outputPath, int nameLimit) const
{
    const QFileInfo info(outputPath);
    const QString folder = info.path() + QLatin1Char('/');
    QStringList outputs = rows.outputPaths();
    outputs.removeOne(outputPath); // the row's own
    // The row's own output is left out of the taken names so the row does not collide with itself;
    // every folder gets the same nameLimit.
    outputnames::UniqueOutputNames names(outputs, rows.sourcePaths(), outputnames::existsOnDisk,
                                         [nameLimit](const QString &) { return nameLimit; });
    return folder
           + names.claim(info.fileName(), folder, argumentSourcePath(rows.encoderArgs(row)),
                         rows.rowCount());
}

void BatchRunner::startRow(int row)
{
    QStringList args = rows.encoderArgs(row);
    const QStringList edits = rows.editList(row);
    // Facts are reset for each run, so nothing from the previous row reaches rowOutcome.
    facts = batch::RunFacts();

    // The guard runs before anything on disk is looked at; a refusal ends the row as an error with
    // the guard's reason.
    const outputguard::Verdict verdict = outputguard::checkOutput(
        argumentOutputPath(args), argumentSourcePath(args), rows.sourcePaths());
    if (!verdict.allowed) {
        facts.refused = true;
        endRow(row, batch::RowOutcome::Error, verdict.reason);
        return;
    }
    // Anything that has appeared under the output name since the row was added (a
    // link to a missing file too) is left alone, and a name longer than its folder
    // takes is shortened: the row writes the next free name that fits instead.
    const QString output = argumentOutputPath(args);
    if (!output.isEmpty()) {
        const QFileInfo info(output);
        const int nameLimit = outputnames::fileNameLimit(info.path());
        const bool taken = outputnames::existsOnDisk(output);
        if (taken || !outputnames::fits(info.fileName(), nameLimit)) {
            const QString free = freeOutputPath(row, output, nameLimit);
            // Even the claimed free name can be too long; the row is then refused rather than
            // started.
            if (!outputnames::fits(QFileInfo(free).fileName(), nameLimit)) {
                facts.refused = true;
                endRow(row, batch::RowOutcome::Error,
                       tr("Not converted: the name of the output file %1 is longer than its folder takes.")
                           .arg(QDir::toNativeSeparators(output)));
                return;
            }
            emit logText((taken ? tr("%1: %2 exists already; the output is written to %3.")
                                : tr("%1: the name of %2 is longer than its folder takes; the output is written to %3."))
                             .arg(rows.name(row), QDir::toNativeSeparators(output),
                                  QDir::toNativeSeparators(free)));
            rows.setOutputPath(row, free);
            // setOutputPath rewrites the row's argument list, so the list is read again before the
            // run copy is built.
            args = rows.encoderArgs(row);
        }
    }

    const QStringList runArgs =
        batch::argumentsForRun(args, edits, batch::watermarkImagePresent(edits));
    for (const QString &arg : runArgs)
        emit logText(arg);
    // runOutput comes from the run copy, which is the file the disk-full and saved-as handling
    // look at.
    runOutput = argumentOutputPath(runArgs);
    parser = EncoderProgressParser();
    lingerKill = false;
    lingerClock.invalidate();
    // runRow is set before the encoder starts, so output arriving at once is credited to this row.
    runRow = row;
    emit rowStarted(row);
    encoder.start(encoderProgram, runArgs, QIODevice::ReadWrite);
}

void BatchRunner::endRun()
{
    const int row = runRow;
    // Events still held by the parser are handled first; one of them can stop the batch, which
    // clears runRow.
    for (const EncoderEvent &event : parser.finish())
        handleEvent(event);
    if (runRow != row)
        return; // the run was stopped while its last words were read
    runRow = -1;
    if (lingerKill) {
        facts.crashed = false;
        facts.exitCode = 0;
    } else {
        facts.crashed = encoder.exitStatus() == QProcess::CrashExit;
        facts.exitCode = encoder.exitCode();
    }
    // A start that failed counts as a crash, unless the linger timeout ended the run.
    const bool notStarted = !lingerKill && encoder.error() == QProcess::FailedToStart;
    if (notStarted)
        facts.crashed = true;
    const batch::RowOutcome outcome = batch::rowOutcome(facts);
    QString reason;
    // A reason is built only when no error line was reported, since a reported error already gave
    // its own line as the reason.
    if (outcome == batch::RowOutcome::Error && !facts.errorSeen) {
        if (notStarted)
            reason = tr("the encoder could not be started (%1)").arg(encoder.errorString());
        else if (facts.crashed)
            reason = tr("the encoder could not run or ended abnormally");
        else if (facts.exitCode != 0)
            reason = tr("the encoder ended with exit code %1").arg(facts.exitCode);
        else
            reason = tr("the encoder ended without its final statistics");
        // The parser's lastOtherLine, trimmed, is appended when it is not empty.
        const QString lastWords = parser.lastOtherLine().trimmed();
        if (!lastWords.isEmpty())
            reason += QStringLiteral(": ") + lastWords;
    }
    endRow(row, outcome, reason);
}

void BatchRunner::endRow(int row, batch::RowOutcome outcome, const QString &reason)
{
    // Rows outside the current table are ignored.
    if (row < 0 || row >= rows.rowCount())
        return;
    // The tally adds the row's seconds only once, so an error event followed by endRun does not
    // count the row twice.
    tally.endRow(row, rows.durationSeconds(row));
    if (!reason.isEmpty())
        emit logText(tr("%1: error: %2").arg(rows.name(row), reason));
    // A row is marked once; an error stays an error.
    if (!failedRows.contains(row)) {
        // Example: a decode error ends row 3 as Error and emits rowEnded; when the encoder then
        // exits, endRun reaches here with Error again and nothing more is emitted.
        if (outcome == batch::RowOutcome::Error)
            failedRows.insert(row);
        emit rowEnded(row, outcome, reason);
    }
    showProgress(0);
}

void BatchRunner::stop()
{
    // The mode is set first, so handleEvent and readOutput ignore anything that arrives from here
    // on.
    mode_ = Mode::Stopped;
    // A run that ended before its tick came is settled first.
    if (encoder.state() == QProcess::NotRunning && runRow >= 0)
        endRun();
    // A row still running is marked Stopped before its group is ended; runRow is already -1 when
    // it exits, so the exit is never settled as an error.
    if (encoder.state() != QProcess::NotRunning) {
        const int row = runRow;
        runRow = -1;
        if (row >= 0) {
            facts.stoppedByUser = true;
            endRow(row, batch::RowOutcome::Stopped, QString());
        }
        // Only the group of our own encoder run is ended, paused or not.
        group.forceStop(pid_t(encoder.processId()));
    }
    runRow = -1;
    timer.stop();
    paused = false;
    suspendedPid = 0;
    emit batchProgress(0, QString());
    emit stopped();
}

// ranRows is false only when start finds no checked row.
void BatchRunner::finishBatch(bool ranRows)
{
    mode_ = Mode::Idle;
    timer.stop();
    cursor = 0;
    runRow = -1;
    paused = false;
    suspendedPid = 0;
    emit batchProgress(0, QString());
    emit finished(ranRows);
}

// ---- The encoder's output ----------------------------------------------------------

void BatchRunner::readOutput()
{
    // Only standard error is logged and parsed; standard output is read only to empty it.
    encoder.readAllStandardOutput();
    QByteArray bytes = encoder.readAllStandardError();
    // Everything from the first NUL byte on is dropped, for the log and the parser alike.
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    const QString text = QString::fromLocal8Bit(bytes);
    emit logText(text);
    // The text is logged even with no row running, as happens with a survivor of an earlier batch.
    if (mode_ != Mode::Running || runRow < 0)
        return;
    const int row = runRow;
    const QString mark = EncoderProgressParser::logMark(text, row >= rows.rowCount() - 1);
    if (!mark.isEmpty())
        emit logText(mark);
    for (const EncoderEvent &event : parser.feed(bytes)) {
        // An event can stop the batch or end the run; the rest of the chunk is then dropped.
        if (mode_ != Mode::Running || runRow != row)
            break;
        handleEvent(event);
    }
}

void BatchRunner::handleEvent(const EncoderEvent &event)
{
    if (mode_ != Mode::Running || runRow < 0)
        return;
    const int row = runRow;
    const int rowSeconds = rows.durationSeconds(row);

    switch (event.kind) {
    case EncoderEvent::Progress:
        // Progress after the statistics line, or after an error ended the row, is ignored.
        if (tally.hasEnded(row))
            return;
        emit rowProgress(row, batch::rowPercent(event.seconds, rowSeconds));
        showProgress(event.seconds);
        return;
    case EncoderEvent::Statistics:
        // The statistics line credits the row's seconds at once, and lingerClock starts timing how
        // long the encoder stays after it.
        facts.statisticsSeen = true;
        lingerClock.start();
        emit rowProgress(row, 100);
        tally.endRow(row, rowSeconds);
        showProgress(0);
        return;
    case EncoderEvent::DecodeError:
        emit logText(QStringLiteral("BIG Error while decoding stream"));
        facts.errorSeen = true;
        // The row ends as an error at once while the encoder may keep running; endRun settles the
        // run later without a second rowEnded.
        endRow(row, batch::RowOutcome::Error, event.line.trimmed());
        return;
    case EncoderEvent::OperationNotPermitted: {
        emit logText(QStringLiteral("BIG Operation not permitted"));
        facts.errorSeen = true;
        endRow(row, batch::RowOutcome::Error, event.line.trimmed());
        const QString folder = QFileInfo(runOutput).absolutePath();
        // Either test is enough to stop the batch.
        const bool full = batch::diskIsFull(freeSpace.bytesAvailable(folder))
                          || batch::reportsFullDisk(event.line);
        if (!full)
            return;
        emit logText(tr("The disk of %1 is full: the batch stops.").arg(folder));
        stop();
        emit diskFull(folder);
        return;
    }
    case EncoderEvent::SavedAs: {
        // A file saved at the output name during the run was kept: the row shows
        // the name its output took instead (always beside the one asked for).
        const QString saved = EncoderProgressParser::savedOutputPath(event.line, runOutput);
        // A saved name is taken over only when it differs from the requested one and lies in the
        // same folder.
        if (!saved.isEmpty() && QFileInfo(saved).absolutePath() == QFileInfo(runOutput).absolutePath()
            && saved != runOutput) {
            rows.setOutputPath(row, saved);
            runOutput = saved;
        }
        return;
    }
    }
}

void BatchRunner::showProgress(int secondsIntoRow)
{
    // The batch is the rows that have ended plus the checked rows still ahead
    // (the current one included), so unchecking a waiting row drops it.
    const int from = runRow >= 0 ? runRow : cursor;
    int aheadSeconds = 0;
    int aheadRows = 0;
    for (int row = qMax(0, from); row < rows.rowCount(); ++row) {
        if (!rows.isChecked(row) || tally.hasEnded(row))
            continue;
        ++aheadRows;
        aheadSeconds += rows.durationSeconds(row);
    }
    // A row that has ended already has its seconds in done, so its position is not added again.
    if (runRow < 0 || tally.hasEnded(runRow))
        secondsIntoRow = 0;
    const int done = tally.doneSeconds();
    const int rowsEnded = tally.rowsEnded();
    // Example: 120 seconds done, 180 ahead (a 60-second current row included) and 30 seconds into
    // the row give (30 + 120) * 100 / 300 = 50%.
    const int totalSeconds = done + aheadSeconds;
    const int overall = batch::overallPercent(secondsIntoRow, done, totalSeconds, rowsEnded,
                                              rowsEnded + aheadRows);
    const qint64 elapsedMs = batchClock.isValid() ? batchClock.elapsed() : 0;
    // Remaining time uses the same units as the percentage: 60000 ms for 150 of 300 seconds leaves
    // 60000 ms.
    const qint64 remaining =
        totalSeconds > 0
            ? batch::remainingMs(elapsedMs, qint64(secondsIntoRow) + done, totalSeconds)
            : batch::remainingMs(elapsedMs, rowsEnded, rowsEnded + aheadRows);
    emit batchProgress(overall, batch::statusLine(overall, secondsToClock(int(elapsedMs / 1000)),
                                                  secondsToClock(int(remaining / 1000))));
}

// ---- Pausing and continuing ----------------------------------------------------------

void BatchRunner::pause()
{
    // A second pause while a run is suspended continues it, so pause acts as a toggle.
    if (suspendedPid > 0) {
        resume();
        return;
    }
    const pid_t pid = encoderPid();
    if (pid > 0) {
        // suspendedPid is recorded before the request, and suspendDone clears it if the suspension
        // failed.
        suspendedPid = pid;
        group.suspend(pid);
    }
    // paused is set even with no encoder running, so tick holds back the next row.
    paused = true;
}

void BatchRunner::resume()
{
    // Only the run that was paused is continued; the request follows the pause.
    if (suspendedPid > 0 && encoderPid() == suspendedPid)
        group.resume(suspendedPid);
    suspendedPid = 0;
    paused = false;
}

void BatchRunner::suspendDone(pid_t pid, bool ok)
{
    // A failure reported for another pid leaves the current pause alone.
    if (!ok && pid == suspendedPid)
        suspendedPid = 0; // nothing was paused: there is nothing to continue
}
