#include "helper_run.h"
#include "queue/encoderprogress.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A path relative to the working folder; initTestCase writes this file after changing into the
// temporary folder, so every row that passes "-fpre" finds it there.
const QString preset = "x264/libx264-veryfast.ffpreset";

struct OutputInfo
{
    QString videoCodec, audioCodec;
    int width = 0, height = 0;
    double duration = 0;
};

OutputInfo inspect(const QString &file)
{
    OutputInfo info;
    const RunResult r = runProgram("ffprobe", {"-v", "error", "-count_packets", "-show_entries",
                                               "stream=codec_type,codec_name,width,height,nb_read_packets:"
                                               "format=duration",
                                               "-of", "json", file});
    const QJsonObject json = QJsonDocument::fromJson(r.out).object();
    info.duration = json.value("format").toObject().value("duration").toString().toDouble();
    for (const QJsonValue &v : json.value("streams").toArray()) {
        const QJsonObject s = v.toObject();
        if (s.value("codec_type") == "video") {
            info.videoCodec = s.value("codec_name").toString();
            info.width = s.value("width").toInt();
            info.height = s.value("height").toInt();
        } else if (s.value("codec_type") == "audio") {
            info.audioCodec = s.value("codec_name").toString();
            // The packet count is also a JSON string; a 2 s source gives about 100 packets, and
            // 100 × 0.02 = 2.0 s.
            if (info.audioCodec == "amr_nb")   // 20 ms a frame; the container states no duration
                info.duration = s.value("nb_read_packets").toString().toInt() * 0.02;
        }
    }
    return info;
}

// Replaces the placeholders inside every argument, so "%IN" and "%OUT" become the input and output
// paths wherever they appear.
QStringList withPaths(QStringList args, const QString &in, const QString &out)
{
    args.replaceInStrings("%IN", in);
    args.replaceInStrings("%OUT", out);
    return args;
}

// A SHA-1 of the whole content, used to show a file is byte for byte as it was before a run.
QByteArray checksum(const QString &file)
{
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
}

// The program reads the final statistics from the same text as the last progress line.
bool endsWithProgressAndStatistics(const QString &err)
{
    // SkipEmptyParts drops the empty piece after the final newline, so the last two entries are
    // the last progress line and the statistics line, e.g. "time=00:00:02.00 ..." then "video:...
    // audio:... headers:... overhead ...".
    const QStringList lines = err.split('\n', Qt::SkipEmptyParts);
    return lines.size() >= 2 && lines.at(lines.size() - 2).startsWith("time=")
        && lines.last().contains("video:") && lines.last().contains("audio:")
        && lines.last().contains("headers:") && lines.last().contains("overhead");
}

// Polls every 20 ms; the condition is checked at least once, and false is returned only after more
// than timeoutMs have passed. Conditions that read process output use these calls to drain it.
bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// The temporary files of the helper's rule in the current folder.
QStringList partFiles()
{
    // The names start with a dot, so Hidden is needed to list them; the pattern is matched in the
    // working folder that initTestCase set.
    return QDir().entryList({".*.zvpart-*"}, QDir::Files | QDir::Hidden | QDir::System);
}

// Rebuilds the helper's temporary name from the output name and the helper's pid, e.g.
// "long-killed.mp4" and 4242 give ".long-killed.zvpart-4242.mp4"; completeBaseName drops only the
// last suffix and any folder.
QString partOf(const QString &output, pid_t helper)
{
    const QFileInfo fi(output);
    return "." + fi.completeBaseName() + ".zvpart-" + QString::number(helper) + "." + fi.suffix();
}

// Stands in for the program: starts the helper with its standard error on a pipe that
// only this process reads, says "helper PID", and passes the helper's text on.
int actAsParent(char **helperArgv)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return 1;
    const pid_t pid = ::fork();
    // In the child, standard error is moved onto the pipe's write end and both original ends are
    // closed, so fd 2 is the only writer left; _exit runs only when execv fails.
    if (pid == 0) {
        ::dup2(fds[1], 2);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execv(helperArgv[0], helperArgv);
        _exit(127);
    }
    ::close(fds[1]);
    // The first line on standard output is "helper <pid>"; processGroup reads the pid from it,
    // after the seven bytes of "helper ".
    std::printf("helper %d\n", int(pid));
    std::fflush(stdout);
    char buf[4096];
    ssize_t n;
    // read returns 0 once every holder of the write end has closed it, which needs the parent's
    // own copy closed first; each chunk goes to standard output, and a short write ends the relay.
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
        if (::write(1, buf, size_t(n)) != n)
            break;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return 0;
}

} // namespace

