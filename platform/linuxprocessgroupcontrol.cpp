#include "platform/linuxprocessgroupcontrol.h"

#include "platform/procstat.h"
#include "platform/programfolder.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <signal.h>
#include <unistd.h>

namespace {

constexpr int stopPollMs = 10;
constexpr int killSettleMs = 1000;

struct HelperRun
{
    bool ok = false;
    QByteArray standardError;
};

HelperRun runHelper(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess helper;
    helper.start(program, arguments, QIODevice::ReadWrite);
    HelperRun run;
    if (!helper.waitForFinished(timeoutMs)) {
        helper.kill();
        helper.waitForFinished(1000);
        return run;
    }
    run.ok = helper.exitStatus() == QProcess::NormalExit && helper.exitCode() == 0;
    run.standardError = helper.readAllStandardError();
    return run;
}

// What forceStop signals: the group (negative id) that the child leads, or the
// child alone when it leads none; 0 when the id is not a child of this program.
qint64 stopTarget(qint64 leaderPid)
{
    ProcStat leader;
    if (!readProcStat(leaderPid, &leader) || leader.parentPid != ::getpid())
        return 0;
    if (leader.groupId == leaderPid)
        return liveGroupMembers(leaderPid).isEmpty() ? 0 : -leaderPid;
    return leader.state == 'Z' ? 0 : leaderPid;
}

bool targetAlive(qint64 target)
{
    if (target < 0)
        return !liveGroupMembers(-target).isEmpty();
    ProcStat stat;
    return readProcStat(target, &stat) && stat.state != 'Z';
}

void waitUntilGone(qint64 target, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (targetAlive(target) && waited.elapsed() < timeoutMs)
        QThread::msleep(stopPollMs);
}

} // namespace

LinuxProcessGroupControl::LinuxProcessGroupControl(const QString &helperPath, int stopGraceMs)
    : helperPath_(helperPath), stopGraceMs_(stopGraceMs)
{
}

QString LinuxProcessGroupControl::defaultHelperPath()
{
    return programfolder::path() + QStringLiteral("/holdix");
}

bool LinuxProcessGroupControl::suspend(qint64 leaderPid)
{
    return runHelper(helperPath_, {QString::number(leaderPid)}, helperTimeoutMs).ok;
}

bool LinuxProcessGroupControl::resume(qint64 leaderPid)
{
    const QStringList arguments{QString::number(leaderPid), QStringLiteral("/r")};
    for (int run = 0; run < maxResumeRuns; ++run) {
        const HelperRun result = runHelper(helperPath_, arguments, helperTimeoutMs);
        if (!result.ok)
            return false;
        if (result.standardError.trimmed().toInt() <= 0)
            return true;
    }
    return false;
}

ProcessGroupControl::StopOutcome LinuxProcessGroupControl::forceStop(qint64 leaderPid)
{
    if (leaderPid <= 1 || leaderPid == ::getpgrp() || leaderPid == ::getpid())
        return StopOutcome::Refused;
    const qint64 target = stopTarget(leaderPid);
    if (target == 0)
        return StopOutcome::NotRunning;

    ::kill(static_cast<pid_t>(target), SIGTERM);
    ::kill(static_cast<pid_t>(target), SIGCONT);
    QElapsedTimer grace;
    grace.start();
    while (targetAlive(target)) {
        if (grace.elapsed() >= stopGraceMs_) {
            ::kill(static_cast<pid_t>(target), SIGKILL);
            waitUntilGone(target, killSettleMs);
            return StopOutcome::Killed;
        }
        QThread::msleep(stopPollMs);
    }
    return StopOutcome::Ended;
}
