#pragma once
// Sound of the preview: SDL's audio callback decodes the audio queue into signed 16-bit
// samples (at most two channels), advances the audio clock, feeds the spectrum's sample ring
// and mixes at the chosen volume.

#include <SDL/SDL.h>

struct PlayerState;

void audioCallback(void *userData, Uint8 *stream, int length);

// The audio device (SDL 1.2 has one) is held by at most one preview, so the thread of a
// preview left to its threads never closes the device of the next one.

// Opens the audio device for the state's audio decoder, paused, and makes the state its
// holder. SDL converts what the device cannot take. 0, or -1 (with the message raised, unless
// the state has been left to its threads).
int openAudioOutput(PlayerState *state);
// Starts the callbacks while the state holds the device.
void startAudioOutput(PlayerState *state);
// Closes the device when `state` holds it.
void releaseAudioDevice(PlayerState *state);
// GUI: closes the device, whichever preview holds it.
void closeAudioDevice();

// Copies `samples` samples into the state's sample ring, wrapping at its end.
void copyToSampleRing(PlayerState *state, const int16_t *samples, int count);
