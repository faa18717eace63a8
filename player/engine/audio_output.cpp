/*
 * Feeds SDL's audio callback. Whenever the buffer runs dry, decodeAudioChunk takes frames from the
 * codec and packets from audioQueue, and convertFrame resamples them through a context that
 * prepareConversion rebuilds when the frame's format changes. Silence fills any gap.
 * audioDeviceHolder, read and written only under playerStateGate, records which state owns the
 * single SDL device: openAudioOutput sets it, startAudioOutput unpauses only for the holder, and
 * the two release functions clear it and then close the device outside the gate.
 */
#include "player/engine/audio_output.h"

#include "player/engine/left_states.h"
#include "player/engine/player_globals.h"
#include "player/engine/player_messages.h"
#include "player/engine/player_state.h"

#include <QString>

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace {
constexpr int silenceChunkBytes = 1024;
constexpr int audioPacketWaitMs = 20;
constexpr int audioSamplesPerCallback = 1024;

// Only openAudioOutput sets this, and only takeAudioDevice clears it.
PlayerState *audioDeviceHolder = nullptr; // under playerStateGate()

// Makes the device nobody's; true when `state` (or, for null, any preview) held it.
bool takeAudioDevice(PlayerState *state)
{
    std::lock_guard<std::mutex> lock(playerStateGate());
    // A null state matches any holder; closeAudioDevice relies on that.
    const bool held = audioDeviceHolder && (!state || audioDeviceHolder == state);
    if (held)
        audioDeviceHolder = nullptr;
    return held;
}

// Makes audioConvertContext match the frame: decoder format, rate and layout to signed
// 16-bit at the device's rate and channels (more than two channels are downmixed).
bool prepareConversion(PlayerState *state, const AVFrame *frame)
{
    const int channels = frame->ch_layout.nb_channels;
    // The context is reused while format, rate and channel count are unchanged. A different layout
    // with the same count does not rebuild it.
    if (state->audioConvertContext && state->audioSourceFormat == frame->format
        && state->audioSourceRate == frame->sample_rate
        && state->audioSourceLayoutChannels == channels)
        return true;
    swr_free(&state->audioConvertContext);
    AVChannelLayout outLayout;
    // The output layout is the default for 1 or 2 channels. The input layout is the decoder's own
    // when it is valid and specified, otherwise the default for its channel count.
    av_channel_layout_default(&outLayout, state->audioChannels);
    AVChannelLayout inLayout;
    if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || av_channel_layout_check(&frame->ch_layout) == 0)
        av_channel_layout_default(&inLayout, channels);
    else
        av_channel_layout_copy(&inLayout, &frame->ch_layout);
    SwrContext *context = nullptr;
    int result = swr_alloc_set_opts2(&context, &outLayout, AV_SAMPLE_FMT_S16, state->audioSampleRate,
                                     &inLayout, AVSampleFormat(frame->format), frame->sample_rate,
                                     0, nullptr);
    av_channel_layout_uninit(&inLayout);
    // The old context is already freed at this point, so the next frame tries to build one again.
    if (result < 0 || swr_init(context) < 0) {
        swr_free(&context);
        const char *from = av_get_sample_fmt_name(AVSampleFormat(frame->format));
        raisePlayerMessage(state, QStringLiteral("Cannot convert %1 sample format to %3 sample format\n")
                                      .arg(QString::fromLatin1(from ? from : "unknown"),
                                           QString::fromLatin1(av_get_sample_fmt_name(AV_SAMPLE_FMT_S16))));
        return false;
    }
    state->audioConvertContext = context;
    state->audioSourceFormat = frame->format;
    state->audioSourceRate = frame->sample_rate;
    state->audioSourceLayoutChannels = channels;
    return true;
}

