#include "player/engine/clocks.h"

#include "player/engine/player_globals.h"
#include "player/engine/player_state.h"

#include <algorithm>

double getAudioClock(PlayerState *state)
{
    double clock = state->audioClock;
    if (!state->hasAudioStream)
        return clock;
    const int bytesPerSecond = state->audioSampleRate * state->audioChannels * 2;
    if (bytesPerSecond == 0)
        return clock;
    const int pending = int(state->audioBufferSize) - state->audioBufferIndex;
    clock -= double(pending) / bytesPerSecond;
    // The clock above moves in steps of one block per callback. Between callbacks, count the
    // last block as playing out at the wall-clock pace, so the video does not see the steps
    // as jitter (which would drop pictures).
    const int64_t callbackTime = audioCallbackTime;
    if (callbackTime != 0 && !state->paused) {
        const double block = double(state->audioCallbackBytes) / bytesPerSecond;
        const double elapsed = double(playerWallClockMicros() - callbackTime) / 1000000.0;
        clock -= block - std::min(std::max(elapsed, 0.0), block);
    }
    return clock;
}

double getVideoClock(PlayerState *state)
{
    // Before the first picture the clock stands at its start, not at the wall-clock time.
    if (state->paused || !state->pictureShown)
        return state->currentPts;
    return state->currentPtsDrift + playerNowSeconds();
}

double getMasterClock(PlayerState *state)
{
    return state->hasAudioStream ? getAudioClock(state) : getVideoClock(state);
}

int togglePlayerPause(PlayerState *state)
{
    if (state->paused) {
        state->frameTimer = state->frameTimer + playerNowSeconds() + state->currentPtsDrift - state->currentPts;
        if (state->readPauseResult != AVERROR(ENOSYS))
            state->currentPts = state->currentPtsDrift + playerNowSeconds();
        state->currentPtsDrift = state->currentPts - playerNowSeconds();
        state->paused = 0;
    } else {
        state->paused = 1;
    }
    return state->paused;
}
