#pragma once
// Pacing of the preview: the refresh thread asks the GUI thread for a refresh every few
// milliseconds and declares the end of the media; refreshVideo retires pictures at their due
// times, retires expired subtitles, draws the display step and publishes the position.

struct PlayerState;

int refreshThread(void *arg);
void refreshVideo(PlayerState *state);
void displayCurrentFrame(PlayerState *state);

// The end of the media: the demux thread has finished reading, no seek is pending and the
// audio and video queues are empty.
bool mediaHasEnded(PlayerState *state);
