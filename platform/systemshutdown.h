#pragma once

// Switches the computer off after a batch, when the user asked for it.
class SystemShutdown
{
public:
    virtual ~SystemShutdown() = default;
    // Asks the system to power off; false when every way was refused.
    virtual bool powerOff() = 0;
};
