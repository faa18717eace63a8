// The scripts the program writes for a row (both forms and the settings rewrite),
// converted through the helper with the run's argument list.
#include "helper_run.h"

#include "queue/batch_arguments.h"
#include "settings/avisynthscript.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

// Holds what ffprobe reports for one file; the zero and empty defaults stay when a stream or field
// is missing, which is how the audio-only rows come out with width and height 0.
struct Probed
{
    QString videoCodec, audioCodec;
    int width = 0, height = 0;
    double duration = 0;
};

// Asks ffprobe for JSON limited to each stream's type, codec name and size plus the container
// duration; if the output does not parse, the object is empty and every field keeps its default.
Probed probed(const QString &file)
{
    Probed p;
    const RunResult r = runProgram("ffprobe", {"-v", "error", "-show_entries",
                                               "stream=codec_type,codec_name,width,height:format=duration", "-of",
                                               "json", file});
    const QJsonObject json = QJsonDocument::fromJson(r.out).object();
    p.duration = json.value("format").toObject().value("duration").toString().toDouble();
    // Streams of other types are skipped; if a file had two video or two audio streams, the later
    // one would overwrite the earlier.
    for (const QJsonValue &v : json.value("streams").toArray()) {
        const QJsonObject s = v.toObject();
        if (s.value("codec_type") == "video") {
            p.videoCodec = s.value("codec_name").toString();
            p.width = s.value("width").toInt();
            p.height = s.value("height").toInt();
        } else if (s.value("codec_type") == "audio") {
            p.audioCodec = s.value("codec_name").toString();
        }
    }
    return p;
}

// The paths are built from the compile-time ZV_PROGRAM_DIR by string-literal concatenation, so
// they are fixed when the test is built.
avisynthscript::PluginPaths plugins()
{
    // The program folder's own files: the helper ignores these lines.
    avisynthscript::PluginPaths p;
    p.importScript = QStringLiteral(ZV_PROGRAM_DIR "/plugins/a.avsi");
    p.loadPlugin = QStringLiteral(ZV_PROGRAM_DIR "/plugins/b.so");
    p.headerScript = QStringLiteral(ZV_PROGRAM_DIR "/HEADER.avs");
    return p;
}

} // namespace

