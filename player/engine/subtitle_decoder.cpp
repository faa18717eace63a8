/*
 * Runs the subtitle decode thread, which fills the subpicture queue that the refresh side
 * consumes. Each packet from subtitleQueue is decoded. Flush packets reset the codec. Bitmap
 * subtitles get their palettes converted to YUVA and are stored at the write index with their pts
 * in seconds, then counted under subpictureMutex. The thread idles while paused, waits while every
 * slot is full, and ends on an abort or when packetQueueGet fails.
 */
#include "player/engine/subtitle_decoder.h"

#include "player/engine/player_state.h"
#include "player/engine/subtitle_colour.h"

namespace {
constexpr int pauseIdleMs = 10;
// AVSubtitle format 0 marks graphics subtitles. Subtitles in other formats are decoded and freed
// again.
constexpr int subtitleFormatBitmap = 0;

bool subtitleAborted(PlayerState *state)
{
    return state->subtitleQueue.abortRequest != 0;
}
} // namespace

// The slot is reset to an empty AVSubtitle, so freeing it again has nothing left to release.
void freeSubtitlePicture(SubpictureSlot *slot)
{
    avsubtitle_free(&slot->subtitle);
    slot->subtitle = AVSubtitle{};
}

int subtitleDecodeThread(void *arg)
{
    auto *state = static_cast<PlayerState *>(arg);
    AVPacket *packet = av_packet_alloc();
    // A failed packet allocation skips the loop. Otherwise the loop leaves only through its
    // breaks.
    while (packet) {
        while (state->paused && !subtitleAborted(state))
            SDL_Delay(pauseIdleMs);
        if (packetQueueGet(&state->subtitleQueue, packet) < 0)
            break;
        if (isFlushPacket(packet)) {
            av_packet_unref(packet);
            avcodec_flush_buffers(state->subtitleCodec);
            continue;
        }
        SDL_LockMutex(state->subpictureMutex);
        // Waits for a free slot. The 20 ms timeout rechecks the abort flag even when no signal
        // arrives.
        while (state->subpictureCount >= subpictureQueueSize && !subtitleAborted(state))
            SDL_CondWaitTimeout(state->subpictureCond, state->subpictureMutex, 20);
        SDL_UnlockMutex(state->subpictureMutex);
        if (subtitleAborted(state)) {
            av_packet_unref(packet);
            break;
        }
        SubpictureSlot &slot = state->subpictures[state->subpictureWriteIndex];
        // A missing pts counts as 0 s. Example: pts 90000 with time base 1/90000 gives 1.0 s.
        const double pts = packet->pts != AV_NOPTS_VALUE ? double(packet->pts) * av_q2d(state->subtitleTimeBase) : 0;
        int gotSubtitle = 0;
        AVSubtitle subtitle{};
        if (avcodec_decode_subtitle2(state->subtitleCodec, &subtitle, &gotSubtitle, packet) >= 0 && gotSubtitle) {
            if (subtitle.format == subtitleFormatBitmap) {
                for (unsigned i = 0; i < subtitle.num_rects; ++i) {
                    AVSubtitleRect *rect = subtitle.rects[i];
                    if (rect->data[1])
                        convertPaletteToYuva(reinterpret_cast<uint32_t *>(rect->data[1]), rect->nb_colors);
                }
                // The slot is filled and the write index moved before the count rises under the
                // mutex, so the refresh side sees the slot only once it is complete.
                slot.pts = pts;
                slot.subtitle = subtitle;
                state->subpictureWriteIndex = (state->subpictureWriteIndex + 1) % subpictureQueueSize;
                SDL_LockMutex(state->subpictureMutex);
                state->subpictureCount += 1;
                SDL_UnlockMutex(state->subpictureMutex);
            } else {
                avsubtitle_free(&subtitle);
            }
        }
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    return 0;
}
