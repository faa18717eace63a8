/*
 * Adapts the engine's free functions and globals to the PreviewEngine interface through one
 * process-wide Engine. setUp starts SDL, optionally inside a given native window, and opens the
 * screen. start, pumpEvents and close drive a preview through preview.h. The other methods read or
 * set the globals of player_globals.h and the current or running PlayerState. The frame image is
 * shared under frameImageMutex.
 */
#include "player/engine/preview_engine.h"

#include "player/engine/audio_output.h"
#include "player/engine/clocks.h"
#include "player/engine/player_globals.h"
#include "player/engine/player_messages.h"
#include "player/engine/player_state.h"
#include "player/engine/preview.h"

#include <QFile>

#include <SDL.h>

#include <csignal>
#include <cstdlib>

namespace {

// blankArea writes this file and reads it back, relative to the working directory.
const char blankPictureFile[] = "acd.bmp";

// A 32-bit software surface with RGB masks and no alpha, filled with 0 (black); null when SDL
// cannot create it.
SDL_Surface *blackSurface(int width, int height)
{
    SDL_Surface *surface =
        SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0);
    if (surface)
        SDL_FillRect(surface, nullptr, 0);
    return surface;
}

// Any status other than Running, Finished and Failed maps to Stopped.
PreviewEngine::Pump pumpOf(PreviewLoopStatus status)
{
    switch (status) {
    case PreviewLoopStatus::Running:
        return PreviewEngine::Pump::Running;
    case PreviewLoopStatus::Finished:
        return PreviewEngine::Pump::Finished;
    case PreviewLoopStatus::Failed:
        return PreviewEngine::Pump::Failed;
    default:
        return PreviewEngine::Pump::Stopped;
    }
}

class Engine final : public PreviewEngine
{
public:
    QObject *notifier() override { return playerNotifier(); }

    QString setUp(int width, int height, quintptr windowId) override
    {
        // Set before SDL_Init, so SDL draws into the given window; any existing value is
        // overwritten.
        if (windowId != 0)
            setenv("SDL_WINDOWID", QByteArray::number(qulonglong(windowId)).constData(), 1);
        // SDL turns SIGINT and SIGTERM into quit events that only a running preview reads;
        // keep their usual effect of ending the program.
        struct sigaction interrupt = {}, terminate = {};
        // Saves the current handlers, lets SDL_Init install its own, then puts the saved ones
        // back.
        sigaction(SIGINT, nullptr, &interrupt);
        sigaction(SIGTERM, nullptr, &terminate);
        const int initResult = SDL_Init(SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO);
        sigaction(SIGINT, &interrupt, nullptr);
        sigaction(SIGTERM, &terminate, nullptr);
        if (initResult != 0)
            return QStringLiteral("Could not initialize SDL - %1\n")
                .arg(QString::fromLocal8Bit(SDL_GetError()));
        // The static makes the atexit registration happen once, however often setUp runs.
        static const bool quitAtExit = std::atexit(SDL_Quit) == 0;
        Q_UNUSED(quitAtExit);
        if (!openPlayerScreen(width, height))
            return QStringLiteral("SDL: could not set video mode - exiting!");
        return QString();
    }

    void blankArea(int width, int height) override
    {
        // The old file is removed before the save. If saving fails, the load finds no file and
        // blankSurface stays null. spareSurface is renewed black at the same size.
        QFile::remove(QLatin1String(blankPictureFile));
        SDL_FreeSurface(blankSurface);
        blankSurface = nullptr;
        if (SDL_Surface *black = blackSurface(width, height)) {
            SDL_SaveBMP(black, blankPictureFile);
            SDL_FreeSurface(black);
        }
        SDL_FreeSurface(spareSurface);
        spareSurface = blackSurface(width, height);
        blankSurface = SDL_LoadBMP(blankPictureFile);
        if (blankSurface && sdlScreen
            && SDL_BlitSurface(blankSurface, nullptr, sdlScreen, nullptr) == 0) {
            SDL_Delay(10);
            SDL_Flip(sdlScreen);
        }
        // With the image cleared, paintFrameImage draws nothing and frameImageBytes reports -1
        // until a new image arrives.
        std::lock_guard<std::mutex> lock(frameImageMutex);
        currentFrameImage = QImage();
    }

