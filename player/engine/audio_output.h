#pragma once
// Sound of the preview: SDL's audio callback decodes the audio queue into signed 16-bit
// samples (at most two channels), advances the audio clock, feeds the spectrum's sample ring
// and mixes at the chosen volume.

#include <SDL/SDL.h>

struct PlayerState;

void audioCallback(void *userData, Uint8 *stream, int length);

// Opens the audio device for the state's audio decoder. SDL converts what the device cannot
// take. 0, or -1 with the message raised.
int openAudioOutput(PlayerState *state);

// Copies `samples` samples into the state's sample ring, wrapping at its end.
void copyToSampleRing(PlayerState *state, const int16_t *samples, int count);