// Every test function runs in the one temporary folder that initTestCase makes current, so
// relative names such as the x264 preset, wm.png and the probed outputs all resolve there and
// vanish with the folder.
class TestZumo08ProgramScripts final : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Changing into the temporary folder must come first: the preset and the media below are
        // made under relative names.
        QVERIFY(QDir::setCurrent(m_dir.path()));
        QVERIFY(QDir().mkpath("x264"));
        // The preset sits at the relative path that the mp4 targets in scripts_data and
        // editedRowPicture give after -fpre.
        QFile preset("x264/libx264-veryfast.ffpreset");
        QVERIFY(preset.open(QIODevice::WriteOnly));
        preset.write("preset=veryfast\n");
        preset.close();
        // A name with blanks and double quotes: the program writes it triple-quoted.
        QVERIFY(makeMedia({"-f", "lavfi", "-i", "testsrc2=s=160x120:r=25:d=2", "-f", "lavfi", "-i",
                           "sine=f=440:d=2:sample_rate=44100", "-ac", "2", "-c:v", "mpeg4", "-c:a", "libmp3lame",
                           "my \"best\" clip.avi"}));
        // An MPEG program stream under a .dat name, for the video CD row.
        QVERIFY(makeMedia({"-f", "lavfi", "-i", "testsrc2=s=160x120:r=25:d=2", "-f", "lavfi", "-i",
                           "sine=d=2:sample_rate=44100", "-c:v", "mpeg1video", "-c:a", "mp2", "-f", "mpeg",
                           "video cd.dat"}));
        // Audio only, for the two rows whose frame size is empty.
        QVERIFY(makeMedia({"-f", "lavfi", "-i", "sine=d=2:sample_rate=44100", "-c:a", "libmp3lame", "song.mp3"}));
        // A single 32x32 frame of half-transparent blue, the watermark file of the edit rows.
        QVERIFY(makeMedia({"-f", "lavfi", "-i", "color=blue@0.5:s=32x32,format=rgba", "-frames:v", "1", "wm.png"}));
    }

    // Each row names a source made in initTestCase and what the output must show: frame size in
    // pixels (0 for no video) and length in seconds, checked to within 0.1 s. 22.0 / 21, about
    // 1.048 s, is 22 frames at 21 frames a second, the length every one-second trim in these rows
    // is expected to give.
    void scripts_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("frameSize");     // the row's source size ("" without video)
        QTest::addColumn<QString>("duration");      // the row's exact duration
        QTest::addColumn<QStringList>("edit");      // "-ss" "-t" and crop pairs; empty: the default form
        QTest::addColumn<QStringList>("rewrite");   // target size, channels, sample rate; empty: none
        QTest::addColumn<QStringList>("target");    // options between "-y" and the output
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<double>("seconds");
        // The mp4 target asks for 160x120 with -s; every video row, the rewrite row with its
        // 320x240 included, expects that size back.
        const QStringList mp4 = {"-s", "160x120", "-vcodec", "libx264", "-fpre", "x264/libx264-veryfast.ffpreset",
                                 "-threads", "0", "-acodec", "libfaac", "-ar", "44100", "-ab", "96K", "-ac", "2"};
        // The mp3 target drops any picture with -vn, so the audio-only rows expect width and
        // height 0.
        const QStringList mp3 = {"-vn", "-acodec", "libmp3lame", "-ar", "44100", "-ab", "128K", "-ac", "2"};
        QTest::newRow("default form") << "my \"best\" clip.avi" << "160x120" << "2" << QStringList() << QStringList()
                                      << mp4 << "a.mp4" << 160 << 120 << 2.0;
        // The trim takes 1 s starting at 1 s of the 2 s clip; the crops take 9 and 3 pixels from
        // the sides and 5 from the top.
        QTest::newRow("edit form: trim, crop, effects, watermark")
            << "my \"best\" clip.avi" << "160x120" << "2"
            << QStringList{"-ss", "1", "-t", "1", "-cropleft", "9", "-croptop", "5", "-cropright", "3",
                           "-cropbottom", "0"}
            << QStringList() << mp4 << "b.mp4" << 160 << 120 << 22.0 / 21;
        // The rewrite sets the written script's size, channel and sample-rate parameters to
        // 320x240, 5.1 and 48000 before the run.
        QTest::newRow("settings rewrite") << "my \"best\" clip.avi" << "160x120" << "2" << QStringList()
                                          << QStringList{"320x240", "5.1", "48000"} << mp4 << "c.mp4" << 160 << 120
                                          << 2.0;
        QTest::newRow("video CD source") << "video cd.dat" << "160x120" << "2" << QStringList{"-ss", "0", "-t", "1"}
                                         << QStringList() << mp4 << "d.mp4" << 160 << 120 << 22.0 / 21;
        QTest::newRow("audio-only source") << "song.mp3" << "" << "2" << QStringList{"-ss", "0", "-t", "1"}
                                           << QStringList() << mp3 << "e.mp3" << 0 << 0 << 22.0 / 21;
        // Duration "0" stands for the unknown length; the rewrite gives an empty size and words in
        // place of numbers, and the row still expects the whole 2 s.
        QTest::newRow("audio-only source, unknown length")
            << "song.mp3" << "" << "0" << QStringList() << QStringList{"", "Stereo", "Auto"} << mp3 << "f.mp3" << 0
            << 0 << 2.0;
    }
    // Writes the row's script in the form its edit column selects, optionally rewrites its
    // parameters, then runs the helper on the run's argument list with the script as input and
    // probes the result.
    void scripts()
    {
        QFETCH(QString, source);
        QFETCH(QString, frameSize);
        QFETCH(QString, duration);
        QFETCH(QStringList, edit);
        QFETCH(QStringList, rewrite);
        QFETCH(QStringList, target);
        QFETCH(QString, output);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(double, seconds);

        const QString dir = QDir::currentPath();
        const QString src = dir + "/" + source;
        const QString script = dir + "/" + output + ".avs";
        // Only edit rows get the watermark path; the default form passes an empty string.
        const QStringList editList =
            avisynthscript::defaultEditList(src, script, edit.isEmpty() ? QString() : dir + "/wm.png");
        // The source name with blanks and double quotes must still pass the path check before a
        // script names it.
        QVERIFY(avisynthscript::isSafePath(src));
        avisynthscript::ScriptInputs in;
        in.sourcePath = src;
        in.sourceFrameSize = frameSize;
        in.channelsIndex = 1;
        in.sampleRate = "44100";
        // A display ratio only for rows with video; the audio-only rows leave it empty, as they do
        // the frame size.
        in.displayRatio = frameSize.isEmpty() ? QString() : QString("1.333");
        in.durationExact = duration;

        // The list holds exactly one "-i", which the replacement below relies on; the edit options
        // stand before it and the target options after -y.
        QStringList args = edit + QStringList{"-i", src} + QStringList{"-y"} + target + QStringList{dir + "/" + output};
        QString text;
        // The run must see the same edit list the script was written from, so the edit branch
        // swaps in its own list below.
        QStringList runEditList = editList;
        if (edit.isEmpty()) {
            text = avisynthscript::defaultScript(plugins(), in);
        } else {
            avisynthscript::EditInputs e;
            // The first three entries, the picture effects, get values other than the defaults so
            // the script carries a Tweak; the rest of the default list is kept.
            e.editList = QStringList{"0.5", "15", "1.2"} + editList.mid(3);
            e.args = args;
            e.withWatermark = true;
            text = avisynthscript::editScript(plugins(), in, e);
            runEditList = e.editList;
        }
        // The rewrite works on the file on disk, so it must follow writeScript.
        QVERIFY(avisynthscript::writeScript(script, text));
        if (!rewrite.isEmpty())
            QVERIFY(avisynthscript::rewriteUserParametersFile(script, rewrite.at(0), rewrite.at(1), rewrite.at(2)));

        // The run's copy names the script whenever the row carries edits; the
        // rows without any are given the script here all the same.
        QStringList run = batch::argumentsForRun(args, runEditList, !edit.isEmpty());
        // Only the first "-i" is touched; the argument after it becomes the script path whatever
        // argumentsForRun left there.
        run[run.indexOf("-i") + 1] = script;
        const RunResult r = runHelper(run);
        // A failure prints the command, the helper's error output and the script text, enough to
        // rerun the case by hand.
        QVERIFY2(r.exitCode == 0 && !r.crashed, qPrintable(run.join(' ') + "\n" + r.err + "\n" + text));
        // The output name is relative and resolves in the temporary folder made current in
        // initTestCase.
        const Probed p = probed(output);
        QCOMPARE(p.width, width);
        QCOMPARE(p.height, height);
        // Every row, with video or without, must come out with an audio stream.
        QVERIFY(!p.audioCodec.isEmpty());
        // The 0.1 s tolerance is a little over two frames at 21 frames a second.
        QVERIFY2(std::fabs(p.duration - seconds) <= 0.1, qPrintable(QString::number(p.duration)));
    }

    // An edited row as the batch converts it: its edit-form script through the helper.
    // The trim that runs past the clip ends with the clip; the crop shows in the picture
    // (the red band is gone, the rest letterboxed back to the source size and scaled to
    // the target); the brightness lifts the picture; the watermark, a transparent picture
    // of the source frame's size, lies where it was drawn.
    void editedRowPicture()
    {
        // Four seconds of mid gray at 160x120 with the leftmost 40 columns solid red; the
        // -cropleft 40 below removes exactly that band.
        QVERIFY(makeMedia({"-f", "lavfi", "-i",
                           "color=c=gray:s=160x120:r=25:d=4,drawbox=x=0:y=0:w=40:h=120:color=red:t=fill", "-f",
                           "lavfi", "-i", "sine=d=4:sample_rate=44100", "-c:v", "libx264", "-preset", "ultrafast",
                           "-c:a", "aac", "band.mp4"}));
        // The watermark has the source frame's size and is transparent except a green block over x
        // 100 to 139 and y 80 to 109; the sample point (120, 95) lies inside it.
        QImage mark(160, 120, QImage::Format_ARGB32);
        mark.fill(Qt::transparent);
        for (int y = 80; y < 110; ++y)
            for (int x = 100; x < 140; ++x)
                mark.setPixelColor(x, y, QColor(0, 200, 0));
        const QString dir = QDir::currentPath();
        QVERIFY(mark.save(dir + "/band.png"));

        const QString src = dir + "/band.mp4";
        const QString script = dir + "/band.avs";
        avisynthscript::ScriptInputs in;
        in.sourcePath = src;
        in.sourceFrameSize = "160x120";
        in.channelsIndex = 1;
        in.sampleRate = "44100";
        in.displayRatio = "1.333";
        in.durationExact = "4";
        avisynthscript::EditInputs e;
        // Saturation and contrast unchanged, brightness +20 % (51 steps).
        e.editList = QStringList{"1", "51", "1"} + avisynthscript::defaultEditList(src, script, dir + "/band.png").mid(3);
        // The trim asks for 5 s from 1 s of a 4 s clip, so the output should hold the remaining 3
        // s; the crop leaves 120x120, and the target asks for 320x240.
        e.args = QStringList{"-ss", "1", "-t", "5", "-i", src, "-cropleft", "40", "-croptop", "0", "-cropright", "0",
                             "-cropbottom", "0", "-y", "-s", "320x240", "-vcodec", "libx264", "-fpre",
                             "x264/libx264-veryfast.ffpreset", "-acodec", "libfaac", "-ar", "44100", "-ab", "96K",
                             "-ac", "2", dir + "/band-out.mp4"};
        e.withWatermark = true;
        const QString text = avisynthscript::editScript(plugins(), in, e);
        QVERIFY(avisynthscript::writeScript(script, text));
        // The row must count as edited, and then the run's list must name the script, not the
        // source, as its input.
        QVERIFY(batch::rowHasEdits(e.args, e.editList, true));
        const QStringList run = batch::argumentsForRun(e.args, e.editList, true);
        QVERIFY(run.contains(script));
        const RunResult r = runHelper(run);
        QVERIFY2(r.exitCode == 0, qPrintable(run.join(' ') + "\n" + r.err + "\n" + text));

        const Probed p = probed("band-out.mp4");
        QCOMPARE(p.width, 320);
        QCOMPARE(p.height, 240);
        QVERIFY(!p.audioCodec.isEmpty());
        // 4 s minus the 1 s start: the trim past the end stops with the clip.
        QVERIFY2(std::fabs(p.duration - 3.0) <= 0.1, qPrintable(QString::number(p.duration)));

        // The test expects a raw frame taken at 1 s of 160x120 pixels at three bytes each, 57600
        // bytes.
        const QByteArray f = frameAt("band-out.mp4", "1");
        QCOMPARE(f.size(), 160 * 120 * 3);
        // Reads pixel (x, y) as red, green and blue bytes; for (120, 95) the offset is (95 * 160 +
        // 120) * 3 = 45960.
        auto at = [&](int x, int y) {
            const int i = (y * 160 + x) * 3;
            return QColor(quint8(f[i]), quint8(f[i + 1]), quint8(f[i + 2]));
        };
        // Counts pixels whose red beats green by more than 60; any leftover of the cropped band
        // would show here, and none may.
        int red = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x)
                red += at(x, y).red() > at(x, y).green() + 60 ? 1 : 0;
        QCOMPARE(red, 0);
        // The 120x120 crop letterboxed back into 160x120 leaves a 20-column bar on each side, so x
        // 8 falls in the left bar; (60, 30) is gray picture and (120, 95) is inside the watermark
        // block.
        const QColor bar = at(8, 60), picture = at(60, 30), wm = at(120, 95);
        QVERIFY2(bar.red() < 40 && bar.green() < 40 && bar.blue() < 40, "the letterbox bar is black");
        // 51 of 255 steps is the 20 % lift; mid gray near 128 must rise above 165 and stay gray,
        // with red and green within 20 of each other.
        QVERIFY2(picture.green() > 165 && std::abs(picture.red() - picture.green()) < 20,
                 qPrintable(QString("gray %1 is brighter than 128").arg(picture.green())));
        QVERIFY2(wm.green() > wm.red() + 60 && wm.green() > wm.blue() + 60, "the watermark lies over the frame");
    }
};

QTEST_GUILESS_MAIN(TestZumo08ProgramScripts)
#include "test_program_scripts.moc"
