#pragma once

#include "platform/systemshutdown.h"

#include <functional>
#include <memory>

// Powers off through logind (org.freedesktop.login1.Manager.PowerOff, interactive,
// so that the session's policy agent may ask), falling back to "systemctl poweroff".
// The two ways are handed in, so that tests exercise the order with stand-ins.
class LinuxSystemShutdown final : public SystemShutdown
{
public:
    using Way = std::function<bool()>;

    LinuxSystemShutdown(Way logindPowerOff, Way systemctlPowerOff);

    // The real ways of this machine. Never use it in a test.
    static std::unique_ptr<SystemShutdown> forThisMachine();

    bool powerOff() override;

private:
    Way logindPowerOff_;
    Way systemctlPowerOff_;
};
