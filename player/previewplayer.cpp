#include "player/previewplayer.h"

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
// The engine's refresh thread asks for a display refresh every 5 ms; serving its events as
// often keeps the pictures on time.
constexpr int eventServiceMs = 5;
const char blankPictureFile[] = "acd.bmp";

SDL_Surface *blackSurface(int width, int height)
{
    SDL_Surface *surface =
        SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0);
    if (surface)
        SDL_FillRect(surface, nullptr, 0);
    return surface;
}

PreviewPlayer::End endOf(PreviewLoopStatus status)
{
    switch (status) {
    case PreviewLoopStatus::Finished:
        return PreviewPlayer::End::Finished;
    case PreviewLoopStatus::Failed:
        return PreviewPlayer::End::Failed;
    default:
        return PreviewPlayer::End::Stopped;
    }
}
} // namespace

PreviewPlayer::PreviewPlayer(QObject *parent) : QObject(parent)
{
    eventTimer.setTimerType(Qt::PreciseTimer);
    eventTimer.setInterval(eventServiceMs);
    connect(&eventTimer, &QTimer::timeout, this, &PreviewPlayer::serveEvents);
    PlayerNotifier *notifier = playerNotifier();
    connect(notifier, &PlayerNotifier::messageRaised, this, &PreviewPlayer::messageRaised,
            Qt::QueuedConnection);
    connect(notifier, &PlayerNotifier::frameImageChanged, this, &PreviewPlayer::takeFrameNotice,
            Qt::QueuedConnection);
    previewStopRequested = 0;
    snapshotRequested = 0;
    ::snapshotJpegQuality = -1;
}

PreviewPlayer::~PreviewPlayer()
{
    close();
}

QString PreviewPlayer::setUp(int width, int height, quintptr windowId)
{
    if (setUpDone || !setUpError.isEmpty())
        return setUpError;
    if (windowId != 0)
        setenv("SDL_WINDOWID", QByteArray::number(qulonglong(windowId)).constData(), 1);
    // SDL turns SIGINT and SIGTERM into quit events that only a running preview reads; keep
    // their usual effect of ending the program.
    struct sigaction interrupt = {}, terminate = {};
    sigaction(SIGINT, nullptr, &interrupt);
    sigaction(SIGTERM, nullptr, &terminate);
    const int initResult = SDL_Init(SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO);
    sigaction(SIGINT, &interrupt, nullptr);
    sigaction(SIGTERM, &terminate, nullptr);
    if (initResult != 0) {
        setUpError = QStringLiteral("Could not initialize SDL - %1\n")
                         .arg(QString::fromLocal8Bit(SDL_GetError()));
        return setUpError;
    }
    static const bool quitAtExit = std::atexit(SDL_Quit) == 0;
    Q_UNUSED(quitAtExit);
    if (!openPlayerScreen(width, height)) {
        setUpError = QStringLiteral("SDL: could not set video mode - exiting!");
        return setUpError;
    }
    setUpDone = true;
    return QString();
}

void PreviewPlayer::blankArea(int width, int height)
{
    if (setUpDone) {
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
    }
    std::lock_guard<std::mutex> lock(frameImageMutex);
    currentFrameImage = QImage();
}

bool PreviewPlayer::start(const QString &path)
{
    if (!setUpDone)
        return false;
    SDL_EventState(SDL_ACTIVEEVENT, SDL_IGNORE);
    SDL_EventState(SDL_SYSWMEVENT, SDL_IGNORE);
    // A stop left by an earlier preview (a removed row, a cleared list) is not this one's.
    previewStopRequested = 0;
    if (!startPlayerState(path)) {
        eventTimer.stop();
        return false;
    }
    eventTimer.start();
    return true;
}

void PreviewPlayer::serveEvents()
{
    const PreviewLoopStatus status = pumpPlayerEvents(0);
    if (status == PreviewLoopStatus::Running)
        return;
    eventTimer.stop();
    emit ended(endOf(status));
}

void PreviewPlayer::close()
{
    eventTimer.stop();
    closePlayerState();
}

void PreviewPlayer::shutDown()
{
    QFile::remove(QLatin1String(blankPictureFile));
    if (setUpDone) {
        SDL_FreeSurface(blankSurface);
        blankSurface = nullptr;
        SDL_FreeSurface(spareSurface);
        spareSurface = nullptr;
    }
    previewStopRequested = 1;
    close();
}

