/*
 * Pauses and continues process groups by running an external helper program, one request at a time
 * from a queue, and ends groups directly with signals. suspend and resume append a request;
 * startNext runs the helper for the request at the head, and helperEnded removes it, may repeat a
 * resume, emits the result and starts the next. forceStop sends SIGTERM and SIGCONT, and a polled
 * Stop escalates to SIGKILL once the grace period passes. All results arrive as signals.
 */
#include "platform/linuxprocessgroupcontrol.h"

#include "platform/procstat.h"
#include "platform/programfolder.h"

#include <QElapsedTimer>

#include <signal.h>
#include <unistd.h>

namespace {

constexpr int stopPollMs = 20;
// How long to wait after SIGKILL for the target to disappear; after that, Killed is reported
// anyway.
constexpr int killSettleMs = 1000;

// What forceStop signals: the group (negative id) that the child leads, or the
// child alone when it leads none; 0 when the id is not a live child of this program.
pid_t stopTarget(pid_t leaderPid)
{
    // Only a child of this process is ever signalled; any other id gives 0. Example: child 4242
    // that leads its own group gives -4242, so kill reaches every member of the group.
    ProcStat leader;
    if (!readProcStat(leaderPid, &leader) || leader.parentPid != ::getpid())
        return 0;
    if (leader.groupId == leaderPid)
        return liveGroupMembers(leaderPid).isEmpty() ? 0 : -leaderPid;
    return leader.state == 'Z' ? 0 : leaderPid;
}

bool targetAlive(pid_t target)
{
    // A negative target is the group and counts as alive while any member lives; a positive target
    // counts as alive while it exists and is not a zombie.
    if (target < 0)
        return !liveGroupMembers(-target).isEmpty();
    ProcStat stat;
    return readProcStat(target, &stat) && stat.state != 'Z';
}

} // namespace

// One forceStop in progress. clock times first the grace period and, after SIGKILL, the settle
// period; poll is owned by the Stop and is deleted with it.
struct LinuxProcessGroupControl::Stop
{
    pid_t pid = 0;
    pid_t target = 0;
    QElapsedTimer clock;
    bool killed = false;
    QTimer poll;
};

LinuxProcessGroupControl::LinuxProcessGroupControl(const QString &helperPath, int stopGraceMs,
                                                   QObject *parent)
    : ProcessGroupControl(parent), helperPath_(helperPath), stopGraceMs_(stopGraceMs)
{
    // Each helper run is limited by this timer. On timeout the helper is killed, and its finished
    // signal reports the request as failed.
    helperTimer.setSingleShot(true);
    connect(&helperTimer, &QTimer::timeout, this, [this] {
        if (helper)
            helper->kill(); // its finished signal ends the request as failed
    });
}

LinuxProcessGroupControl::~LinuxProcessGroupControl()
{
    // Whatever is still being ended does not outlive its owner.
    for (Stop *stop : stops) {
        ::kill(stop->target, SIGKILL);
        // These targets are killed at once, without waiting for them to end.
        delete stop;
    }
    if (helper) {
        // Disconnected first, so the helper's ending cannot call helperEnded on an object being
        // destroyed.
        helper->disconnect(this);
        helper->kill(); // the process object reaps it
    }
}

QString LinuxProcessGroupControl::defaultHelperPath()
{
    return programfolder::path() + QStringLiteral("/holdix");
}

void LinuxProcessGroupControl::suspend(pid_t leaderPid)
{
    queue.append(Request{false, leaderPid, 0});
    // Starts a run only when idle, so requests run strictly in the order they were queued.
    if (!helper)
        startNext();
}

void LinuxProcessGroupControl::resume(pid_t leaderPid)
{
    queue.append(Request{true, leaderPid, 0});
    if (!helper)
        startNext();
}

bool LinuxProcessGroupControl::busy() const
{
    // True while any suspend or resume is queued or running; stops do not count.
    return !queue.isEmpty();
}

void LinuxProcessGroupControl::startNext()
{
    if (queue.isEmpty() || helper)
        return;
    // The head request stays in the queue while it runs; helperEnded removes it.
    const Request &request = queue.first();
    QStringList arguments{QString::number(request.pid)};
    if (request.resume)
        arguments << QStringLiteral("/r");
    helper = std::make_unique<QProcess>();
    QProcess *run = helper.get();
    connect(run, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            [this, run](int code, QProcess::ExitStatus status) {
                // The check against helper ignores signals from a process that has already been
                // released.
                if (helper.get() == run)
                    helperEnded(status == QProcess::NormalExit && code == 0,
                                run->readAllStandardError());
            });
    connect(run, &QProcess::errorOccurred, this, [this, run](QProcess::ProcessError error) {
        // A process that fails to start emits no finished signal, so that case ends the request
        // here.
        if (error == QProcess::FailedToStart && helper.get() == run)
            helperEnded(false, QByteArray());
    });
    helperTimer.start(helperTimeoutMs);
    run->start(helperPath_, arguments, QIODevice::ReadWrite);
}