    bool start(const QString &path) override
    {
        // SDL drops these event types instead of queueing them.
        SDL_EventState(SDL_ACTIVEEVENT, SDL_IGNORE);
        SDL_EventState(SDL_SYSWMEVENT, SDL_IGNORE);
        // A stop left by an earlier preview (a removed row, a cleared list) is not this one's.
        previewStopRequested = 0;
        return startPlayerState(path) != nullptr;
    }

    Pump pumpEvents() override { return pumpOf(pumpPlayerEvents(0)); }
    void close() override { closePlayerState(); }

    void releaseSurfaces() override
    {
        SDL_FreeSurface(blankSurface);
        blankSurface = nullptr;
        SDL_FreeSurface(spareSurface);
        spareSurface = nullptr;
    }

    bool exists() const override { return currentPlayerState != nullptr; }
    bool running() const override { return runningPlayerState != nullptr; }
    bool paused() const override
    {
        // Reads the pointer once, so the null check and the field read use the same state.
        PlayerState *state = currentPlayerState;
        return state && state->paused;
    }
    bool runningPaused() const override
    {
        PlayerState *state = runningPlayerState;
        return state && state->paused;
    }
    void togglePause() override
    {
        if (PlayerState *state = currentPlayerState)
            togglePlayerPause(state);
    }
    bool seek(int64_t positionMicros) override
    {
        return postSeekRequest(currentPlayerState, positionMicros);
    }

    bool finished() const override { return playbackFinished != 0; }
    void setFinished(bool finished) override { playbackFinished = finished ? 1 : 0; }
    void clearPause() override
    {
        if (PlayerState *state = currentPlayerState)
            state->paused = 0;
    }
    bool stopRequested() const override { return previewStopRequested != 0; }
    void setStopRequested(bool requested) override { previewStopRequested = requested ? 1 : 0; }

    bool mediaOpened() const override
    {
        PlayerState *state = currentPlayerState;
        return state && state->mediaOpened;
    }
    // 0 with no state; with a state whose file has not opened yet, AV_NOPTS_VALUE.
    int64_t startMicros() const override
    {
        PlayerState *state = currentPlayerState;
        return state ? int64_t(state->mediaStartTime) : 0;
    }
    int64_t durationMicros() const override
    {
        PlayerState *state = currentPlayerState;
        return state ? int64_t(state->mediaDuration) : 0;
    }
    double position() const override { return playbackPosition; }

    void setVolume(int volume) override { setPlaybackVolume(volume); }
    int volume() const override { return playbackVolume; }
    void setSnapshotJpegQuality(int quality) override { ::snapshotJpegQuality = quality; }
    int snapshotJpegQuality() const override { return ::snapshotJpegQuality; }
    void dropSnapshotRequest() override { snapshotRequested = 0; }
    void requestSnapshot(const QString &path) override { ::requestSnapshot(path); }
    bool lastSnapshotSaved() const override { return snapshotSaved; }

    qsizetype frameImageBytes() const override
    {
        std::lock_guard<std::mutex> lock(frameImageMutex);
        return currentFrameImage.isNull() ? -1 : currentFrameImage.sizeInBytes();
    }
    void markWindowPainted() override { windowPainted = 1; }
    // Marks the window painted even when nothing is drawn. draw runs while frameImageMutex is
    // held, so it must not take that mutex. The result is the serial of the drawn image, or 0 with
    // none.
    uint64_t paintFrameImage(const std::function<void(const QImage &)> &draw) override
    {
        windowPainted = 1;
        std::lock_guard<std::mutex> lock(frameImageMutex);
        if (currentFrameImage.isNull())
            return 0;
        const uint64_t serial = frameImageSerial;
        draw(currentFrameImage);
        return serial;
    }
    uint64_t framesMade() const override { return frameImageSerial; }
    void frameNoticeTaken() override { frameImageNoticeTaken(); }

    void closeAudio() override { closeAudioDevice(); }
    // Replaces the shared format options with a fresh context; avformat_free_context accepts null.
    void renewFormatOptions() override
    {
        avformat_free_context(formatOptions);
        formatOptions = avformat_alloc_context();
    }
};

} // namespace

// Created on the first call and never destroyed; every caller gets the same object.
PreviewEngine *processPreviewEngine()
{
    static Engine *engine = new Engine;
    return engine;
}
