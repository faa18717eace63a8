#pragma once

#include <functional>

// Switches the computer off after a batch, when the user asked for it.
class SystemShutdown
{
public:
    // Told once whether a way of powering off was accepted.
    using Done = std::function<void(bool accepted)>;

    virtual ~SystemShutdown() = default;
    // Asks the system to power off and returns at once: the request goes on beside
    // the caller, which `done` (when given) hears from once it is answered.
    virtual void powerOff(Done done = {}) = 0;
};