void LinuxProcessGroupControl::helperEnded(bool ok, const QByteArray &standardError)
{
    helperTimer.stop();
    // Deleted later because this may run inside the helper's own signal.
    helper.release()->deleteLater();
    Request request = queue.takeFirst();
    ++request.runs;
    // Takes standard error as a count: "2" after a resume runs it again, up to maxResumeRuns runs.
    // "0" or text that is no number gives 0, and resumeDone reports success.
    if (request.resume && ok && standardError.trimmed().toInt() > 0
        && request.runs < maxResumeRuns) {
        // The helper still counts a suspension: continue once more.
        queue.prepend(request);
        startNext();
        return;
    }
    if (request.resume)
        emit resumeDone(request.pid, ok && standardError.trimmed().toInt() <= 0);
    else
        emit suspendDone(request.pid, ok);
    startNext();
}

void LinuxProcessGroupControl::forceStop(pid_t leaderPid)
{
    // Pauses and continues not yet begun are of no use to a group that ends.
    for (int i = queue.size() - 1; i >= (helper ? 1 : 0); --i) {
        // The lower bound skips index 0 while a helper runs, since that request is already in
        // flight. With [suspend 5 (running), resume 5, suspend 7], forceStop(5) removes only
        // resume 5.
        if (queue.at(i).pid == leaderPid)
            queue.removeAt(i);
    }
    auto answer = [this, leaderPid](StopOutcome outcome) {
        // Queued, so stopDone is never emitted before forceStop returns.
        QMetaObject::invokeMethod(
            this, [this, leaderPid, outcome] { emit stopDone(leaderPid, outcome); },
            Qt::QueuedConnection);
    };
    // Signalling pid 1, this program's own group or this process itself would hit this program or
    // the whole system.
    if (leaderPid <= 1 || leaderPid == ::getpgrp() || leaderPid == ::getpid()) {
        answer(StopOutcome::Refused);
        return;
    }
    const pid_t target = stopTarget(leaderPid);
    if (target == 0) {
        answer(StopOutcome::NotRunning);
        return;
    }
    ::kill(target, SIGTERM);
    ::kill(target, SIGCONT);
    // SIGTERM and SIGCONT were just sent to the target, so a paused group wakes up to act on the
    // SIGTERM; the Stop then tracks the result.
    auto *stop = new Stop;
    stop->pid = leaderPid;
    stop->target = target;
    stop->clock.start();
    stops << stop;
    connect(&stop->poll, &QTimer::timeout, this, [this, stop] { checkStop(stop); });
    stop->poll.start(stopPollMs);
}

void LinuxProcessGroupControl::checkStop(Stop *stop)
{
    // With a grace of 3000 ms, SIGKILL goes out about 3000 ms after SIGTERM, and Killed is
    // reported once the target is gone, or at the latest about 1000 ms later.
    if (targetAlive(stop->target)) {
        if (!stop->killed && stop->clock.elapsed() < stopGraceMs_) {
            // A pause applied meanwhile must not keep the group from acting on SIGTERM.
            ::kill(stop->target, SIGCONT);
            return;
        }
        if (!stop->killed) {
            ::kill(stop->target, SIGKILL);
            stop->killed = true;
            stop->clock.restart();
            return;
        }
        if (stop->clock.elapsed() < killSettleMs)
            return;
    }
    // The poll is stopped and disconnected so that no further checks run. The Stop is deleted
    // later because this code runs inside its own timer's signal.
    stops.removeOne(stop);
    const pid_t pid = stop->pid;
    // Killed only when SIGKILL was actually sent; a group that ended on SIGTERM reports Ended.
    const StopOutcome outcome = stop->killed ? StopOutcome::Killed : StopOutcome::Ended;
    stop->poll.stop();
    stop->poll.disconnect();
    QMetaObject::invokeMethod(
        this, [stop] { delete stop; }, Qt::QueuedConnection);
    emit stopDone(pid, outcome);
}