// Holds the temporary folder for the whole run; the slots run in declaration order and all use
// files created by initTestCase.
class TestZumo08Convert final : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // From here on every relative path in the tests resolves inside this temporary folder.
        QVERIFY(QDir::setCurrent(m_dir.path()));
        QVERIFY(QDir().mkpath("x264"));
        QFile p(preset);
        QVERIFY(p.open(QIODevice::WriteOnly));
        p.write("preset=veryfast\n");
        p.close();
        // src.mp4 is 2 s of 160x120 video at 25 frames a second with stereo 44.1 kHz AAC; each
        // format row measures its output duration against these 2.0 s.
        QVERIFY(makeMedia({"-f", "lavfi", "-i", "testsrc2=s=160x120:r=25:d=2", "-f", "lavfi", "-i",
                           "sine=f=440:d=2:sample_rate=44100", "-ac", "2", "-c:v", "libx264", "-preset", "ultrafast",
                           "-c:a", "aac", "src.mp4"}));
        // wm.png is a 64x64 half-transparent red picture, the watermark that script() lays over
        // the frame.
        QVERIFY(makeMedia({"-f", "lavfi", "-i", "color=red@0.5:s=64x64,format=rgba", "-frames:v", "1", "wm.png"}));
        QFile bad("garbage.mp4");
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // garbage.mp4 is 8192 copies of one byte, no valid container.
        bad.write(QByteArray(8192, '\x17'));
        bad.close();
        // An MP3 with a stretch of damaged frames in its middle.
        QVERIFY(makeMedia({"-f", "lavfi", "-i", "sine=d=3", "-c:a", "libmp3lame", "tone.mp3"}));
        QFile tone("tone.mp3");
        QVERIFY(tone.open(QIODevice::ReadOnly));
        QByteArray damaged = tone.readAll();
        // Overwrites every seventh byte over 4000 bytes starting a third of the way in, stopping
        // at the end: in a 30000-byte file bytes 10000, 10007, … 13997, 572 bytes in all.
        for (int i = damaged.size() / 3; i < damaged.size() / 3 + 4000 && i < damaged.size(); i += 7)
            damaged[i] = char(0xff);
        QFile dam("damaged.mp3");
        QVERIFY(dam.open(QIODevice::WriteOnly));
        dam.write(damaged);
        dam.close();
        QFile src("src.mp4");
        QVERIFY(src.open(QIODevice::ReadOnly));
        QFile cut("truncated.mp4");
        QVERIFY(cut.open(QIODevice::WriteOnly));
        // truncated.mp4 holds the first half of src.mp4 (integer halving), so its data stops
        // partway.
        cut.write(src.read(src.size() / 2));
        cut.close();
        // A song cut off before its first sample: the header promises sound that is not there.
        QVERIFY(makeMedia({"-f", "lavfi", "-i", "sine=d=2", "-c:a", "pcm_s16le", "song.wav"}));
        QFile song("song.wav");
        QVERIFY(song.open(QIODevice::ReadOnly));
        const QByteArray wav = song.readAll();
        // The cut below needs a "data" tag past the file's first byte; if there is none, the test
        // stops here.
        QVERIFY(wav.indexOf("data") > 0);
        QFile cutSong("cut song.wav");
        QVERIFY(cutSong.open(QIODevice::WriteOnly));
        // Keeps the header through the "data" tag and its four-byte size field (4 + 4 bytes), so
        // the size promises samples and none follow; the name holds a space and is passed as one
        // argument.
        cutSong.write(wav.left(wav.indexOf("data") + 8));
    }

    // Each row gives the helper's arguments with %IN and %OUT placeholders and what ffprobe must
    // then report about the output.
    void formats_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("videoCodec");
        QTest::addColumn<QString>("audioCodec");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<double>("tolerance");   // about two frames of the output or of its audio
        // Every row starts with the input and "-y", and ends with %OUT as the last argument.
        const QStringList head = {"-i", "%IN", "-y"};
        QTest::newRow("mp4") << head + QStringList{"-s", "160x120", "-b", "300K", "-r", "25", "-vcodec", "libx264",
                                                  "-fpre", preset, "-threads", "0", "-acodec", "libfaac", "-ar",
                                                  "44100", "-ab", "96K", "-ac", "2", "%OUT"}
                             << "out.mp4" << "h264" << "aac" << 160 << 120 << 0.08;
        QTest::newRow("avi") << head + QStringList{"-aspect", "4:3", "-s", "160x120", "-b", "400K", "-vcodec",
                                                  "libxvid", "-threads", "8", "-acodec", "libmp3lame", "-ar", "44100",
                                                  "-ab", "128K", "-ac", "2", "%OUT"}
                             << "out.avi" << "mpeg4" << "mp3" << 160 << 120 << 0.08;
        QTest::newRow("wmv") << head + QStringList{"-s", "160x120", "-b", "400K", "-vcodec", "wmv2", "-acodec",
                                                  "wmav2", "-ar", "44100", "-ab", "64K", "%OUT"}
                             << "out.wmv" << "wmv2" << "wmav2" << 160 << 120 << 0.1;
        // At 15 frames a second two frames last 2/15 ≈ 0.133 s, hence 0.134; the 25 fps rows take
        // 2/25 = 0.08.
        QTest::newRow("3gp") << head + QStringList{"-s", "176x144", "-r", "15", "-vcodec", "h263", "-acodec",
                                                  "libfaac", "-ar", "22050", "-ab", "32K", "-ac", "1", "%OUT"}
                             << "out.3gp" << "h263" << "aac" << 176 << 144 << 0.134;
        QTest::newRow("mpg") << head + QStringList{"-s", "160x120", "-b", "500K", "-r", "25", "-vcodec",
                                                  "mpeg1video", "-acodec", "mp2", "-ar", "44100", "-ab", "128K",
                                                  "%OUT"}
                             << "out.mpg" << "mpeg1video" << "mp2" << 160 << 120 << 0.08;
        // Audio-only rows expect an empty video codec and size 0, the defaults inspect keeps when
        // no video stream is found.
        QTest::newRow("mp3") << head + QStringList{"-vn", "-acodec", "libmp3lame", "-ar", "44100", "-ab", "128K",
                                                  "-ac", "2", "%OUT"}
                             << "out.mp3" << "" << "mp3" << 0 << 0 << 0.07;
        // "-ab Auto" goes to the helper as given, and the row still expects success.
        QTest::newRow("wav") << head + QStringList{"-vn", "-acodec", "pcm_s16le", "-ar", "22050", "-ab", "Auto",
                                                  "%OUT"}
                             << "out.wav" << "" << "pcm_s16le" << 0 << 0 << 0.04;
        QTest::newRow("flac") << head + QStringList{"-vn", "-acodec", "flac", "-ar", "44100", "-ac", "2", "%OUT"}
                              << "out.flac" << "" << "flac" << 0 << 0 << 0.04;
        // AMR duration comes from the packet count in inspect, and the file's opening bytes are
        // checked in formats().
        QTest::newRow("amr") << head + QStringList{"-vn", "-acodec", "libopencore_amrnb", "-ar", "8000", "-ab",
                                                  "12.2K", "-ac", "1", "%OUT"}
                             << "out.amr" << "" << "amr_nb" << 0 << 0 << 0.05;
    }
    // Runs each row on src.mp4 and needs a clean exit, standard error ending in progress then
    // statistics, no decoding-error line, and an output whose codecs, size and duration match the
    // row.
    void formats()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, output);
        QFETCH(QString, videoCodec);
        QFETCH(QString, audioCodec);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(double, tolerance);
        const RunResult r = runHelper(withPaths(args, "src.mp4", output));
        const QString err = QString::fromUtf8(r.err);
        QVERIFY2(r.exitCode == 0 && !r.crashed, qPrintable(err));
        QVERIFY2(endsWithProgressAndStatistics(err), qPrintable(err));
        QVERIFY(!err.contains("Error while decoding stream"));
        const OutputInfo info = inspect(output);
        QCOMPARE(info.videoCodec, videoCodec);
        QCOMPARE(info.audioCodec, audioCodec);
        QCOMPARE(info.width, width);
        QCOMPARE(info.height, height);
        QVERIFY2(std::fabs(info.duration - 2.0) <= tolerance, qPrintable(QString::number(info.duration)));
        // AMR output must start with the six-byte header shown.
        if (output.endsWith(".amr")) {
            QFile f(output);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.read(6), QByteArray("#!AMR\n"));
        }
    }

    // A song with a cover picture holds no video, as its description says: a video
    // format gets the sound alone (ffmpeg would encode the cover, which MP4 refuses).
    void coverPictureIsNoVideo()
    {
        // cover.mp3 is 2 s of MP3 sound plus one PNG frame marked as an attached picture.
        QVERIFY(makeMedia({"-f", "lavfi", "-i", "sine=d=2", "-f", "lavfi", "-i", "color=blue:s=64x64:d=0.1", "-map", "0:a",
                           "-map", "1:v", "-frames:v", "1", "-c:a", "libmp3lame", "-c:v", "png", "-disposition:v:0",
                           "attached_pic", "cover.mp3"}));
        // Asks for libx264 video; the checks below expect no video stream in the output and AAC
        // sound of the same 2 s.
        const RunResult r = runHelper({"-i", "cover.mp3", "-y", "-s", "160x120", "-vcodec", "libx264", "-fpre", preset,
                                       "-threads", "0", "-acodec", "libfaac", "-ar", "44100", "cover.mp4"});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        const OutputInfo info = inspect("cover.mp4");
        QCOMPARE(info.videoCodec, QString());
        QCOMPARE(info.audioCodec, QString("aac"));
        QVERIFY2(std::fabs(info.duration - 2.0) <= 0.1, qPrintable(QString::number(info.duration)));
    }

    // ffmpeg goes on past damaged frames: the program hears of it once, in a text of
    // its own, and the conversion still ends with its statistics.
    void decodingErrorReportedOnce()
    {
        const RunResult r = runHelper({"-i", "damaged.mp3", "-y", "-vn", "-acodec", "pcm_s16le", "damaged.wav"});
        const QString err = QString::fromUtf8(r.err);
        QCOMPARE(r.exitCode, 0);
        // Exactly one report, though many frames are damaged; QCOMPARE returns on failure, so the
        // filter below always finds a line.
        QCOMPARE(err.count("Error while decoding stream"), 1);
        const QString line = err.split('\n').filter("Error while decoding stream").first();
        // The report has a line of its own and is not merged into a progress line.
        QVERIFY(!line.contains("time="));
        QVERIFY2(endsWithProgressAndStatistics(err), qPrintable(err));
    }

    // Trim, crop, effects and a watermark through the program's script.
    void script()
    {
        // Absolute paths go into the script so it does not depend on the folder it is read from.
        const QString src = QDir::current().absoluteFilePath("src.mp4");
        const QString wm = QDir::current().absoluteFilePath("wm.png");
        QFile f("edit.avs");
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The script sets 160x120 at 21 frames a second, crops, tweaks the picture, dubs the
        // source's sound, trims to frames 0 to 42, lays the watermark over them and keeps frames
        // 21 to 42.
        f.write(QString("LoadPlugin(\"\")\nImport(\"\")\nImport(\"/z/HEADER.avs\")\n\n#User parameters\n"
                        "OutputWidth = 160/4*4\nOutputHeight = 120/2*2\nOutputFrameRate = 21\nOutputChannels = 2\n"
                        "OutputSamplesPerSec = 44100\nOutputBitsPerSample = 16\n\n# Parse the media source\n"
                        "clip = FFmpegSource2(\"\"\"%1\"\"\",atrack = -1, seekmode = 1,colorspace = \"yv12\")\n"
                        "clip = (clip.frameRate/OutputFrameRate >= 1.5) ? clip.SWScale(colorspace=\"YUY2\")"
                        ".ConvertFPS(OutputFrameRate, zone=80).SWScale(colorspace=\"YV12\") : "
                        "clip.ConvertFPS(OutputFrameRate)\n"
                        "clip = clip.DelayAudio(0)\nclip = clip.DisplayRatio(1.333)\n"
                        "clip = clip.Crop(10, 6, 120, 100)\nclip = clip.Tweak(0.0,0.4,20,1.3)\n"
                        "audio = FFmpegSource2(\"\"\"%1\"\"\", atrack = -1).KillVideo()\n"
                        "audio = audio.DelayAudio(0)\n"
                        "clip = AudioDubEx(clip, audio).Trim(0, clip.FrameCount)\n"
                        "clip = clip.ResizeLetterBox(OutputWidth, OutputHeight)\nclip = clip.Trim(0, 42)\n"
                        "clip = clip.Logo2(\"\"\"%2\"\"\")\nclip = clip.Trim(21, 42)\nreturn clip\n")
                    .arg(src, wm)
                    .toUtf8());
        f.close();
        const RunResult r = runHelper({"-i", "edit.avs", "-y", "-s", "160x120", "-vcodec", "libx264", "-fpre", preset,
                                       "-threads", "0", "-acodec", "libfaac", "-ar", "44100", "-ab", "96K", "-ac", "2",
                                       "edit.mp4"});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QVERIFY(endsWithProgressAndStatistics(QString::fromUtf8(r.err)));
        const OutputInfo info = inspect("edit.mp4");
        QCOMPARE(info.videoCodec, QString("h264"));
        QCOMPARE(info.audioCodec, QString("aac"));
        QCOMPARE(info.width, 160);
        QCOMPARE(info.height, 120);
        // Frames 21 to 42 inclusive at 21 frames a second.
        QVERIFY2(std::fabs(info.duration - 22.0 / 21) <= 0.1, qPrintable(QString::number(info.duration)));
        // The edited clip starts at source frame 21, and at 21 frames a second that is 21/21 = 1.0
        // s into the source, so those two frames are compared.
        const QByteArray before = frameAt("src.mp4", "1.0"), after = frameAt("edit.mp4", "0");
        // 160 × 120 pixels × 3 bytes = 57600 bytes.
        QCOMPARE(after.size(), 160 * 120 * 3);
        QCOMPARE(before.size(), after.size());
        qint64 diff = 0, redOverGreen = 0;
        // The mean absolute change per byte must exceed 20 of 255, so the edits really altered the
        // picture.
        for (int i = 0; i < after.size(); ++i)
            diff += std::abs(int(quint8(after[i])) - int(quint8(before[i])));
        // For each pixel, the change in red minus green from source to edit; averaged over the
        // 19200 pixels it must exceed 20, which a red overlay produces.
        for (int i = 0; i < after.size(); i += 3)
            redOverGreen += (int(quint8(after[i])) - int(quint8(after[i + 1])))
                - (int(quint8(before[i])) - int(quint8(before[i + 1])));
        QVERIFY2(diff / after.size() > 20, "the picture changes");
        QVERIFY2(redOverGreen / (160 * 120) > 20, "the half-transparent red watermark lies over the frame");
    }

    // Each row gives the helper's arguments and a piece of text that must appear on standard
    // error.
    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("text");
        const QStringList mp4 = {"-vcodec", "libx264", "-fpre", preset, "-acodec", "libfaac"};
        // failures() makes full.mp4 and full.amr links to /dev/full before each row, a device that
        // accepts no data; these rows expect the text shown and no decoding-error line.
        QTest::newRow("full disk") << QStringList{"-i", "src.mp4", "-y"} + mp4 + QStringList{"full.mp4"}
                                   << "Operation not permitted";
        QTest::newRow("full disk, amr") << QStringList{"-i", "src.mp4", "-y", "-vn", "-acodec", "libopencore_amrnb",
                                                       "full.amr"}
                                        << "Operation not permitted";
        QTest::newRow("garbage input") << QStringList{"-i", "garbage.mp4", "-y"} + mp4 + QStringList{"g.mp4"}
                                       << "Error while decoding stream (";
        QTest::newRow("truncated input") << QStringList{"-i", "truncated.mp4", "-y"} + mp4 + QStringList{"t.mp4"}
                                         << "Error while decoding stream (";
        // nothing.mp4 is never created.
        QTest::newRow("missing input") << QStringList{"-i", "nothing.mp4", "-y"} + mp4 + QStringList{"n.mp4"}
                                       << "Error while decoding stream (";
        QTest::newRow("msmpeg4v1") << QStringList{"-i", "src.mp4", "-y", "-vcodec", "msmpeg4v1", "-acodec", "mp2",
                                                  "v1.avi"}
                                   << "Error while decoding stream (no encoder for video codec \"msmpeg4v1\")\n";
        // src.mp4 is 160 pixels wide, and 80 + 80 cropped leaves 0 columns.
        QTest::newRow("empty crop") << QStringList{"-i", "src.mp4", "-cropleft", "80", "-cropright", "80", "-y"}
                + mp4 + QStringList{"c.mp4"}
                                    << "Error while decoding stream (the crop leaves an empty picture)\n";
        // The empty codec name is passed as an argument of its own.
        QTest::newRow("empty codec") << QStringList{"-i", "src.mp4", "-y", "-vcodec", "", "-acodec", "mp2", "e.avi"}
                                     << "Error while decoding stream (empty video codec)\n";
        // The source's absolute path as the output; the next row reaches the same file through
        // self.avs, whose source is src.mp4.
        QTest::newRow("output is the input") << QStringList{"-i", "src.mp4", "-y"} + mp4
                + QStringList{QDir::current().absoluteFilePath("src.mp4")}
                                             << "Error while decoding stream (output would overwrite the source)\n";
        QTest::newRow("output is the script's source")
            << QStringList{"-i", "self.avs", "-y"} + mp4 + QStringList{"src.mp4"}
            << "Error while decoding stream (output would overwrite the source)\n";
        // blur.avs is written in failures() with "clip = clip.Blur(1)" as its second line, which
        // the expected text quotes.
        QTest::newRow("bad script line") << QStringList{"-i", "blur.avs", "-y"} + mp4 + QStringList{"b.mp4"}
                                         << "Error while decoding stream (script line 2 is not supported: "
                                            "clip = clip.Blur(1))\n";
        const QString nothing = "Error while decoding stream (nothing was encoded: the output would hold no "
                                "frame and no sound)\n";
        // A start at 10 s lies past the end of the 2 s source.
        QTest::newRow("start past the end") << QStringList{"-ss", "10", "-i", "src.mp4", "-y"} + mp4
                + QStringList{"late.mp4"} << nothing;
        QTest::newRow("start past the end, amr") << QStringList{"-ss", "10", "-i", "src.mp4", "-y", "-vn", "-acodec",
                                                                "libopencore_amrnb", "late.amr"}
                                                 << nothing;
        QTest::newRow("song without samples") << QStringList{"-i", "cut song.wav", "-y", "-vn", "-acodec",
                                                             "libmp3lame", "cut.mp3"}
                                              << nothing;
        // 252 bytes plus ".mp4" make a 256-byte name; the input does not exist, yet the expected
        // text is the name error, so the name is refused first.
        QTest::newRow("output name longer than the folder takes: refused before the input is read")
            << QStringList{"-i", "nothing.mp4", "-y"} + mp4 + QStringList{QString(252, 'n') + ".mp4"}
            << "n.mp4: File name too long)\n";
        QTest::newRow("video encoder for sound") << QStringList{"-i", "src.mp4", "-y", "-vcodec", "mpeg4", "-acodec",
                                                                "libx264", "x.avi"}
                                                 << "Error while decoding stream (no encoder for audio codec "
                                                    "\"libx264\")\n";
    }
    // Rebuilds the links and scripts for every row, and removes the links first because
    // QFile::link fails when the name is already taken.
    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, text);
        QFile::remove("full.mp4");
        QFile::remove("full.amr");
        QVERIFY(QFile::link("/dev/full", "full.mp4"));
        QVERIFY(QFile::link("/dev/full", "full.amr"));
        const QString src = QDir::current().absoluteFilePath("src.mp4");
        QFile self("self.avs");
        QVERIFY(self.open(QIODevice::WriteOnly));
        // self.avs names src.mp4 in triple quotes; blur.avs names it in plain quotes and adds a
        // line the helper does not support.
        self.write(("clip = DirectShowSource(\"\"\"" + src + "\"\"\")\nreturn clip\n").toUtf8());
        self.close();
        QFile blur("blur.avs");
        QVERIFY(blur.open(QIODevice::WriteOnly));
        blur.write(("clip = DirectShowSource(\"" + src + "\")\nclip = clip.Blur(1)\n").toUtf8());
        blur.close();
        // The source's digest before the run, compared after it to prove no row touched src.mp4.
        const QByteArray sourceSum = checksum("src.mp4");

        const RunResult r = runHelper(args);
        const QString err = QString::fromUtf8(r.err);
        QVERIFY(!r.crashed);
        QVERIFY(r.exitCode != 0);
        QVERIFY2(err.contains(text), qPrintable(err));
        // "overhead" only appears in the statistics line, so its absence means no statistics were
        // printed.
        QVERIFY2(!err.contains("overhead"), "no statistics after a failure");
        // Searching back from the second-to-last character skips the trailing newline, so this is
        // the last line: for "a\nb\n" it gives "b\n".
        const QString failure = err.mid(err.lastIndexOf('\n', -2) + 1);
        QVERIFY2(!failure.contains("time="), qPrintable(failure));
        if (text.contains("Operation not permitted"))
            QVERIFY(!err.contains("Error while decoding stream"));
        QCOMPARE(checksum("src.mp4"), sourceSum);
        // The link at full.mp4 is still a link, not replaced by a regular file.
        QVERIFY(QFileInfo("full.mp4").isSymLink());
        // The output named last must not exist unless it is the source itself or one of the
        // /dev/full links.
        QVERIFY(!QFile::exists(args.last()) || args.last().contains("src.mp4") || args.last().startsWith("full"));
        QCOMPARE(partFiles(), QStringList());
    }

    // The final name holds nothing or a complete output: a run that fails leaves a file
    // that was there before as it was; one that succeeds with "-y" replaces it.
    void existingOutput_data()
    {
        // existingOutput appends "mine.mp4" as the output; only the last row has "-y" and a source
        // that converts.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("replaced");
        const QStringList mp4 = {"-vcodec", "libx264", "-fpre", preset, "-acodec", "libfaac"};
        QTest::newRow("unreadable input") << QStringList{"-i", "garbage.mp4", "-y"} + mp4 << false;
        QTest::newRow("damaged input ends early") << QStringList{"-i", "truncated.mp4", "-y"} + mp4 << false;
        QTest::newRow("nothing encoded") << QStringList{"-ss", "10", "-i", "src.mp4", "-y"} + mp4 << false;
        QTest::newRow("no -y") << QStringList{"-i", "src.mp4"} + mp4 << false;
        QTest::newRow("complete with -y") << QStringList{"-i", "src.mp4", "-y"} + mp4 << true;
    }
    void existingOutput()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, replaced);
        // Each row starts from the same small file, so a replacement shows as a changed digest.
        QFile mine("mine.mp4");
        QVERIFY(mine.open(QIODevice::WriteOnly));
        mine.write("the user's own file\n");
        mine.close();
        const QByteArray before = checksum("mine.mp4");
        const RunResult r = runHelper(args + QStringList{"mine.mp4"});
        // A zero exit goes with a replaced file and a nonzero exit with an untouched one.
        QCOMPARE(r.exitCode == 0, replaced);
        QCOMPARE(checksum("mine.mp4") != before, replaced);
        if (replaced)
            QCOMPARE(inspect("mine.mp4").videoCodec, QString("h264"));
        else
            QVERIFY2(r.err.endsWith(")\n") && r.err.mid(r.err.lastIndexOf('\n', -2)).contains("Error while decoding"),
                     r.err.constData());
        QCOMPARE(partFiles(), QStringList());
    }

    // A link to a missing file at the output name is neither replaced nor written
    // through, with "-y" or without: the run fails before it converts anything.
    void linkToMissingFileAtOutput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("text");
        QTest::newRow("without -y") << QStringList{"-i", "src.mp4", "-vn", "-acodec", "mp2"}
                                    << "Error while decoding stream (File 'dangling.mp2' already exists)\n";
        QTest::newRow("with -y") << QStringList{"-i", "src.mp4", "-y", "-vn", "-acodec", "mp2"}
                                 << "Error while decoding stream (File 'dangling.mp2' is a link to a missing file)\n";
    }
    void linkToMissingFileAtOutput()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, text);
        // QFile::link refuses a taken name, so the previous row's link is removed first; the
        // target is relative to the link's folder.
        QFile::remove("dangling.mp2");
        QVERIFY(QFile::link("missing.mp2", "dangling.mp2"));
        const RunResult r = runHelper(args + QStringList{"dangling.mp2"});
        QCOMPARE(r.exitCode, 1);
        // The whole of standard error is compared, so the report is the only text printed.
        QCOMPARE(QString::fromUtf8(r.err), text);
        // symLinkTarget gives an absolute path, hence the comparison with the absolute name; the
        // link still points where it did.
        QCOMPARE(QFileInfo("dangling.mp2").symLinkTarget(), QDir::current().absoluteFilePath("missing.mp2"));
        QVERIFY(!QFileInfo::exists("missing.mp2"));
        QCOMPARE(partFiles(), QStringList());
        // System makes the dangling link visible to the listing; exactly one entry means nothing
        // else was created under that stem.
        QVERIFY(QDir().entryList({"dangling*"}, QDir::Files | QDir::System) == QStringList{"dangling.mp2"});
    }

    // A file saved at the output name while the conversion runs is the user's: the helper
    // never replaces it, with "-y" or without, and ends under the next free numbered name,
    // which it names on standard error in the line the window reads. With "-y" only the file that was there when the
    // run began may go. The source is a pipe that the test feeds, so the user's file is
    // in place before the source ends.
    void outputAppearsDuringRun_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<bool>("thereAtStart");   // a file there at the start, swapped for the user's during the run
        QTest::addColumn<QString>("alsoTaken");   // a numbered name taken before the run
        // For the 255-byte row, 251 + 4 = 255 bytes; a number would make 256, so the stem loses a
        // byte: 250 + 1 + 4 = 255.
        QTest::addColumn<QString>("finalName");
        QTest::newRow("without -y") << "clip.mp2" << false << false << "" << "clip1.mp2";
        QTest::newRow("with -y") << "clip.mp2" << true << false << "" << "clip1.mp2";
        QTest::newRow("with -y, the first number taken") << "clip.mp2" << true << false << "clip1.mp2" << "clip2.mp2";
        QTest::newRow("with -y, the file of the start swapped") << "clip.mp2" << true << true << "" << "clip1.mp2";
        // The folder takes names of up to 255 bytes: the number takes the stem's last byte.
        QTest::newRow("a name of 255 bytes") << QString(251, 'c') + ".mp2" << true << false << ""
                                             << QString(250, 'c') + "1.mp2";
    }
    void outputAppearsDuringRun()
    {
        QFETCH(QString, name);
        QFETCH(bool, overwrite);
        QFETCH(bool, thereAtStart);
        QFETCH(QString, alsoTaken);
        QFETCH(QString, finalName);
        ::signal(SIGPIPE, SIG_IGN);
        // With SIGPIPE ignored just above, a write into the FIFO after its reader has gone fails
        // instead of ending the test; each row gets a folder of its own so numbered names from
        // other rows do not count.
        QTemporaryDir folder(QDir::current().filePath("appears-XXXXXX"));
        QVERIFY(folder.isValid());
        const QString source = folder.filePath("source.wav");
        const QString output = folder.filePath(name);
        // A named pipe as the source: ffmpeg waits on it until the test writes, so the run can be
        // held halfway through.
        QCOMPARE(::mkfifo(QFile::encodeName(source).constData(), 0600), 0);
        // True only when the file opens and every byte is written.
        auto write = [](const QString &path, const QByteArray &text) {
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
        };
        if (thereAtStart)
            QVERIFY(write(output, "there at the start\n"));
        if (!alsoTaken.isEmpty())
            QVERIFY(write(folder.filePath(alsoTaken), "taken before\n"));

        QProcess helper;
        helper.start(helperPath(), QStringList{"-i", source} + (overwrite ? QStringList{"-y"} : QStringList())
                                       + QStringList{"-vn", "-acodec", "mp2", output});
        QVERIFY(helper.waitForStarted());
        int feed = -1;
        // Closes the write end on any early return, so the reader sees end of file and the helper
        // can finish.
        const auto closeFeed = qScopeGuard([&] {
            if (feed >= 0)
                ::close(feed);
        });
        // ffmpeg has opened the source: the helper's checks of the output are behind it.
        auto openFeed = [&] {
            if (feed < 0)
                feed = ::open(QFile::encodeName(source).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            return feed >= 0;
        };
        QTRY_VERIFY_WITH_TIMEOUT(openFeed(), 30000);
        // Clears O_NONBLOCK so the writes below wait until the pipe takes all their bytes;
        // O_CLOEXEC is a descriptor flag and stays set.
        QCOMPARE(::fcntl(feed, F_SETFL, 0), 0);
        QFile song("song.wav");
        QVERIFY(song.open(QIODevice::ReadOnly));
        const QByteArray wav = song.readAll();
        const int half = wav.size() / 2;
        // Half the song goes in, then the user's file appears, then the rest, so the file is in
        // place before the source ends.
        QCOMPARE(::write(feed, wav.constData(), size_t(half)), ssize_t(half));
        // In the swapped row the file of the start is removed and the user's written under the
        // same name.
        if (thereAtStart)
            QVERIFY(QFile::remove(output));
        QVERIFY(write(output, "the user's own file\n"));
        QCOMPARE(::write(feed, wav.constData() + half, size_t(wav.size() - half)), ssize_t(wav.size() - half));
        ::close(feed);
        feed = -1;
        QVERIFY(helper.waitForFinished(60000));
        const QByteArray err = helper.readAllStandardError();
        QVERIFY2(helper.exitCode() == 0, err.constData());

        QFile mine(output);
        QVERIFY(mine.open(QIODevice::ReadOnly));
        // The user's file keeps its exact content.
        QCOMPARE(mine.readAll(), QByteArray("the user's own file\n"));
        const QString saved = folder.filePath(finalName);
        QCOMPARE(inspect(saved).audioCodec, QString("mp2"));
        QVERIFY(endsWithProgressAndStatistics(QString::fromUtf8(err)));
        // Read line by line with the window's own reader: the numbered path comes back
        // once, and every line is one the window reads (no word of a file kept elsewhere,
        // for none was).
        QStringList savedPaths;
        QStringList otherLines;
        for (const QByteArray &line : err.split('\n')) {
            // A fresh parser for each line, fed with its newline, so no state carries from one
            // line to the next.
            EncoderProgressParser reader;
            const QVector<EncoderEvent> events = reader.feed(line + '\n');
            if (events.isEmpty() && !line.trimmed().isEmpty())
                otherLines << QString::fromUtf8(line);
            for (const EncoderEvent &event : events)
                if (event.kind == EncoderEvent::SavedAs)
                    savedPaths << EncoderProgressParser::savedOutputPath(event.line, output);
        }
        QCOMPARE(savedPaths, QStringList{saved});
        // Every nonblank line yields at least one event, so the window would read each of them.
        QCOMPARE(otherLines, QStringList());
        // The numbered name taken before the run keeps its content.
        if (!alsoTaken.isEmpty())
            QCOMPARE(checksum(folder.filePath(alsoTaken)), QCryptographicHash::hash("taken before\n",
                                                                                     QCryptographicHash::Sha1));
        // No temporary file of the helper remains in this row's folder.
        QCOMPARE(QDir(folder.path()).entryList({".*.zvpart-*"}, QDir::Files | QDir::Hidden | QDir::System),
                 QStringList());
    }

    // The helper leads its own process group with ffmpeg inside it: the group can be
    // suspended and resumed, and a stop ends both. Whatever ends the run (the helper
    // stopped or killed, the program killed), the final name never holds a part.
    void processGroup_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("parentKilled");
        QTest::newRow("terminated") << int(SIGTERM) << false;
        QTest::newRow("killed") << int(SIGKILL) << false;
        QTest::newRow("program killed") << int(SIGKILL) << true;
    }
    void processGroup()
    {
        QFETCH(int, signal);
        QFETCH(bool, parentKilled);
        // long.mp4 is made once and reused by later rows; 30 s scaled up to 1280x720 with libx264
        // keeps the run going while the signals arrive.
        if (!QFile::exists("long.mp4"))
            QVERIFY(makeMedia({"-f", "lavfi", "-i", "testsrc2=s=320x240:r=25:d=30", "-c:v", "mpeg4", "-q:v", "5",
                               "long.mp4"}));
        // The output is named after the row, e.g. "program killed" gives
        // "long-program-killed.mp4".
        const QString output = QString("long-%1.mp4").arg(QTest::currentDataTag()).replace(' ', '-');
        const QStringList args = {"-i", "long.mp4", "-y", "-s", "1280x720", "-vcodec", "libx264", "-acodec",
                                  "libfaac", output};
        QProcess process;
        if (parentKilled)
            process.start(QCoreApplication::applicationFilePath(), QStringList{"--parent-of", helperPath()} + args);
        else
            process.start(helperPath(), args);
        QVERIFY(process.waitForStarted());
        QByteArray err;
        // Waits up to 50 ms for data and appends whatever stream carries the helper's text.
        auto read = [&] {
            process.waitForReadyRead(50);
            err += parentKilled ? process.readAllStandardOutput() : process.readAllStandardError();
        };
        pid_t pid = pid_t(process.processId());
        if (parentKilled) {
            QVERIFY(waitFor([&] { read(); return err.contains('\n'); }, 20000));
            // Takes the digits between "helper " (7 bytes) and the first newline: "helper 4242\n"
            // gives 4242.
            pid = pid_t(err.mid(7, err.indexOf('\n') - 7).toInt());
            QVERIFY(pid > 0);
        }
        // Progress, and ffmpeg has written into the temporary file.
        const QString part = partOf(output, pid);
        // Waits up to 30 s for a progress line and a non-empty part file; read also keeps the pipe
        // drained.
        QVERIFY(waitFor([&] { read(); return err.contains("time=") && QFileInfo(part).size() > 0; }, 30000));
        QVERIFY(!QFile::exists(output));
        // The first process found whose parent is the helper is taken as ffmpeg.
        const pid_t ffmpeg = childOf(pid);
        QVERIFY(ffmpeg > 0);
        // The helper leads its own group (pgrp equals its pid), and ffmpeg is in that group.
        QCOMPARE(procStat(pid).pgrp, pid);
        QCOMPARE(procStat(ffmpeg).pgrp, pid);
        // A plain conversion leaves reading media to ffmpeg: the helper has not loaded
        // FFmpeg's libraries (with their hundred-odd dependencies).
        QFile maps(QString("/proc/%1/maps").arg(pid));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        QVERIFY(mapped.contains("libc.so"));
        QVERIFY(!mapped.contains("libavformat") && !mapped.contains("libavcodec") && !mapped.contains("zumo-08-media"));

        if (!parentKilled) {
            // SIGSTOP to the whole group must put both processes in state 'T' within 5 s, and
            // SIGCONT must take both out of it.
            QCOMPARE(::killpg(pid, SIGSTOP), 0);
            QVERIFY(waitFor([&] { return procStat(ffmpeg).state == 'T' && procStat(pid).state == 'T'; }, 5000));
            QCOMPARE(::killpg(pid, SIGCONT), 0);
            QVERIFY(waitFor([&] { return procStat(ffmpeg).state != 'T' && procStat(pid).state != 'T'; }, 5000));
            // The signal goes to the helper alone; ffmpeg must still end, as checked below.
            QCOMPARE(::kill(pid, signal), 0);
            QVERIFY(process.waitForFinished(15000));
        } else {
            QCOMPARE(::kill(pid_t(process.processId()), SIGKILL), 0);
            QVERIFY(process.waitForFinished(15000));
            QVERIFY2(waitFor([&] { return gone(pid); }, 15000), "the helper ends with the program");
        }
        QVERIFY2(waitFor([&] { return gone(ffmpeg); }, 5000), "no ffmpeg outlives the helper");
        QVERIFY(!QFile::exists(output));
        // A terminated helper exits normally with a nonzero code.
        if (signal == SIGTERM) {
            QCOMPARE(process.exitStatus(), QProcess::NormalExit);
            QVERIFY(process.exitCode() != 0);
            // No /proc entry remains, so the helper reaped ffmpeg.
            QVERIFY(!procStat(ffmpeg).exists);   // reaped by the helper: no zombie
        }
        if (signal == SIGTERM || parentKilled) {
            // Stopped, not killed: the helper removed its own file.
            QVERIFY2(waitFor([&] { return !QFile::exists(part); }, 5000), qPrintable(part));
            return;
        }
        // A killed helper cannot clean up: the next run into this folder does, and it
        // leaves the file of a run that is still alive.
        QVERIFY(QFile::exists(part));
        // A part file named with this test's own pid, a process that is alive, stands for a run
        // still going.
        const QString alive = partOf("running.mp4", ::getpid());
        QFile other(alive);
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        // The next run into this folder removes the killed helper's part but must keep the one of
        // a live pid.
        const RunResult next = runHelper({"-i", "src.mp4", "-y", "-vn", "-acodec", "mp2", "next.mp2"});
        QCOMPARE(next.exitCode, 0);
        QCOMPARE(partFiles(), QStringList{alive});
        QVERIFY(QFile::remove(alive));
    }
};

// "--parent-of" is checked before QCoreApplication and QTest see the arguments; argv + 2 is the
// helper's path and arguments, ending in the null pointer argv always has, as execv needs.
int main(int argc, char **argv)
{
    if (argc > 2 && std::strcmp(argv[1], "--parent-of") == 0)
        return actAsParent(argv + 2);
    QCoreApplication app(argc, argv);
    TestZumo08Convert test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_convert.moc"
