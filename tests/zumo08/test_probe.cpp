/*
 * Checks the helper's media description against ffprobe: each file is described by the helper with
 * "-i", its error output is cut into fields by cutProbeText, and the fields are compared with what
 * ffprobe's JSON reports for the same file. initTestCase makes the sample files in a temporary
 * folder and makes it the current directory, so the tests that follow refer to those files by bare
 * name. describeMedia is also checked on its own with facts built by hand. The remaining tests run
 * several files at once and check the token-delimited blocks, that blocks are written as each file
 * is read, what happens when the separate media reader dies or is missing, and that the helper and
 * its reader end when the program that started them is killed.
 */
#include "helper_run.h"
#include "probe_cuts.h"

#include "helpers/zumo-08/probe_layout.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <csignal>
#include <sys/stat.h>

namespace {

QString clockText(qint64 seconds)
{
    // Whole seconds as hours, minutes and seconds, each padded to at least two digits, for example
    // 3725 gives "01:02:05" and 360005 gives "100:00:05", since the hours do not wrap.
    return QString("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QChar('0'))
        .arg(seconds / 60 % 60, 2, 10, QChar('0'))
        .arg(seconds % 60, 2, 10, QChar('0'));
}

double ratio(const QString &r, QChar sep)
{
    // Splits a text such as "30000/1001" at the separator and divides, giving about 29.97.
    const double a = r.section(sep, 0, 0).toDouble(), b = r.section(sep, 1, 1).toDouble();
    // A zero or missing denominator gives 0, which callers read as unknown.
    return b != 0 ? a / b : 0;
}

} // namespace

// The description the helper writes for a file, cut with the program's rules, gives
// the facts ffprobe reports for the same file.
class TestZumo08Probe final : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The later tests open these files by relative name, so they depend on this change of
        // directory.
        QVERIFY(QDir::setCurrent(m_dir.path()));
        const QString video = "testsrc2=s=160x120:r=25:d=2";
        const QString tone = "sine=f=440:d=2:sample_rate=44100";
        QVERIFY(makeMedia({"-f", "lavfi", "-i", video, "-f", "lavfi", "-i", tone, "-c:v", "libx264", "-preset",
                           "ultrafast", "-c:a", "aac", "-b:a", "96k", "h264_aac.mp4"}));
        // Frame rate 30000/1001 with sample aspect 4/3, in AVI with MP3 sound.
        QVERIFY(makeMedia({"-f", "lavfi", "-i", "testsrc2=s=160x120:r=30000/1001:d=2", "-f", "lavfi", "-i", tone,
                           "-vf", "setsar=4/3", "-c:v", "mpeg4", "-c:a", "libmp3lame", "-b:a", "128k",
                           "mpeg4_mp3.avi"}));
        // An MP3 whose PNG cover is marked as an attached picture, and whose title reads like a
        // duration line, so text in the metadata can be confused with the real duration field.
        QVERIFY(makeMedia({"-f", "lavfi", "-i", tone, "-f", "lavfi", "-i", "color=blue:s=64x64:d=0.1", "-map", "0:a",
                           "-map", "1:v", "-frames:v", "1", "-c:a", "libmp3lame", "-c:v", "png", "-disposition:v:0",
                           "attached_pic", "-id3v2_version", "3", "-metadata", "title=Duration: 99", "cover.mp3"}));
        QVERIFY(makeMedia({"-f", "lavfi", "-i", tone, "-ac", "2", "-c:a", "pcm_s16le", "tone.wav"}));
        // An H.264 stream with no container around it.
        QVERIFY(makeMedia({"-f", "lavfi", "-i", video, "-c:v", "libx264", "-preset", "ultrafast", "raw.h264"}));
        QFile bad("garbage.mp4");
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // 4096 bytes of one repeated value, which is not a readable media file.
        bad.write(QByteArray(4096, '\x5a'));
    }

    void description_data()
    {
        QTest::addColumn<QString>("file");
        // The generated files, then every fixture file found in the media folder; the data fails
        // if no fixture is found.
        for (const char *name : {"h264_aac.mp4", "mpeg4_mp3.avi", "cover.mp3", "tone.wav", "raw.h264", "garbage.mp4"})
            QTest::newRow(name) << QDir::current().absoluteFilePath(name);
        const QFileInfoList media =
            QDir(QStringLiteral(ZV_TEST_MEDIA_DIR)).entryInfoList({"fixture*"}, QDir::Files, QDir::Name);
        QVERIFY(!media.isEmpty());
        for (const QFileInfo &fi : media)
            QTest::newRow(qPrintable("media " + fi.fileName())) << fi.absoluteFilePath();
    }
    void description()
    {
        QFETCH(QString, file);
        // The description is expected on standard error, with nothing on standard output; the run
        // is given 30 seconds.
        const RunResult probe = runHelper({"-i", file}, 30000);
        QVERIFY(!probe.crashed);
        QVERIFY(probe.out.isEmpty());
        const QString text = QString::fromUtf8(probe.err);
        QVERIFY2(!text.contains(QFileInfo(file).fileName()), "file names never appear");

        const RunResult ff = runProgram("ffprobe", {"-v", "error", "-show_format", "-show_streams", "-of", "json", file});
        const QJsonObject json = QJsonDocument::fromJson(ff.out).object();
        const QJsonObject format = json.value("format").toObject();
        // When ffprobe cannot read the file, the helper must fail as well and print no duration
        // line.
        if (ff.exitCode != 0 || format.isEmpty()) {
            QVERIFY2(!text.contains("Duration:"), qPrintable(text));
            QVERIFY(probe.exitCode != 0);
            return;
        }
        QCOMPARE(probe.exitCode, 0);
        const ProbeFields f = cutProbeText(text);

        // Duration line.
        if (format.contains("duration")) {
            const double dur = format.value("duration").toString().toDouble();
            // Rounds to hundredths: 2.0235 s is 2023500 µs, plus 5000 and divided by 10000 gives
            // 202 hundredths, of which only the whole 2 seconds are compared.
            const qint64 centis = (qint64(std::llround(dur * 1e6)) + 5000) / 10000;
            QCOMPARE(f.durationText, clockText(centis / 100));
            QCOMPARE(f.durationSeconds, QString::number(centis / 100));
            // The exact duration only has to come within 0.106 s of ffprobe's.
            QVERIFY(std::fabs(f.durationExact.toDouble() - dur) < 0.106);
        } else {
            QVERIFY(text.contains("Duration: N/A,"));
            QCOMPARE(f.durationSeconds, QString("0"));
        }
        // ffprobe's rate is in bit/s and the description's is in kb/s with the remainder dropped:
        // 6600462 gives 6600. "N/A" is expected when ffprobe has no rate.
        const QString total = format.contains("bit_rate")
            ? QString::number(format.value("bit_rate").toString().toLongLong() / 1000)
            : QString("N/A");
        QCOMPARE(f.totalBitrate, total);

        // Streams: the last video stream that is no cover picture; the last audio
        // stream with video, the first one without.
        QJsonObject video, audio;
        // The video stream is the last one that is not a cover picture. Which audio stream to
        // compare depends on the helper's own text: the first one when it shows no video, the last
        // one when it does.
        for (const QJsonValue &v : json.value("streams").toArray()) {
            const QJsonObject s = v.toObject();
            if (s.value("codec_name").toString().isEmpty() || s.value("codec_name") == "unknown")
                continue; // unknown coding: not a stream the program can convert
            if (s.value("codec_type") == "video" && s.value("disposition").toObject().value("attached_pic").toInt() == 0)
                video = s;
            if (s.value("codec_type") == "audio" && (audio.isEmpty() || text.contains("Video:")))
                audio = s;
        }
        QCOMPARE(f.hasVideo, !video.isEmpty());
        QCOMPARE(f.hasAudio, !audio.isEmpty());
        if (!video.isEmpty()) {
            const int w = video.value("width").toInt(), h = video.value("height").toInt();
            QCOMPARE(f.videoCodec, video.value("codec_name").toString());
            QCOMPARE(f.frameSize, QString("%1x%2").arg(w).arg(h));
            const QString dar = video.value("display_aspect_ratio").toString();
            // ffprobe's display aspect is used when it is a positive "a:b" value, otherwise width
            // divided by height.
            const double expectRatio = dar.contains(':') && ratio(dar, ':') > 0 ? ratio(dar, ':') : double(w) / h;
            QCOMPARE(f.displayRatio, QString::number(expectRatio, 'f', 3));
            const double fps = ratio(video.value("r_frame_rate").toString(), '/');
            // The rate is checked only when ffprobe knows one, and to within 0.006.
            if (fps > 0)
                QVERIFY2(std::fabs(f.frameRate.toDouble() - fps) < 0.006, qPrintable(f.frameRate));
        }
        if (!audio.isEmpty()) {
            QCOMPARE(f.audioCodec, audio.value("codec_name").toString());
            // Without a stream bit rate from ffprobe, and with no "kb/s" after the last "Audio:"
            // in the text, the file's total rate is expected in its place.
            if (audio.contains("bit_rate"))
                QCOMPARE(f.audioBitrate, QString::number(audio.value("bit_rate").toString().toLongLong() / 1000));
            else if (!text.section("Audio:", -1).contains("kb/s"))
                QCOMPARE(f.audioBitrate, total);
        }
    }

    // The layout alone, on facts the generated files do not have.
    void layout_data()
    {
        // The row number picks which changes layout() makes to one fixed set of facts.
        QTest::addColumn<int>("row");
        QTest::newRow("long fields keep tbr in reach") << 0;
        QTest::newRow("no aspect, rates unknown") << 1;
        QTest::newRow("duration unknown") << 2;
        QTest::newRow("hundred hours") << 3;
    }
    void layout()
    {
        using zumo::StreamFacts;
        QFETCH(int, row);
        zumo::MediaFacts m;
        StreamFacts v;
        v.kind = StreamFacts::Kind::Video;
        v.codec = "mpeg2video";
        v.pixelFormat = "yuva444p16le";
        v.width = 1920;
        v.height = 1080;
        v.sarNum = 1111;
        v.sarDen = 1000;
        v.frameRate = 30000.0 / 1001;
        v.bitRate = 123456789;
        StreamFacts a;
        a.kind = StreamFacts::Kind::Audio;
        a.index = 1;
        a.codec = "pcm_s16le";
        a.sampleRate = 48000;
        a.channelLayout = "5.1(side)";
        a.sampleFormat = "s16";
        a.bitRate = 4608000;
        m.durationUs = 83450000;
        m.bitRate = 1234000;
        // The audio stream comes first, so the cutter has to find the video line in second place.
        m.streams = {a, v};   // audio first in the file
        if (row == 1) {
            // Clears the sample aspect, the frame rate and both stream bit rates.
            m.streams[1].sarNum = m.streams[1].sarDen = 0;
            m.streams[1].frameRate = 0;
            m.streams[1].bitRate = 0;
            m.streams[0].bitRate = 0;
        } else if (row == 2) {
            // A duration of -1 is unknown, and a total rate of 0 is expected to print as N/A.
            m.durationUs = -1;
            m.bitRate = 0;
        } else if (row == 3) {
            // 360000 s is 100 hours, plus 5 s.
            m.durationUs = 360000LL * 1000000 + 5 * 1000000;
        }
        const QString text = QString::fromStdString(zumo::describeMedia(m));
        const ProbeFields f = cutProbeText(text);
        QVERIFY(f.hasVideo && f.hasAudio);
        QCOMPARE(f.videoCodec, QString("mpeg2video"));
        QCOMPARE(f.frameSize, QString("1920x1080"));
        QCOMPARE(f.audioCodec, QString("pcm_s16le"));
        // Three lines: the duration line, then one line for each stream.
        QCOMPARE(text.count('\n'), 3);
        // The single '[' is gone only in row 1, where the sample aspect is cleared.
        QCOMPARE(text.count('['), row == 1 ? 0 : 1);
        switch (row) {
        case 0:
            // A long pixel format and aspect must still leave "tbr" within 130 characters of
            // "Video:".
            QVERIFY(text.indexOf("tbr") - text.indexOf("Video:") < 130);
            QCOMPARE(f.frameRate, QString("29.97"));
            // 1920·1111 / (1080·1000) ≈ 1.975.
            QCOMPARE(f.displayRatio, QString::number(1920.0 * 1111 / (1080.0 * 1000), 'f', 3));
            QCOMPARE(f.audioBitrate, QString("4608"));
            QCOMPARE(f.durationText, QString("00:01:23"));
            // The clock text keeps only whole seconds of 83.45 s.
            QCOMPARE(f.durationExact, QString("83.4"));
            QCOMPARE(f.totalBitrate, QString("1234"));
            break;
        case 1:
            QCOMPARE(f.frameRate, QString("N/A"));
            // With no sample aspect the ratio is 1920/1080 = 1.778.
            QCOMPARE(f.displayRatio, QString("1.778"));
            QCOMPARE(f.audioBitrate, QString("1234"));   // the file's rate stands in
            break;
        case 2:
            // With an unknown duration the start still prints as 0.000000.
            QVERIFY(text.startsWith("  Duration: N/A, start: 0.000000, bitrate: N/A kb/s\n"));
            QCOMPARE(f.durationSeconds, QString("0"));
            QCOMPARE(f.totalBitrate, QString("N/A"));
            break;
        case 3:
            QVERIFY(text.startsWith("  Duration: 100:00:05.00,"));
            break;
        }
    }

    // Many files in one run: each block holds exactly what a probe of that file alone
    // writes, between delimiter lines that carry the run's own random token, so neither
    // a name nor a damaged file can end a block early or stop the others.
    void probeSet()
    {
        // The file name holds newlines and a line shaped like a block's end, with a token that
        // cannot be the run's own.
        const QString forged = "x\n[zumo-08 probe 0123456789abcdef0123456789abcdef end 1 0]\n.mp4";
        QFile::remove(forged);
        QVERIFY(QFile::copy("h264_aac.mp4", forged));
        // A readable file, an unreadable one, the forged name, a file that does not exist, and one
        // with a cover picture.
        const QStringList files = {"h264_aac.mp4", "garbage.mp4", forged, "missing.mp4", "cover.mp3"};
        QStringList args;
        for (const QString &f : files)
            args << "-i" << f;
        const RunResult set = runHelper(args);
        // The whole set exits with 0 even though some files fail; each file's exit code is in its
        // end line.
        QCOMPARE(set.exitCode, 0);
        QVERIFY(set.out.isEmpty());
        const QByteArray err = set.err;
        const QRegularExpressionMatch head =
            QRegularExpression("^\\[zumo-08 probe-set ([0-9a-f]{32}) 5\\]\n").match(QString::fromLatin1(err));
        QVERIFY2(head.hasMatch(), err.constData());
        const QByteArray token = head.captured(1).toLatin1();
        int pos = head.capturedLength();
        for (int k = 1; k <= files.size(); ++k) {
            const RunResult alone = runHelper({"-i", files.at(k - 1)});
            QByteArray text = alone.err;
            // A lone run's text may lack its last newline; the block adds one so that the end line
            // starts a line of its own.
            if (!text.endsWith('\n'))
                text += '\n';
            const QByteArray block = "[zumo-08 probe " + token + " begin " + QByteArray::number(k) + "]\n" + text
                + "[zumo-08 probe " + token + " end " + QByteArray::number(k) + " "
                + QByteArray::number(alone.exitCode) + "]\n";
            // Each block must match, byte for byte, a run of the helper on that file alone.
            QCOMPARE(err.mid(pos, block.size()), block);
            pos += block.size();
        }
        // Nothing may follow the last block.
        QCOMPARE(pos, err.size());
        QVERIFY(!runHelper(args).err.contains(token));   // a new token every run
    }

    // Each block is written when its file is probed, not at the end of the run: the
    // first block arrives while the second file cannot be read yet.
    void probeSetStreams()
    {
        QFile::remove("later.wav");
        // A FIFO: opening it for reading waits until a writer opens it, so reading the second file
        // stalls until the test writes.
        QCOMPARE(::mkfifo("later.wav", 0600), 0);
        QProcess helper;
        helper.start(helperPath(), {"-i", "tone.wav", "-i", "later.wav"});
        QVERIFY(helper.waitForStarted());
        QByteArray err;
        // The first file's block, ending with exit code 0, must appear while the second file is
        // still blocked.
        QTRY_VERIFY_WITH_TIMEOUT((err += helper.readAllStandardError()).contains(" end 1 0]\n"), 30000);
        QVERIFY(!err.contains(" begin 2]"));
        // Less than a pipe holds: the write ends whenever the helper stops reading.
        QFile fifo("later.wav");
        QVERIFY(fifo.open(QIODevice::WriteOnly));
        // Unreadable bytes, so the second file is expected to fail.
        fifo.write(QByteArray(4096, '\x5a'));
        fifo.close();
        QVERIFY(helper.waitForFinished(30000));
        err += helper.readAllStandardError();
        QCOMPARE(helper.exitCode(), 0);
        // The second block ends with exit code 1.
        QVERIFY2(err.contains(" end 2 1]\n"), err.constData());
    }

    // The files are read by a program beside the helper. When it dies on a file, that
    // file fails with its own block and the others are still read; without it every file
    // fails with the reason.
    void readerDies()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString helper = folder.filePath("zumo-08");
        // The copy keeps the original's permissions, so it stays runnable in the new folder.
        QVERIFY(QFile::copy(helperPath(), helper));
        QVERIFY(QFile::setPermissions(helper, QFile::permissions(helperPath())));
        QFile reader(folder.filePath("zumo-08-media"));
        QVERIFY(reader.open(QIODevice::WriteOnly));
        // The script stands in for the media reader: on a name containing "crash" it kills itself
        // with SIGSEGV, otherwise it answers each name with a failure record.
        reader.write("#!/bin/sh\n"
                     "for f in \"$@\"; do\n"
                     "  case \"$f\" in *crash*) kill -SEGV $$ ;; esac\n"
                     "  printf 'failed read by the stand-in\\nend\\n'\n"
                     "done\n");
        reader.close();
        QVERIFY(reader.setPermissions(reader.permissions() | QFile::ExeOwner));

        const QStringList args = {"-i", "a.mp4", "-i", "crash.mp4", "-i", "b.mp4"};
        // Runs the copied helper and returns, for each block, its exit code followed by its text.
        auto blocks = [&] {
            const QString err = QString::fromUtf8(runProgram(helper, args).err);
            QStringList texts;
            QRegularExpressionMatchIterator it =
                QRegularExpression(" begin \\d+\\]\n(.*)\n\\[zumo-08 probe \\w+ end \\d+ (\\d+)\\]").globalMatch(err);
            while (it.hasNext()) {
                const QRegularExpressionMatch m = it.next();
                texts << m.captured(2) + " " + m.captured(1);
            }
            return texts;
        };
        QCOMPARE(blocks(), (QStringList{"1 Cannot read the input: read by the stand-in",
                                        "1 Cannot read the input: the media reader stopped (Segmentation fault)",
                                        "1 Cannot read the input: read by the stand-in"}));
        // Once the script is gone, every file fails with the error from starting it.
        QVERIFY(reader.remove());
        const QString missing = "1 Cannot read the input: cannot run the media reader " + reader.fileName()
            + ": No such file or directory";
        QCOMPARE(blocks(), (QStringList{missing, missing, missing}));
    }

    // A probe ends with the program that started it, and the reader with it, also while
    // the file gives nothing to read (a pipe no one writes). A shell stands in for the
    // program: it starts the probe, says its process id, and is killed.
    void probeEndsWithProgram()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString stalled = folder.filePath("stalled.mp4");
        QCOMPARE(::mkfifo(QFile::encodeName(stalled).constData(), 0600), 0);
        QProcess program;
        // The shell runs the helper in the background with the helper path as $0 and the FIFO as
        // $1, prints the background process id, then waits.
        program.start("/bin/sh", {"-c", "\"$0\" -i \"$1\" & echo $!; wait", helperPath(), stalled});
        QVERIFY(program.waitForStarted());
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += program.readAllStandardOutput()).contains('\n'), 20000);
        const pid_t helper = pid_t(said.trimmed().toInt());
        QVERIFY(helper > 0);
        pid_t reader = 0;
        // If a check fails partway, any helper or reader still running is killed so that none is
        // left behind.
        const auto cleanup = qScopeGuard([&] {
            for (pid_t pid : {helper, reader})
                if (pid > 0 && !gone(pid))
                    ::kill(pid, SIGKILL);
        });
        // Waits until the helper has started its reader, which is then stuck on the FIFO.
        QTRY_VERIFY_WITH_TIMEOUT((reader = childOf(helper)) > 0, 20000);
        // SIGKILL gives the shell no chance to pass anything on, so the helper and the reader must
        // notice on their own that it has gone.
        QCOMPARE(::kill(pid_t(program.processId()), SIGKILL), 0);
        QVERIFY(program.waitForFinished(20000));
        QTRY_VERIFY2_WITH_TIMEOUT(gone(helper), "the probe ends with its program", 20000);
        QTRY_VERIFY2_WITH_TIMEOUT(gone(reader), "the reader ends with the probe", 20000);
    }

    // The rows the program's own examples use.
    void cover_picture_is_no_video()
    {
        // The PNG cover of cover.mp3 must not count as a video stream.
        const ProbeFields f = cutProbeText(QString::fromUtf8(runHelper({"-i", "cover.mp3"}).err));
        QVERIFY(!f.hasVideo);
        QVERIFY(f.hasAudio);
        QCOMPARE(f.audioCodec, QString("mp3"));
    }
};

// The tests need no display.
QTEST_GUILESS_MAIN(TestZumo08Probe)
#include "test_probe.moc"