bool PreviewPlayer::exists() const
{
    return currentPlayerState != nullptr;
}

bool PreviewPlayer::running() const
{
    return runningPlayerState != nullptr;
}

bool PreviewPlayer::paused() const
{
    PlayerState *state = currentPlayerState;
    return state && state->paused;
}

void PreviewPlayer::togglePause()
{
    if (PlayerState *state = currentPlayerState)
        togglePlayerPause(state);
}

bool PreviewPlayer::seek(int64_t positionMicros)
{
    return postSeekRequest(currentPlayerState, positionMicros);
}

bool PreviewPlayer::finished() const
{
    return playbackFinished != 0;
}

void PreviewPlayer::setFinished(bool finished)
{
    playbackFinished = finished ? 1 : 0;
}

void PreviewPlayer::clearEnd()
{
    playbackFinished = 0;
    if (PlayerState *state = currentPlayerState)
        state->paused = 0;
}

bool PreviewPlayer::stopRequested() const
{
    return previewStopRequested != 0;
}

void PreviewPlayer::setStopRequested(bool requested)
{
    previewStopRequested = requested ? 1 : 0;
}

bool PreviewPlayer::mediaOpened() const
{
    PlayerState *state = currentPlayerState;
    return state && state->mediaOpened;
}

int64_t PreviewPlayer::startMicros() const
{
    PlayerState *state = currentPlayerState;
    return state ? int64_t(state->mediaStartTime) : 0;
}

int64_t PreviewPlayer::durationMicros() const
{
    PlayerState *state = currentPlayerState;
    return state ? int64_t(state->mediaDuration) : 0;
}

double PreviewPlayer::position() const
{
    return playbackPosition;
}

void PreviewPlayer::beginScrub()
{
    PlayerState *running = runningPlayerState;
    if (!running)
        return;
    if (pausedBeforeScrub == -1)
        pausedBeforeScrub = running->paused;
    if (!running->paused && currentPlayerState)
        togglePlayerPause(currentPlayerState);
}

void PreviewPlayer::scrubTo(int64_t positionMicros)
{
    PlayerState *state = currentPlayerState;
    if (!runningPlayerState || !state)
        return;
    if (positionMicros >= 0)
        postSeekRequest(state, positionMicros);
    if (pausedBeforeScrub != 0 && !scrubResumed) {
        togglePlayerPause(state);
        scrubResumed = true;
    }
}

void PreviewPlayer::endScrub()
{
    if (!runningPlayerState)
        return;
    if (PlayerState *state = currentPlayerState)
        togglePlayerPause(state);
    scrubResumed = false;
    pausedBeforeScrub = -1;
}

void PreviewPlayer::setVolume(int volume)
{
    setPlaybackVolume(volume);
}

int PreviewPlayer::volume() const
{
    return playbackVolume;
}

void PreviewPlayer::setSnapshotJpegQuality(int quality)
{
    ::snapshotJpegQuality = quality;
}

int PreviewPlayer::snapshotJpegQuality() const
{
    return ::snapshotJpegQuality;
}

void PreviewPlayer::requestSnapshot(const QString &path)
{
    ::requestSnapshot(path);
}

bool PreviewPlayer::lastSnapshotSaved() const
{
    return snapshotSaved;
}

qsizetype PreviewPlayer::frameImageBytes() const
{
    std::lock_guard<std::mutex> lock(frameImageMutex);
    return currentFrameImage.isNull() ? -1 : currentFrameImage.sizeInBytes();
}

void PreviewPlayer::paintFrameImage(const std::function<void(const QImage &)> &draw)
{
    windowPainted = 1;
    std::lock_guard<std::mutex> lock(frameImageMutex);
    if (currentFrameImage.isNull())
        return;
    const uint64_t serial = frameImageSerial;
    if (serial != lastPaintedSerial) {
        lastPaintedSerial = serial;
        ++paintedCount;
    }
    draw(currentFrameImage);
}

uint64_t PreviewPlayer::framesMade() const
{
    return frameImageSerial;
}

void PreviewPlayer::takeFrameNotice()
{
    frameImageNoticeTaken();
    emit frameImageChanged();
}

void PreviewPlayer::closeAudio()
{
    if (setUpDone)
        SDL_CloseAudio();
}

void PreviewPlayer::renewFormatOptions()
{
    avformat_free_context(formatOptions);
    formatOptions = avformat_alloc_context();
}
