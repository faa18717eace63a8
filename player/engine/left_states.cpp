#include "player/engine/left_states.h"

#include "player/engine/audio_output.h"
#include "player/engine/player_globals.h"

#include <vector>

namespace {
// The left states stay reachable: their threads may use them until the process ends.
std::vector<PlayerState *> &leftStates()
{
    static auto *states = new std::vector<PlayerState *>;
    return *states;
}
} // namespace

// Never destroyed: a left thread may still take it while the process ends.
std::mutex &playerStateGate()
{
    static auto *gate = new std::mutex;
    return *gate;
}

void leavePlayerState(PlayerState *state)
{
    {
        std::lock_guard<std::mutex> lock(playerStateGate());
        state->leftToThreads = 1;
        PlayerState *expected = state;
        runningPlayerState.compare_exchange_strong(expected, nullptr);
        leftStates().push_back(state);
    }
    releaseAudioDevice(state);
}

int leftPlayerStateCount()
{
    std::lock_guard<std::mutex> lock(playerStateGate());
    return int(leftStates().size());
}
