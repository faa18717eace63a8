#pragma once
// Previews left to their threads. Closing a preview waits a bounded time for its demux
// thread. A thread blocked in the system (an open() or read() of a source that no longer
// answers: a pipe nobody writes, a file on a mount whose server has gone) cannot be reached by
// libavformat's interrupt callback, so such a preview is left to its threads: nothing of its
// state is freed, the GUI goes on, and the process's end takes the threads with it.
//
// From the moment a state is left, its threads change nothing that another preview uses.
// Every such effect (the running state, the end-of-media flag, the frame image and the
// snapshot, the audio device's holder, the player's events) is made through whileKept, which
// decides under one lock whether the state is still kept; leaving takes the same lock.
// Messages of a left state are dropped as well. Opening the audio device may wait on the
// sound server and is made outside the lock: a thread left while it waits there closes the
// device again at once.

#include "player/engine/player_state.h"

#include <mutex>

// How long closing a preview waits for its demux thread to end.
constexpr int playerThreadEndWaitMs = 2000;

// The lock of the decision: held only around short steps that never wait on the system.
std::mutex &playerStateGate();

// True once `state` has been left to its threads.
inline bool playerStateLeft(const PlayerState *state)
{
    return state->leftToThreads.load() != 0;
}

// Runs `action` under the gate unless `state` has been left; true when it ran. `action` must
// neither block nor take the gate again.
template<typename Action>
bool whileKept(PlayerState *state, Action &&action)
{
    std::lock_guard<std::mutex> lock(playerStateGate());
    if (playerStateLeft(state))
        return false;
    action();
    return true;
}

// GUI: leaves `state` to its threads (its abort already requested). It stops being the running
// state, its audio device is closed, and it is kept for the rest of the process.
void leavePlayerState(PlayerState *state);

// How many previews have been left to their threads so far.
int leftPlayerStateCount();
