#pragma once
// The preview engine as the main window uses it. One object per window, used on the GUI
// thread only; the engine's threads and globals stay behind it.
//
//   PreviewPlayer player;
//   connect(&player, &PreviewPlayer::frameImageChanged, ...);  // repaint the box
//   connect(&player, &PreviewPlayer::ended, ...);              // the preview's events end
//   player.setUp(width, height, windowId);                     // once, before the first start
//   player.start(path);                                        // returns at once
//
// While a preview runs, a timer on the GUI thread serves the engine's events (picture
// overlays, display refreshes, the end of an unplayable input); it stops when the preview
// has played out, a stop is requested, the input fails or the preview is closed. The engine
// (FFmpeg and SDL) is a module of the program folder that setUp loads: a window that never
// previews never maps their libraries. Until then the player keeps the flags and settings
// that the window sets and hands them to the engine when it is loaded.

#include <QImage>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>

class PreviewEngine;

class PreviewPlayer final : public QObject
{
    Q_OBJECT

public:
    enum class End {
        Finished, // the media played out
        Stopped,  // a stop was requested (the list cleared, the row removed)
        Failed,   // the input could not be played; its message is on its way, the state closed
    };

    explicit PreviewPlayer(QObject *parent = nullptr);
    // Closes a preview that exists: its threads end, but those of a preview left to
    // them after a bounded wait (see close()).
    ~PreviewPlayer() override;

    // Loads the engine's module, then sets up SDL (timer, audio and video) and the preview
    // screen of `width` x `height`; `windowId`, when not 0, is the native window SDL draws
    // into. Done once; later calls only report the first outcome. An empty string on
    // success, else the message to show.
    QString setUp(int width, int height, quintptr windowId);
    bool isSetUp() const { return engine != nullptr; }

    // The engine's module: its file name in the program folder, and the path setUp loads
    // (the program folder's file unless replaced; an empty path restores it).
    static QString moduleFileName();
    static QString modulePath();
    static void setModulePath(const QString &path);

    // Blanks the preview area (a black picture of the area's size, also written to
    // "acd.bmp" in the working folder) and drops the last frame image.
    void blankArea(int width, int height);
    // Closes the previous preview and starts playing `path` from its beginning; returns at
    // once. False when no preview could be created.
    bool start(const QString &path);
    // Ends the current preview's threads and releases it; the event service stops. A
    // preview whose reading thread is blocked in the system is left to its threads after
    // a bounded wait instead (player/engine/left_states.h).
    void close();
    // What closing the window does: removes "acd.bmp", frees the blank surfaces, closes.
    void shutDown();
    // Removes "acd.bmp" when this player wrote it (closing after a preview that never ran
    // as far as the shut-down above).
    void removeBlankPicture();

    // The engine's events are being served (a preview is running).
    bool serving() const { return eventTimer.isActive(); }
    // A preview exists (it may have ended or be paused) / its reading thread runs.
    bool exists() const;
    bool running() const;
    bool paused() const;
    void togglePause();
    // Posts a seek to `positionMicros` unless one is pending. True when posted.
    bool seek(int64_t positionMicros);

    // The end of the media: set by the engine, also by the list's commands.
    bool finished() const;
    void setFinished(bool finished);
    // Clears the end and the pause that the end left, before a rewind.
    void clearEnd();
    // A stop request ends the event service of the running preview.
    bool stopRequested() const;
    void setStopRequested(bool requested);

    // Facts of the open file: its start and duration (microseconds), whether it is open.
    bool mediaOpened() const;
    int64_t startMicros() const;
    int64_t durationMicros() const;
    // The playback position in seconds.
    double position() const;

    // The position slider: pressing it pauses a playing preview, moving it seeks (and lets a
    // preview that was paused before run from the first move), releasing it plays or pauses
    // the preview as it was before the press.
    void beginScrub();
    void scrubTo(int64_t positionMicros);
    void endScrub();

    // 0 (silent) to 128 (full).
    void setVolume(int volume);
    int volume() const;
    // The quality of JPEG snapshots (-1: the library's default).
    void setSnapshotJpegQuality(int quality);
    int snapshotJpegQuality() const;
    // The next converted picture is saved to `path`.
    void requestSnapshot(const QString &path);
    // The result of the last snapshot save.
    bool lastSnapshotSaved() const;
    // The frame image's size in bytes, -1 when there is none.
    qsizetype frameImageBytes() const;
    // Calls `draw` with the frame image (not null) under its lock; marks the window painted,
    // which lets the engine make frame images.
    void paintFrameImage(const std::function<void(const QImage &)> &draw);
    // Frame images made for this player so far, and how many different ones were painted.
    uint64_t framesMade() const;
    uint64_t framesPainted() const { return paintedCount; }

    // Closes the audio device (the list's removal and a new row's selection do).
    void closeAudio();
    // Replaces the option context that a new row's preview reads.
    void renewFormatOptions();

signals:
    // A new frame image exists (at most one notice waits at a time).
    void frameImageChanged();
    // The running preview's events ended.
    void ended(PreviewPlayer::End how);
    // A message of the engine for the user.
    void messageRaised(const QString &text);

private slots:
    // The engine's notice of a new frame image (queued from its video thread).
    void takeFrameNotice();

private:
    void serveEvents();

    PreviewEngine *loadEngine();

    QTimer eventTimer;
    PreviewEngine *engine = nullptr; // set once setUp has succeeded
    QString setUpError;
    // What the window set before the engine was loaded.
    bool stopWanted = false;
    bool finishedFlag = false;
    int volumeLevel = 128;
    int jpegQuality = -1;
    bool windowPainted = false;
    bool blankWritten = false;
    int pausedBeforeScrub = -1;
    bool scrubResumed = false;
    uint64_t framesBefore = 0; // the engine's count when this player set it up
    uint64_t lastPaintedSerial = 0;
    uint64_t paintedCount = 0;
};
