/*
 * Drives the display side of the preview. refreshThread runs on its own thread: it posts a refresh
 * event whenever none is pending, sleeps 20 ms or 5 ms, and pauses playback and sets
 * playbackFinished once mediaHasEnded holds. refreshVideo walks the picture queue it shares with
 * the video decode thread under pictureMutex. It returns while the oldest picture is not yet due
 * and drops late pictures. For the first picture it shows, it retires expired subpictures, draws
 * the picture and retires it. A pass that gets past the queue publishes the playback position, at
 * most once per 30 ms.
 */
#include "player/engine/refresh.h"

#include "player/engine/clocks.h"
#include "player/engine/left_states.h"
#include "player/engine/player_events.h"
#include "player/engine/player_globals.h"
#include "player/engine/player_state.h"
#include "player/engine/audio_visual.h"
#include "player/engine/subtitle_colour.h"
#include "player/engine/subtitle_decoder.h"
#include "player/engine/timing_rules.h"

extern "C" {
#include <libavutil/log.h>
}

namespace {
// Sleep between refresh requests while the audio visualisation is drawn; videoSleepMs applies
// otherwise.
constexpr int audioDisplaySleepMs = 20;
constexpr int videoSleepMs = 5;
// Minimum spacing between two position publishes, in microseconds (30 ms).
constexpr int64_t positionPublishMicros = 30000;
// Each late picture multiplies skipFrames by this factor, so 1.0 becomes 1.05 and then about
// 1.1025. The video decoder thins out its pictures while skipFramesIndex stays below skipFrames.
constexpr float lateSkipFactor = 1.05f;

// Moves the read index on, then lowers the shared count under pictureMutex. The signal on
// pictureCond wakes a video thread that is waiting for a free slot or for the queue to drain after
// a flush.
void retirePicture(PlayerState *state)
{
    state->pictureReadIndex = (state->pictureReadIndex + 1) % pictureQueueSize;
    SDL_LockMutex(state->pictureMutex);
    state->pictureCount -= 1;
    SDL_CondSignal(state->pictureCond);
    SDL_UnlockMutex(state->pictureMutex);
}

// Works like retirePicture for the subpicture queue. The rectangles are freed first, while the
// slot is still counted, so the decode thread cannot refill it in the meantime.
void retireSubpicture(PlayerState *state)
{
    freeSubtitlePicture(&state->subpictures[state->subpictureReadIndex]);
    state->subpictureReadIndex = (state->subpictureReadIndex + 1) % subpictureQueueSize;
    SDL_LockMutex(state->subpictureMutex);
    state->subpictureCount -= 1;
    SDL_CondSignal(state->subpictureCond);
    SDL_UnlockMutex(state->subpictureMutex);
}

// Empties the whole queue under subpictureMutex when the subtitle stream has changed. Otherwise it
// retires only the oldest subpicture, once that subpicture has expired against the current video
// pts.
void refreshSubtitles(PlayerState *state)
{
    SDL_LockMutex(state->subpictureMutex);
    const bool changed = state->subtitleStreamChanged != 0;
    if (changed) {
        while (state->subpictureCount > 0) {
            freeSubtitlePicture(&state->subpictures[state->subpictureReadIndex]);
            state->subpictureReadIndex = (state->subpictureReadIndex + 1) % subpictureQueueSize;
            state->subpictureCount -= 1;
        }
        state->subtitleStreamChanged = 0;
        SDL_CondSignal(state->subpictureCond);
    }
    const int count = state->subpictureCount;
    SDL_UnlockMutex(state->subpictureMutex);
    // Nothing is tested in the pass that flushed, and an empty queue has no oldest entry.
    if (changed || count == 0)
        return;
    const SubpictureSlot &sp = state->subpictures[state->subpictureReadIndex];
    // sp2 matters only when count > 1. Otherwise hasNext is false and subpictureExpired ignores
    // it.
    const SubpictureSlot &sp2 = state->subpictures[(state->subpictureReadIndex + 1) % subpictureQueueSize];
    if (subpictureExpired(state->currentPts, sp.pts, sp.subtitle.end_display_time, count > 1, sp2.pts,
                          sp2.subtitle.start_display_time))
        retireSubpicture(state);
}

// The first call always publishes, because a last time of 0 means nothing was published yet.
// Example: last 1,000,000 µs and now 1,020,000 µs differ by 20,000, which is under 30,000, so the
// call returns. The clock of an absent stream is passed as 0 and only matters when both streams
// exist.
void publishPosition(PlayerState *state)
{
    const int64_t now = playerWallClockMicros();
    const int64_t last = lastPositionPublishTime;
    if (last != 0 && now - last < positionPublishMicros)
        return;
    const bool hasAudio = state->hasAudioStream, hasVideo = state->hasVideoStream;
    playbackPosition = publishedPosition(hasAudio, hasVideo, hasAudio ? getAudioClock(state) : 0,
                                         hasVideo ? getVideoClock(state) : 0, getMasterClock(state));
    lastPositionPublishTime = now;
}
} // namespace

bool mediaHasEnded(PlayerState *state)
{
    return state->inputEnded && !state->seekRequest && state->audioQueue.byteSize == 0
        && state->videoQueue.byteSize == 0;
}