// Converts one decoded frame into audioConvertBuffer; bytes, or -1 when it is dropped.
int convertFrame(PlayerState *state, const AVFrame *frame)
{
    if (!prepareConversion(state, frame))
        return -1;
    const int outChannels = state->audioChannels;
    // This is an upper bound on output samples that includes samples buffered in the context. For
    // example, 1024 stereo samples need at least 1024 × 2 × 2 = 4096 bytes, and more if the device
    // rate is higher.
    const int capacitySamples = swr_get_out_samples(state->audioConvertContext, frame->nb_samples);
    if (capacitySamples < 0)
        return -1;
    const unsigned needed = unsigned(capacitySamples) * unsigned(outChannels) * 2u;
    // av_fast_malloc only ever grows the buffer; if allocation fails, the buffer becomes null and
    // the frame is dropped.
    av_fast_malloc(&state->audioConvertBuffer, &state->audioConvertCapacity, needed);
    if (!state->audioConvertBuffer)
        return -1;
    uint8_t *out[1] = {state->audioConvertBuffer};
    const int samples = swr_convert(state->audioConvertContext, out, capacitySamples,
                                    const_cast<const uint8_t **>(frame->extended_data), frame->nb_samples);
    if (samples < 0) {
        raisePlayerMessage(state, QStringLiteral("av_audio_convert() failed\n"));
        return -1;
    }
    // Signed 16-bit takes two bytes per sample per channel, so 940 stereo samples give 3760 bytes.
    return samples * outChannels * 2;
}

// Decodes the next chunk of playable bytes into audioBuffer; -1 when there is none now.
int decodeAudioChunk(PlayerState *state)
{
    AVCodecContext *codec = state->audioCodec;
    for (;;) {
        // This is checked on every pass, so a pause or an abort makes the callback play silence.
        if (state->paused || state->audioQueue.abortRequest)
            return -1;
        // Receiving comes first, so frames already inside the decoder are drained before another
        // packet is sent.
        int result = avcodec_receive_frame(codec, state->audioFrame);
        if (result == 0) {
            const int bytes = convertFrame(state, state->audioFrame);
            const int64_t pts = state->audioFrame->pts;
            av_frame_unref(state->audioFrame);
            // The clock is set to the frame's start and then advanced by the chunk's length; 4096
            // bytes at 44100 Hz stereo add 4096 / 176400 ≈ 0.023 s.
            if (pts != AV_NOPTS_VALUE)
                state->audioClock = double(pts) * av_q2d(state->audioTimeBase);
            // A dropped or empty conversion moves on to the next frame rather than handing back
            // zero bytes.
            if (bytes <= 0)
                continue;
            state->audioBuffer = state->audioConvertBuffer;
            const int bytesPerSecond = state->audioChannels * state->audioSampleRate * 2;
            if (bytesPerSecond > 0)
                state->audioClock = state->audioClock + double(bytes) / bytesPerSecond;
            return bytes;
        }
        AVPacket *packet = state->audioPacket;
        // This waits at most 20 ms; a timeout or a closed queue returns -1, and the callback plays
        // silence instead.
        if (packetQueueGetTimeout(&state->audioQueue, packet, audioPacketWaitMs) <= 0)
            return -1;
        // A flush packet only resets the decoder; it is never decoded.
        if (isFlushPacket(packet)) {
            avcodec_flush_buffers(codec);
            av_packet_unref(packet);
            continue;
        }
        // An empty packet is sent as null, which puts the decoder into draining mode.
        avcodec_send_packet(codec, packet->size > 0 ? packet : nullptr); // errors: packet dropped
        av_packet_unref(packet);
    }
}
} // namespace

// The copy is made in pieces that end at the ring's end. With a ring of 8, index 6 and count 5, 2
// samples go to 6–7, 3 go to 0–2, and the index becomes 3.
void copyToSampleRing(PlayerState *state, const int16_t *samples, int count)
{
    int index = state->sampleRingIndex;
    while (count > 0) {
        const int piece = std::min(count, sampleRingSamples - index);
        std::memcpy(state->sampleRing + index, samples, size_t(piece) * sizeof(int16_t));
        samples += piece;
        count -= piece;
        index += piece;
        if (index >= sampleRingSamples)
            index = 0;
    }
    state->sampleRingIndex = index;
}

