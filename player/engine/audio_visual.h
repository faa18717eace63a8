#pragma once
// The spectrum display of a preview without video: one column per refresh, drawn into the
// frame image that the window paints.

struct PlayerState;

// Size of the preview box, used when the display area is not known yet.
constexpr int previewBoxWidth = 297;
constexpr int previewBoxHeight = 237;
constexpr int minSpectrumBits = 4;

// Base-2 logarithm of the transform length for a display of `displayHeight` rows: the smallest
// b with 2^b >= 2 x height, at least minSpectrumBits.
int spectrumBitsFor(int displayHeight);

void drawAudioVisualisation(PlayerState *state);
// Releases the transform and its buffers (GUI thread, when the state closes).
void releaseAudioVisualisation(PlayerState *state);
