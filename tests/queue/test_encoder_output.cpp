/*
 * Checks the readers of encoder output: parseProbeDescription turning a file's description into
 * ProbeFacts, applyProbeFacts copying those facts into a ProbeRecord, the clock helpers converting
 * between seconds and H:MM:SS text, and EncoderProgressParser turning output into EncoderEvents.
 * The description helper wraps the fact-bearing lines in header, metadata and trailing lines, so
 * each row checks only what comes out. parseLine is tested one line at a time, while feed and
 * finish are tested on byte pieces that split lines, numbers and a UTF-8 character, with
 * lastOtherLine checked after lines that raise no event.
 */
#include "queue/encoderprogress.h"
#include "queue/probedescription.h"
#include "rows/clocktext.h"
#include "rows/proberecord.h"

#include <QtTest>

#include <limits>

// QTest data columns and QFETCH need these types declared as metatypes, and QCOMPARE on event
// vectors relies on EncoderEvent comparing with ==.
Q_DECLARE_METATYPE(EncoderEvent)
Q_DECLARE_METATYPE(QVector<EncoderEvent>)

namespace {

// A description in the encoder helper's layout, with the lines around it that
// carry no facts.
QString description(const QString &duration, const QString &video, const QString &audio)
{
    // The header, metadata and last lines hold colons and words that must yield no fact, so each
    // row's expected facts come only from the duration and stream lines.
    QString text = QStringLiteral("Input #0, avi, from '/media/clip.avi':\n"
                                  "  Metadata:\n"
                                  "    encoder         : Lavf59.27.100\n");
    // An empty argument leaves its line out, so a case can drop the duration or either stream.
    if (!duration.isEmpty())
        text += QStringLiteral("  Duration: %1\n").arg(duration);
    if (!video.isEmpty())
        text += QStringLiteral("    Stream #0.0: Video: %1\n").arg(video);
    if (!audio.isEmpty())
        text += QStringLiteral("    Stream #0.1: Audio: %1\n").arg(audio);
    return text + QStringLiteral("At least one output file must be specified\n");
}

// 00:01:23.45 gives the duration text 00:01:23, 83 seconds and the exact form 83.4, and the total
// bitrate 1234 comes from this line.
const QString stdDuration = QStringLiteral("00:01:23.45, start: 0.000000, bitrate: 1234 kb/s");
const QString stdAudio = QStringLiteral("mp3, 44100 Hz, stereo, s16p, 128 kb/s");

// A Progress event carries whole seconds and the full line it was read from.
EncoderEvent progress(int seconds, const QString &line)
{
    return {EncoderEvent::Progress, seconds, line};
}

} // namespace

class TestEncoderOutput final : public QObject
{
    Q_OBJECT

private slots:
    void probe_data();
    void probe();
    void probeFlags_data();
    void probeFlags();
    void applyReplacesEveryFact();
    void truncatedDescriptions();
    void secondsToClock_data();
    void secondsToClock();
    void clockToSeconds_data();
    void clockToSeconds();
    void progressLine_data();
    void progressLine();
    void progressAcrossPieces();
    void progressKeepsLastOtherLine();
};

