#pragma once

#include "platform/processgroupcontrol.h"

#include <QSignalSpy>

// Test helpers: a request of a ProcessGroupControl and the signal that ends it.
namespace groupwait {

inline void registerTypes()
{
    qRegisterMetaType<pid_t>("pid_t");
    qRegisterMetaType<ProcessGroupControl::StopOutcome>();
}

// The outcome of forceStop; Refused when no answer came in time.
inline ProcessGroupControl::StopOutcome forceStop(ProcessGroupControl &control, pid_t pid)
{
    registerTypes();
    QSignalSpy done(&control, &ProcessGroupControl::stopDone);
    control.forceStop(pid);
    if (!done.wait(15000))
        return ProcessGroupControl::StopOutcome::Refused;
    return done.at(0).at(1).value<ProcessGroupControl::StopOutcome>();
}

// Whether suspend (or resume) reported success.
inline bool suspend(ProcessGroupControl &control, pid_t pid)
{
    registerTypes();
    QSignalSpy done(&control, &ProcessGroupControl::suspendDone);
    control.suspend(pid);
    return done.wait(35000) && done.at(0).at(1).toBool();
}

inline bool resume(ProcessGroupControl &control, pid_t pid)
{
    registerTypes();
    QSignalSpy done(&control, &ProcessGroupControl::resumeDone);
    control.resume(pid);
    return done.wait(35000) && done.at(0).at(1).toBool();
}

} // namespace groupwait
