#pragma once

#include "platform/processgroupcontrol.h"

#include <QString>

// Suspends and resumes through the suspend helper holdix (waited for up to
// helperTimeoutMs, then killed); ends a group with signals.
class LinuxProcessGroupControl final : public ProcessGroupControl
{
public:
    static constexpr int helperTimeoutMs = 30000;
    static constexpr int maxResumeRuns = 4;
    static constexpr int defaultStopGraceMs = 5000;

    // helperPath: the holdix executable (defaultHelperPath() in the program).
    explicit LinuxProcessGroupControl(const QString &helperPath,
                                      int stopGraceMs = defaultStopGraceMs);

    // holdix in the program's folder.
    static QString defaultHelperPath();

    bool suspend(qint64 leaderPid) override;
    // Runs "holdix PID /r" again while it reports a suspend count above 0, at most
    // maxResumeRuns times.
    bool resume(qint64 leaderPid) override;
    StopOutcome forceStop(qint64 leaderPid) override;

private:
    QString helperPath_;
    int stopGraceMs_;
};