void TestEncoderOutput::probe_data()
{
    QTest::addColumn<QString>("text");
    // durationText, durationSeconds, durationExact, totalBitrate, videoCodec, frameSize,
    // displayRatio, frameRate, audioCodec, audioBitrate
    QTest::addColumn<QStringList>("facts");

    // DAR 16:9 gives the ratio 16 / 9 = 1.778 with three decimals, and the frame rate comes from
    // the fps field.
    QTest::newRow("typical description")
        << description(stdDuration,
                       "h264, yuv420p, 1280x720 [PAR 1:1 DAR 16:9], 25 fps, 25 tbr, 1k tbn, 50 tbc",
                       "mp3, stereo, s16, 128 kb/s")
        << QStringList{"00:01:23", "83", "83.4", "1234", "h264", "1280x720", "1.778", "25", "mp3", "128"};
    // With no fps field the frame rate comes from tbr, here 5; the next rows cover 25, 29.97 and
    // 120 the same way.
    QTest::newRow("helper layout 5 fps")
        << description(stdDuration, "mpeg4, yuv420p, 320x240 [PAR 1:1 DAR 4:3], 200 kb/s, 5 tbr",
                       stdAudio)
        << QStringList{"00:01:23", "83", "83.4", "1234", "mpeg4", "320x240", "1.333", "5", "mp3", "128"};
    QTest::newRow("helper layout 25 fps")
        << description(stdDuration, "h264, yuv420p, 640x360 [PAR 1:1 DAR 16:9], 800 kb/s, 25 tbr",
                       stdAudio)
        << QStringList{"00:01:23", "83", "83.4", "1234", "h264", "640x360", "1.778", "25", "mp3", "128"};
    // PAR 8:9 is passed over in favour of DAR 4:3, giving 1.333, and a fractional rate stays as
    // its text.
    QTest::newRow("helper layout 29.97 fps")
        << description(stdDuration, "mpeg2video, yuv420p, 720x480 [PAR 8:9 DAR 4:3], 6000 kb/s, 29.97 tbr",
                       stdAudio)
        << QStringList{"00:01:23", "83", "83.4", "1234", "mpeg2video", "720x480", "1.333", "29.97", "mp3", "128"};
    QTest::newRow("helper layout 120 fps")
        << description(stdDuration, "h264, yuv420p, 1920x1080 [PAR 1:1 DAR 16:9], 9000 kb/s, 120 tbr",
                       stdAudio)
        << QStringList{"00:01:23", "83", "83.4", "1234", "h264", "1920x1080", "1.778", "120", "mp3", "128"};
    // The codec keeps its parenthesised profile and tag, commas inside the pixel format's
    // parentheses do not shift the fields after them, SAR takes the place of PAR, and 10.00
    // seconds gives the exact form 10 without decimals.
    QTest::newRow("pixel format with details")
        << description("00:00:10.00, start: 0.000000, bitrate: 1205 kb/s",
                       "h264 (High) (avc1 / 0x31637661), yuv420p(tv, bt709, progressive), 1280x720 "
                       "[SAR 1:1 DAR 16:9], 1000 kb/s, 25 fps, 25 tbr, 12800 tbn (default)",
                       "aac (LC) (mp4a / 0x6134706D), 44100 Hz, stereo, fltp, 128 kb/s (default)")
        << QStringList{"00:00:10", "10", "10", "1205", "h264 (High) (avc1 / 0x31637661)", "1280x720", "1.778",
                       "25", "aac (LC) (mp4a / 0x6134706D)", "128"};
    // Without DAR the ratio comes from the frame size: 640 / 480 = 1.333.
    QTest::newRow("no PAR DAR")
        << description(stdDuration, "mpeg4, yuv420p, 640x480, 25 tbr", stdAudio)
        << QStringList{"00:01:23", "83", "83.4", "1234", "mpeg4", "640x480", "1.333", "25", "mp3", "128"};
    // A zero DAR is passed over the same way: 320 / 240 = 1.333.
    QTest::newRow("zero DAR falls back to frame size")
        << description(stdDuration, "mpeg4, yuv420p, 320x240 [PAR 0:1 DAR 0:1], 25 tbr", stdAudio)
        << QStringList{"00:01:23", "83", "83.4", "1234", "mpeg4", "320x240", "1.333", "25", "mp3", "128"};
    // An audio stream without kb/s takes the total bitrate from the duration line, 1411.
    QTest::newRow("audio without kb/s takes the total")
        << description("00:00:10.00, start: 0.000000, bitrate: 1411 kb/s",
                       "h264, yuv420p, 320x240 [PAR 1:1 DAR 4:3], 300 kb/s, 25 tbr",
                       "pcm_s16le, 44100 Hz, stereo, s16")
        << QStringList{"00:00:10", "10", "10", "1411", "h264", "320x240", "1.333", "25", "pcm_s16le", "1411"};
    // Without a video line every video fact stays empty; 00:03:00.50 gives 180 seconds and 180.5
    // exact.
    QTest::newRow("audio only")
        << description("00:03:00.50, start: 0.025057, bitrate: 192 kb/s", "",
                       "mp3, 44100 Hz, stereo, fltp, 192 kb/s")
        << QStringList{"00:03:00", "180", "180.5", "192", "", "", "", "", "mp3", "192"};
    // Hours may take more than two digits: 123 * 3600 + 4 * 60 + 5 = 443045.
    QTest::newRow("123 hours")
        << description("123:04:05.60, start: 0.000000, bitrate: 64 kb/s", "", "aac, 48000 Hz, mono, fltp, 64 kb/s")
        << QStringList{"123:04:05", "443045", "443045.6", "64", "", "", "", "", "aac", "64"};
    // An N/A duration keeps N/A as its text and as the bitrate, gives 0 for both second counts,
    // and still counts as a duration.
    QTest::newRow("duration not known")
        << description("N/A, start: 0.000000, bitrate: N/A", "", "mp3, 44100 Hz, stereo, s16p, 128 kb/s")
        << QStringList{"N/A", "0", "0", "N/A", "", "", "", "", "mp3", "128"};
}

