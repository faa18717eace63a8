/*
 * Runs a preview's input side: opening the file, picking its streams, starting their decoders and
 * feeding them packets. demuxThread opens the input with the state as the interrupt callback's
 * argument, picks streams with chooseStreams, opens audio, then video (starting the refresh thread
 * between), then subtitles, and hands over to readLoop. readLoop routes packets into the three
 * queues, forwards pause and seek requests to libavformat and holds back while readLimitReached
 * says the queues are full. openStreamComponent and closeStreamComponent are a pair: opening sets
 * a stream's decoder, queue, index and has-flag (and decode thread); closing undoes them in an
 * order that lets that thread end first.
 */
#include "player/engine/demux.h"

#include "player/engine/audio_output.h"
#include "player/engine/left_states.h"
#include "player/engine/player_events.h"
#include "player/engine/player_globals.h"
#include "player/engine/player_messages.h"
#include "player/engine/player_state.h"
#include "player/engine/refresh.h"
#include "player/engine/subtitle_decoder.h"
#include "player/engine/video_decoder.h"

#include <QString>

#include <climits>

namespace {
// Pause between checks while the queues are full or the input has ended; pause and seek requests
// are still served at this pace.
constexpr int limitWaitMs = 10;
// Pause after a failed read that was not a lasting I/O error, before reading again.
constexpr int readErrorWaitMs = 100;
// Poll interval while a thread that stopped reading waits for the abort.
constexpr int finalWaitMs = 100;
// chosen[] is indexed directly by AVMediaType, whose values 0 to 4 cover these types.
constexpr int mediaTypes = 5; // video, audio, data, subtitle, attachment

QString fileNameText(const PlayerState *state)
{
    return QString::fromLocal8Bit(state->fileName);
}

// Chooses the streams: for audio and video the stream libavformat rates best (most frames
// seen while probing; the earliest on a tie), and the first subtitle stream.
void chooseStreams(AVFormatContext *input, int chosen[mediaTypes])
{
    // Every type starts at -1, which openStreamComponent rejects, so a type without a stream opens
    // nothing.
    for (int type = 0; type < mediaTypes; ++type)
        chosen[type] = -1;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        AVStream *stream = input->streams[i];
        // Every stream is first discarded; openStreamComponent sets AVDISCARD_DEFAULT again only
        // for the streams it opens, so the demuxer drops the packets of all others.
        stream->discard = AVDISCARD_ALL;
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_SUBTITLE && chosen[AVMEDIA_TYPE_SUBTITLE] < 0)
            chosen[AVMEDIA_TYPE_SUBTITLE] = int(i);
    }
    for (const AVMediaType type : {AVMEDIA_TYPE_AUDIO, AVMEDIA_TYPE_VIDEO}) {
        // A negative result (no stream of that type) leaves the type at -1.
        const int best = av_find_best_stream(input, type, -1, -1, nullptr, 0);
        if (best >= 0)
            chosen[type] = best;
    }
}

void serveSeek(PlayerState *state, AVFormatContext *input)
{
    const int64_t target = state->seekPos, rel = state->seekRel;
    // With stream -1 the bounds are in AV_TIME_BASE units. A forward seek may not land at or
    // before its starting point (target - rel), a backward one not at or after it. Example: target
    // 10,000,000, rel 5,000,000 gives minimum 5,000,002 and maximum INT64_MAX.
    const int64_t minimum = rel > 0 ? target - rel + 2 : INT64_MIN;
    const int64_t maximum = rel < 0 ? target - rel - 2 : INT64_MAX;
    // On failure the queues stay as they were, so playback goes on from the old position; the
    // caller still clears the request.
    if (avformat_seek_file(input, -1, minimum, target, maximum, state->seekFlags) < 0) {
        raisePlayerMessage(state, QStringLiteral("%1: error while seeking.\n").arg(QString::fromLocal8Bit(input->url)));
        return;
    }
    // Only open queues are touched: a queue of a stream that was never opened or is closed has no
    // lock. Each flushed queue gets the flush marker so its consumer resets its decoder before
    // packets from the new position arrive.
    PacketQueue *queues[3] = {&state->audioQueue, &state->subtitleQueue, &state->videoQueue};
    const bool open[3] = {state->hasAudioStream != 0, state->hasSubtitleStream != 0, state->hasVideoStream != 0};
    for (int i = 0; i < 3; ++i) {
        if (!open[i])
            continue;
        packetQueueFlush(queues[i]);
        packetQueuePut(queues[i], flushPacket);
    }
}

