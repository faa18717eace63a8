/*
 * Wraps the preview engine that setUp loads, for use on the GUI thread. setUp resolves the
 * module's entry function, sets the engine up, connects its notifier's queued signals and then
 * hands over the flags and settings stored while no engine existed. Most other methods forward to
 * the engine when there is one and otherwise answer from those stored fields or a neutral value.
 * start runs a precise timer that calls serveEvents every 5 ms until the engine reports anything
 * other than Running, which stops the timer and emits ended. The scrub methods share
 * pausedBeforeScrub and scrubResumed across one press, drag and release of the slider.
 */
#include "player/previewplayer.h"

#include "platform/programfolder.h"
#include "player/previewengine.h"

#include <QFile>
#include <QLibrary>

#include <algorithm>

namespace {
// The engine's refresh thread asks for a display refresh every 5 ms; serving its events as
// often keeps the pictures on time.
constexpr int eventServiceMs = 5;
// A relative name, so both removals below act on the working folder.
const char blankPictureFile[] = "acd.bmp";
// The top of the volume range; setVolume keeps the stored level within 0..128.
constexpr int fullVolume = 128;

// A function-local static, created on first use; an empty string means the program folder's file
// is used.
QString &replacedModulePath()
{
    static QString path;
    return path;
}

// Running never arrives here, because serveEvents returns before calling this.
PreviewPlayer::End endOf(PreviewEngine::Pump pump)
{
    switch (pump) {
    case PreviewEngine::Pump::Finished:
        return PreviewPlayer::End::Finished;
    case PreviewEngine::Pump::Failed:
        return PreviewPlayer::End::Failed;
    default:
        return PreviewPlayer::End::Stopped;
    }
}
} // namespace

PreviewPlayer::PreviewPlayer(QObject *parent) : QObject(parent)
{
    // A precise timer keeps the 5 ms interval close to its value instead of letting Qt coarsen it.
    eventTimer.setTimerType(Qt::PreciseTimer);
    eventTimer.setInterval(eventServiceMs);
    connect(&eventTimer, &QTimer::timeout, this, &PreviewPlayer::serveEvents);
}

PreviewPlayer::~PreviewPlayer()
{
    close();
}

QString PreviewPlayer::moduleFileName()
{
    return QStringLiteral(ZV_PREVIEW_MODULE_FILE);
}

QString PreviewPlayer::modulePath()
{
    if (!replacedModulePath().isEmpty())
        return replacedModulePath();
    return programfolder::path() + QLatin1Char('/') + moduleFileName();
}

void PreviewPlayer::setModulePath(const QString &path)
{
    replacedModulePath() = path;
}

// The module stays loaded for the rest of the process: the engine's threads, SDL and its
// exit handler live in it.
PreviewEngine *PreviewPlayer::loadEngine()
{
    // resolve loads the file if it is not loaded yet; on failure errorString gives the loader's
    // reason.
    QLibrary module(modulePath());
    const auto entry = reinterpret_cast<PreviewEngineEntry>(module.resolve(previewEngineEntryName));
    if (!entry) {
        // Storing the message makes every later setUp return it without trying the load again.
        setUpError = QStringLiteral("Could not load the preview engine - %1\n").arg(module.errorString());
        return nullptr;
    }
    return entry();
}