void TestEncoderOutput::probe()
{
    QFETCH(QString, text);
    QFETCH(QStringList, facts);
    const ProbeFacts f = parseProbeDescription(text);
    // Every row holds a Duration line, N/A included, so hasDuration is expected for all of them.
    QVERIFY(f.hasDuration);
    const QStringList got{f.durationText, f.durationSeconds, f.durationExact, f.totalBitrate,
                          f.videoCodec,   f.frameSize,       f.displayRatio,  f.frameRate,
                          f.audioCodec,   f.audioBitrate};
    QCOMPARE(got, facts);
}

void TestEncoderOutput::probeFlags_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hasVideo");
    QTest::addColumn<bool>("hasAudio");
    const QString video = QStringLiteral("h264, yuv420p, 320x240, 25 tbr");
    QTest::newRow("video and audio") << description(stdDuration, video, stdAudio) << true << true;
    QTest::newRow("video only") << description(stdDuration, video, "") << true << false;
    QTest::newRow("audio only") << description(stdDuration, "", stdAudio) << false << true;
    QTest::newRow("no streams") << description(stdDuration, "", "") << false << false;
    // Streams count only after a duration line: without one both flags stay false although both
    // streams are present.
    QTest::newRow("no duration") << description("", video, stdAudio) << false << false;
    QTest::newRow("empty") << QString() << false << false;
    // An error message in place of a description gives neither stream.
    QTest::newRow("damaged file") << QStringLiteral("/media/x.mp4: Invalid data found when processing input\n")
                                  << false << false;
}

void TestEncoderOutput::probeFlags()
{
    QFETCH(QString, text);
    QFETCH(bool, hasVideo);
    QFETCH(bool, hasAudio);
    const ProbeFacts f = parseProbeDescription(text);
    QCOMPARE(f.hasVideo, hasVideo);
    QCOMPARE(f.hasAudio, hasAudio);
}

void TestEncoderOutput::applyReplacesEveryFact()
{
    ProbeRecord record;
    record.fileName = QStringLiteral("b.wav");
    record.formatLabel = QStringLiteral("MP3");
    record.outputName = QStringLiteral("b.mp3");
    record.audioBitrate = QStringLiteral("999"); // left over from an earlier file
    record.targetSize = QStringLiteral("640x480");
    record.fileSizeMB = QStringLiteral("1.000");
    applyProbeFacts(parseProbeDescription(description(stdDuration, "h264, yuv420p, 320x240, 25 tbr", "")),
                    record);
    // A fact the new description lacks is cleared, not kept: with no audio line the audio bitrate
    // and codec empty, the target size and file size are cleared too, while the name, format label
    // and output name stay.
    QCOMPARE(record.audioBitrate, QString());
    QCOMPARE(record.audioCodec, QString());
    QCOMPARE(record.targetSize, QString());
    QCOMPARE(record.fileSizeMB, QString());
    QCOMPARE(record.frameSize, QStringLiteral("320x240"));
    QCOMPARE(record.durationSeconds, QStringLiteral("83"));
    QCOMPARE(record.fileName, QStringLiteral("b.wav"));
    QCOMPARE(record.formatLabel, QStringLiteral("MP3"));
    QCOMPARE(record.outputName, QStringLiteral("b.mp3"));
}

void TestEncoderOutput::truncatedDescriptions()
{
    // Every cut-off piece of a description parses without harm, and a piece that
    // ends before the duration line accepts nothing.
    const QString full = description(stdDuration, "h264, yuv420p, 1280x720 [PAR 1:1 DAR 16:9], 25 tbr", stdAudio);
    // Duration: is 9 characters long, so any piece shorter than durationAt + 9 lacks the whole
    // label; the loop also reaches n equal to the full size.
    const int durationAt = full.indexOf("Duration:");
    for (int n = 0; n <= full.size(); ++n) {
        const ProbeFacts f = parseProbeDescription(full.left(n));
        if (n < durationAt + 9)
            QVERIFY(!f.hasVideo && !f.hasAudio);
    }
    // The whole text does give video, so the false flags above come from the cut and not from the
    // text.
    QVERIFY(parseProbeDescription(full).hasVideo);
}

