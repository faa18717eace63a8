// Pure parts of the preview engine: packet queue, clocks, timing rules, subtitle colour work,
// spectrum sizes and read limits.
#include "player/engine/audio_output.h"
#include "player/engine/clocks.h"
#include "player/engine/demux.h"
#include "player/engine/packet_queue.h"
#include "player/engine/player_globals.h"
#include "player/engine/player_messages.h"
#include "player/engine/player_state.h"
#include "player/engine/refresh.h"
#include "player/engine/audio_visual.h"
#include "player/engine/subtitle_colour.h"
#include "player/engine/timing_rules.h"

#include <QtTest>

extern "C" {
#include <libavutil/log.h>
#include <libavutil/time.h>
}

#include <climits>
#include <memory>
#include <thread>

namespace {
// initTestCase installs fakeClock as the engine's wall clock, so clock tests set the time simply
// by assigning microseconds here.
int64_t fakeNowMicros = 0;
int64_t fakeClock() { return fakeNowMicros; }

QStringList loggedLines;
// An av_log callback. FFmpeg levels grow as severity falls, so anything above AV_LOG_ERROR, such
// as warnings or info, is dropped. Longer lines are cut to the 1024-byte buffer by vsnprintf.
void recordLogLine(void *, int level, const char *format, va_list arguments)
{
    if (level > AV_LOG_ERROR)
        return;
    char line[1024];
    vsnprintf(line, sizeof line, format, arguments);
    loggedLines << QString::fromUtf8(line);
}

// Only the packet's size matters to the queue tests, not the bytes in it.
AVPacket *packetOfSize(int size)
{
    AVPacket *packet = av_packet_alloc();
    av_new_packet(packet, size);
    return packet;
}
} // namespace

class TestEngineRules final : public QObject
{
    Q_OBJECT
private slots:
    // Every test runs on the fake clock. cleanupTestCase puts av_gettime back.
    void initTestCase() { playerWallClockMicros = fakeClock; }
    void cleanupTestCase() { playerWallClockMicros = av_gettime; }

    // A fresh queue already holds one flush marker. byteSize counts packetNodeBytes for each node
    // plus the payload, so one node of an empty marker is exactly packetNodeBytes.
    void freshQueueHoldsTheFlushMarker()
    {
        PacketQueue queue;
        packetQueueInit(&queue);
        QCOMPARE(queue.packetCount.load(), 1);
        QCOMPARE(queue.byteSize.load(), packetNodeBytes);
        AVPacket *out = av_packet_alloc();
        // packetQueueGet returns 1 when it hands out a packet. Once the marker is taken, the byte
        // count is 0 and both ends of the list are null.
        QCOMPARE(packetQueueGet(&queue, out), 1);
        QVERIFY(isFlushPacket(out));
        QCOMPARE(queue.byteSize.load(), 0);
        QVERIFY(queue.firstNode == nullptr && queue.lastNode == nullptr);
        av_packet_free(&out);
        packetQueueDestroy(&queue);
    }

    void queueKeepsOrderAndByteSize()
    {
        PacketQueue queue;
        packetQueueInit(&queue);
        // packetQueuePut moves the packet's reference into the queue, leaving the caller's packet
        // empty with size 0. The emptied shell is still the caller's to free.
        for (int size : {100, 0, 7}) {
            AVPacket *packet = packetOfSize(size);
            QCOMPARE(packetQueuePut(&queue, packet), 0);
            QCOMPARE(packet->size, 0); // the queue took the reference
            av_packet_free(&packet);
        }
        packetQueuePut(&queue, flushPacket);
        // Five nodes: the initial marker, three data packets and the added marker. The bytes are
        // 100 + 0 + 7 of payload plus one packetNodeBytes per node.
        QCOMPARE(queue.packetCount.load(), 5);
        QCOMPARE(queue.byteSize.load(), 107 + 5 * packetNodeBytes);
        AVPacket *out = av_packet_alloc();
        QVector<int> sizes;
        QVector<bool> flushes;
        while (queue.packetCount > 0) {
            QCOMPARE(packetQueueGet(&queue, out), 1);
            sizes << out->size;
            flushes << isFlushPacket(out);
            av_packet_unref(out);
        }
        // Packets come out in the order they went in. Both markers report a size of 0, like the
        // empty data packet.
        QCOMPARE(sizes, (QVector<int>{0, 100, 0, 7, 0}));
        QCOMPARE(flushes, (QVector<bool>{true, false, false, false, true}));
        QCOMPARE(queue.byteSize.load(), 0);
        av_packet_free(&out);
        packetQueueDestroy(&queue);
    }

