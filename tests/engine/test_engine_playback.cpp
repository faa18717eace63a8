// The engine plays media headless (SDL dummy video and audio) on clips made at test time.
#include "engine_fixture.h"
#include "subtitle_fixture.h"

#include "player/engine/clocks.h"
#include "player/engine/player_globals.h"
#include "player/engine/player_state.h"

#include <QFileInfo>
#include <QtTest>

using namespace enginefixture;

namespace {
// Builds ffmpeg input arguments for a generated tone from the lavfi sine source. For example,
// sineInput(4) asks for a 440 Hz tone lasting 4 s at 44100 Hz. Callers either append it to a grey
// clip's inputs or use it alone for sound-only files.
QStringList sineInput(double seconds, int frequency = 440)
{
    return {"-f", "lavfi", "-i", QString("sine=f=%1:d=%2:sample_rate=44100").arg(frequency).arg(seconds)};
}

// Makes a 4 s grey picture with a 4 s AAC tone, and -shortest ends the file at the shorter stream.
// Tests that check the result treat an empty path as a clip that could not be made.
QString avClip()
{
    return makeMedia("av.mkv", greyClipArguments(4, sineInput(4), {"-c:a", "aac", "-shortest"}));
}

// Reads the atomic playbackPosition that the engine publishes, in seconds.
double position() { return playbackPosition.load(); }
} // namespace

