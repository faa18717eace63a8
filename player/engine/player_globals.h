#pragma once
// The globals through which the rest of the program sees the preview player.
// Flags shared between threads are atomic; the frame image and the snapshot path are guarded
// by their mutexes.

#include <QImage>
#include <QString>

#include <SDL/SDL.h>

#include <atomic>
#include <cstdint>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

struct PlayerState;

extern std::atomic<PlayerState *> currentPlayerState;  // GUI
extern std::atomic<PlayerState *> runningPlayerState;  // demux: its state while it runs
extern std::atomic<int> playbackFinished;              // refresh; GUI
extern std::atomic<int> previewStopRequested;          // GUI
extern std::atomic<double> playbackPosition;           // GUI (refreshVideo), seconds
extern std::atomic<int64_t> lastPositionPublishTime;   // GUI, microseconds
extern std::atomic<int> playbackVolume;                // GUI, 0 to 128
extern std::atomic<int64_t> audioCallbackTime;         // audio, microseconds

// The latest converted video picture (or the spectrum of an audio-only preview). Hold
// frameImageMutex while reading or painting it.
extern QImage currentFrameImage;
extern std::mutex frameImageMutex;
extern std::atomic<uint64_t> frameImageSerial;            // video (or GUI for the spectrum): +1 per new image

extern std::atomic<int> windowPainted;                 // GUI: set by every paint
extern std::atomic<int> snapshotRequested;             // GUI raises, video takes (exchange)
extern QString snapshotFilePath;                       // GUI, under snapshotMutex
extern std::mutex snapshotMutex;
extern std::atomic<bool> snapshotSaved;                // video
extern std::atomic<int> snapshotJpegQuality;           // GUI
extern AVFormatContext *formatOptions;                 // GUI
extern AVCodecContext *codecOptions[5];                // GUI
extern SwsContext *scalerOptions;                      // GUI
extern std::atomic<int> scalerFlags;                   // video
extern SDL_Surface *sdlScreen;                         // GUI
extern SDL_Surface *blankSurface;                      // GUI
extern SDL_Surface *spareSurface;                      // GUI

// Wall clock in microseconds; av_gettime unless a test replaces it.
extern int64_t (*playerWallClockMicros)();
double playerNowSeconds();
