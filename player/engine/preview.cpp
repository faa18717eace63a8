/*
 * Drives one preview at a time from the GUI thread. startPlayerState drops stale player events,
 * builds a PlayerState, starts its demux thread and queues a seek. The player's threads post SDL
 * user events tagged with the state's pointer and serial. pumpPlayerEvents polls them, and
 * handleEvent acts on each only while it matches currentPlayerState. closePlayerState aborts,
 * waits for the demux semaphore and frees the state, or leaves it to its threads when they do not
 * end in time.
 */
#include "player/engine/preview.h"

#include "player/engine/clocks.h"
#include "player/engine/demux.h"
#include "player/engine/left_states.h"
#include "player/engine/player_events.h"
#include "player/engine/player_globals.h"
#include "player/engine/player_messages.h"
#include "player/engine/player_state.h"
#include "player/engine/refresh.h"
#include "player/engine/audio_visual.h"
#include "player/engine/subtitle_decoder.h"

#include <cstdio>
#include <cstdlib>

namespace {
// Caps both the stale-event batch and the events handled per pump, so a flood of events cannot
// hold the GUI thread in one pump.
constexpr int maxEventsPerPump = 64;
// Each state takes the next value. Together with the pointer, the serial lets stateOf reject
// events of an earlier state that had the same address.
std::atomic<uint32_t> nextStateSerial{1};

// The arrow cursor of the preview area: 'X' black, '.' white, ' ' transparent.
const char *const arrowCursorImage[] = {
    "X", "XX", "X.X", "X..X", "X...X", "X....X", "X.....X", "X......X", "X.......X", "X........X",
    "X.........X", "X......XXXXX", "X...X..X", "X..X X..X", "X.X  X..X", "XX    X..X", "X     X..X",
    "       X..X", "       X..X", "        XX",
};

// Built once. Each character sets bit 0x80>>(col%8) of byte row*4+col/8, in data and mask for 'X'
// and in mask only for '.'. For example, row 2, col 9 goes to byte 9, bit 0x40. Rows past 20 stay
// transparent, and the hotspot is 0,0.
SDL_Cursor *arrowCursor()
{
    static SDL_Cursor *cursor = [] {
        Uint8 data[4 * 32] = {}, mask[4 * 32] = {};
        for (int row = 0; row < 20; ++row) {
            const char *line = arrowCursorImage[row];
            for (int col = 0; line[col] && col < 32; ++col) {
                const int byte = row * 4 + col / 8;
                const Uint8 bit = Uint8(0x80 >> (col % 8));
                if (line[col] == 'X') {
                    data[byte] |= bit;
                    mask[byte] |= bit;
                } else if (line[col] == '.') {
                    mask[byte] |= bit;
                }
            }
        }
        return SDL_CreateCursor(data, mask, 32, 32, 0, 0);
    }();
    return cursor;
}

// Null unless data1 holds the current state and code holds its serial, as pushPlayerEvent sets
// them.
PlayerState *stateOf(const SDL_Event &event)
{
    PlayerState *current = currentPlayerState;
    if (!current || event.user.data1 != current || uint32_t(event.user.code) != current->serial)
        return nullptr;
    return current;
}

// Replaces the write slot's overlay with one of the decoder's current size, leaving it null with
// no screen or no size. Either way it marks the slot allocated and signals pictureCond, so a
// thread waiting there wakes even without an overlay.
void allocatePicture(PlayerState *state)
{
    if (sdlScreen) {
        state->displayWidth = sdlScreen->w;
        state->displayHeight = sdlScreen->h;
    }
    PictureSlot &slot = state->pictures[state->pictureWriteIndex];
    if (slot.overlay)
        SDL_FreeYUVOverlay(slot.overlay);
    slot.overlay = nullptr;
    slot.width = state->videoWidth;
    slot.height = state->videoHeight;
    slot.pixelFormat = AVPixelFormat(int(state->videoPixelFormat));
    if (sdlScreen && slot.width > 0 && slot.height > 0)
        slot.overlay = SDL_CreateYUVOverlay(slot.width, slot.height, SDL_YV12_OVERLAY, sdlScreen);
    SDL_LockMutex(state->pictureMutex);
    slot.allocated = 1;
    SDL_CondSignal(state->pictureCond);
    SDL_UnlockMutex(state->pictureMutex);
}

PreviewLoopStatus loopStatus()
{
    if (playbackFinished)
        return PreviewLoopStatus::Finished;
    if (previewStopRequested)
        return PreviewLoopStatus::Stopped;
    return PreviewLoopStatus::Running;
}

// Handles one event; Failed when it ended the preview.
PreviewLoopStatus handleEvent(const SDL_Event &event)
{
    switch (event.type) {
    case SDL_MOUSEMOTION:
        if (SDL_Cursor *cursor = arrowCursor())
            SDL_SetCursor(cursor);
        break;
    // shutdownPlayerAndExit never returns, so this case does not run on into the resize case.
    case SDL_QUIT:
        shutdownPlayerAndExit();
    case SDL_VIDEORESIZE:
        // When SDL_SetVideoMode fails, sdlScreen and the display size keep their old values.
        if (PlayerState *state = currentPlayerState) {
            if (SDL_Surface *screen = SDL_SetVideoMode(event.resize.w, event.resize.h, 0,
                                                       SDL_HWSURFACE | SDL_ASYNCBLIT | SDL_HWACCEL | SDL_RESIZABLE)) {
                sdlScreen = screen;
                state->displayWidth = event.resize.w;
                state->displayHeight = event.resize.h;
            }
        }
        break;
    case pictureAllocEvent:
        if (PlayerState *state = stateOf(event))
            allocatePicture(state);
        break;
    case refreshEvent:
        if (PlayerState *state = stateOf(event)) {
            // After a stop request the refresh is skipped and refreshPending stays 1.
            if (!previewStopRequested) {
                refreshVideo(state);
                state->refreshPending = 0;
            }
        }
        break;
    case playerQuitEvent:
        if (stateOf(event)) {
            closePlayerState();
            return PreviewLoopStatus::Failed;
        }
        break;
    default:
        break;
    }
    return PreviewLoopStatus::Running;
}

// These free calls accept null, so createPlayerOptions can call this before any options exist.
void releasePlayerOptions()
{
    for (AVCodecContext *&options : codecOptions)
        avcodec_free_context(&options);
    avformat_free_context(formatOptions);
    formatOptions = nullptr;
    sws_freeContext(scalerOptions);
    scalerOptions = nullptr;
}

void createPlayerOptions()
{
    releasePlayerOptions();
    scalerOptions = sws_getContext(16, 16, AV_PIX_FMT_YUV420P, 16, 16, AV_PIX_FMT_YUV420P, scalerFlags,
                                   nullptr, nullptr, nullptr);
    for (AVCodecContext *&options : codecOptions)
        options = avcodec_alloc_context3(nullptr);
    formatOptions = avformat_alloc_context();
}

// Frees overlays, counted subpictures (walking the ring from subpictureReadIndex), sync objects,
// scalers and audio buffers, then the state. It is also used when the demux thread could not be
// started.
void releaseState(PlayerState *state)
{
    for (PictureSlot &slot : state->pictures) {
        if (slot.overlay)
            SDL_FreeYUVOverlay(slot.overlay);
        slot.overlay = nullptr;
    }
    while (state->subpictureCount > 0) {
        freeSubtitlePicture(&state->subpictures[state->subpictureReadIndex]);
        state->subpictureReadIndex = (state->subpictureReadIndex + 1) % subpictureQueueSize;
        state->subpictureCount -= 1;
    }
    SDL_DestroyMutex(state->pictureMutex);
    SDL_DestroyCond(state->pictureCond);
    SDL_DestroyMutex(state->subpictureMutex);
    SDL_DestroyCond(state->subpictureCond);
    SDL_DestroySemaphore(state->demuxEnded);
    sws_freeContext(state->scaler);
    sws_freeContext(state->imageScaler);
    releaseAudioVisualisation(state);
    av_free(state->audioDecodeBuffer);
    av_free(state->audioConvertBuffer);
    delete state;
}
} // namespace