// QtTest runs these slots in order. initTestCase sets the player up once, and cleanup resets it
// after every test function, so each test starts its own preview from scratch.
class TestEnginePlayback final : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(initPlayer()); }
    void cleanup() { resetPlayer(); }

    // Waits for 0.5 s and then one more full second, so the check happens well into steady
    // playback rather than at start-up.
    void playsWithFrameImageAndPositionInStep()
    {
        const QString clip = avClip();
        QVERIFY(!clip.isEmpty());
        QVERIFY(startPlayerState(clip));
        QCOMPARE(pumpUntil([] { return position() >= 0.5; }, 15000), PreviewLoopStatus::Running);
        const double from = position();
        QCOMPARE(pumpUntil([from] { return position() >= from + 1.0; }, 15000), PreviewLoopStatus::Running);
        // frameForGrey turns the grey level of the current preview image back into the frame
        // number it was drawn from. A negative grey means no image to read.
        const int grey = frameImageGrey();
        QVERIFY(grey >= 0);
        const double shownFrame = frameForGrey(grey);
        // The test takes 25 frames per second, so at a position of 1.6 s the expected frame is 40,
        // and frames 36 to 44 pass the 4-frame tolerance.
        const double expectedFrame = position() * 25;
        QVERIFY2(qAbs(shownFrame - expectedFrame) <= 4,
                 qPrintable(QString("frame %1, expected about %2").arg(shownFrame).arg(expectedFrame)));
        PlayerState *state = currentPlayerState;
        // A clip with a picture keeps audioDisplayMode at 0. mediaDuration is in microseconds, so
        // 4000000 divides down to the clip's 4 s.
        QVERIFY(state->hasAudioStream && state->hasVideoStream);
        QCOMPARE(state->audioDisplayMode.load(), 0);
        QVERIFY(qAbs(state->mediaDuration / 1e6 - 4.0) < 0.2);
        // A playable clip must not raise any player message.
        QVERIFY(postedMessages().isEmpty());
    }

    void thePictureFollowsSoundThatStartsLater()
    {
        // The sound starts 0.8 s after the picture, so the sound's clock leads from the first
        // moment: the pictures must catch up with it, not fall further behind.
        const QString clip = makeMedia("late-sound.mkv",
                                       greyClipArguments(6, QStringList{"-itsoffset", "0.8"} << sineInput(4),
                                                         {"-c:a", "aac"}));
        // -itsoffset applies to the input that follows it, so only the 4 s tone is shifted, inside
        // a 6 s picture.
        QVERIFY(!clip.isEmpty());
        QVERIFY(startPlayerState(clip));
        // mediaOpened is tested first, so the audio clock is only consulted once the file is open.
        // The wait lasts until the sound has played 2.5 s.
        QCOMPARE(pumpUntil([] {
                     PlayerState *state = currentPlayerState;
                     return state->mediaOpened && getAudioClock(state) >= 2.5;
                 }, 15000),
                 PreviewLoopStatus::Running);
        const double soundAt = getAudioClock(currentPlayerState);
        const double shownFrame = frameForGrey(frameImageGrey());
        // The tolerance of 8 frames is 0.32 s at 25 frames per second. For example, with the sound
        // at 3.0 s, frames 67 to 83 pass.
        QVERIFY2(qAbs(shownFrame - soundAt * 25) <= 8,
                 qPrintable(QString("frame %1 while the sound is at %2 s").arg(shownFrame).arg(soundAt)));
    }

    void pauseFreezesPictureAndPosition()
    {
        QVERIFY(startPlayerState(avClip()));
        // Playback is let run past 0.8 s so there is a picture and a position to freeze.
        pumpUntil([] { return position() >= 0.8; }, 15000);
        PlayerState *state = currentPlayerState;
        togglePlayerPause(state);
        // Gives the pause 150 ms to take effect before the held values are sampled.
        pumpFor(150);
        const double heldPosition = position();
        const int heldGrey = frameImageGrey();
        pumpFor(700);
        // 700 ms later the position may drift by less than 10 ms, and the picture must be the same
        // grey.
        QVERIFY(qAbs(position() - heldPosition) < 0.01);
        QCOMPARE(frameImageGrey(), heldGrey);
        togglePlayerPause(state);
        // After the second toggle resumes, the position must move on by more than 0.25 s.
        QCOMPARE(pumpUntil([heldPosition] { return position() - heldPosition > 0.25; }, 15000),
                 PreviewLoopStatus::Running);
    }

    void seekToTheMiddle()
    {
        QVERIFY(startPlayerState(avClip()));
        pumpUntil([] { return position() >= 0.3; }, 15000);
        PlayerState *state = currentPlayerState;
        // Half of mediaDuration is passed in the same units as mediaDuration. For this 4 s clip
        // that aims at 2 s.
        QVERIFY(postSeekRequest(state, state->mediaDuration / 2));
        pumpUntil([] { return position() > 1.9; }, 15000);
        // A seek that fails would post a message, so the list must stay empty.
        QVERIFY2(postedMessages().isEmpty(), qPrintable(postedMessages().join(" | ")));
        // With 25 frames per second, the accepted frames 45 to 75 span about 1.8 s to 3.0 s,
        // around the 2 s target.
        QVERIFY2(position() > 1.9 && position() < 2.9, qPrintable(QString::number(position())));
        const double frame = frameForGrey(frameImageGrey());
        QVERIFY2(frame > 45 && frame < 75, qPrintable(QString::number(frame)));
    }

    void theEndIsDetectedAfterThePlayedMedia()
    {
        // The clip is 2 s long, so the 30 s limit leaves ample time for the end to be reached.
        const QString clip = makeMedia("short.mkv", greyClipArguments(2, sineInput(2), {"-c:a", "aac", "-shortest"}));
        QVERIFY(startPlayerState(clip));
        double furthest = 0;
        // The predicate never returns true, so pumpUntil returns only when the loop ends on its
        // own. Meanwhile the predicate records the furthest position seen. Finished, rather than a
        // timeout, proves the end was detected.
        QCOMPARE(pumpUntil([&furthest] {
                     furthest = qMax(furthest, position());
                     return false;
                 }, 30000),
                 PreviewLoopStatus::Finished);
        // Reaching past 1.5 s of the 2 s clip shows the end came after the media played, not at
        // once. The engine leaves the finished state paused.
        QVERIFY2(furthest > 1.5, qPrintable(QString::number(furthest)));
        QVERIFY(currentPlayerState.load()->paused);
        // Stop's rewind: a seek clears the end until the input is read again.
        playbackFinished = 0;
        currentPlayerState.load()->paused = 0;
        QVERIFY(postSeekRequest(currentPlayerState, 0));
        // A position between 0.5 s and 1.5 s shows playback restarted from 0 rather than staying
        // at the end.
        QCOMPARE(pumpUntil([] { return position() >= 0.5 && position() < 1.5; }, 15000), PreviewLoopStatus::Running);
    }

    // Each row gives the file to make, its ffmpeg arguments, which streams must be found, the
    // expected channel count and the expected start time in seconds.
    void streamLayouts_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("audio");
        QTest::addColumn<bool>("video");
        QTest::addColumn<int>("channels");
        QTest::addColumn<double>("startSeconds");
        QTest::newRow("audio only") << "tone.m4a" << (sineInput(3) << "-c:a" << "aac") << true << false << 1 << 0.0;
        QTest::newRow("video only") << "silent.mkv" << greyClipArguments(3, {}, {}) << false << true << 0 << 0.0;
        // Maps the picture and both tones, at 440 and 880 Hz. The state still reports one channel,
        // from a single mono tone.
        QTest::newRow("two audio streams")
            << "dual.mkv"
            << greyClipArguments(3, sineInput(3) + sineInput(3, 880),
                                 {"-map", "0", "-map", "1", "-map", "2", "-c:a", "mp2", "-shortest"})
            << true << true << 1 << 0.0;
        // The pan filter copies the mono tone into all six 5.1 channels. The engine must report 2
        // channels, a downmix to stereo.
        QTest::newRow("5.1 sound downmixed")
            << "surround.mkv"
            << greyClipArguments(3, sineInput(3),
                                 {"-af", "pan=5.1|FL=c0|FR=c0|FC=c0|LFE=c0|BL=c0|BR=c0", "-c:a", "ac3", "-shortest"})
            << true << true << 2 << 0.0;
        // In MPEG-TS, -output_ts_offset 5 moves every timestamp forward. The row expects a start
        // near 6 s, and the test allows 1 s either way.
        QTest::newRow("start offset")
            << "offset.ts" << greyClipArguments(3, sineInput(3), {"-c:a", "mp2", "-shortest", "-output_ts_offset", "5"})
            << true << true << 1 << 6.0;
    }
    void streamLayouts()
    {
        QFETCH(QString, fileName);
        QFETCH(QStringList, arguments);
        QFETCH(bool, audio);
        QFETCH(bool, video);
        QFETCH(int, channels);
        QFETCH(double, startSeconds);
        const QString clip = makeMedia(fileName, arguments);
        QVERIFY(!clip.isEmpty());
        QVERIFY(startPlayerState(clip));
        const double start = startSeconds;
        // The wait is measured from the clip's own start, so for the offset row it needs a
        // position of at least 7 s.
        QCOMPARE(pumpUntil([start] { return currentPlayerState.load()->mediaOpened && position() >= start + 1.0; }, 15000),
                 PreviewLoopStatus::Running);
        PlayerState *state = currentPlayerState;
        QVERIFY2(postedMessages().isEmpty(), qPrintable(postedMessages().join(" | ")));
        QCOMPARE(bool(state->hasAudioStream), audio);
        QCOMPARE(bool(state->hasVideoStream), video);
        // audioDisplayMode is 0 when a picture exists and 2 for sound only. mediaStartTime is in
        // microseconds, like mediaDuration.
        QCOMPARE(state->audioChannels.load(), channels);
        QCOMPARE(state->audioDisplayMode.load(), video ? 0 : 2);
        QVERIFY(qAbs(state->mediaStartTime / 1e6 - startSeconds) < 1.0);
        QVERIFY(frameImageGrey() >= 0); // the picture, or the spectrum of the sound
        QVERIFY(postedMessages().isEmpty());
        // runningPlayerState must be the state this test started, so the loop is driving it.
        QVERIFY(runningPlayerState.load() == state);
    }

    void audioOnlyDrawsTheSpectrumIntoThePreviewImage()
    {
        // A sound-only clip, so the preview image holds the spectrum of the sound.
        QVERIFY(startPlayerState(makeMedia("tone.m4a", sineInput(3) << "-c:a" << "aac")));
        pumpUntil([] { return position() >= 0.8; }, 15000);
        // The mutex is held through the whole read, so the image cannot change while its pixels
        // are counted.
        std::lock_guard<std::mutex> lock(frameImageMutex);
        QCOMPARE(currentFrameImage.size(), QSize(297, 237));
        int lit = 0;
        // Counts the rows of column 10 that have any red. Zero lit rows would mean no spectrum was
        // drawn.
        for (int y = 0; y < currentFrameImage.height(); ++y)
            lit += qRed(currentFrameImage.pixel(10, y)) > 0;
        QVERIFY2(lit > 0, "a 440 Hz tone lights some rows of a column");
    }

    void bitmapSubtitlesAreDecodedAndRetired()
    {
        const QString video = makeMedia("subvideo.mkv", greyClipArguments(3, {}, {}));
        // The subtitled clip is written once and reused if it already exists in the working
        // directory.
        const QString clip = QFileInfo("subtitled.mkv").absoluteFilePath();
        QVERIFY(QFileInfo::exists(clip) || writeSubtitledClip(video, clip));
        QVERIFY(startPlayerState(clip));
        int mostQueued = 0;
        // Shown 0.5 s from every 0.8 s: once retired, at most the current one and the next wait.
        QCOMPARE(pumpUntil([&mostQueued] {
                     PlayerState *state = currentPlayerState;
                     mostQueued = qMax(mostQueued, state->subpictureCount.load());
                     return position() >= 2.0 && state->subpictureCount <= 2;
                 }, 15000),
                 PreviewLoopStatus::Running);
        PlayerState *state = currentPlayerState;
        QVERIFY(state->hasSubtitleStream && state->hasVideoStream);
        // A peak of at least one proves that subpictures were decoded at all.
        QVERIFY(mostQueued >= 1);
        QVERIFY2(state->subpictureCount <= 2, qPrintable(QString::number(state->subpictureCount)));
        QVERIFY(postedMessages().isEmpty());
    }

    void unplayableInputsEndThePreviewWithAMessage_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        // The missing row writes nothing, so the path does not exist. The text row writes plain
        // text that no demuxer accepts.
        QTest::newRow("missing") << "missing.mkv" << QByteArray() << "could not open file";
        QTest::newRow("text") << "notes.mkv" << QByteArray("just some text, no media\n") << "could not open file";
    }
    void unplayableInputsEndThePreviewWithAMessage()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        if (!content.isEmpty()) {
            QFile file(fileName);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        QVERIFY(startPlayerState(QFileInfo(fileName).absoluteFilePath()));
        // A null predicate makes pumpUntil run until the loop ends itself. Failed means the open
        // failed, and the engine then clears currentPlayerState.
        QCOMPARE(pumpUntil(nullptr, 15000), PreviewLoopStatus::Failed);
        QVERIFY(currentPlayerState.load() == nullptr);
        // Messages reach the list through the event loop, so 50 ms more lets the posted message
        // arrive before it is counted.
        pumpFor(50);
        QCOMPARE(postedMessages().size(), 1);
        QVERIFY2(postedMessages().first().contains(message), qPrintable(postedMessages().first()));
        // Exactly one message, containing the expected text and ending in a newline.
        QVERIFY(postedMessages().first().endsWith('\n'));
    }

    void anotherPreviewReplacesTheRunningOne()
    {
        QVERIFY(startPlayerState(avClip()));
        pumpFor(300);
        // Starting while a preview runs must return the new state and make it current.
        PlayerState *second = startPlayerState(avClip());
        QVERIFY(second && currentPlayerState.load() == second);
        // The first preview had played only about 0.3 s. The window from 0.5 s to 1.5 s is the new
        // preview's first second.
        QCOMPARE(pumpUntil([] { return position() >= 0.5 && position() < 1.5; }, 15000), PreviewLoopStatus::Running);
    }

    void snapshotIsSavedFromTheNextPicture_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("png") << "pic0.png";
        QTest::newRow("jpg") << "pic0.jpg";
    }
    void snapshotIsSavedFromTheNextPicture()
    {
        QFETCH(QString, fileName);
        // A snapshot left from an earlier run would satisfy the wait, so it is removed first.
        QFile::remove(fileName);
        QVERIFY(startPlayerState(avClip()));
        pumpFor(300);
        // The JPEG quality matters only for the jpg row.
        snapshotJpegQuality = 60;
        requestSnapshot(QFileInfo(fileName).absoluteFilePath());
        // Waits until the file reads back as a 64 by 48 image. Afterwards snapshotRequested must
        // be back to 0, so the request was used up.
        pumpUntil([fileName] { return QImage(fileName).size() == QSize(64, 48); }, 15000);
        QCOMPARE(QImage(fileName).size(), QSize(64, 48));
        QCOMPARE(snapshotRequested.load(), 0);
    }

    void snapshotRequestDoesNotOutliveItsPreview()
    {
        // A sound-only preview never converts a picture, so its request stays open; the
        // next preview must not save its first picture under that request.
        QFile::remove("pic0.bmp");
        // The sound-only preview is given time to run before and after the request, with no
        // picture to save it from.
        QVERIFY(startPlayerState(makeMedia("tone.m4a", sineInput(3) << "-c:a" << "aac")));
        pumpFor(200);
        requestSnapshot(QFileInfo("pic0.bmp").absoluteFilePath());
        pumpFor(200);
        QVERIFY(startPlayerState(avClip()));
        pumpUntil([] { return position() >= 0.5; }, 15000);
        QVERIFY(frameImageGrey() >= 0);
        // The second preview has shown a picture by now, yet no file may have been written for the
        // old request.
        QVERIFY(!QFileInfo::exists("pic0.bmp"));
    }

    void shutdownEndsTheProcessWithZeroDuringAPreview()
    {
        // Starts this test binary again with the variable set to the clip's path, so main runs
        // runShutdownChild instead of the tests.
        const ChildRun child = runChild({{"ZV_ENGINE_SHUTDOWN_CHILD", avClip()}});
        QVERIFY(child.finished && child.exitedNormally);
        QCOMPARE(child.exitCode, 0);
        // The child must exit on its own with code 0, and its output must end with a newline.
        QVERIFY(child.output.endsWith('\n'));
    }

    void stopRequestEndsTheLoopButKeepsTheState()
    {
        QVERIFY(startPlayerState(avClip()));
        pumpFor(200);
        // previewStopRequested is set by hand, and pumpPlayerEvents(5) must then report Stopped.
        previewStopRequested = 1;
        QCOMPARE(pumpPlayerEvents(5), PreviewLoopStatus::Stopped);
        // Unlike a failed open, a stop keeps currentPlayerState, so the preview can be resumed or
        // replaced.
        QVERIFY(currentPlayerState.load() != nullptr);
    }
};

// Child mode: plays the clip named by ZV_ENGINE_SHUTDOWN_CHILD, then shuts the player down,
// which ends this process.
int runShutdownChild()
{
    // Exit code 3 marks a child that could not start its preview, so it cannot be mistaken for the
    // expected 0.
    if (!initPlayer() || !startPlayerState(qEnvironmentVariable("ZV_ENGINE_SHUTDOWN_CHILD")))
        return 3;
    // Half a second of playback makes sure the shutdown happens during a running preview.
    pumpFor(500);
    shutdownPlayerAndExit();
}

int main(int argc, char **argv)
{
    // The application object exists before either mode runs. The environment variable alone picks
    // child mode; otherwise QtTest runs the slots with the command-line arguments.
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("ZV_ENGINE_SHUTDOWN_CHILD"))
        return runShutdownChild();
    TestEnginePlayback test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_engine_playback.moc"