    void abortWinsOverDataAndWakesAWaitingConsumer()
    {
        PacketQueue queue;
        packetQueueInit(&queue);
        AVPacket *out = av_packet_alloc();
        // Taking the marker leaves the queue empty, so the consumer thread blocks in
        // packetQueueGet.
        QCOMPARE(packetQueueGet(&queue, out), 1); // the marker
        int waited = 0;
        std::thread consumer([&] { waited = packetQueueGet(&queue, out); });
        // 50 ms gives the consumer time to start waiting before the abort wakes it.
        QTest::qWait(50);
        packetQueueAbort(&queue);
        consumer.join();
        // An aborted queue returns -1 even after new data is put in, and so does the timeout
        // variant. A flush empties the queue but leaves abortRequest at 1.
        QCOMPARE(waited, -1);
        AVPacket *packet = packetOfSize(10);
        packetQueuePut(&queue, packet);
        av_packet_free(&packet);
        QCOMPARE(packetQueueGet(&queue, out), -1);
        QCOMPARE(packetQueueGetTimeout(&queue, out, 5), -1);
        packetQueueFlush(&queue);
        QCOMPARE(queue.packetCount.load(), 0);
        QCOMPARE(queue.byteSize.load(), 0);
        QCOMPARE(queue.abortRequest.load(), 1);
        av_packet_free(&out);
        packetQueueDestroy(&queue);
    }

    void getTimeoutGivesUpOnAnEmptyQueue()
    {
        PacketQueue queue;
        packetQueueInit(&queue);
        // The flush removes the initial marker, leaving nothing to take.
        packetQueueFlush(&queue);
        AVPacket *out = av_packet_alloc();
        // With an empty queue and no abort, the timeout variant gives up with 0. This sets it
        // apart from 1 for a packet and -1 for an abort.
        QCOMPARE(packetQueueGetTimeout(&queue, out, 5), 0);
        av_packet_free(&out);
        packetQueueDestroy(&queue);
    }

    void clocks()
    {
        auto state = std::make_unique<PlayerState>();
        fakeNowMicros = 10000000; // 10 s
        // Until pictureShown is set, the video clock is 0 whatever the drift.
        QCOMPARE(getVideoClock(state.get()), 0.0); // nothing shown yet
        state->pictureShown = 1;
        state->currentPtsDrift = 2.0 - 10.0;
        state->currentPts = 2.0;
        // The video clock is currentPtsDrift plus the current time. At 11.5 s, -8.0 + 11.5 gives
        // 3.5.
        QCOMPARE(getVideoClock(state.get()), 2.0);
        fakeNowMicros = 11500000;
        QCOMPARE(getVideoClock(state.get()), 3.5);
        QCOMPARE(getMasterClock(state.get()), 3.5); // no audio: the video clock leads

        state->hasAudioStream = 1;
        state->audioClock = 5.0;
        state->audioSampleRate = 1000;
        state->audioChannels = 2;
        state->audioBufferSize = 1000;
        state->audioBufferIndex = 600; // 400 bytes = 0.1 s not yet handed over
        // Bytes not yet handed to the device are taken off audioClock at sampleRate × channels × 2
        // bytes a second. 400 / (1000 × 2 × 2) = 0.1 s, so 5.0 gives 4.9.
        QCOMPARE(getAudioClock(state.get()), 4.9);
        QCOMPARE(getMasterClock(state.get()), 4.9);

        // Between callbacks the last block (0.2 s here) plays out at the wall-clock pace.
        state->audioCallbackBytes = 800;
        audioCallbackTime = fakeNowMicros;
        // The last callback's 800 bytes (0.2 s) are also taken off, which gives 4.7 at the
        // callback time. The clock then gains wall-clock time: 0.15 s later it reads 4.85. After
        // 0.3 s it stops at 4.9, because the gain is capped at the block's 0.2 s.
        QCOMPARE(getAudioClock(state.get()), 4.7);
        fakeNowMicros += 150000;
        QCOMPARE(getAudioClock(state.get()), 4.85);
        fakeNowMicros += 150000;
        QCOMPARE(getAudioClock(state.get()), 4.9);
        audioCallbackTime = 0;
        state->audioSampleRate = 0;
        // With no callback time and a sample rate of 0, neither byte term applies, and the raw
        // audioClock of 5.0 is returned.
        QCOMPARE(getAudioClock(state.get()), 5.0);
    }