void pushPlayerEvent(PlayerState *state, int type)
{
    SDL_Event event{};
    // The type is cut to Uint8, so player event types must fit in a byte.
    event.type = Uint8(type);
    event.user.type = Uint8(type);
    event.user.code = int(state->serial);
    event.user.data1 = state;
    whileKept(state, [&event] { SDL_PushEvent(&event); });
}

bool openPlayerScreen(int width, int height)
{
    if (sdlScreen)
        return true;
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) < 0)
        return false;
    sdlScreen = SDL_SetVideoMode(width, height, 0, SDL_SWSURFACE);
    return sdlScreen != nullptr;
}

PlayerState *startPlayerState(const QString &path)
{
    // Creates the notifier on the GUI thread before any player thread can raise a message.
    playerNotifier();
    if (currentPlayerState)
        closePlayerState();
    // The player's events travel through SDL's event queue, which lives in its video part.
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        SDL_InitSubSystem(SDL_INIT_VIDEO);
    // Drop events still queued for an earlier preview.
    SDL_Event stale[maxEventsPerPump];
    // Drains the three player event types in batches until none remain.
    while (SDL_PeepEvents(stale, maxEventsPerPump, SDL_GETEVENT,
                          SDL_EVENTMASK(pictureAllocEvent) | SDL_EVENTMASK(refreshEvent)
                              | SDL_EVENTMASK(playerQuitEvent)) > 0) {
    }
    createPlayerOptions();
    // A notice of an earlier preview may have been dropped with its receiver.
    frameImageNoticeTaken();

    auto *state = new PlayerState;
    setPlayerFileName(state, path.toLocal8Bit().constData());
    state->serial = nextStateSerial++;
    state->displayLeft = 0;
    state->displayTop = 0;
    state->syncType = syncAudioMaster;
    state->pictureMutex = SDL_CreateMutex();
    state->pictureCond = SDL_CreateCond();
    state->subpictureMutex = SDL_CreateMutex();
    state->subpictureCond = SDL_CreateCond();
    state->demuxEnded = SDL_CreateSemaphore(0);
    state->audioDecodeBuffer = static_cast<uint8_t *>(av_mallocz(audioDecodeBufferBytes));
    state->audioConvertBuffer = static_cast<uint8_t *>(av_mallocz(audioDecodeBufferBytes));
    state->audioConvertCapacity = state->audioConvertBuffer ? audioDecodeBufferBytes : 0;
    playbackFinished = 0;
    playbackPosition = 0; // not the end of the previous preview
    snapshotRequested = 0; // a request the previous preview never served is not this one's
    // If the decode buffer or the semaphore is missing, or the thread cannot be created, the
    // partly built state is released and null is returned.
    if (state->audioDecodeBuffer && state->demuxEnded)
        state->demuxThreadHandle = SDL_CreateThread(demuxThread, state);
    if (!state->demuxThreadHandle) {
        releaseState(state);
        return nullptr;
    }
    currentPlayerState = state;
    postSeekRequest(state, 1);
    return state;
}

