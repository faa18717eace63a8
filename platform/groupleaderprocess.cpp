#include "platform/groupleaderprocess.h"

#include <unistd.h>

// Runs in the child between fork and exec: only async-signal-safe calls here.
void GroupLeaderProcess::setupChildProcess()
{
    ::setpgid(0, 0);
}