void TestEncoderOutput::secondsToClock_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("clock");
    // Negative seconds clamp to zero.
    QTest::newRow("negative") << -5 << "00:00:00";
    QTest::newRow("zero") << 0 << "00:00:00";
    QTest::newRow("59") << 59 << "00:00:59";
    QTest::newRow("3725") << 3725 << "01:02:05";
    // Hours neither wrap at 24 nor stop at two digits: 360000 / 3600 = 100.
    QTest::newRow("100 hours") << 360000 << "100:00:00";
}

void TestEncoderOutput::secondsToClock()
{
    QFETCH(int, seconds);
    QFETCH(QString, clock);
    QCOMPARE(::secondsToClock(seconds), clock);
}

void TestEncoderOutput::clockToSeconds_data()
{
    QTest::addColumn<QString>("clock");
    QTest::addColumn<int>("seconds");
    QTest::newRow("fifty seconds") << "00:00:50" << 50;
    QTest::newRow("hours") << "123:04:05" << 443045;
    // Empty or non-clock text gives 0 rather than failing.
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("not a clock") << "N/A" << 0;
}

void TestEncoderOutput::clockToSeconds()
{
    QFETCH(QString, clock);
    QFETCH(int, seconds);
    QCOMPARE(::clockToSeconds(clock), seconds);
}

void TestEncoderOutput::progressLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QVector<EncoderEvent>>("events");

    // time=12.34 gives 12: the fraction is dropped.
    const QString tick = QStringLiteral("frame=  300 fps=150 q=2.0 size=     512kB time=12.34 bitrate= 300.0kbits/s");
    QTest::newRow("time in seconds") << tick << QVector<EncoderEvent>{progress(12, tick)};
    // A clock time of 00:01:02.50 gives 60 + 2 = 62 seconds.
    const QString clock = QStringLiteral("size=     512kB time=00:01:02.50 bitrate= 300.0kbits/s");
    QTest::newRow("time as clock") << clock << QVector<EncoderEvent>{progress(62, clock)};
    const QString huge = QStringLiteral("time=99999999999.00 bitrate=N/A");
    // Seconds beyond an int clamp to its maximum instead of overflowing.
    QTest::newRow("time beyond an int")
        << huge << QVector<EncoderEvent>{progress(std::numeric_limits<int>::max(), huge)};
    const QString bare = QStringLiteral("time=5.00");
    // A time at the end of the line, with no field after it, still counts.
    QTest::newRow("time at line end") << bare << QVector<EncoderEvent>{progress(5, bare)};
    const QString stats = QStringLiteral("video:1201kB audio:235kB subtitle:0kB other streams:0kB "
                                         "global headers:0kB muxing overhead: 0.456%");
    // The full statistics line gives one Statistics event with 0 seconds, while the overhead text
    // alone gives nothing.
    QTest::newRow("final statistics")
        << stats << QVector<EncoderEvent>{{EncoderEvent::Statistics, 0, stats}};
    const QString partialStats = QStringLiteral("muxing overhead: 0.4%");
    QTest::newRow("overhead alone") << partialStats << QVector<EncoderEvent>{};
    const QString decode = QStringLiteral("Error while decoding stream #0:0: Invalid data found");
    QTest::newRow("decode error") << decode << QVector<EncoderEvent>{{EncoderEvent::DecodeError, 0, decode}};
    const QString full = QStringLiteral("av_interleaved_write_frame(): Operation not permitted");
    QTest::newRow("disk full")
        << full << QVector<EncoderEvent>{{EncoderEvent::OperationNotPermitted, 0, full}};
    const QString saved = QStringLiteral("The output is saved as '/out/clip1.mp4': the file "
                                         "'/out/clip.mp4' appeared during the conversion and is "
                                         "kept as it is.");
    QTest::newRow("saved under another name")
        << saved << QVector<EncoderEvent>{{EncoderEvent::SavedAs, 0, saved}};
    // File names may hold the encoder's own words: the helper's lines about them stay what they are.
    const QString odd = QStringLiteral("/out/Error while decoding stream time=12 Operation not permitted");
    const QString savedOdd = QStringLiteral("The output is saved as '%1 1.mp4': the file '%1 .mp4' "
                                            "appeared during the conversion and is kept as it is.")
                                 .arg(odd);
    QTest::newRow("saved under a name holding the encoder's words")
        << savedOdd << QVector<EncoderEvent>{{EncoderEvent::SavedAs, 0, savedOdd}};
    // The kept-aside message raises no event at all.
    QTest::newRow("kept aside under a name holding the encoder's words")
        << QStringLiteral("The file found at '%1.mp4' is kept as '%1 1.mp4'.").arg(odd)
        << QVector<EncoderEvent>{};
    QTest::newRow("other text") << QStringLiteral("Press [q] to stop") << QVector<EncoderEvent>{};
    // A time field with no number gives no event.
    QTest::newRow("time without number") << QStringLiteral("time=N/A bitrate=N/A") << QVector<EncoderEvent>{};
}

