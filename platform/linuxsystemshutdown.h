#pragma once

#include "platform/systemshutdown.h"

#include <functional>
#include <memory>

// Powers off through logind (org.freedesktop.login1.Manager.PowerOff, interactive,
// so that the session's policy agent may ask), falling back to "systemctl poweroff".
// Neither way is waited for: each answers through its callback, from the event
// loop. The two ways are handed in, so that tests exercise the order with stand-ins.
class LinuxSystemShutdown final : public SystemShutdown
{
public:
    // Starts one way of powering off; calls its argument once with whether it was accepted.
    using Way = std::function<void(Done)>;

    LinuxSystemShutdown(Way logindPowerOff, Way systemctlPowerOff);

    // The real ways of this machine. Never use it in a test.
    static std::unique_ptr<SystemShutdown> forThisMachine();

    void powerOff(Done done = {}) override;

private:
    Way logindPowerOff_;
    Way systemctlPowerOff_;
};
