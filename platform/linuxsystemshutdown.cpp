#include "platform/linuxsystemshutdown.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QStandardPaths>

namespace {

constexpr int logindTimeoutMs = 10000;
constexpr int systemctlTimeoutMs = 30000;

bool powerOffThroughLogind()
{
    QDBusInterface manager(QStringLiteral("org.freedesktop.login1"),
                           QStringLiteral("/org/freedesktop/login1"),
                           QStringLiteral("org.freedesktop.login1.Manager"),
                           QDBusConnection::systemBus());
    if (!manager.isValid())
        return false;
    manager.setTimeout(logindTimeoutMs);
    const bool interactive = true;
    const QDBusMessage reply = manager.call(QStringLiteral("PowerOff"), interactive);
    return reply.type() == QDBusMessage::ReplyMessage;
}

bool powerOffThroughSystemctl()
{
    const QString systemctl = QStandardPaths::findExecutable(QStringLiteral("systemctl"));
    if (systemctl.isEmpty())
        return false;
    QProcess process;
    process.start(systemctl, {QStringLiteral("poweroff")});
    if (!process.waitForFinished(systemctlTimeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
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

bool LinuxSystemShutdown::powerOff()
{
    if (logindPowerOff_ && logindPowerOff_())
        return true;
    return systemctlPowerOff_ && systemctlPowerOff_();
}
