/*
 * Stands in for ProcessGroupControl in tests. Each call appends a text entry such as "suspend 42"
 * to calls and returns the matching configured field, so a test can set the results and check the
 * order of calls.
 */
#pragma once

#include "platform/processgroupcontrol.h"

#include <QStringList>

// Records every call ("suspend 42", "resume 42", "forceStop 42") and answers
// with the configured results; touches no process.
class FakeProcessGroupControl final : public ProcessGroupControl
{
public:
    QStringList calls;
    bool suspendResult = true;
    bool resumeResult = true;
    StopOutcome stopOutcome = StopOutcome::Ended;

    bool suspend(qint64 leaderPid) override
    {
        calls << QStringLiteral("suspend %1").arg(leaderPid);
        return suspendResult;
    }
    bool resume(qint64 leaderPid) override
    {
        calls << QStringLiteral("resume %1").arg(leaderPid);
        return resumeResult;
    }
    StopOutcome forceStop(qint64 leaderPid) override
    {
        calls << QStringLiteral("forceStop %1").arg(leaderPid);
        return stopOutcome;
    }
};
