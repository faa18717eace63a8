#pragma once

#include "queue/batch_outcome.h"
#include "queue/batch_progress.h"
#include "queue/encoderprogress.h"

#include "platform/groupleaderprocess.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <sys/types.h>

class BatchRows;
class FreeSpace;
class ProcessGroupControl;

// Converts the checked rows one after another, each by one run of the encoder
// helper. It owns the encoder process and its output parser, decides once how
// each row ended, and pauses, continues and ends the encoder's process group
// without ever waiting: a timer drives it and the processes report through
// signals. What happens is told through signals; the rows themselves are read
// through BatchRows and only their output path is ever changed.
class BatchRunner : public QObject
{
    Q_OBJECT
public:
    enum class Mode {
        Idle,    // no batch: at start and after a batch has ended
        Running, // Convert was pressed; rows are converted
        Stopped, // Stop was pressed (or the disk was full); output is only logged
    };
    Q_ENUM(Mode)

    static constexpr int tickMs = 100;
    static constexpr int defaultLingerGraceMs = 30000;
    static constexpr int earlierRunGraceMs = 30000;

    BatchRunner(BatchRows &rows, ProcessGroupControl &group, FreeSpace &freeSpace,
                QObject *parent = nullptr);
    ~BatchRunner() override;

    void setEncoderProgram(const QString &path);
    // How long an encoder may stay after its final statistics before it is ended.
    void setLingerGraceMs(int ms);

    Mode mode() const { return mode_; }
    bool isPaused() const { return paused; }
    // The row being converted; -1 between runs.
    int runningRow() const { return runRow; }
    // Whether the row has ended (finished or failed) in the current or last batch.
    bool rowHasEnded(int row) const { return tally.hasEnded(row); }
    // The encoder run that is running (0 when none) and the one that is paused.
    pid_t encoderPid() const;
    pid_t pausedPid() const { return suspendedPid; }

public slots:
    // Starts a batch over the checked rows; with none, the batch ends at once.
    void start();
    // Pauses the running encoder (or, while no encoder runs, keeps the next row
    // from starting). Pressed again while paused, it continues.
    void pause();
    // Continues after pause(); a pause still being applied is completed first.
    void resume();
    // Ends the running encoder and the batch; the running row is marked stopped.
    void stop();

signals:
    // Text for the log: the arguments of each run, the encoder's output, reasons.
    void logText(const QString &text);
    void rowStarted(int row);
    void rowProgress(int row, int percent);
    // The batch's percentage and the status line over it.
    void batchProgress(int percent, const QString &statusLine);
    // A row ended, once per mark: a row marked as failed keeps that mark.
    void rowEnded(int row, batch::RowOutcome outcome, const QString &reason);
    // The output's disk is full: the batch was stopped.
    void diskFull(const QString &folder);
    // The batch ended by itself; ranRows: whether it went through the list (false
    // when nothing was checked), so the action after the batch applies.
    void finished(bool ranRows);
    // The batch was stopped.
    void stopped();

private:
    void tick();
    bool checkedRowFrom(int row) const;
    void encoderEnded();
    void readOutput();
    void startRow(int row);
    void endRun();
    void endRow(int row, batch::RowOutcome outcome, const QString &reason);
    void handleEvent(const EncoderEvent &event);
    void showProgress(int secondsIntoRow);
    void finishBatch(bool ranRows);
    void suspendDone(pid_t pid, bool ok);
    // The next free name for the row's output in its folder, within `nameLimit` bytes.
    QString freeOutputPath(int row, const QString &outputPath, int nameLimit) const;

    BatchRows &rows;
    ProcessGroupControl &group;
    FreeSpace &freeSpace;
    GroupLeaderProcess encoder;
    QString encoderProgram;
    QString runOutput;              // the output path of the current run
    QTimer timer;

    Mode mode_ = Mode::Idle;
    int cursor = 0;                 // the next row the timer looks at
    int runRow = -1;                // the row the encoder converts
    pid_t runPid = 0;               // the encoder of that run
    bool paused = false;            // no new row starts
    pid_t suspendedPid = 0;         // the encoder group that pause() stopped
    bool lingerKill = false;        // the run was ended after its statistics line
    QElapsedTimer lingerClock;      // since the statistics line of the current run
    QElapsedTimer earlierRunClock;  // since a batch found an earlier run still alive
    bool earlierRunStopAsked = false;
    int lingerGraceMs = defaultLingerGraceMs;
    EncoderProgressParser parser;   // one per run
    batch::RunFacts facts;          // what the current run has reported
    batch::Tally tally;             // rows of this batch that have ended
    QSet<int> failedRows;           // rows of this batch marked as failed
    QElapsedTimer batchClock;
};
