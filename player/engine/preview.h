#pragma once
// Running a preview. All functions run on the GUI thread.
//
//   startPlayerState(path);                  // closes the previous preview, opens this one
//   pumpPlayerEvents(0);                     // from a timer, until it reports an end
//
// The window does not call these itself: it uses player/previewplayer.h, which runs the
// timer and is the only reader of the globals of player_globals.h outside the engine.

#include <QString>

#include <cstdint>

struct PlayerState;

enum class PreviewLoopStatus {
    Running,  // keep pumping
    Finished, // playbackFinished is set (end of the media)
    Stopped,  // previewStopRequested is set
    Failed,   // the input could not be played; the state is closed and its message posted
};

// Sets up SDL's video mode for the preview area when there is none (sdlScreen).
bool openPlayerScreen(int width, int height);

// Closes the current preview, creates the state for `path` with its demux thread and asks
// for playback from the start. The new state, or null when its thread cannot be created.
PlayerState *startPlayerState(const QString &path);

// Handles the player's pending SDL events, waiting up to maxWaitMs for the first one.
PreviewLoopStatus pumpPlayerEvents(int maxWaitMs);

// Posts a seek to `positionMicros` unless one is pending. True when posted.
bool postSeekRequest(PlayerState *state, int64_t positionMicros);

// 0 (silent) to 128 (full).
void setPlaybackVolume(int volume);

// Stores the path, then raises the request; the next converted picture is saved there.
void requestSnapshot(const QString &path);

// Ends the current preview's threads, releases the state and sets currentPlayerState null.
// A preview whose demux thread has not ended within playerThreadEndWaitMs of the abort is
// left to its threads instead (left_states.h).
void closePlayerState();

// Closes the preview, releases the player's options, quits SDL and ends the process with 0.
[[noreturn]] void shutdownPlayerAndExit();