// After the unref the packet holds no data and size 0; queued with the stream's index it is the
// empty packet that drains a decoder. The same packet can be reused at once, since packetQueuePut
// leaves it blank.
void queueDrainPacket(PacketQueue *queue, AVPacket *packet, int streamIndex)
{
    av_packet_unref(packet);
    packet->stream_index = streamIndex;
    packetQueuePut(queue, packet);
}

// Reads until the abort. After an I/O error it stops reading and waits for the abort.
void readLoop(PlayerState *state, AVFormatContext *input)
{
    // One packet serves every read: packetQueuePut moves its reference out and leaves it blank for
    // the next av_read_frame. If the allocation fails the loop never runs and the thread only
    // waits for the abort.
    AVPacket *packet = av_packet_alloc();
    bool endOfInput = false;
    bool drainQueued = false;
    while (packet && !state->abortRequest) {
        // The pause is forwarded once per change. readPauseResult is kept because
        // togglePlayerPause handles AVERROR(ENOSYS) differently on resume.
        if (state->paused != state->lastPaused) {
            state->lastPaused = state->paused;
            state->readPauseResult = state->lastPaused ? av_read_pause(input) : av_read_play(input);
        }
        if (state->seekRequest) {
            serveSeek(state, input);
            // A seek makes the input readable again, so a later end queues fresh drain packets.
            endOfInput = false;
            drainQueued = false;
            state->inputEnded = 0;
            state->seekRequest = 0;
        }
        if (readLimitReached(state->audioQueue.byteSize, state->videoQueue.byteSize, state->subtitleQueue.byteSize,
                             state->hasAudioStream, state->videoQueue.packetCount, state->hasVideoStream,
                             state->subtitleQueue.packetCount, state->hasSubtitleStream)) {
            SDL_Delay(limitWaitMs);
            continue;
        }
        // After the end nothing more is read, but the loop keeps serving pause and seek, so a seek
        // back resumes reading. Subtitles get no drain packet.
        if (endOfInput) {
            // One empty packet makes each decoder give up what it holds back (delayed
            // pictures, the last block of sound).
            if (!drainQueued) {
                if (state->hasVideoStream)
                    queueDrainPacket(&state->videoQueue, packet, state->videoStreamIndex);
                if (state->hasAudioStream)
                    queueDrainPacket(&state->audioQueue, packet, state->audioStreamIndex);
                drainQueued = true;
            }
            state->inputEnded = 1;
            SDL_Delay(limitWaitMs);
            continue;
        }
        const int result = av_read_frame(input, packet);
        if (result < 0) {
            // A lasting I/O error (the I/O context's error flag, and neither end of file nor an
            // interrupt) ends reading for good; the thread then waits for the abort below.
            if (input->pb && input->pb->error && result != AVERROR_EOF && result != AVERROR_EXIT) {
                state->inputEnded = 1;
                break;
            }
            // Other failures are retried after a pause; only end of file, or the I/O context at
            // its end, turns reading off.
            if (result == AVERROR_EOF || (input->pb && avio_feof(input->pb)))
                endOfInput = true;
            SDL_Delay(readErrorWaitMs);
            continue;
        }
        // A closed stream has index -1 and its flag cleared, so its packets fall through to the
        // unref with those of unchosen streams.
        if (packet->stream_index == state->audioStreamIndex && state->hasAudioStream)
            packetQueuePut(&state->audioQueue, packet);
        else if (packet->stream_index == state->videoStreamIndex && state->hasVideoStream)
            packetQueuePut(&state->videoQueue, packet);
        else if (packet->stream_index == state->subtitleStreamIndex && state->hasSubtitleStream)
            packetQueuePut(&state->subtitleQueue, packet);
        else
            av_packet_unref(packet);
    }
    av_packet_free(&packet);
    // The streams stay open until the abort, so the decoders can still use up what is queued;
    // demuxThread closes them only after this returns.
    while (!state->abortRequest)
        SDL_Delay(finalWaitMs);
}

