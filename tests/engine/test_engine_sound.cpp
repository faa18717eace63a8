// The sound itself, through SDL's disk audio driver: volume and pause.
#include "engine_fixture.h"

#include "player/engine/clocks.h"
#include "player/engine/player_globals.h"
#include "player/engine/player_state.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

using namespace enginefixture;

namespace {
QString diskFile()
{
    return QDir::current().absoluteFilePath("sound.raw");
}

// Bytes the device has written so far.
QByteArray written()
{
    QFile file(diskFile());
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool silent(const QByteArray &bytes)
{
    for (char byte : bytes)
        if (byte != 0)
            return false;
    return true;
}
// Bytes from the first to the last sample that is not silence.
int soundSpan(const QByteArray &bytes)
{
    int first = 0, last = bytes.size();
    while (first < last && bytes[first] == 0)
        ++first;
    while (last > first && bytes[last - 1] == 0)
        --last;
    return last - first;
}
} // namespace

class TestEngineSound final : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", diskFile().toLocal8Bit());
        QVERIFY(initPlayer());
    }
    void cleanup()
    {
        closePlayerState();
        setPlaybackVolume(128);
    }

    void soundIsHeardAndVolumeZeroSilencesIt_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QStringList>("arguments");
        const QStringList tone{"-f", "lavfi", "-i", "sine=f=440:d=4"};
        QTest::newRow("16-bit mono") << "tone.mkv" << (tone + QStringList{"-c:a", "flac"});
        QTest::newRow("planar float") << "tone.m4a" << (tone + QStringList{"-c:a", "aac"});
        QTest::newRow("5.1 downmixed")
            << "tone51.mkv"
            << (tone + QStringList{"-af", "pan=5.1|FL=c0|FR=c0|FC=c0|LFE=c0|BL=c0|BR=c0", "-c:a", "ac3"});
    }
    void soundIsHeardAndVolumeZeroSilencesIt()
    {
        QFETCH(QString, fileName);
        QFETCH(QStringList, arguments);
        const QString clip = makeMedia(fileName, arguments);
        QVERIFY(startPlayerState(clip));
        pumpUntil([] { return playbackPosition >= 0.5; }, 4000);
        QVERIFY(!silent(written().right(4096)));
        setPlaybackVolume(0);
        pumpFor(200);
        const int mark = written().size();
        const double from = playbackPosition;
        pumpFor(800);
        const QByteArray later = written().mid(mark);
        QVERIFY(later.size() > 44100); // a good part of a second of 16-bit mono
        QVERIFY(silent(later));
        QVERIFY(playbackPosition - from > 0.5);
    }

    void theLastBlockOfSoundIsPlayed()
    {
        // The WMA decoder holds its last block back until it is drained at the end of input.
        // The disk device takes the sound as 16-bit stereo.
        const QString clip = makeMedia("tone.wma", {"-f", "lavfi", "-i", "sine=f=440:d=1", "-c:a", "wmav2"});
        QProcess ffmpeg;
        ffmpeg.start("ffmpeg", {"-v", "error", "-i", clip, "-f", "s16le", "-ac", "2", "-"});
        QVERIFY(ffmpeg.waitForFinished(20000));
        const QByteArray decoded = ffmpeg.readAllStandardOutput();
        QVERIFY(decoded.size() > 40000);
        QVERIFY(startPlayerState(clip)); // the device starts a new file
        QCOMPARE(pumpUntil({}, 4000), PreviewLoopStatus::Finished);
        pumpFor(300);
        // Without the last block the span is 8192 bytes short; a gap while the queue
        // refills can only make it longer.
        const int played = soundSpan(written()), expected = soundSpan(decoded);
        QVERIFY2(played > expected - 2048, qPrintable(QString("%1 of %2").arg(played).arg(expected)));
    }

    void pauseSilencesTheOutput()
    {
        const QString clip = makeMedia("tone.mkv", {"-f", "lavfi", "-i", "sine=f=440:d=4", "-c:a", "flac"});
        QVERIFY(startPlayerState(clip));
        pumpUntil([] { return playbackPosition >= 0.5; }, 4000);
        togglePlayerPause(currentPlayerState);
        pumpFor(200);
        const int mark = written().size();
        pumpFor(600);
        const QByteArray later = written().mid(mark);
        QVERIFY(later.size() > 0);
        QVERIFY(silent(later));
        togglePlayerPause(currentPlayerState);
        pumpFor(400);
        QVERIFY(!silent(written().right(4096)));
    }
};

QTEST_GUILESS_MAIN(TestEngineSound)
#include "test_engine_sound.moc"
