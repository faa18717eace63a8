/*
 * Checks, with Qt Test data-driven slots, how ffmpeg-style arguments in older spellings such as
 * -vcodec and -ab are parsed and turned into current ffmpeg options. Each row's list goes through
 * parseDialect with a fake encoder lookup. Accepted requests then feed ffmpegOutputOptions or
 * buildFfmpegCommand, and the results are compared with expected lists, while refused rows compare
 * the error text word for word. Two preset lookups decide whether the veryfast preset file counts
 * as shipped, and a last table checks the AMR mode picked for bit rate strings.
 */
#include "helpers/zumo-08/dialect.h"
#include "helpers/zumo-08/ffmpeg_args.h"

#include <QtTest>

using namespace zumo;

namespace {

// Converts element by element and keeps the order, so a row's QStringList reaches parseDialect as
// the same argument sequence.
std::vector<std::string> toStd(const QStringList &list)
{
    std::vector<std::string> out;
    for (const QString &s : list)
        out.push_back(s.toStdString());
    return out;
}

// The reverse conversion, so that results can be compared by QCOMPARE against the table's
// QStringList values.
QStringList toQt(const std::vector<std::string> &list)
{
    QStringList out;
    for (const std::string &s : list)
        out << QString::fromStdString(s);
    return out;
}

// Every encoder of the program's tables exists, as in Debian's ffmpeg; "msmpeg4v1" only decodes.
bool fakeEncoders(const std::string &name, bool video)
{
    // The lists are static and built on first call, and matching is exact and case-sensitive.
    // Neither libfaac nor libopencore_amrnb is listed, yet rows using them are accepted, coming
    // out as aac and pcm_s16le.
    static const QStringList videoNames = {"libx264", "mpeg4", "msmpeg4", "msmpeg4v2", "mpeg1video", "mpeg2video",
                                           "wmv1", "wmv2", "h263", "h263p", "mjpeg", "libxvid", "flv"};
    static const QStringList audioNames = {"libmp3lame", "aac", "mp2", "ac3", "pcm_s16le", "pcm_s16be", "pcm_alaw",
                                           "pcm_mulaw", "pcm_s8", "pcm_u8", "adpcm_ms", "adpcm_ima_wav", "wmav1",
                                           "wmav2", "flac", "opus"};
    // The flag picks the table, so a video codec name is never accepted from the audio list or the
    // other way round.
    return (video ? videoNames : audioNames).contains(QString::fromStdString(name));
}

// Only this exact relative path counts as present, which is the path the rows pass to -fpre.
bool presetShipped(const std::string &path) { return path == "x264/libx264-veryfast.ffpreset"; }
// With no file found, the translation must fall back from -fpre to a -preset option.
bool nothingShipped(const std::string &) { return false; }

} // namespace

