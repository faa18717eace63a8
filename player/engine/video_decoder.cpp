/*
 * Runs the video decode thread, which fills the picture queue that the refresh consumes. Packets
 * from videoQueue go to the codec, and every frame received passes through queuePicture.
 * queuePicture chooses a timestamp from the pts/dts history, thins pictures while skipFramesIndex
 * is below skipFrames and waits for a free slot. It then asks the GUI thread for an overlay of the
 * right size, fills it as YV12 and updates the frame image while windowPainted is set. Last, it
 * sets the slot's target time and counts the slot under pictureMutex. Flush packets wait for the
 * refresh to drain the queue, then reset codec, timing and skip state. Each wait times out after
 * 20 ms to recheck videoAborted.
 */
#include "player/engine/video_decoder.h"

#include "player/engine/clocks.h"
#include "player/engine/left_states.h"
#include "player/engine/player_events.h"
#include "player/engine/player_globals.h"
#include "player/engine/player_messages.h"
#include "player/engine/player_state.h"
#include "player/engine/timing_rules.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

extern "C" {
#include <libavutil/imgutils.h>
}

namespace {
constexpr int pauseIdleMs = 10;

// Waits also end once playerStateLeft reports the state as left, not only when the queue is
// aborted.
bool videoAborted(PlayerState *state)
{
    return state->videoQueue.abortRequest != 0 || playerStateLeft(state);
}

// Zeroes every slot's target so the refresh finds queued pictures overdue and retires them, then
// waits under the lock until the queue is empty. The timing history is reset afterwards, so the
// next picture starts a fresh frame timer.
void handleFlush(PlayerState *state)
{
    avcodec_flush_buffers(state->videoCodec);
    SDL_LockMutex(state->pictureMutex);
    for (PictureSlot &slot : state->pictures)
        slot.targetClock = 0;
    while (state->pictureCount != 0 && !videoAborted(state))
        SDL_CondWaitTimeout(state->pictureCond, state->pictureMutex, 20);
    state->currentPos = -1;
    SDL_UnlockMutex(state->pictureMutex);
    state->lastPts = AV_NOPTS_VALUE;
    state->lastDts = AV_NOPTS_VALUE;
    // So large that the first delay computed after the flush is negative, and nextFrameDelay falls
    // back to lastFrameDelay, which is 0 here.
    state->lastFramePts = 9223372036854775808.0;
    state->lastFrameDelay = 0;
    state->frameTimer = playerNowSeconds();
    state->frameTimerFromFirstPicture = 1;
    // With a skip of 1 and index 0, every picture is kept until the refresh reports lateness
    // again.
    state->skipFrames = 1.0f;
    state->skipFramesIndex = 0;
}

// Scaler output may run past the end of a row, so conversions write into padded buffers of
// their own and rows are copied from there.
AVFrame *paddedFrame(AVFrame *&frame, int width, int height, AVPixelFormat format)
{
    // The frame is reused while size and format match. Otherwise it is freed and reallocated, and
    // on failure it is left null.
    if (frame && frame->width == width && frame->height == height && frame->format == format)
        return frame;
    av_frame_free(&frame);
    frame = av_frame_alloc();
    if (!frame)
        return nullptr;
    frame->width = width;
    frame->height = height + 1; // a spare row for writes past the last one
    frame->format = format;
    if (av_frame_get_buffer(frame, 64) < 0) {
        av_frame_free(&frame);
        return nullptr;
    }
    // The spare row stays in the buffer; the real height is restored for callers.
    frame->height = height;
    return frame;
}

// Takes the snapshot request, unless the preview has been left to its threads: the path to
// save the next picture to, or nothing.
std::optional<QString> takeSnapshotRequest(PlayerState *state)
{
    std::optional<QString> path;
    // Reading the flag clears it, so each request yields one path; the path is copied under
    // snapshotMutex.
    whileKept(state, [&path] {
        if (snapshotRequested.exchange(0)) {
            std::lock_guard<std::mutex> lock(snapshotMutex);
            path = snapshotFilePath;
        }
    });
    return path;
}

// Converts the frame into the frame image; saves it when a snapshot is requested.
void updateFrameImage(PlayerState *state, const AVFrame *frame, QImage &spare, AVFrame *&rgb)
{
    // The cached context is reused while the source size and format stay the same. Output is RGB24
    // at the source size.
    state->imageScaler = sws_getCachedContext(state->imageScaler, frame->width, frame->height,
                                               AVPixelFormat(frame->format), frame->width, frame->height,
                                               AV_PIX_FMT_RGB24, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!state->imageScaler || !paddedFrame(rgb, frame->width, frame->height, AV_PIX_FMT_RGB24)) {
        // The failure message is printed once per state. The snapshot request is still consumed,
        // so it does not wait for a later picture.
        if (!state->imageConversionReported) {
            state->imageConversionReported = 1;
            std::fputs("Cannot initialize the conversion context!\n Can't snap picture!", stdout);
            std::fflush(stdout);
        }
        takeSnapshotRequest(state);
        return;
    }
    sws_scale(state->imageScaler, frame->data, frame->linesize, 0, frame->height, rgb->data, rgb->linesize);
    // After the swap below, spare holds the previously current image and becomes the next
    // destination. It is reallocated only when size or format change.
    if (spare.width() != frame->width || spare.height() != frame->height || spare.format() != QImage::Format_RGB888)
        spare = QImage(frame->width, frame->height, QImage::Format_RGB888);
    if (spare.isNull())
        return;
    // Only width × 3 bytes per row are copied, which leaves out the padding of both buffers.
    const size_t rowBytes = size_t(frame->width) * 3;
    for (int row = 0; row < frame->height; ++row)
        std::memcpy(spare.scanLine(row), rgb->data[0] + row * rgb->linesize[0], rowBytes);
    const std::optional<QString> path = takeSnapshotRequest(state);
    // Saving writes a file, which may block: outside the gate.
    const bool saved = path
        && spare.save(*path, nullptr, path->right(3) == QLatin1String("jpg") ? snapshotJpegQuality.load() : -1);
    // snapshotSaved is written only when a snapshot was requested. The image swap and the serial
    // increment happen together under frameImageMutex, before the new image is announced.
    whileKept(state, [&] {
        if (path)
            snapshotSaved = saved;
        {
            std::lock_guard<std::mutex> lock(frameImageMutex);
            std::swap(currentFrameImage, spare);
            ++frameImageSerial;
        }
        announceFrameImage();
    });
}

// Fills the slot's overlay (YV12: Y, V, U planes) from the frame. False when it cannot.
bool fillOverlay(PlayerState *state, PictureSlot &slot, const AVFrame *frame, AVFrame *&yuv)
{
    // A slot without an overlay counts as filled.
    if (!slot.overlay)
        return true;
    const AVFrame *source = frame;
    // Frames already in YUV420P at the overlay's size are copied directly. Others are scaled into
    // the padded yuv frame.
    if (frame->format != AV_PIX_FMT_YUV420P || frame->width != slot.width || frame->height != slot.height) {
        state->scaler = sws_getCachedContext(state->scaler, frame->width, frame->height, AVPixelFormat(frame->format),
                                             slot.width, slot.height, AV_PIX_FMT_YUV420P, scalerFlags,
                                             nullptr, nullptr, nullptr);
        if (!state->scaler || !paddedFrame(yuv, slot.width, slot.height, AV_PIX_FMT_YUV420P)) {
            raisePlayerMessage(state, QStringLiteral("Cannot initialize the conversion context\n"));
            return false;
        }
        sws_scale(state->scaler, frame->data, frame->linesize, 0, frame->height, yuv->data, yuv->linesize);
        source = yuv;
    }
    SDL_LockYUVOverlay(slot.overlay);
    const int overlayPlane[3] = {0, 2, 1}; // YV12 keeps V before U
    for (int plane = 0; plane < 3; ++plane) {
        // Chroma planes are half size rounded up: a 721×481 picture has 361×241 chroma.
        const int width = plane == 0 ? slot.width : (slot.width + 1) / 2;
        const int height = plane == 0 ? slot.height : (slot.height + 1) / 2;
        const int target = overlayPlane[plane];
        // The copied width is capped at the overlay's pitch, so no row runs past its line.
        av_image_copy_plane(slot.overlay->pixels[target], slot.overlay->pitches[target], source->data[plane],
                            source->linesize[plane], std::min<int>(width, slot.overlay->pitches[target]), height);
    }
    SDL_UnlockYUVOverlay(slot.overlay);
    return true;
}

// Asks the GUI thread for an overlay of the frame's size. False when the queue was aborted.
bool requestOverlay(PlayerState *state, PictureSlot &slot, const AVFrame *frame)
{
    // An overlay is requested only when the slot has none yet or the frame's size or pixel format
    // has changed.
    if (slot.allocated && slot.width == frame->width && slot.height == frame->height
        && slot.pixelFormat == frame->format)
        return true;
    // The wanted size is passed through state; the event carries only its type.
    state->videoWidth = frame->width;
    state->videoHeight = frame->height;
    state->videoPixelFormat = frame->format;
    SDL_LockMutex(state->pictureMutex);
    // allocated is cleared before the event is pushed, so the wait below ends only on the GUI
    // thread's answer.
    slot.allocated = 0;
    SDL_UnlockMutex(state->pictureMutex);
    pushPlayerEvent(state, pictureAllocEvent);
    SDL_LockMutex(state->pictureMutex);
    while (!slot.allocated && !videoAborted(state))
        SDL_CondWaitTimeout(state->pictureCond, state->pictureMutex, 20);
    SDL_UnlockMutex(state->pictureMutex);
    return !videoAborted(state);
}

// Times, converts and queues one decoded picture. -1 when the thread must end.
struct ConversionBuffers {
    // spare is the reused destination of the frame image; rgb and yuv are padded scaler outputs.
    // All three live across pictures and are freed when the thread ends.
    QImage spare;
    AVFrame *rgb = nullptr;
    AVFrame *yuv = nullptr;
    ~ConversionBuffers()
    {
        av_frame_free(&rgb);
        av_frame_free(&yuv);
    }
};

int queuePicture(PlayerState *state, AVFrame *frame, ConversionBuffers &buffers)
{
    // Each time dts or pts fails to rise is counted, and chooseFrameTimestamp trusts whichever
    // fails less.
    if (frame->pkt_dts != AV_NOPTS_VALUE) {
        if (frame->pkt_dts <= state->lastDts)
            state->faultyDtsCount += 1;
        state->lastDts = frame->pkt_dts;
    }
    if (frame->pts != AV_NOPTS_VALUE) {
        if (frame->pts <= state->lastPts)
            state->faultyPtsCount += 1;
        state->lastPts = frame->pts;
    }
    const int64_t timestamp = chooseFrameTimestamp(frame->pts, frame->pkt_dts, state->faultyPtsCount,
                                                   state->faultyDtsCount);
    // The index rises by 1 per picture, and each kept picture takes back max(skip, 1). Example
    // with skip 1.5: at 1 the picture is dropped, at 2 it is kept (0.5 left), at 1.5 it is kept (0
    // left), and the cycle repeats. One picture in three is dropped.
    state->skipFramesIndex += 1;
    const float skip = state->skipFrames;
    if (state->skipFramesIndex < skip) {
        state->droppedFrames += 1;
        return 0;
    }
    state->skipFramesIndex -= std::max(skip, 1.0f);

    double pts = double(timestamp) * av_q2d(state->videoTimeBase);
    // A picture at 0 s, or one without any timestamp, takes the running video clock. Any other pts
    // resets the clock.
    if (pts == 0)
        pts = state->videoClock;
    else
        state->videoClock = pts;
    const double duration = av_q2d(state->videoFrameDuration);
    // videoClock now predicts the next pts, and each repeat_pict adds half a frame. Example: pts
    // 2.0 at 0.04 s per frame with repeat_pict 1 gives 2.06.
    state->videoClock = pts + duration + duration * 0.5 * frame->repeat_pict;

    SDL_LockMutex(state->pictureMutex);
    // A full queue with no refresh pending lowers the skip by 5 percent, never below 0.95; 1.1025
    // becomes about 1.047.
    if (state->pictureCount >= pictureQueueSize && state->refreshPending == 0)
        state->skipFrames = std::max(0.95f, 0.95f * state->skipFrames.load());
    while (state->pictureCount >= pictureQueueSize && !videoAborted(state))
        SDL_CondWaitTimeout(state->pictureCond, state->pictureMutex, 20);
    SDL_UnlockMutex(state->pictureMutex);
    if (videoAborted(state))
        return -1;

    PictureSlot &slot = state->pictures[state->pictureWriteIndex];
    if (!requestOverlay(state, slot, frame))
        return -1;
    // A failed conversion drops the picture but keeps the thread running.
    if (!fillOverlay(state, slot, frame, buffers.yuv)) {
        state->droppedFrames += 1;
        return 0;
    }
    if (windowPainted)
        updateFrameImage(state, frame, buffers.spare, buffers.rgb);

    slot.pts = pts;
    slot.pos = frame->pkt_pos;
    state->pictureWriteIndex = (state->pictureWriteIndex + 1) % pictureQueueSize;
    SDL_LockMutex(state->pictureMutex);
    // Computed under pictureMutex because the refresh reads the targets. frameTimer accumulates
    // the delays, so each target is the previous target plus this picture's delay. Example:
    // frameTimer 100.00 with delay 0.04 gives target 100.04.
    double delay = nextFrameDelay(pts, state->lastFramePts, state->lastFrameDelay);
    if (state->hasAudioStream)
        delay = syncFrameDelay(delay, getVideoClock(state) - getMasterClock(state));
    if (state->frameTimerFromFirstPicture) {
        // Decoding the first picture after a flush can take longer than a frame; timing from
        // the flush would make its successors late.
        state->frameTimer = playerNowSeconds();
        state->frameTimerFromFirstPicture = 0;
    }
    state->frameTimer = state->frameTimer + delay;
    slot.targetClock = state->frameTimer;
    state->pictureCount += 1;
    SDL_UnlockMutex(state->pictureMutex);
    return 0;
}
} // namespace

// Ends when the packet queue returns a negative result or queuePicture reports an abort. A failed
// allocation skips the loop entirely.
int videoDecodeThread(void *arg)
{
    auto *state = static_cast<PlayerState *>(arg);
    AVPacket *packet = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    ConversionBuffers buffers;
    bool running = packet && frame;
    while (running) {
        while (state->paused && !videoAborted(state))
            SDL_Delay(pauseIdleMs);
        if (packetQueueGet(&state->videoQueue, packet) < 0)
            break;
        if (isFlushPacket(packet)) {
            av_packet_unref(packet);
            handleFlush(state);
            continue;
        }
        // An empty packet is sent as null, which puts the codec into draining so it hands out its
        // buffered frames.
        avcodec_send_packet(state->videoCodec, packet->size > 0 ? packet : nullptr);
        av_packet_unref(packet);
        // Every frame available after this packet is queued before the next packet is taken.
        while (running && avcodec_receive_frame(state->videoCodec, frame) == 0) {
            if (queuePicture(state, frame, buffers) < 0)
                running = false;
            av_frame_unref(frame);
        }
    }
    av_packet_free(&packet);
    av_frame_free(&frame);
    return 0;
}
