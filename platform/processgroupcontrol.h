#pragma once

#include <QObject>

#include <sys/types.h>

// Pauses, continues and ends the process group that one encoder run leads. The
// encoder is started as a GroupLeaderProcess, so its process id names the group;
// the id always comes from the program's own process object.
//
// Nothing here blocks: every request is carried out in the background and ends
// with its signal. Pausing and continuing run in the order they were asked for,
// one after another, so a continue asked while a pause is still being applied
// follows it.
class ProcessGroupControl : public QObject
{
    Q_OBJECT
public:
    enum class StopOutcome {
        NotRunning, // no child of this program with that id is alive: nothing was sent
        Ended,      // the group ended after SIGTERM
        Killed,     // the group outlived the grace time and was killed
        Refused,    // the id is 0, 1, this program or this program's own group
    };
    Q_ENUM(StopOutcome)

    using QObject::QObject;
    ~ProcessGroupControl() override = default;

    // Stops every process of the group; suspendDone tells whether that worked.
    virtual void suspend(pid_t leaderPid) = 0;
    // Continues every process of the group; resumeDone tells whether that worked.
    virtual void resume(pid_t leaderPid) = 0;
    // Ends the group that the child leads (the child alone when it leads none):
    // SIGTERM at once (a paused group is continued so that it can act on it), then
    // SIGKILL for whatever is still alive after the grace time; stopDone tells how
    // it ended. Pauses and continues still waiting for that group are dropped.
    virtual void forceStop(pid_t leaderPid) = 0;

    // Whether a pause or continue is being applied or waits for its turn.
    virtual bool busy() const = 0;

signals:
    void suspendDone(pid_t leaderPid, bool ok);
    void resumeDone(pid_t leaderPid, bool ok);
    void stopDone(pid_t leaderPid, ProcessGroupControl::StopOutcome outcome);
};