    void pauseHoldsAndResumeRebases_data()
    {
        QTest::addColumn<int>("readPauseResult");
        QTest::addColumn<double>("ptsAfterResume");
        QTest::newRow("input pauses") << 0 << 5.0;
        QTest::newRow("input cannot pause") << AVERROR(ENOSYS) << 2.0;
    }
    // togglePlayerPause returns 1 when it pauses and 0 when it resumes. While paused, the video
    // clock holds currentPts for the full 3 s.
    void pauseHoldsAndResumeRebases()
    {
        QFETCH(int, readPauseResult);
        QFETCH(double, ptsAfterResume);
        auto state = std::make_unique<PlayerState>();
        state->readPauseResult = readPauseResult;
        state->pictureShown = 1;
        fakeNowMicros = 10000000;
        state->currentPts = 2.0;
        state->currentPtsDrift = 2.0 - 10.0;
        state->frameTimer = 10.04;
        QCOMPARE(togglePlayerPause(state.get()), 1);
        fakeNowMicros = 13000000; // paused for 3 s
        QCOMPARE(getVideoClock(state.get()), 2.0);
        QCOMPARE(togglePlayerPause(state.get()), 0);
        // On resume, frameTimer moves on by the 3 s spent paused, from 10.04 to 13.04.
        QCOMPARE(state->frameTimer.load(), 13.04);
        // With readPauseResult 0, currentPts becomes the drift-based 5.0 (-8 + 13). With
        // AVERROR(ENOSYS) it stays at 2.0. In both cases the video clock then equals currentPts,
        // so the drift has been rebased.
        QCOMPARE(state->currentPts.load(), ptsAfterResume);
        QCOMPARE(getVideoClock(state.get()), state->currentPts.load());
    }

    void timestampChoice_data()
    {
        QTest::addColumn<qint64>("pts");
        QTest::addColumn<qint64>("dts");
        QTest::addColumn<qint64>("faultyPts");
        QTest::addColumn<qint64>("faultyDts");
        QTest::addColumn<qint64>("chosen");
        // INT64_MIN is FFmpeg's AV_NOPTS_VALUE, which marks a missing timestamp.
        const qint64 none = INT64_MIN;
        // The rows show dts chosen when pts is at least as faulty, and pts chosen when dts is more
        // faulty or missing. The result is 0 only when both are missing.
        QTest::newRow("dts when pts is as faulty") << 40ll << 30ll << 0ll << 0ll << 30ll;
        QTest::newRow("pts when dts is more faulty") << 40ll << 30ll << 0ll << 2ll << 40ll;
        QTest::newRow("pts without dts") << 40ll << none << 0ll << 0ll << 40ll;
        QTest::newRow("dts when pts missing and dts faulty") << none << 30ll << 0ll << 1ll << 30ll;
        QTest::newRow("zero without either") << none << none << 0ll << 0ll << 0ll;
    }
    void timestampChoice()
    {
        QFETCH(qint64, pts);
        QFETCH(qint64, dts);
        QFETCH(qint64, faultyPts);
        QFETCH(qint64, faultyDts);
        QFETCH(qint64, chosen);
        QCOMPARE(qint64(chooseFrameTimestamp(pts, dts, faultyPts, faultyDts)), chosen);
    }

