/*
 * Opens the best video stream of a media file with FFmpeg and decodes single frames into RGB32
 * images, and runs that decoding on a worker thread for a grabber. FrameSource keeps all FFmpeg
 * state in Impl, which each open() replaces; frameAt() seeks, flushes the decoder and reads
 * packets until it reaches a frame at or after the wanted time. FrameGrabber owns a thread and a
 * FrameReader that lives on it. request() raises a shared ticket counter and queues a call, and
 * the reader serves a call only while its ticket is still the newest. The counter is shared, so a
 * reader left on a blocked thread can still read it after the grabber is gone.
 */
#include "helpers/tiroMsg/framesource.h"

#include <QMetaObject>
#include <QThread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace tiromsg {

struct FrameSource::Impl
{
    AVFormatContext *format = nullptr;
    AVCodecContext *codec = nullptr;
    SwsContext *scaler = nullptr;
    AVFrame *frame = nullptr;
    AVPacket *packet = nullptr;
    int stream = -1;
    // Seconds per tick of the stream's own timestamps, from its time_base; it turns pts values and
    // stream durations into seconds.
    double timeBase = 0;

    ~Impl()
    {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    // Scales the current decoded frame to the codec's size in RGB32. The cached scaler is reused
    // while the frame's size and format stay the same. A null image means no scaler could be made.
    QImage toImage()
    {
        const int w = codec->width, h = codec->height;
        scaler = sws_getCachedContext(scaler, frame->width, frame->height, AVPixelFormat(frame->format), w,
                                      h, AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler)
            return QImage();
        QImage image(w, h, QImage::Format_RGB32);
        // QImage rows may be padded, so the destination stride is bytesPerLine rather than 4 ×
        // width.
        uint8_t *planes[4] = {image.bits(), nullptr, nullptr, nullptr};
        int strides[4] = {int(image.bytesPerLine()), 0, 0, 0};
        sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
        return image;
    }
};

FrameSource::FrameSource()
    : d(std::make_unique<Impl>())
{
}

FrameSource::~FrameSource() = default;

bool FrameSource::open(const QString &path, QString &error)
{
    // A fresh Impl frees whatever an earlier open() left behind.
    d = std::make_unique<Impl>();
    if (avformat_open_input(&d->format, path.toLocal8Bit().constData(), nullptr, nullptr) < 0) {
        error = QStringLiteral("cannot open %1").arg(path);
        return false;
    }
    if (avformat_find_stream_info(d->format, nullptr) < 0) {
        error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    const AVCodec *decoder = nullptr;
    d->stream = av_find_best_stream(d->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (d->stream < 0 || !decoder) {
        error = QStringLiteral("%1 has no picture").arg(path);
        return false;
    }
    AVStream *st = d->format->streams[d->stream];
    d->codec = avcodec_alloc_context3(decoder);
    // A stream whose size is still unknown is refused, because toImage() needs a positive width
    // and height.
    if (!d->codec || avcodec_parameters_to_context(d->codec, st->codecpar) < 0
        || avcodec_open2(d->codec, decoder, nullptr) < 0 || d->codec->width <= 0 || d->codec->height <= 0) {
        error = QStringLiteral("cannot decode the picture of %1").arg(path);
        return false;
    }
    d->timeBase = av_q2d(st->time_base);
    d->frame = av_frame_alloc();
    d->packet = av_packet_alloc();
    return d->frame && d->packet;
}

QSize FrameSource::frameSize() const
{
    return d->codec ? QSize(d->codec->width, d->codec->height) : QSize();
}

double FrameSource::duration() const
{
    if (!d->format)
        return 0;
    // The container duration is in AV_TIME_BASE units. Without it, the stream's duration is
    // converted from time_base ticks: 90000 ticks at 1/90000 give 1 s.
    if (d->format->duration > 0)
        return d->format->duration / double(AV_TIME_BASE);
    const AVStream *st = d->format->streams[d->stream];
    return st->duration > 0 ? st->duration * d->timeBase : 0;
}

QImage FrameSource::frameAt(double seconds)
{
    if (!d->codec)
        return QImage();
    // A seek with stream index -1 takes AV_TIME_BASE units, and a negative time is held to 0.
    // BACKWARD lands at or before the target, so the loop below decodes forward from there.
    const int64_t target = int64_t(qMax(0.0, seconds) * AV_TIME_BASE);
    // A raw stream (an elementary H.264 stream, say) seeks by bytes only; its failed
    // timestamp seeks may leave it at its end, so it starts again from its first byte.
    if (av_seek_frame(d->format, -1, target, AVSEEK_FLAG_BACKWARD) < 0
        && av_seek_frame(d->format, -1, 0, AVSEEK_FLAG_BACKWARD) < 0)
        av_seek_frame(d->format, -1, 0, AVSEEK_FLAG_BYTE);
    // Drops frames from the old position that the decoder still holds.
    avcodec_flush_buffers(d->codec);
    QImage last;
    bool draining = false;
    for (;;) {
        int got = avcodec_receive_frame(d->codec, d->frame);
        if (got == 0) {
            const int64_t pts = d->frame->best_effort_timestamp;
            last = d->toImage();
            av_frame_unref(d->frame);
            // A frame up to 1 ms before the target counts as reached, which absorbs rounding in
            // pts × timeBase. A frame without a timestamp is taken as it is. Earlier frames are
            // skipped, but the last image is kept, so a time past the end gives the final frame.
            if (pts == AV_NOPTS_VALUE || pts * d->timeBase >= seconds - 0.001)
                return last;
            continue;
        }
        if (got == AVERROR_EOF)
            return last;
        if (got != AVERROR(EAGAIN))
            return last;
        // Once the null packet has been sent, a further EAGAIN would repeat forever.
        if (draining)
            return last;
        if (av_read_frame(d->format, d->packet) < 0) {
            // At the end of input, a null packet makes the decoder give out the frames it has
            // buffered.
            avcodec_send_packet(d->codec, nullptr);
            draining = true;
            continue;
        }
        if (d->packet->stream_index == d->stream)
            avcodec_send_packet(d->codec, d->packet);
        av_packet_unref(d->packet);
    }
}

// The reading side of a grabber: everything the reading thread touches, so that a
// thread left behind by its grabber touches nothing freed.
class FrameReader : public QObject
{
    Q_OBJECT
public:
    FrameReader(const QString &path, std::shared_ptr<std::atomic<int>> newest)
        : path(path)
        , newest(std::move(newest))
    {
    }

    // Runs on the reader thread. A ticket that is no longer the newest was overtaken or cancelled.
    // The check is made again after decoding, which may take long, so a stale frame is not
    // emitted. The source is opened on the first request.
    void serve(double seconds, int ticket)
    {
        if (ticket != *newest)
            return; // a newer request is queued, or the grabber has gone
        if (!source) {
            source = std::make_unique<FrameSource>();
            QString error;
            if (!source->open(path, error))
                return;
        }
        const QImage frame = source->frameAt(seconds);
        if (!frame.isNull() && ticket == *newest)
            emit frameReady(frame, seconds);
    }

signals:
    void frameReady(const QImage &frame, double seconds);

private:
    const QString path;
    const std::shared_ptr<std::atomic<int>> newest;
    std::unique_ptr<FrameSource> source;
};

FrameGrabber::FrameGrabber(const QString &path)
    : thread(new QThread(this))
    , newest(std::make_shared<std::atomic<int>>(0))
{
    // The reader has no parent, so it can be moved to the thread. It is deleted by deleteLater
    // once the thread's event loop ends.
    reader = new FrameReader(path, newest);
    reader->moveToThread(thread);
    connect(thread, &QThread::finished, reader, &QObject::deleteLater);
    connect(reader, &FrameReader::frameReady, this, &FrameGrabber::frameReady);
    thread->start();
}

// Tickets count up from 1, so -1 matches no queued or running request.
FrameGrabber::~FrameGrabber()
{
    *newest = -1;
    thread->quit();
    if (!thread->wait(teardownLimitMs)) {
        // Blocked in the system: the thread and its reader stay until the process ends.
        thread->setParent(nullptr);
    }
}

void FrameGrabber::request(double seconds)
{
    // Each request takes the next ticket and is run queued on the reader's thread.
    const int ticket = ++*newest;
    FrameReader *target = reader;
    QMetaObject::invokeMethod(target, [target, seconds, ticket] { target->serve(seconds, ticket); },
                              Qt::QueuedConnection);
}

} // namespace tiromsg

#include "framesource.moc"
