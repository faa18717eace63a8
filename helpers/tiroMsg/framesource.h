#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include <atomic>
#include <memory>

// Frames of a media file, read with the FFmpeg libraries.
namespace tiromsg {

class FrameSource
{
public:
    FrameSource();
    ~FrameSource();
    FrameSource(const FrameSource &) = delete;
    FrameSource &operator=(const FrameSource &) = delete;

    // Opens the file's first video stream; false with `error` set when it has none
    // or cannot be read.
    bool open(const QString &path, QString &error);
    QSize frameSize() const;      // coded size of the video stream
    double duration() const;      // seconds; 0 when unknown
    // The first frame shown at or after `seconds` (the last one near the end), as
    // an RGB32 image of frameSize(); a null image when nothing can be decoded.
    QImage frameAt(double seconds);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

class FrameReader;

// Decodes frames on a thread of its own; only the newest request is served. The
// reading thread may block inside the system (a pipe that nobody writes): the
// grabber's end waits for it at most teardownLimitMs and otherwise leaves it,
// touching nothing of the grabber any more, to the process's end.
class FrameGrabber : public QObject
{
    Q_OBJECT
public:
    static constexpr int teardownLimitMs = 1000;

    explicit FrameGrabber(const QString &path);
    ~FrameGrabber() override;
    void request(double seconds);

signals:
    void frameReady(const QImage &frame, double seconds);

private:
    class QThread *thread;
    FrameReader *reader; // lives on `thread`; deleted when it finishes
    std::shared_ptr<std::atomic<int>> newest;
};

} // namespace tiromsg