    void frameDelayAndSync_data()
    {
        QTest::addColumn<double>("pts");
        QTest::addColumn<double>("lastPts");
        QTest::addColumn<double>("lastDelay");
        QTest::addColumn<double>("diff");
        QTest::addColumn<double>("delay");
        QTest::addColumn<double>("keptDelay");
        QTest::newRow("in step") << 1.04 << 1.0 << 0.04 << 0.0 << 0.04 << 0.04;
        QTest::newRow("first after a flush") << 1.0 << 9223372036854775808.0 << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("jump of 10 s keeps the last delay") << 20.0 << 10.0 << 0.04 << 0.0 << 0.04 << 0.04;
        QTest::newRow("behind the audio: at once") << 1.04 << 1.0 << 0.04 << -0.05 << 0.0 << 0.04;
        QTest::newRow("ahead of the audio: twice") << 1.04 << 1.0 << 0.04 << 0.05 << 0.08 << 0.04;
        QTest::newRow("far apart: no sync") << 1.04 << 1.0 << 0.04 << 12.0 << 0.04 << 0.04;
    }
    // nextFrameDelay updates lastPts and lastDelay through its parameters. Afterwards lastPts
    // always equals pts, and lastDelay is what the row lists as keptDelay.
    void frameDelayAndSync()
    {
        QFETCH(double, pts);
        QFETCH(double, lastPts);
        QFETCH(double, lastDelay);
        QFETCH(double, diff);
        QFETCH(double, delay);
        QFETCH(double, keptDelay);
        // A 0.04 s step is taken as the delay. After the flush row's lastPts the delay is 0. A 10
        // s jump falls back to the previous 0.04.
        const double raw = nextFrameDelay(pts, lastPts, lastDelay);
        // syncFrameDelay with picture behind the sound by 0.05 s gives 0, so the picture shows at
        // once. Ahead by 0.05 s doubles 0.04 to 0.08. A 12 s gap leaves the delay alone.
        QVERIFY(qAbs(syncFrameDelay(raw, diff) - delay) < 1e-9);
        QVERIFY(qAbs(lastDelay - keptDelay) < 1e-9);
        QCOMPARE(lastPts, pts);
    }

    void lateFrames_data()
    {
        QTest::addColumn<double>("now");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("verdict");
        QTest::addColumn<bool>("late");
        // target 10.0, next target 10.04
        QTest::newRow("not due") << 9.99 << 2 << int(PictureVerdict::NotDue) << false;
        QTest::newRow("due") << 10.01 << 2 << int(PictureVerdict::Show) << false;
        QTest::newRow("late with a successor") << 10.05 << 2 << int(PictureVerdict::Drop) << true;
        QTest::newRow("late alone within 0.5 s") << 10.34 << 1 << int(PictureVerdict::Show) << true;
        QTest::newRow("late alone past 0.5 s") << 10.64 << 1 << int(PictureVerdict::Drop) << true;
    }
    void lateFrames()
    {
        QFETCH(double, now);
        QFETCH(int, count);
        QFETCH(int, verdict);
        QFETCH(bool, late);
        // The picture's target is 10.0 and the next one's is 10.04. count is how many pictures
        // wait in the queue.
        const RefreshDecision decision = decidePicture(now, 10.0, 10.04, count);
        QCOMPARE(int(decision.verdict), verdict);
        QCOMPARE(decision.late, late);
    }

    // The refresh over a planted queue of two due pictures: one out of target order is
    // logged, not fatal, and both pictures are retired as usual.
    void refreshLogsPicturesOutOfTargetOrder_data()
    {
        QTest::addColumn<double>("secondTarget");
        QTest::addColumn<int>("lines");
        QTest::newRow("in order") << 10.04 << 0;
        QTest::newRow("equal targets") << 10.0 << 0;
        QTest::newRow("second before the first") << 9.9 << 1;
    }
    // refreshVideo needs the picture mutex and condition, so they are created here. The clock
    // reads 10.05 s, past both targets.
    void refreshLogsPicturesOutOfTargetOrder()
    {
        QFETCH(double, secondTarget);
        QFETCH(int, lines);
        auto state = std::make_unique<PlayerState>();
        state->hasVideoStream = 1;
        state->pictureMutex = SDL_CreateMutex();
        state->pictureCond = SDL_CreateCond();
        state->pictures[0].targetClock = 10.0;
        state->pictures[0].pts = 1.0;
        state->pictures[1].targetClock = secondTarget;
        state->pictures[1].pts = 1.04;
        state->videoClock = 1.08;
        state->pictureCount = 2;
        fakeNowMicros = 10050000;
        loggedLines.clear();
        // The recording callback is installed only around refreshVideo, then FFmpeg's default is
        // restored.
        av_log_set_callback(recordLogLine);
        refreshVideo(state.get());
        av_log_set_callback(av_log_default_callback);
        // The mutex and condition are destroyed before any check, because a failing QCOMPARE
        // returns early and would leave them behind.
        SDL_DestroyCond(state->pictureCond);
        SDL_DestroyMutex(state->pictureMutex);
        QCOMPARE(loggedLines.size(), lines);
        if (lines)
            QVERIFY2(loggedLines.first().contains("nextvp->target_clock >= vp->target_clock"),
                     qPrintable(loggedLines.first()));
        // Whatever the order of targets, both planted pictures are retired.
        QCOMPARE(state->pictureCount.load(), 0);
    }