// Returns at once when the loop has already ended. Otherwise it waits in 1 ms steps up to
// maxWaitMs for an event (with 0, a single poll), then handles up to 64 events. It stops when one
// fails, a flag ends the loop or the queue empties.
PreviewLoopStatus pumpPlayerEvents(int maxWaitMs)
{
    PreviewLoopStatus status = loopStatus();
    if (status != PreviewLoopStatus::Running)
        return status;
    SDL_Event event;
    int waited = 0;
    while (!SDL_PollEvent(&event)) {
        if (waited >= maxWaitMs)
            return loopStatus();
        SDL_Delay(1);
        ++waited;
    }
    for (int handled = 0; handled < maxEventsPerPump; ++handled) {
        if (handleEvent(event) == PreviewLoopStatus::Failed)
            return PreviewLoopStatus::Failed;
        status = loopStatus();
        if (status != PreviewLoopStatus::Running || !SDL_PollEvent(&event))
            break;
    }
    return status;
}

// seekRequest is written last, so the other fields are complete when it reads 1. Clearing
// AVSEEK_FLAG_BYTE makes seekPos a time, not a byte offset.
bool postSeekRequest(PlayerState *state, int64_t positionMicros)
{
    if (!state || state->seekRequest)
        return false;
    state->seekPos = positionMicros;
    state->seekRel = 0;
    state->seekFlags = state->seekFlags & ~AVSEEK_FLAG_BYTE;
    state->seekRequest = 1;
    return true;
}

void setPlaybackVolume(int volume)
{
    // Clamps to 0..SDL_MIX_MAXVOLUME: 200 becomes 128, and -5 becomes 0.
    playbackVolume = volume < 0 ? 0 : (volume > SDL_MIX_MAXVOLUME ? SDL_MIX_MAXVOLUME : volume);
}

void requestSnapshot(const QString &path)
{
    {
        // The path is stored under the mutex before the flag rises, so whoever sees the flag finds
        // its path.
        std::lock_guard<std::mutex> lock(snapshotMutex);
        snapshotFilePath = path;
    }
    snapshotRequested = 1;
}

void closePlayerState()
{
    PlayerState *state = currentPlayerState;
    if (!state)
        return;
    state->abortRequest = 1;
    // The demux thread ends soon after the abort unless it is blocked in the system, where
    // the interrupt callback cannot reach it; then the state is left to its threads.
    if (SDL_SemWaitTimeout(state->demuxEnded, playerThreadEndWaitMs) != 0) {
        // The state is not freed here; clearing currentPlayerState stops the next start from
        // waiting on it again.
        leavePlayerState(state);
        currentPlayerState = nullptr;
        return;
    }
    // The refresh thread is joined only when one was created, and the state is released only after
    // the joins.
    SDL_WaitThread(state->demuxThreadHandle, nullptr);
    if (state->refreshThreadHandle)
        SDL_WaitThread(state->refreshThreadHandle, nullptr);
    currentPlayerState = nullptr;
    releaseState(state);
}

// std::_Exit skips atexit handlers, so SDL_Quit is called directly first.
void shutdownPlayerAndExit()
{
    closePlayerState();
    releasePlayerOptions();
    std::fputs("\n", stdout);
    std::fflush(stdout);
    SDL_Quit();
    std::_Exit(0);
}