QString PreviewPlayer::setUp(int width, int height, quintptr windowId)
{
    // After a success setUpError is empty, so a repeated call reports success again; after a
    // failure it repeats the same message.
    if (engine || !setUpError.isEmpty())
        return setUpError;
    PreviewEngine *loaded = loadEngine();
    if (!loaded)
        return setUpError;
    // On failure engine stays null while setUpError holds the message, so the check above stops
    // any retry.
    setUpError = loaded->setUp(width, height, windowId);
    if (!setUpError.isEmpty())
        return setUpError;
    engine = loaded;
    QObject *notifier = engine->notifier();
    // The notifier is only known as a QObject, hence the string-based connections; queuing
    // delivers the engine threads' signals on the GUI thread.
    connect(notifier, SIGNAL(messageRaised(QString)), this, SIGNAL(messageRaised(QString)),
            Qt::QueuedConnection);
    connect(notifier, SIGNAL(frameImageChanged()), this, SLOT(takeFrameNotice()),
            Qt::QueuedConnection);
    // Hands over what the window set before the engine existed, and forgets any snapshot request
    // the engine still holds.
    engine->setStopRequested(stopWanted);
    engine->setFinished(finishedFlag);
    engine->setVolume(volumeLevel);
    engine->setSnapshotJpegQuality(jpegQuality);
    engine->dropSnapshotRequest();
    if (windowPainted)
        engine->markWindowPainted();
    // A baseline for framesMade: if the engine has made 40 images at this point, framesMade
    // reports 0 until the 41st.
    framesBefore = engine->framesMade();
    return QString();
}

void PreviewPlayer::blankArea(int width, int height)
{
    if (engine) {
        engine->blankArea(width, height);
        // Set only when an engine drew the blank, so removeBlankPicture deletes the file only
        // after this player asked for it.
        blankWritten = true;
    }
}

void PreviewPlayer::removeBlankPicture()
{
    if (blankWritten)
        QFile::remove(QLatin1String(blankPictureFile));
}

bool PreviewPlayer::start(const QString &path)
{
    if (!engine)
        return false;
    // The engine's start closes the previous preview first; with no new preview there is nothing
    // to pump, so the timer stops.
    if (!engine->start(path)) {
        eventTimer.stop();
        return false;
    }
    eventTimer.start();
    return true;
}

void PreviewPlayer::serveEvents()
{
    // The timer is started only by start, which needs an engine, so engine is not null here.
    const PreviewEngine::Pump pump = engine->pumpEvents();
    if (pump == PreviewEngine::Pump::Running)
        return;
    // Stopping before the emit keeps a start() called by a receiver of ended from being undone.
    eventTimer.stop();
    emit ended(endOf(pump));
}

void PreviewPlayer::close()
{
    eventTimer.stop();
    if (engine)
        engine->close();
}

void PreviewPlayer::shutDown()
{
    // Unlike removeBlankPicture, this removes the file whether or not this player wrote it.
    QFile::remove(QLatin1String(blankPictureFile));
    if (engine)
        engine->releaseSurfaces();
    // Also stored in stopWanted, so the request stays set even when no engine is loaded.
    setStopRequested(true);
    close();
}

bool PreviewPlayer::exists() const
{
    return engine && engine->exists();
}

bool PreviewPlayer::running() const
{
    return engine && engine->running();
}

bool PreviewPlayer::paused() const
{
    return engine && engine->paused();
}

void PreviewPlayer::togglePause()
{
    if (engine)
        engine->togglePause();
}

bool PreviewPlayer::seek(int64_t positionMicros)
{
    return engine && engine->seek(positionMicros);
}

bool PreviewPlayer::finished() const
{
    return engine ? engine->finished() : finishedFlag;
}

void PreviewPlayer::setFinished(bool finished)
{
    finishedFlag = finished;
    if (engine)
        engine->setFinished(finished);
}

void PreviewPlayer::clearEnd()
{
    setFinished(false);
    if (engine)
        engine->clearPause();
}

bool PreviewPlayer::stopRequested() const
{
    return engine ? engine->stopRequested() : stopWanted;
}

void PreviewPlayer::setStopRequested(bool requested)
{
    stopWanted = requested;
    if (engine)
        engine->setStopRequested(requested);
}

bool PreviewPlayer::mediaOpened() const
{
    return engine && engine->mediaOpened();
}

int64_t PreviewPlayer::startMicros() const
{
    return engine ? engine->startMicros() : 0;
}

int64_t PreviewPlayer::durationMicros() const
{
    return engine ? engine->durationMicros() : 0;
}

