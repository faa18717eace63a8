#pragma once
// The audio, video and master clocks of a preview, and its pause toggle. Seconds.

struct PlayerState;

double getAudioClock(PlayerState *state);
double getVideoClock(PlayerState *state);
double getMasterClock(PlayerState *state);
// Flips the pause; on resume the video timing is re-based so pictures do not rush.
int togglePlayerPause(PlayerState *state);