void TestEncoderOutput::progressLine()
{
    QFETCH(QString, line);
    QFETCH(QVector<EncoderEvent>, events);
    // parseLine is static, so each line is read without any parser state.
    QCOMPARE(EncoderProgressParser::parseLine(line), events);
}

void TestEncoderOutput::progressAcrossPieces()
{
    // feed takes raw bytes and holds an unfinished line until a carriage return or newline ends
    // it.
    EncoderProgressParser parser;
    // A progress line split in the middle of its number, ended by "\r".
    QVERIFY(parser.feed("frame= 10 time=1").isEmpty());
    // The carriage return completes frame= 10 time=12.34, giving 12, while frame= 20 ti waits for
    // the next piece.
    QVector<EncoderEvent> events = parser.feed("2.34 bitrate=1k\rframe= 20 ti");
    QCOMPARE(events.size(), 1);
    QCOMPARE(events.at(0).seconds, 12);
    QCOMPARE(events.at(0).line, QStringLiteral("frame= 10 time=12.34 bitrate=1k"));
    // The last progress and the statistics in one write; a UTF-8 name split between pieces.
    const QByteArray tail = "me=49.96 bitrate=1k\nvideo:1kB audio:1kB global headers:0kB muxing overhead: 1%\n"
                            "Output \xc3";
    // The pending ti joins me=49.96 to give 49; the newline ends it and the statistics line
    // follows, so one write yields two events, and Output with the first byte of a two-byte
    // character waits.
    events = parser.feed(tail);
    QCOMPARE(events.size(), 2);
    QCOMPARE(events.at(0).kind, EncoderEvent::Progress);
    QCOMPARE(events.at(0).seconds, 49);
    QCOMPARE(events.at(1).kind, EncoderEvent::Statistics);
    // The rest of the name arrives without a line break, so nothing is read yet.
    QVERIFY(parser.feed("\xa9t\xc3\xa9.mp4 written").isEmpty());
    // finish reads the pending line, which raises no event; it becomes the last other line, with
    // the split character decoded whole once both bytes are joined.
    QVERIFY(parser.finish().isEmpty());
    QCOMPARE(parser.lastOtherLine(), QString::fromUtf8("Output \xc3\xa9t\xc3\xa9.mp4 written"));
}

void TestEncoderOutput::progressKeepsLastOtherLine()
{
    EncoderProgressParser parser;
    // Carriage return and newline both end lines, and the blank lines after them do not replace
    // the last other line.
    parser.feed("x.avi: No such file or directory\r\n\r\n");
    QCOMPARE(parser.lastOtherLine(), QStringLiteral("x.avi: No such file or directory"));
    // An endless line without a break is read once it passes the limit.
    const QByteArray longLine = QByteArray(EncoderProgressParser::maxPendingBytes, 'a') + " time=7.5";
    const QVector<EncoderEvent> events = parser.feed(longLine);
    QCOMPARE(events.size(), 1);
    QCOMPARE(events.at(0).seconds, 7);
    QVERIFY(parser.finish().isEmpty());
}

// QTEST_MAIN supplies main; the moc include is needed for the Q_OBJECT class declared in this
// file.
QTEST_MAIN(TestEncoderOutput)
#include "test_encoder_output.moc"
