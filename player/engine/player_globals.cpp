/*
 * Defines the player's shared globals with their starting values: no state, volume at
 * SDL_MIX_MAXVOLUME, bicubic scaling, JPEG quality -1, and av_gettime as the clock.
 */
#include "player/engine/player_globals.h"

#include "player/engine/player_state.h"

#include <cstring>

extern "C" {
#include <libavutil/time.h>
}

std::atomic<PlayerState *> currentPlayerState{nullptr};
std::atomic<PlayerState *> runningPlayerState{nullptr};
std::atomic<int> playbackFinished{0};
std::atomic<int> previewStopRequested{0};
std::atomic<double> playbackPosition{0};
std::atomic<int64_t> lastPositionPublishTime{0};
std::atomic<int> playbackVolume{SDL_MIX_MAXVOLUME};
std::atomic<int64_t> audioCallbackTime{0};

QImage currentFrameImage;
std::mutex frameImageMutex;
std::atomic<uint64_t> frameImageSerial{0};

std::atomic<int> windowPainted{0};
std::atomic<int> snapshotRequested{0};
QString snapshotFilePath;
std::mutex snapshotMutex;
std::atomic<bool> snapshotSaved{false};
std::atomic<int> snapshotJpegQuality{-1};
AVFormatContext *formatOptions = nullptr;
AVCodecContext *codecOptions[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
SwsContext *scalerOptions = nullptr;
std::atomic<int> scalerFlags{SWS_BICUBIC};
SDL_Surface *sdlScreen = nullptr;
SDL_Surface *blankSurface = nullptr;
SDL_Surface *spareSurface = nullptr;

// A replaceable pointer; playerNowSeconds divides it by one million, so 2,500,000 µs gives 2.5 s.
int64_t (*playerWallClockMicros)() = av_gettime;

double playerNowSeconds()
{
    return double(playerWallClockMicros()) / 1000000.0;
}

void setPlayerFileName(PlayerState *state, const char *path)
{
    // At most fileNameBytes - 1 bytes are copied and the last byte is set to zero, so a longer
    // path is cut but always terminated.
    std::strncpy(state->fileName, path, fileNameBytes - 1);
    state->fileName[fileNameBytes - 1] = '\0';
}
