#pragma once
// The preview engine (FFmpeg and SDL) as a loadable module of the program folder. The window
// never links it: PreviewPlayer loads the module by its absolute path when the first preview
// starts and calls the engine through this interface only, so a start that never previews
// maps none of FFmpeg's or SDL's libraries.
//
// The module exports one C function, previewEngineEntry, that returns the process's engine
// (created on the first call, never destroyed: the engine's threads and SDL live until the
// process ends). Every function runs on the GUI thread.

#include <QImage>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

class PreviewEngine
{
public:
    // What one service of the engine's events found.
    enum class Pump { Running, Finished, Stopped, Failed };

    virtual ~PreviewEngine() = default;

    // The object whose queued signals messageRaised(QString) and frameImageChanged() reach
    // the GUI thread from the engine's threads.
    virtual QObject *notifier() = 0;

    // Sets up SDL (timer, audio, video) and the preview screen; an empty string on success,
    // else the message to show.
    virtual QString setUp(int width, int height, quintptr windowId) = 0;
    // The functions below are called only after setUp succeeded.

    // Blanks the preview screen (through "acd.bmp") and drops the frame image.
    virtual void blankArea(int width, int height) = 0;
    // Closes the previous preview and starts `path`. False when no preview could be created.
    virtual bool start(const QString &path) = 0;
    // Serves the pending events of the running preview without waiting.
    virtual Pump pumpEvents() = 0;
    virtual void close() = 0;
    // Frees the blank surfaces.
    virtual void releaseSurfaces() = 0;

    virtual bool exists() const = 0;
    virtual bool running() const = 0;
    virtual bool paused() const = 0;        // of the current preview
    virtual bool runningPaused() const = 0; // of the preview whose reading thread runs
    virtual void togglePause() = 0;
    virtual bool seek(int64_t positionMicros) = 0;

    virtual bool finished() const = 0;
    virtual void setFinished(bool finished) = 0;
    virtual void clearPause() = 0;
    virtual bool stopRequested() const = 0;
    virtual void setStopRequested(bool requested) = 0;

    virtual bool mediaOpened() const = 0;
    virtual int64_t startMicros() const = 0;
    virtual int64_t durationMicros() const = 0;
    virtual double position() const = 0;

    virtual void setVolume(int volume) = 0;
    virtual int volume() const = 0;
    virtual void setSnapshotJpegQuality(int quality) = 0;
    virtual int snapshotJpegQuality() const = 0;
    // Forgets a snapshot requested and not yet taken.
    virtual void dropSnapshotRequest() = 0;
    virtual void requestSnapshot(const QString &path) = 0;
    virtual bool lastSnapshotSaved() const = 0;

    virtual qsizetype frameImageBytes() const = 0;
    // The window has painted: from now on the engine makes frame images.
    virtual void markWindowPainted() = 0;
    // Marks the window painted and calls `draw` with the frame image under its lock; the
    // image's serial, or 0 when there is no image.
    virtual uint64_t paintFrameImage(const std::function<void(const QImage &)> &draw) = 0;
    virtual uint64_t framesMade() const = 0;
    virtual void frameNoticeTaken() = 0;

    virtual void closeAudio() = 0;
    virtual void renewFormatOptions() = 0;
};

// The module's one exported function.
extern "C" {
typedef PreviewEngine *(*PreviewEngineEntry)();
}
inline constexpr char previewEngineEntryName[] = "previewEngineEntry";