    void subtitleExpiry_data()
    {
        QTest::addColumn<double>("currentPts");
        QTest::addColumn<bool>("hasNext");
        QTest::addColumn<bool>("expired");
        // subpicture at 1 s shown until +2000 ms; the next one at 2 s starting at +500 ms
        QTest::newRow("showing") << 2.0 << false << false;
        QTest::newRow("end passed, none queued") << 3.01 << false << true;
        QTest::newRow("next one started") << 2.6 << true << true;
        QTest::newRow("next one not started") << 2.4 << true << false;
    }
    void subtitleExpiry()
    {
        QFETCH(double, currentPts);
        QFETCH(bool, hasNext);
        QFETCH(bool, expired);
        // The first subpicture starts at 1 s and ends 2000 ms later, at 3 s, so 3.01 has expired.
        // A queued next one at 2 s starting 500 ms later takes over from 2.5 s, so 2.6 expires the
        // current one and 2.4 does not.
        QCOMPARE(subpictureExpired(currentPts, 1.0, 2000, hasNext, 2.0, 500), expired);
    }

    void publishedPositionTakesBackARunawayAudioClock_data()
    {
        QTest::addColumn<double>("audio");
        QTest::addColumn<double>("position");
        QTest::newRow("1.5 s ahead") << 11.5 << 10.0;
        QTest::newRow("0.8 s ahead") << 10.8 << 10.8;
    }
    void publishedPositionTakesBackARunawayAudioClock()
    {
        QFETCH(double, audio);
        QFETCH(double, position);
        // The same audio clock is passed in both audio slots, and the other clock is 10.0. Leading
        // by 1.5 s, the published value falls back to 10.0; leading by 0.8 s, the audio value
        // stands.
        QVERIFY(qAbs(publishedPosition(true, true, audio, 10.0, audio) - position) < 1e-9);
    }

    void paletteConversion_data()
    {
        QTest::addColumn<quint32>("argb");
        QTest::addColumn<quint32>("ayuv");
        QTest::newRow("white") << 0xffffffffu << 0xffeb8080u;
        QTest::newRow("black, half alpha") << 0x80000000u << 0x80108080u;
        QTest::newRow("red") << 0xffff0000u << 0xff515af0u;
        QTest::newRow("blue, transparent") << 0x000000ffu << 0x0029f06eu;
    }
    void paletteConversion()
    {
        QFETCH(quint32, argb);
        QFETCH(quint32, ayuv);
        // Every row keeps the top byte, alpha, unchanged from ARGB to AYUV.
        QCOMPARE(quint32(paletteEntryToYuva(argb)), ayuv);
    }