double PreviewPlayer::position() const
{
    return engine ? engine->position() : 0.0;
}

void PreviewPlayer::beginScrub()
{
    if (!running())
        return;
    // Only the first press of a drag records the state (-1 means none recorded), so a repeated
    // press keeps the state from before the drag.
    const bool runningPaused = engine->runningPaused();
    if (pausedBeforeScrub == -1)
        pausedBeforeScrub = runningPaused ? 1 : 0;
    if (!runningPaused)
        engine->togglePause();
}

void PreviewPlayer::scrubTo(int64_t positionMicros)
{
    // A negative target, as seekTarget gives for an unknown duration, moves nothing but still
    // allows the resume below.
    if (!running() || !engine->exists())
        return;
    if (positionMicros >= 0)
        engine->seek(positionMicros);
    // Any value but 0 (paused before the press, or no state recorded) lets the preview run from
    // the first move, once per drag.
    if (pausedBeforeScrub != 0 && !scrubResumed) {
        engine->togglePause();
        scrubResumed = true;
    }
}

// The preview leaves the drag as it entered it: a playing one plays on, a paused one stays
// paused at the new position, also when no move resumed it (a click on the handle).
void PreviewPlayer::endScrub()
{
    if (!running())
        return;
    // Playing before (0): now paused, so it toggles back to playing. Paused and moved (1):
    // running, so it toggles to paused. Paused and only clicked: still paused, so nothing toggles.
    // With no state recorded (-1) it always toggles.
    if (pausedBeforeScrub == -1 || engine->paused() != (pausedBeforeScrub == 1))
        engine->togglePause();
    scrubResumed = false;
    pausedBeforeScrub = -1;
}

void PreviewPlayer::setVolume(int volume)
{
    // A request of 200 is stored as 128 and a request of -5 as 0.
    volumeLevel = std::clamp(volume, 0, fullVolume);
    if (engine)
        engine->setVolume(volume);
}

int PreviewPlayer::volume() const
{
    return engine ? engine->volume() : volumeLevel;
}

void PreviewPlayer::setSnapshotJpegQuality(int quality)
{
    jpegQuality = quality;
    if (engine)
        engine->setSnapshotJpegQuality(quality);
}

int PreviewPlayer::snapshotJpegQuality() const
{
    return engine ? engine->snapshotJpegQuality() : jpegQuality;
}

void PreviewPlayer::requestSnapshot(const QString &path)
{
    if (engine)
        engine->requestSnapshot(path);
}

bool PreviewPlayer::lastSnapshotSaved() const
{
    return engine && engine->lastSnapshotSaved();
}

qsizetype PreviewPlayer::frameImageBytes() const
{
    // -1 covers both a missing engine and an engine without a frame image.
    return engine ? engine->frameImageBytes() : -1;
}

void PreviewPlayer::paintFrameImage(const std::function<void(const QImage &)> &draw)
{
    // Recorded even without an engine, so setUp can pass it on through markWindowPainted.
    windowPainted = true;
    if (!engine)
        return;
    const uint64_t serial = engine->paintFrameImage(draw);
    // Only a new serial counts: painting serial 7 twice adds one; 0 means nothing was drawn and
    // adds none.
    if (serial != 0 && serial != lastPaintedSerial) {
        lastPaintedSerial = serial;
        ++paintedCount;
    }
}

uint64_t PreviewPlayer::framesMade() const
{
    // Subtracts the count the engine had when this player set it up.
    return engine ? engine->framesMade() - framesBefore : 0;
}

void PreviewPlayer::takeFrameNotice()
{
    // Tells the engine this notice was taken, then passes it on to the window.
    if (engine)
        engine->frameNoticeTaken();
    emit frameImageChanged();
}

void PreviewPlayer::closeAudio()
{
    if (engine)
        engine->closeAudio();
}

void PreviewPlayer::renewFormatOptions()
{
    if (engine)
        engine->renewFormatOptions();
}
