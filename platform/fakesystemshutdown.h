#pragma once

#include "platform/systemshutdown.h"

// Counts the requests to power off; never touches the machine.
class FakeSystemShutdown final : public SystemShutdown
{
public:
    int powerOffCalls = 0;
    bool result = true;

    void powerOff(Done done = {}) override
    {
        ++powerOffCalls;
        if (done)
            done(result);
    }
};