void copyMediaFacts(PlayerState *state, AVFormatContext *input)
{
    // Both in AV_TIME_BASE units, AV_NOPTS_VALUE when the format does not know them.
    state->mediaStartTime = input->start_time;
    state->mediaDuration = input->duration;
}
} // namespace

// Example: audio only at 400,000 bytes gives true (over 0x50000 = 327,680, the closed streams
// count as full); with video open at 3 packets it gives false. Any total over 15 MiB gives true
// whatever the marks; byteSize also counts node sizes.
bool readLimitReached(int audioBytes, int videoBytes, int subtitleBytes, bool audioOpen, int videoPackets,
                      bool videoOpen, int subtitlePackets, bool subtitleOpen)
{
    if (audioBytes + videoBytes + subtitleBytes > maxQueueBytes)
        return true;
    const bool audioFull = !audioOpen || audioBytes > audioQueueMarkBytes;
    const bool videoFull = !videoOpen || videoPackets > packetQueueMarkPackets;
    const bool subtitleFull = !subtitleOpen || subtitlePackets > packetQueueMarkPackets;
    return audioFull && videoFull && subtitleFull;
}

// Nonzero makes a blocking libavformat call give up with AVERROR_EXIT; a null state counts as not
// aborted.
int decodeInterruptCallback(void *opaque)
{
    const auto *state = static_cast<const PlayerState *>(opaque);
    return state && state->abortRequest ? 1 : 0;
}

void applyCodecOptions(void *, void *, int)
{
}

int demuxThread(void *arg)
{
    auto *state = static_cast<PlayerState *>(arg);
    // The indices start at -1 so the closing calls at the end return at once for streams never
    // opened.
    int chosen[mediaTypes] = {-1, -1, -1, -1, -1};
    state->videoStreamIndex = -1;
    state->audioStreamIndex = -1;
    state->subtitleStreamIndex = -1;
    // Only a kept state becomes the running one; a state already left must not replace another
    // preview's.
    whileKept(state, [state] { runningPlayerState = state; });

    // A preview left to its threads (blocked in the open or a read below) ends at its next
    // step without opening or starting anything more.
    AVFormatContext *input = playerStateLeft(state) ? nullptr : avformat_alloc_context();
    // Stays true unless the input opened and either streams opened or the preview was left; only a
    // failure posts the quit event.
    bool failed = true;
    if (input) {
        // Set before the open, so the open and every later read can be interrupted by the abort.
        input->interrupt_callback.callback = decodeInterruptCallback;
        input->interrupt_callback.opaque = state;
        applyCodecOptions(input, formatOptions, 0);
        if (avformat_open_input(&input, state->fileName, nullptr, nullptr) < 0) {
            input = nullptr; // freed by the failed open
            // A failure caused by the abort is not reported.
            if (!state->abortRequest)
                raisePlayerMessage(state, QStringLiteral("%1: could not open file\n").arg(fileNameText(state)));
        } else {
            // Published before the streams open, since openStreamComponent takes the input from
            // the state.
            state->formatContext = input;
            // A preview left during the open is not a failure, so it posts no quit event.
            if (playerStateLeft(state)) {
                failed = false;
            } else if (avformat_find_stream_info(input, nullptr) < 0) {
                raisePlayerMessage(state, QStringLiteral("%1: could not find codec parameters\n").arg(fileNameText(state)));
            } else {
                // Probing may have read to the end of a short input; with the flag left set,
                // avio_feof would turn the first failed read into the end of input.
                if (input->pb)
                    input->pb->eof_reached = 0;
                chooseStreams(input, chosen);
                av_dump_format(input, 0, state->fileName, 0);
                copyMediaFacts(state, input);
                openStreamComponent(state, chosen[AVMEDIA_TYPE_AUDIO]);
                // Audio opens before the refresh thread starts; the video result is kept because a
                // preview whose video did not open takes display mode 2.
                const int videoResult = openStreamComponent(state, chosen[AVMEDIA_TYPE_VIDEO]);
                if (!playerStateLeft(state))
                    state->refreshThreadHandle = SDL_CreateThread(refreshThread, state);
                if (videoResult < 0)
                    state->audioDisplayMode = 2;
                openStreamComponent(state, chosen[AVMEDIA_TYPE_SUBTITLE]);
                if (playerStateLeft(state)) {
                    failed = false;
                } else if (!state->hasVideoStream && !state->hasAudioStream) {
                    raisePlayerMessage(state, QStringLiteral("%1: could not open codecs\n").arg(fileNameText(state)));
                } else {
                    failed = false;
                    state->mediaOpened = 1;
                    readLoop(state, input);
                }
            }
        }
    }

    PlayerState *expected = state;
    // Cleared only if this state is still the running one, so a newer preview's value is kept.
    runningPlayerState.compare_exchange_strong(expected, nullptr);
    // Each call does nothing for a stream that is not open, since the index is then -1.
    closeStreamComponent(state, state->audioStreamIndex);
    closeStreamComponent(state, state->videoStreamIndex);
    closeStreamComponent(state, state->subtitleStreamIndex);
    // Cleared before the close, so nothing reads the freed context through the state.
    state->formatContext = nullptr;
    if (input)
        avformat_close_input(&input);
    if (failed) {
        state->inputEnded = 1;
        pushPlayerEvent(state, playerQuitEvent);
    }
    // Nobody else joins the refresh thread of a preview left to its threads.
    if (playerStateLeft(state) && state->refreshThreadHandle) {
        SDL_WaitThread(state->refreshThreadHandle, nullptr);
        state->refreshThreadHandle = nullptr;
    }
    // Posted last: the closing GUI waits a bounded time on it, and once it is posted this thread
    // no longer frees anything.
    SDL_SemPost(state->demuxEnded);
    return 0;
}