    void blendIntoYv12_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("lumaAt00");
        QTest::addColumn<int>("lumaAt77");
        QTest::addColumn<int>("vAt00");
        QTest::addColumn<int>("uAt33");
        // 8x8 grey picture (luma 100, chroma 128); a 2x2 opaque white bitmap (Y 235, U 128,
        // V 128) or, where the palette says so, half-transparent red.
        QTest::newRow("top left") << 0 << 0 << 235 << 100 << 128 << 128;
        QTest::newRow("past the bottom right: moved inside") << 20 << 20 << 100 << 235 << 128 << 128;
    }
    void blendIntoYv12()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, lumaAt00);
        QFETCH(int, lumaAt77);
        QFETCH(int, vAt00);
        QFETCH(int, uAt33);
        uint8_t luma[64], u[16], v[16];
        memset(luma, 100, sizeof luma);
        memset(u, 128, sizeof u);
        memset(v, 128, sizeof v);
        // Planes go in the order luma, v, u, with strides 8, 4 and 4, for an 8 by 8 picture. The
        // bitmap gives indices, row stride, palette, x, y, width and height.
        const Yv12Picture picture{{luma, v, u}, {8, 4, 4}, 8, 8};
        const uint8_t indices[4] = {0, 0, 0, 0};
        const uint32_t palette[1] = {paletteEntryToYuva(0xffffffffu)};
        // A placement past the bottom right is moved inside. The white block then ends at
        // luma[63], sample (7,7), and leaves (0,0) alone. White keeps chroma at 128 in both rows.
        blendSubtitleBitmap(picture, {indices, 2, palette, x, y, 2, 2});
        QCOMPARE(int(luma[0]), lumaAt00);
        QCOMPARE(int(luma[63]), lumaAt77);
        QCOMPARE(int(v[0]), vAt00);
        QCOMPARE(int(u[15]), uAt33);
    }

    void blendMixesChromaByCoverage()
    {
        uint8_t luma[16], u[4], v[4];
        memset(luma, 0, sizeof luma);
        memset(u, 128, sizeof u);
        memset(v, 128, sizeof v);
        const Yv12Picture picture{{luma, v, u}, {4, 2, 2}, 4, 4};
        const uint8_t indices[1] = {0};
        const uint32_t palette[1] = {paletteEntryToYuva(0xffff0000u)}; // opaque red, Y 81, V 240
        // Luma is per pixel, so only luma[5], at x 1 and y 1 with stride 4, takes red's 81. The
        // chroma sample v[0] is shared by the top-left 2 by 2 block, so it mixes by coverage.
        blendSubtitleBitmap(picture, {indices, 1, palette, 1, 1, 1, 1});
        // One pixel of four: A = 255 >> 2 = 63, V = (128 x 192 + 239 x 63) / 255.
        QCOMPARE(int(v[0]), (128 * 1 * (255 - 63) + 240 * 63) / 255);
        QCOMPARE(int(luma[5]), 81);
        QCOMPARE(int(luma[0]), 0);
    }

    void oversizedBitmapIsCut()
    {
        uint8_t luma[16], u[4], v[4];
        memset(luma, 0, sizeof luma);
        memset(u, 128, sizeof u);
        memset(v, 128, sizeof v);
        const Yv12Picture picture{{luma, v, u}, {4, 2, 2}, 4, 4};
        QVector<uint8_t> indices(10 * 10, 0);
        const uint32_t palette[1] = {paletteEntryToYuva(0xffffffffu)};
        // A 10 by 10 bitmap at (-3,-3) covers the whole 4 by 4 picture. The blend cuts it to the
        // picture, and all 16 luma samples become white's 235.
        blendSubtitleBitmap(picture, {indices.constData(), 10, palette, -3, -3, 10, 10});
        for (uint8_t sample : luma)
            QCOMPARE(int(sample), 235);
    }

    void spectrumSizes_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("bits");
        QTest::newRow("preview box") << 237 << 9;
        QTest::newRow("power of two") << 256 << 9;
        QTest::newRow("one more") << 257 << 10;
        QTest::newRow("no area yet: never under 4 bits") << 0 << 4;
        QTest::newRow("tiny") << 3 << 4;
    }
    void spectrumSizes()
    {
        QFETCH(int, height);
        QFETCH(int, bits);
        // The rows match the smallest bit count whose 2^(bits-1) reaches the height, never below
        // 4. 237 and 256 fit in 256 and give 9; 257 needs 512 and gives 10.
        QCOMPARE(spectrumBitsFor(height), bits);
    }

    void endOfMedia_data()
    {
        QTest::addColumn<int>("inputEnded");
        QTest::addColumn<int>("seekPending");
        QTest::addColumn<int>("videoBytes");
        QTest::addColumn<bool>("ended");
        QTest::newRow("input read, queues empty") << 1 << 0 << 0 << true;
        QTest::newRow("queues empty for a moment while reading") << 0 << 0 << 0 << false;
        QTest::newRow("seek pending at the end") << 1 << 1 << 0 << false;
        QTest::newRow("pictures still queued") << 1 << 0 << 500 << false;
    }
    void endOfMedia()
    {
        QFETCH(int, inputEnded);
        QFETCH(int, seekPending);
        QFETCH(int, videoBytes);
        QFETCH(bool, ended);
        auto state = std::make_unique<PlayerState>();
        state->inputEnded = inputEnded;
        state->seekRequest = seekPending;
        state->videoQueue.byteSize = videoBytes;
        // The end is reported only when the input has been read, no seek is pending and the video
        // queue holds no bytes. Each row breaks one of these.
        QCOMPARE(mediaHasEnded(state.get()), ended);
    }

    void messagesArePostedOnceAndNeverBlockTheThread()
    {
        QStringList shown;
        QMetaObject::Connection connection = QObject::connect(
            playerNotifier(), &PlayerNotifier::messageRaised, this, [&shown](const QString &text) { shown << text; });
        auto first = std::make_unique<PlayerState>();
        auto second = std::make_unique<PlayerState>();
        std::thread worker([&] {
            for (int i = 0; i < 3; ++i)
                raisePlayerMessage(first.get(), "clip.mkv: error while seeking.\n");
            raisePlayerMessage(second.get(), "clip.mkv: error while seeking.\n");
        });
        // raisePlayerMessage only posts, so the worker finishes before anything is shown on this
        // thread.
        worker.join(); // returned without anyone showing anything
        QVERIFY(shown.isEmpty());
        // QTRY_COMPARE spins the event loop until the queued messages arrive. Four calls give two
        // messages: the three repeats for the first state count once.
        QTRY_COMPARE(shown.size(), 2);
        // Disconnecting stops the lambda, which holds a reference to the local list, from being
        // called after this test returns.
        QObject::disconnect(connection);
    }

    void longPathsAreCut()
    {
        auto state = std::make_unique<PlayerState>();
        const QByteArray longPath(1500, 'a');
        setPlayerFileName(state.get(), longPath.constData());
        // A 1500-character path is cut to 1023 characters. A short path replaces it whole.
        QCOMPARE(qstrlen(state->fileName), 1023u);
        setPlayerFileName(state.get(), "/media/clip.mkv");
        QCOMPARE(QByteArray(state->fileName), QByteArray("/media/clip.mkv"));
    }

    void sampleRingWraps()
    {
        auto state = std::make_unique<PlayerState>();
        state->sampleRingIndex = sampleRingSamples - 2;
        const int16_t samples[5] = {1, 2, 3, 4, 5};
        // Starting two slots from the end, samples 1 and 2 fill the last two slots, and 3, 4 and 5
        // wrap to slots 0 to 2. That leaves the index at 3.
        copyToSampleRing(state.get(), samples, 5);
        QCOMPARE(state->sampleRingIndex.load(), 3);
        QCOMPARE(int(state->sampleRing[sampleRingSamples - 1]), 2);
        QCOMPARE(int(state->sampleRing[0]), 3);
        QCOMPARE(int(state->sampleRing[2]), 5);
    }

    void readLimits_data()
    {
        QTest::addColumn<int>("audioBytes");
        QTest::addColumn<int>("videoPackets");
        QTest::addColumn<bool>("videoOpen");
        QTest::addColumn<bool>("limited");
        QTest::newRow("audio below its mark") << 1000 << 10 << true << false;
        QTest::newRow("video below its mark") << 400000 << 3 << true << false;
        QTest::newRow("both above") << 400000 << 6 << true << true;
        QTest::newRow("audio only, above") << 400000 << 0 << false << true;
        QTest::newRow("over 15 MiB in all") << 16 * 1024 * 1024 << 0 << true << true;
    }
    void readLimits()
    {
        QFETCH(int, audioBytes);
        QFETCH(int, videoPackets);
        QFETCH(bool, videoOpen);
        QFETCH(bool, limited);
        // Audio below its mark, or open video with too few packets, keeps reading. Once both are
        // above, reading stops. Without open video the audio mark alone decides. Over 15 MiB in
        // all stops reading regardless of packets.
        QCOMPARE(readLimitReached(audioBytes, 0, 0, true, videoPackets, videoOpen, 0, false), limited);
    }
};

// QTEST_GUILESS_MAIN provides a QCoreApplication. Its event loop delivers the queued player
// messages to QTRY_COMPARE.
QTEST_GUILESS_MAIN(TestEngineRules)
#include "test_engine_rules.moc"
