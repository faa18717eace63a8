#pragma once

#include <QtGlobal>

// Pauses, continues and ends the process group that one encoder run leads. The
// encoder is started as a GroupLeaderProcess, so its process id names the group;
// the id always comes from the program's own process object.
class ProcessGroupControl
{
public:
    enum class StopOutcome {
        NotRunning, // no child of this program with that id is alive: nothing was sent
        Ended,      // the group ended after SIGTERM
        Killed,     // the group outlived the grace time and was killed
        Refused,    // the id is 0, 1, this program or this program's own group
    };

    virtual ~ProcessGroupControl() = default;

    // Stops every process of the group; false when that failed.
    virtual bool suspend(qint64 leaderPid) = 0;
    // Continues every process of the group; false when that failed.
    virtual bool resume(qint64 leaderPid) = 0;
    // Ends the group that the child leads (the child alone when it leads none):
    // SIGTERM (a paused group is continued so that it can act on it), then
    // SIGKILL for whatever is still alive after the grace time. Blocks until then.
    virtual StopOutcome forceStop(qint64 leaderPid) = 0;
};