void audioCallback(void *userData, Uint8 *stream, int length)
{
    auto *state = static_cast<PlayerState *>(userData);
    // The callback time lets the spectrum estimate how much has played since the last callback.
    audioCallbackTime = playerWallClockMicros();
    state->audioCallbackBytes = length;
    // The stream is zeroed first because SDL_MixAudio adds into it; anything left unmixed plays as
    // silence.
    std::memset(stream, 0, size_t(length));
    if (!state->hasAudioStream) // the component is not fully open yet
        return;
    while (length > 0) {
        // Refill only once the current chunk is fully consumed.
        if (state->audioBufferIndex >= int(state->audioBufferSize)) {
            const int chunk = decodeAudioChunk(state);
            if (chunk < 0) {
                // The silence chunk is 1024 zero bytes in audioDecodeBuffer; the ring is not fed
                // with it.
                state->audioBuffer = state->audioDecodeBuffer;
                std::memset(state->audioDecodeBuffer, 0, silenceChunkBytes);
                state->audioBufferSize = silenceChunkBytes;
            } else {
                // The count is halved because each sample takes two bytes; channels stay
                // interleaved in the ring.
                if (state->audioDisplayMode)
                    copyToSampleRing(state, reinterpret_cast<const int16_t *>(state->audioBuffer), chunk / 2);
                state->audioBufferSize = unsigned(chunk);
            }
            state->audioBufferIndex = 0;
        }
        // With a 4096-byte chunk at index 3000 and 2048 bytes wanted, 1096 are mixed now and the
        // rest after the next refill.
        const int n = std::min(int(state->audioBufferSize) - state->audioBufferIndex, length);
        SDL_MixAudio(stream, state->audioBuffer + state->audioBufferIndex, Uint32(n), playbackVolume);
        stream += n;
        length -= n;
        state->audioBufferIndex = state->audioBufferIndex + n;
    }
}

int openAudioOutput(PlayerState *state)
{
    AVCodecContext *codec = state->audioCodec;
    const int channels = codec->ch_layout.nb_channels;
    state->audioSourceChannels = channels;
    // Sources with more than two channels are downmixed to stereo; mono stays mono.
    state->audioChannels = channels >= 2 ? 2 : 1;
    state->audioSampleRate = codec->sample_rate;
    SDL_AudioSpec wanted{};
    wanted.freq = codec->sample_rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = Uint8(int(state->audioChannels));
    wanted.silence = 0;
    wanted.samples = audioSamplesPerCallback;
    wanted.callback = audioCallback;
    wanted.userdata = state;
    // A state already left to its threads opens nothing.
    if (playerStateLeft(state))
        return -1;
    // No obtained spec: SDL converts our format to whatever the device takes. The open may
    // wait on the sound server, so it is made outside the gate.
    if (codec->sample_rate <= 0 || channels <= 0 || SDL_OpenAudio(&wanted, nullptr) < 0) {
        raisePlayerMessage(state, QStringLiteral("SDL_OpenAudio: %1\n").arg(QString::fromLocal8Bit(SDL_GetError())));
        return -1;
    }
    // If whileKept reports false, the device just opened is closed again and is never recorded as
    // held.
    if (!whileKept(state, [state] { audioDeviceHolder = state; })) {
        SDL_CloseAudio();
        return -1;
    }
    return 0;
}

void startAudioOutput(PlayerState *state)
{
    std::lock_guard<std::mutex> lock(playerStateGate());
    // Only the holder may unpause, so a late call from a preview that lost the device does
    // nothing.
    if (audioDeviceHolder == state)
        SDL_PauseAudio(0);
}

// SDL_CloseAudio waits for a running callback: it is called outside the gate.
void releaseAudioDevice(PlayerState *state)
{
    if (takeAudioDevice(state))
        SDL_CloseAudio();
}

void closeAudioDevice()
{
    // The gate is released before closing because SDL_CloseAudio waits for a running callback.
    if (takeAudioDevice(nullptr))
        SDL_CloseAudio();
}
