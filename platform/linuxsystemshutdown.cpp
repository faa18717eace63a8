/*
 * Powers the machine off by trying logind first and falling back to systemctl, and neither way
 * blocks: each reports through its Done callback from the event loop. powerOff chains the two
 * Ways, so logind's answer decides whether systemctl is started at all. When each way calls its
 * argument once, the caller's callback hears one final answer. The real ways live in the anonymous
 * namespace and are bound only by forThisMachine, so the constructor accepts any pair.
 */
#include "platform/linuxsystemshutdown.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace {

// Both limits are in milliseconds. The first bounds the wait for logind's D-Bus reply; the second
// bounds the systemctl child before it is killed.
constexpr int logindTimeoutMs = 10000;
constexpr int systemctlTimeoutMs = 30000;

// An asynchronous call: logind may first let the session's agent ask the user.
void powerOffThroughLogind(SystemShutdown::Done done)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        done(false);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PowerOff"));
    // The flag is the call's only argument; with true, logind may let the session's agent ask the
    // user, and that wait also falls within logindTimeoutMs.
    const bool interactive = true;
    call << interactive;
    // The watcher has no parent. It is used as the connection's context and freed by deleteLater
    // inside its own handler, so the lambda never outlives it.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, logindTimeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [done](QDBusPendingCallWatcher *answered) {
                         // Any error reply, including a timeout, counts as refused, and powerOff
                         // then moves on to systemctl.
                         const bool accepted = !answered->isError();
                         answered->deleteLater();
                         done(accepted);
                     });
}

// "systemctl poweroff", driven by its signals and ended after its time limit.
void powerOffThroughSystemctl(SystemShutdown::Done done)
{
    const QString systemctl = QStandardPaths::findExecutable(QStringLiteral("systemctl"));
    if (systemctl.isEmpty()) {
        done(false);
        return;
    }
    // The process has no parent and the timer is its child, so deleting the process in either
    // handler also frees the timer.
    auto *process = new QProcess;
    auto *limit = new QTimer(process);
    limit->setSingleShot(true);
    // When the limit passes, kill ends the child; finished then reports a crash exit, which gives
    // done(false).
    QObject::connect(limit, &QTimer::timeout, process, &QProcess::kill);
    QObject::connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished),
                     process, [process, done](int code, QProcess::ExitStatus status) {
                         process->deleteLater();
                         // Only a normal exit with code 0 counts as accepted.
                         done(status == QProcess::NormalExit && code == 0);
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, done](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return; // a run that started ends through finished()
                         process->deleteLater();
                         done(false);
                     });
    process->start(systemctl, {QStringLiteral("poweroff")});
    limit->start(systemctlTimeoutMs);
}

} // namespace

LinuxSystemShutdown::LinuxSystemShutdown(Way logindPowerOff, Way systemctlPowerOff)
    : logindPowerOff_(std::move(logindPowerOff)), systemctlPowerOff_(std::move(systemctlPowerOff))
{
}

std::unique_ptr<SystemShutdown> LinuxSystemShutdown::forThisMachine()
{
    return std::make_unique<LinuxSystemShutdown>(powerOffThroughLogind, powerOffThroughSystemctl);
}

void LinuxSystemShutdown::powerOff(Done done)
{
    // This wrapper means an empty Done, the default, is never called.
    const Done tell = [done](bool accepted) {
        if (done)
            done(accepted);
    };
    // The fallback is copied into the lambda rather than read through this, so an answer arriving
    // later from the event loop does not touch this object.
    const Way fallback = systemctlPowerOff_;
    // If logind accepts, the caller hears true. If logind refuses and a systemctl way exists,
    // systemctl's answer decides. If there is no systemctl way, the caller hears false.
    const Done afterLogind = [fallback, tell](bool accepted) {
        if (accepted || !fallback)
            tell(accepted);
        else
            fallback(tell);
    };
    // With no logind way, the chain starts as though logind had refused.
    if (logindPowerOff_)
        logindPowerOff_(afterLogind);
    else
        afterLogind(false);
}