// 0 on success, -1 otherwise; a negative index (no stream of that type) fails at once. Every
// failure frees the decoder context it made, so nothing of the stream is kept.
int openStreamComponent(PlayerState *state, int streamIndex)
{
    AVFormatContext *input = state->formatContext;
    if (!input || streamIndex < 0 || streamIndex >= int(input->nb_streams) || playerStateLeft(state))
        return -1;
    AVStream *stream = input->streams[streamIndex];
    const AVCodec *decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!decoder)
        return -1;
    AVCodecContext *codec = avcodec_alloc_context3(decoder);
    if (!codec)
        return -1;
    if (avcodec_parameters_to_context(codec, stream->codecpar) < 0) {
        avcodec_free_context(&codec);
        return -1;
    }
    // Lets the decoder read the packets' timestamps in the stream's own time base.
    codec->pkt_timebase = stream->time_base;
    codec->workaround_bugs = FF_BUG_AUTODETECT;
    codec->lowres = 0;
    codec->idct_algo = FF_IDCT_AUTO;
    codec->skip_frame = AVDISCARD_DEFAULT;
    codec->skip_idct = AVDISCARD_DEFAULT;
    codec->skip_loop_filter = AVDISCARD_DEFAULT;
    codec->err_recognition = AV_EF_CAREFUL;
    codec->error_concealment = FF_EC_GUESS_MVS | FF_EC_DEBLOCK;
    // One decoding thread per decoder.
    codec->thread_count = 1;
    // codecOptions is indexed by the codec type, like chosen in demuxThread.
    applyCodecOptions(codec, codecOptions[stream->codecpar->codec_type], 0);
    if (avcodec_open2(codec, decoder, nullptr) < 0) {
        avcodec_free_context(&codec);
        return -1;
    }

    switch (codec->codec_type) {
    case AVMEDIA_TYPE_AUDIO:
        // Set before openAudioOutput, which is given only the state; cleared again on failure so
        // the state keeps no pointer to the freed context.
        state->audioCodec = codec;
        state->audioTimeBase = stream->time_base;
        if (openAudioOutput(state) < 0) {
            state->audioCodec = nullptr;
            avcodec_free_context(&codec);
            return -1;
        }
        // The stream's packets are read only once its output is open; a failed stream stays
        // discarded.
        stream->discard = AVDISCARD_DEFAULT;
        state->audioStreamIndex = streamIndex;
        state->audioBufferSize = 0;
        state->audioBufferIndex = 0;
        state->audioPacket = av_packet_alloc();
        state->audioFrame = av_frame_alloc();
        // The queue, with its flush marker, exists before the flag is set and the output starts.
        packetQueueInit(&state->audioQueue);
        state->hasAudioStream = 1;
        startAudioOutput(state);
        break;
    case AVMEDIA_TYPE_VIDEO: {
        state->videoCodec = codec;
        state->videoTimeBase = stream->time_base;
        const AVRational rate = av_guess_frame_rate(input, stream, nullptr);
        // The inverse of the guessed rate: 25/1 fps gives 1/25 s per picture; 0/1 when the rate is
        // unknown.
        state->videoFrameDuration = rate.num > 0 && rate.den > 0 ? av_inv_q(rate) : AVRational{0, 1};
        stream->discard = AVDISCARD_DEFAULT;
        state->videoStreamIndex = streamIndex;
        packetQueueInit(&state->videoQueue);
        state->hasVideoStream = 1;
        // The decode thread starts last, after everything it reads is set.
        state->videoThreadHandle = SDL_CreateThread(videoDecodeThread, state);
        break;
    }
    case AVMEDIA_TYPE_SUBTITLE:
        state->subtitleCodec = codec;
        state->subtitleTimeBase = stream->time_base;
        stream->discard = AVDISCARD_DEFAULT;
        state->subtitleStreamIndex = streamIndex;
        packetQueueInit(&state->subtitleQueue);
        state->hasSubtitleStream = 1;
        state->subtitleThreadHandle = SDL_CreateThread(subtitleDecodeThread, state);
        break;
    // Data, attachment and other streams have no consumer; the decoder is freed.
    default:
        avcodec_free_context(&codec);
        return -1;
    }
    return 0;
}