// Loops until abortRequest is set. refreshPending keeps at most one refresh event outstanding: a
// new event is pushed only once the flag is back at 0.
int refreshThread(void *arg)
{
    auto *state = static_cast<PlayerState *>(arg);
    while (!state->abortRequest) {
        if (state->refreshPending == 0) {
            state->refreshPending = 1;
            pushPlayerEvent(state, refreshEvent);
        }
        SDL_Delay(state->hasAudioStream && state->audioDisplayMode ? audioDisplaySleepMs : videoSleepMs);
        const bool ended = mediaHasEnded(state);
        // Reaching the end pauses playback, which also idles the decode threads in their pause
        // loops. Nothing here unpauses it.
        if (ended)
            state->paused = 1;
        // playbackFinished follows ended on every pass, so it returns to 0 once a seek is
        // requested or the queues hold data again.
        whileKept(state, [ended] { playbackFinished = ended ? 1 : 0; });
    }
    return 0;
}

// Consumes queued pictures until one is shown or none is due. The successor's target comes from
// the next slot when one is queued. With a single picture it is extrapolated as target +
// (videoClock - pts). Example: target 10.00, pts 5.00 and videoClock 5.04 give nextTarget 10.04.
void refreshVideo(PlayerState *state)
{
    if (state->hasVideoStream) {
        while (state->pictureCount > 0) {
            const double now = playerNowSeconds();
            PictureSlot &picture = state->pictures[state->pictureReadIndex];
            // Count and targets are read under pictureMutex, because the decoder sets targetClock
            // and raises pictureCount under that lock.
            SDL_LockMutex(state->pictureMutex);
            const int count = state->pictureCount;
            const double target = picture.targetClock;
            const double nextTarget = count > 1
                ? state->pictures[(state->pictureReadIndex + 1) % pictureQueueSize].targetClock
                : target + state->videoClock - picture.pts;
            SDL_UnlockMutex(state->pictureMutex);
            const RefreshDecision decision = decidePicture(now, target, nextTarget, count);
            // A picture that is not due stays for a later refresh, and the position is not
            // published on this path.
            if (decision.verdict == PictureVerdict::NotDue)
                return;
            // The video thread queues pictures in the order of their targets; a queue out of
            // order is logged, and the pictures are retired as usual.
            if (count > 1 && !(nextTarget >= target))
                av_log(nullptr, AV_LOG_ERROR, "Assertion %s failed at %s:%d\n",
                       "nextvp->target_clock >= vp->target_clock", __FILE__, __LINE__);
            // Pts, drift and byte position are taken even from a picture that is then dropped, so
            // they follow the queue through drops.
            state->currentPts = picture.pts;
            state->currentPtsDrift = picture.pts - now;
            state->currentPos = picture.pos;
            state->pictureShown = 1;
            // Late pictures, whether shown or dropped, raise the skip factor the decoder uses to
            // thin its output.
            if (decision.late)
                state->skipFrames = state->skipFrames * lateSkipFactor;
            // A dropped picture is retired without being drawn, and the loop tries the next
            // picture in the same pass.
            if (decision.verdict == PictureVerdict::Drop) {
                state->droppedFrames += 1;
                retirePicture(state);
                continue;
            }
            // Expired subtitles are retired before drawing, so a finished one is not blended into
            // this picture.
            if (state->hasSubtitleStream)
                refreshSubtitles(state);
            // Drawn before retiring, while the slot is still counted and the decoder cannot reuse
            // it.
            displayCurrentFrame(state);
            retirePicture(state);
            break;
        }
    } else if (state->hasAudioStream) {
        displayCurrentFrame(state);
    }
    publishPosition(state);
}

// With the audio visualisation on, only the visualisation is drawn. Otherwise the oldest
// subpicture is blended into the picture at the read index once that picture's pts reaches the
// subtitle's start, given in ms. Example: sp.pts 12.0 with a start of 500 ms is blended from
// picture pts 12.5 onward.
void displayCurrentFrame(PlayerState *state)
{
    if (state->hasAudioStream && state->audioDisplayMode) {
        drawAudioVisualisation(state);
        return;
    }
    if (!state->hasVideoStream || !state->hasSubtitleStream || state->subpictureCount <= 0)
        return;
    PictureSlot &picture = state->pictures[state->pictureReadIndex];
    const SubpictureSlot &sp = state->subpictures[state->subpictureReadIndex];
    if (!picture.overlay || picture.pts < sp.pts + double(sp.subtitle.start_display_time) / 1000)
        return;
    SDL_Overlay *overlay = picture.overlay;
    // The overlay is locked so its plane pointers and pitches stay valid during the blend. Its Y,
    // V, U order is passed through unchanged.
    SDL_LockYUVOverlay(overlay);
    const Yv12Picture target{{overlay->pixels[0], overlay->pixels[1], overlay->pixels[2]},
                             {overlay->pitches[0], overlay->pitches[1], overlay->pitches[2]},
                             overlay->w, overlay->h};
    for (unsigned i = 0; i < sp.subtitle.num_rects; ++i) {
        const AVSubtitleRect *rect = sp.subtitle.rects[i];
        // Rectangles without indices or without a palette are skipped. The palettes were already
        // converted to YUVA by the subtitle decode thread.
        if (!rect->data[0] || !rect->data[1])
            continue;
        blendSubtitleBitmap(target, {rect->data[0], rect->linesize[0],
                                     reinterpret_cast<const uint32_t *>(rect->data[1]),
                                     rect->x, rect->y, rect->w, rect->h});
    }
    SDL_UnlockYUVOverlay(overlay);
}
