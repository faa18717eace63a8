/*
 * Draws a scrolling spectrum into currentFrameImage. Each call takes a window of recent samples
 * from the sample ring, weights it, runs a real FFT for each shown channel, and paints one column
 * of magnitudes before advancing and wrapping the column. The transform and its buffers are cached
 * in the state; prepareTransform rebuilds them when the height calls for different bits, and
 * releaseAudioVisualisation frees them.
 */
#include "player/engine/audio_visual.h"

#include "player/engine/player_globals.h"
#include "player/engine/player_messages.h"
#include "player/engine/player_state.h"

#include <algorithm>
#include <cmath>

int spectrumBitsFor(int displayHeight)
{
    int bits = 1;
    // This finds the smallest power of two of at least twice the height. Height 300 needs 600, so
    // bits is 10 (1024), then raised to minSpectrumBits if lower.
    while ((1 << bits) < 2 * displayHeight && bits < 30)
        ++bits;
    return std::max(bits, minSpectrumBits);
}

namespace {
// Start of the analysis window in the sample ring (while paused, the last one).
int analysisStart(PlayerState *state, int channels, int transformLength)
{
    if (state->paused)
        return state->lastRingStart;
    // delay counts the per-channel samples not yet handed to SDL, less those played since the last
    // callback.
    int delay = (int(state->audioBufferSize) - state->audioBufferIndex) / (2 * channels);
    const int64_t callbackTime = audioCallbackTime;
    if (callbackTime != 0) {
        const auto elapsed = int16_t(playerWallClockMicros() - callbackTime);
        delay -= int(int64_t(elapsed) * state->audioSampleRate / 1000000);
    }
    // Two transform lengths are added, and the result is never below one length.
    delay += 2 * transformLength;
    if (delay < transformLength)
        delay = transformLength;
    // The ring is interleaved, so the delay is scaled by channels; the modulo can go negative, so
    // the ring size is added back.
    int start = (state->sampleRingIndex - delay * channels) % sampleRingSamples;
    if (start < 0)
        start += sampleRingSamples;
    // This window is kept so that a paused display keeps analysing the same samples.
    state->lastRingStart = start;
    return start;
}

bool prepareTransform(PlayerState *state, int bits)
{
    if (state->spectrumBits == bits && state->spectrumTransform)
        return true;
    // The old transform is freed before reallocating. If any allocation fails, everything is freed
    // and bits reset to 0, so the next call tries again.
    releaseAudioVisualisation(state);
    state->spectrumTransform = av_rdft_init(bits, DFT_R2C);
    const int length = 1 << bits;
    for (float *&buffer : state->spectrumBuffers)
        buffer = static_cast<float *>(av_malloc(sizeof(float) * size_t(length)));
    if (!state->spectrumTransform || !state->spectrumBuffers[0] || !state->spectrumBuffers[1]) {
        releaseAudioVisualisation(state);
        return false;
    }
    state->spectrumBits = bits;
    state->spectrumBufferLength = length;
    return true;
}

int magnitude(const float *buffer, int row, float scale)
{
    const float re = buffer[2 * row], im = buffer[2 * row + 1];
    // The nested square roots compress the range, and the result is capped at 255 for one byte.
    const int value = int(std::sqrt(scale * std::sqrt(re * re + im * im)));
    return std::min(value, 255);
}
} // namespace

void releaseAudioVisualisation(PlayerState *state)
{
    if (state->spectrumTransform)
        av_rdft_end(state->spectrumTransform);
    state->spectrumTransform = nullptr;
    for (float *&buffer : state->spectrumBuffers)
        av_freep(&buffer);
    state->spectrumBits = 0;
    state->spectrumBufferLength = 0;
}

void drawAudioVisualisation(PlayerState *state)
{
    int width = state->displayWidth, height = state->displayHeight;
    // An unknown size falls back to the preview box, and that size is stored back into the state.
    if (width <= 0 || height <= 0) {
        width = previewBoxWidth;
        height = previewBoxHeight;
        state->displayWidth = width;
        state->displayHeight = height;
    }
    const int channels = std::max(1, int(state->audioChannels));
    const int bits = spectrumBitsFor(height);
    // Each frequency bin gives one row. Bits 10 give a 1024-sample transform and 512 rows.
    const int rows = 1 << (bits - 1);
    const int length = 2 * rows;
    if (!prepareTransform(state, bits))
        return;

    const int shown = std::min(channels, 2);
    // The lock keeps the callback from moving the ring or the buffer index while the window is
    // read.
    SDL_LockAudio();
    int start = analysisStart(state, channels, length);
    for (int k = 0; k < shown; ++k) {
        float *buffer = state->spectrumBuffers[k];
        // Channel k's samples sit every `channels` places in the ring, starting at offset k.
        int i = start + k;
        for (int x = 0; x < length; ++x) {
            // w runs from −1 to just under 1, so the weight 1−w² is 0 at the window's start and 1
            // at its middle.
            const float w = float(x - rows) * (1.0f / float(rows));
            buffer[x] = (1.0f - w * w) * float(state->sampleRing[i]);
            i += channels;
            if (i >= sampleRingSamples)
                i -= sampleRingSamples;
        }
    }
    SDL_UnlockAudio();
    // The transforms run outside the audio lock, on the copied buffers.
    for (int k = 0; k < shown; ++k)
        av_rdft_calc(state->spectrumTransform, state->spectrumBuffers[k]);

    const float scale = 1.0f / std::sqrt(float(rows));
    // If the width shrank since the last call, the column restarts at displayLeft.
    if (state->spectrumColumn >= width)
        state->spectrumColumn = state->displayLeft;
    const int column = state->spectrumColumn;
    {
        std::lock_guard<std::mutex> lock(frameImageMutex);
        if (currentFrameImage.width() != width || currentFrameImage.height() != height
            || currentFrameImage.format() != QImage::Format_RGB888) {
            currentFrameImage = QImage(width, height, QImage::Format_RGB888);
            currentFrameImage.fill(Qt::black);
        }
        // Only rows that fit are painted. Because py = height − y, row 0 falls outside and is
        // skipped.
        for (int y = 0; y < height && y < rows; ++y) {
            const int a = magnitude(state->spectrumBuffers[0], y, scale);
            const int b = shown > 1 ? magnitude(state->spectrumBuffers[1], y, scale) : a;
            const int py = height - y;
            if (py >= height || py < 0)
                continue;
            uchar *pixel = currentFrameImage.scanLine(py) + column * 3;
            // The first channel drives red, the second green, and their average blue; mono gives a
            // = b, a grey level.
            pixel[0] = uchar(a);
            pixel[1] = uchar(b);
            pixel[2] = uchar((a + b) / 2);
        }
        // The serial changes under the same mutex, so a reader never sees a new serial with an old
        // image.
        ++frameImageSerial;
    }
    announceFrameImage();
    state->spectrumColumn = column + 1;
    if (state->spectrumColumn >= width)
        state->spectrumColumn = state->displayLeft;
}