class TestZumo08Dialect final : public QObject
{
    Q_OBJECT
private slots:
    void translation_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("presetFileThere");
        QTest::addColumn<QStringList>("expected");
        const QString pre = "x264/libx264-veryfast.ffpreset";
        // Shows the fixed output order rather than the input order: -b moves after -c:v as -b:v,
        // -ab becomes -b:a, libfaac becomes aac, and -i, -y and the output name are left out of
        // the output options.
        QTest::newRow("mp4 h264 aac") << QStringList{"-i", "a.avi", "-y", "-s", "320x240", "-b", "768K", "-r", "25",
                                                     "-aspect", "16:9", "-vcodec", "libx264", "-fpre", pre, "-threads",
                                                     "0", "-acodec", "libfaac", "-ar", "44100", "-ab", "128K", "-ac",
                                                     "2", "o.mp4"}
                                      << true
                                      << QStringList{"-s", "320x240", "-r", "25", "-aspect", "16:9", "-c:v", "libx264",
                                                     "-b:v", "768K", "-fpre", pre, "-threads", "0", "-c:a", "aac",
                                                     "-ar", "44100", "-b:a", "128K", "-ac", "2"};
        // The same -fpre path with nothing shipped is replaced by "-preset veryfast".
        QTest::newRow("preset file missing") << QStringList{"-i", "a", "-vcodec", "libx264", "-fpre", pre, "o.mp4"}
                                             << false << QStringList{"-c:v", "libx264", "-preset", "veryfast"};
        QTest::newRow("xvid") << QStringList{"-i", "a", "-y", "-aspect", "4:3", "-vcodec", "libxvid", "-threads",
                                             "8", "-acodec", "libmp3lame", "o.avi"}
                              << true
                              << QStringList{"-aspect", "4:3", "-c:v", "libxvid", "-threads", "8", "-c:a",
                                             "libmp3lame"};
        QTest::newRow("audio only") << QStringList{"-i", "a", "-y", "-vn", "-acodec", "libmp3lame", "-ar", "44100",
                                                   "-ab", "192K", "-ac", "2", "o.mp3"}
                                    << true
                                    << QStringList{"-vn", "-c:a", "libmp3lame", "-ar", "44100", "-b:a", "192K", "-ac",
                                                   "2"};
        // A bit rate of "Auto" is dropped for both video and audio instead of being passed on.
        QTest::newRow("Auto bit rates dropped") << QStringList{"-i", "a", "-b", "Auto", "-vcodec", "mpeg4", "-acodec",
                                                               "mp2", "-ab", "Auto", "o.mpg"}
                                                << true << QStringList{"-c:v", "mpeg4", "-c:a", "mp2"};
        // Empty values for size, rate, aspect and the audio settings are dropped silently, unlike
        // an empty codec, which the refused table rejects.
        QTest::newRow("empty values dropped")
            << QStringList{"-i", "a", "-s", "", "-r", "", "-aspect", "", "-vcodec", "mpeg4", "-acodec", "mp2",
                           "-ar", "", "-ab", "", "-ac", "", "o.mpg"}
            << true << QStringList{"-c:v", "mpeg4", "-c:a", "mp2"};
        // Repeated options keep only their last value (44100, wmv2), and -ar is still placed after
        // the codecs, not where it first appeared.
        QTest::newRow("last one wins") << QStringList{"-i", "a", "-ar", "22050", "-vcodec", "wmv1", "-ar", "44100",
                                                      "-vcodec", "wmv2", "-acodec", "wmav2", "o.wmv"}
                                       << true << QStringList{"-c:v", "wmv2", "-c:a", "wmav2", "-ar", "44100"};
        // The AMR codec turns into raw pcm_s16le with -f s16le; the given -ab 12.2K does not
        // appear in the output options.
        QTest::newRow("amr") << QStringList{"-i", "a", "-y", "-vn", "-acodec", "libopencore_amrnb", "-ar", "8000",
                                            "-ab", "12.2K", "-ac", "1", "o.amr"}
                             << true
                             << QStringList{"-vn", "-c:a", "pcm_s16le", "-ar", "8000", "-ac", "1", "-f", "s16le"};
        const QStringList videoCodecs = {"mpeg4", "msmpeg4", "msmpeg4v2", "mpeg1video", "mpeg2video", "wmv1",
                                         "wmv2", "h263", "h263p", "mjpeg", "flv"};
        // Each listed video codec must pass through unchanged under -c:v.
        for (const QString &c : videoCodecs)
            QTest::newRow(qPrintable("video " + c)) << QStringList{"-i", "a", "-vcodec", c, "o"} << true
                                                   << QStringList{"-c:v", c};
        const QStringList audioCodecs = {"libmp3lame", "mp2", "ac3", "pcm_s16le", "pcm_s16be", "pcm_alaw",
                                         "pcm_mulaw", "pcm_s8", "pcm_u8", "adpcm_ms", "adpcm_ima_wav", "wmav1",
                                         "wmav2", "flac"};
        // Each listed audio codec must pass through unchanged under -c:a.
        for (const QString &c : audioCodecs)
            QTest::newRow(qPrintable("audio " + c)) << QStringList{"-i", "a", "-acodec", c, "o"} << true
                                                   << QStringList{"-c:a", c};
    }
    void translation()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, presetFileThere);
        QFETCH(QStringList, expected);
        // Uses the fake encoder tables in place of probing a real ffmpeg.
        const DialectResult r = parseDialect(toStd(args), fakeEncoders);
        // On failure the parser's own error text becomes the test message.
        QVERIFY2(r.ok, r.error.c_str());
        // Every translation row starts with -i, so the input is the second argument.
        QCOMPARE(QString::fromStdString(r.request.input), args.at(1));
        QCOMPARE(QString::fromStdString(r.request.output), args.last());
        // The preset lookup is chosen per row by the presetFileThere column.
        QCOMPARE(toQt(ffmpegOutputOptions(r.request, presetFileThere ? presetShipped : nothingShipped)), expected);
    }

    void refused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("error");
        // Refusals are checked by exact message, so changing any wording in the parser breaks
        // these rows.
        QTest::newRow("msmpeg4v1") << QStringList{"-i", "a", "-vcodec", "msmpeg4v1", "-acodec", "mp2", "o.avi"}
                                   << "no encoder for video codec \"msmpeg4v1\"";
        QTest::newRow("unknown audio") << QStringList{"-i", "a", "-acodec", "libvorbisx", "o"}
                                       << "no encoder for audio codec \"libvorbisx\"";
        QTest::newRow("empty video codec") << QStringList{"-i", "a", "-vcodec", "", "-acodec", "mp2", "o"}
                                           << "empty video codec";
        QTest::newRow("empty audio codec") << QStringList{"-i", "a", "-acodec", "", "o"} << "empty audio codec";
        // A following word that looks like an option is not taken as the value, so -vcodec is left
        // without one.
        QTest::newRow("codec arguments missing") << QStringList{"-i", "a", "-vcodec", "-acodec", "libmp3lame", "o"}
                                                 << "option -vcodec has no value";
        QTest::newRow("unknown option") << QStringList{"-i", "a", "-deinterlace", "1", "o"}
                                        << "unknown option -deinterlace";
        // A bare word that is neither an option value nor the last argument is refused.
        QTest::newRow("stray word") << QStringList{"-i", "a", "-y", "oops", "o"} << "unexpected argument \"oops\"";
        QTest::newRow("no input") << QStringList{"-y", "o"} << "no input file given";
        // An empty input path counts the same as no -i at all.
        QTest::newRow("empty input") << QStringList{"-i", "", "o"} << "no input file given";
        // The last argument is kept for the output, so "o" cannot serve as the value of -s.
        QTest::newRow("value swallows output") << QStringList{"-i", "a", "-s", "o"} << "option -s has no value";
        // When the last argument is an option, there is no output name.
        QTest::newRow("output is an option") << QStringList{"-i", "a", "-y"} << "no output file given";
        // Crop values must be non-negative numbers; the message echoes the option and its raw
        // value.
        QTest::newRow("negative crop") << QStringList{"-i", "a", "-cropleft", "-4", "o"}
                                       << "bad crop value -cropleft -4";
        QTest::newRow("crop not a number") << QStringList{"-i", "a", "-croptop", "4px", "o"}
                                           << "bad crop value -croptop 4px";
    }
    void refused()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, error);
        const DialectResult r = parseDialect(toStd(args), fakeEncoders);
        QVERIFY(!r.ok);
        QCOMPARE(QString::fromStdString(r.error), error);
    }

    // The crop options become one crop filter before the output scaling; paths stay
    // arguments of their own; a cover picture is never taken for the video.
    void command_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("expectedTail");
        // Left 8 plus right 8 gives w=iw-16, top 0 plus bottom 4 gives h=ih-4, and x and y are the
        // left and top amounts. The "file:" prefix keeps ffmpeg from reading "a:b" as a protocol,
        // and the crop filter comes before -s.
        QTest::newRow("crop") << QStringList{"-i", "/m/a b.avi", "-cropleft", "8", "-croptop", "0", "-cropright", "8",
                                             "-cropbottom", "4", "-y", "-s", "320x240", "-vcodec", "mpeg4", "-acodec",
                                             "mp2", "/o/a:b.mpg"}
                              << QStringList{"-y", "-i", "file:/m/a b.avi", "-map", "0:V:0?", "-map", "0:a:0?", "-vf", "crop=w=iw-16:h=ih-4:x=8:y=0",
                                             "-s", "320x240", "-c:v", "mpeg4", "-c:a", "mp2", "file:/o/a:b.mpg"};
        // Without -y the command carries -n, so ffmpeg will not overwrite an existing output. Only
        // top 6 is given, so h=ih-6 and y=6 while width is untouched (iw-0).
        QTest::newRow("one side") << QStringList{"-i", "a", "-croptop", "6", "-vcodec", "mpeg4", "o"}
                                  << QStringList{"-n", "-i", "file:a", "-map", "0:V:0?", "-map", "0:a:0?", "-vf",
                                                 "crop=w=iw-0:h=ih-6:x=0:y=6", "-c:v",
                                                 "mpeg4", "file:o"};
        // With -vn the crop options produce no filter and no -map options are emitted.
        QTest::newRow("crop without video") << QStringList{"-i", "a", "-cropleft", "8", "-vn", "-acodec", "mp2", "o"}
                                            << QStringList{"-n", "-i", "file:a", "-vn", "-c:a", "mp2", "file:o"};
        // Start and duration stay before -i, after the overwrite flag.
        QTest::newRow("trim") << QStringList{"-ss", "12", "-t", "30", "-i", "a", "-y", "-acodec", "mp2", "o"}
                              << QStringList{"-y", "-ss", "12", "-t", "30", "-i", "file:a", "-map", "0:V:0?", "-map",
                                             "0:a:0?", "-c:a", "mp2", "file:o"};
        // AMR output goes to pipe:1 instead of the named file, and 8000 Hz mono is set even though
        // the row gives neither.
        QTest::newRow("amr to pipe") << QStringList{"-i", "a", "-y", "-vn", "-acodec", "libopencore_amrnb", "o.amr"}
                                     << QStringList{"-y", "-i", "file:a", "-vn", "-c:a", "pcm_s16le", "-ar",
                                                    "8000", "-ac", "1", "-f", "s16le", "pipe:1"};
    }
    void command()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, expectedTail);
        const DialectResult r = parseDialect(toStd(args), fakeEncoders);
        QVERIFY2(r.ok, r.error.c_str());
        // Every source is reported to have both video and audio, so both optional maps appear.
        auto streams = [](const std::string &) { return SourceStreams{true, true}; };
        // The progress target passed here must show up as the value of -progress.
        const FfmpegCommand cmd = buildFfmpegCommand(r.request, nullptr, streams, presetShipped, "pipe:3");
        QVERIFY(cmd.ok);
        const QStringList all = toQt(cmd.args);
        // Every command starts with the same seven fixed arguments before the row-specific tail.
        QCOMPARE(all.mid(0, 7), (QStringList{"-hide_banner", "-nostdin", "-nostats", "-loglevel", "info",
                                             "-progress", "pipe:3"}));
        QCOMPARE(all.mid(7), expectedTail);
    }

    void amrMode_data()
    {
        QTest::addColumn<QString>("bitrate");
        QTest::addColumn<int>("mode");
        // No bit rate selects mode 7, the same as 12.2K.
        QTest::newRow("unset") << "" << 7;
        QTest::newRow("12.2K") << "12.2K" << 7;
        QTest::newRow("4.75K") << "4.75K" << 0;
        // A lower-case k suffix is accepted as well.
        QTest::newRow("7.95k") << "7.95k" << 5;
        // A rate between modes gets 5, the mode for 7.95K, so the nearest mode below is chosen.
        QTest::newRow("between modes") << "10K" << 5;
        // A plain number is read as bits per second, so 12200 matches 12.2K.
        QTest::newRow("bits per second") << "12200" << 7;
        // A rate under the lowest mode is clamped to mode 0.
        QTest::newRow("below lowest") << "3K" << 0;
        // Text that is not a number falls back to mode 7.
        QTest::newRow("not a number") << "fast" << 7;
    }
    void amrMode()
    {
        QFETCH(QString, bitrate);
        QFETCH(int, mode);
        QCOMPARE(amrModeForBitrate(bitrate.toStdString()), mode);
    }
};

// Runs the tests without a GUI application; the moc include is needed because the Q_OBJECT class
// is declared in this source file.
QTEST_GUILESS_MAIN(TestZumo08Dialect)
#include "test_dialect.moc"