void closeStreamComponent(PlayerState *state, int streamIndex)
{
    // A stream of a type that found none (index -1) has nothing to close.
    if (streamIndex < 0)
        return;
    if (streamIndex == state->audioStreamIndex && state->hasAudioStream) {
        // The queue is aborted first so a consumer blocked in packetQueueGet returns -1; only then
        // are the device and queue released.
        packetQueueAbort(&state->audioQueue);
        releaseAudioDevice(state);
        state->hasAudioStream = 0;
        packetQueueDestroy(&state->audioQueue);
        swr_free(&state->audioConvertContext);
        av_packet_free(&state->audioPacket);
        av_frame_free(&state->audioFrame);
        avcodec_free_context(&state->audioCodec);
        state->audioStreamIndex = -1;
    } else if (streamIndex == state->videoStreamIndex && state->hasVideoStream) {
        packetQueueAbort(&state->videoQueue);
        // The signal wakes a video thread waiting on the picture condition, so the join below does
        // not wait forever.
        SDL_LockMutex(state->pictureMutex);
        SDL_CondSignal(state->pictureCond);
        SDL_UnlockMutex(state->pictureMutex);
        SDL_WaitThread(state->videoThreadHandle, nullptr);
        state->videoThreadHandle = nullptr;
        state->hasVideoStream = 0;
        packetQueueDestroy(&state->videoQueue);
        avcodec_free_context(&state->videoCodec);
        state->videoStreamIndex = -1;
    } else if (streamIndex == state->subtitleStreamIndex && state->hasSubtitleStream) {
        packetQueueAbort(&state->subtitleQueue);
        SDL_LockMutex(state->subpictureMutex);
        // The change flag and signal wake the subtitle thread where it waits, so it can end before
        // the join.
        state->subtitleStreamChanged = 1;
        SDL_CondSignal(state->subpictureCond);
        SDL_UnlockMutex(state->subpictureMutex);
        SDL_WaitThread(state->subtitleThreadHandle, nullptr);
        state->subtitleThreadHandle = nullptr;
        state->hasSubtitleStream = 0;
        packetQueueDestroy(&state->subtitleQueue);
        avcodec_free_context(&state->subtitleCodec);
        state->subtitleStreamIndex = -1;
    }
    AVFormatContext *input = state->formatContext;
    // Any opened stream index within range is discarded again, so its packets no longer reach the
    // queues.
    if (input && streamIndex < int(input->nb_streams))
        input->streams[streamIndex]->discard = AVDISCARD_ALL;
}
