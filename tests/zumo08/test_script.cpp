#include "helpers/zumo-08/ffmpeg_args.h"
#include "helpers/zumo-08/script.h"

#include <QtTest>

using namespace zumo;

namespace {

// Fourteen lines: two Import forms, one triple-quoted, user parameters giving 640x480 at 21 frames
// a second, and the FFmpegSource2 line every later line must follow.
const char *const header = "LoadPlugin(\"/z/plugins/b.so\")\n"
                           "Import(\"\"\"/z/plugins/a.avsi\"\"\")\n"
                           "Import(\"/z/HEADER.avs\")\n"
                           "\n"
                           "#User parameters\n"
                           "OutputWidth = 640/4*4\n"
                           "OutputHeight = 480/2*2\n"
                           "OutputFrameRate = 21\n"
                           "OutputChannels = 2\n"
                           "OutputSamplesPerSec = 44100\n"
                           "OutputBitsPerSample = 16\n"
                           "\n"
                           "# Parse the media source\n"
                           "clip = FFmpegSource2(\"/m/a.avi\",atrack = -1, seekmode = 1,colorspace = \"yv12\")\n";

// Whichever branch the frame-rate test picks, the plan is expected to carry only fps21 for this
// line.
const QString convertLine = "clip = (clip.frameRate/OutputFrameRate >= 1.5) ? "
                            "clip.SWScale(colorspace=\"YUY2\").ConvertFPS(OutputFrameRate, zone=80)"
                            ".SWScale(colorspace=\"YV12\") : clip.ConvertFPS(OutputFrameRate)";

// Flattens a plan's video steps to text, writing a picture step as "overlay" and its path so the
// expected lists can tell the two kinds apart.
QStringList videoFilters(const ScriptPlan &plan)
{
    QStringList out;
    for (const VideoOp &op : plan.video)
        out << (op.picture.empty() ? QString::fromStdString(op.filter) : "overlay " + QString::fromStdString(op.picture));
    return out;
}

QStringList audioFilters(const ScriptPlan &plan)
{
    QStringList out;
    for (const std::string &f : plan.audio)
        out << QString::fromStdString(f);
    return out;
}

const QString fps21 = "fps=21,format=yuv420p";
// Scales to fit 640x480 at the display ratio with sizes rounded down to even, sets square pixels,
// then pads to 640x480 centred.
const QString letterBox640 = "scale=w='trunc(min(640,480*dar)/2)*2':h='trunc(min(480,640/dar)/2)*2',setsar=1,"
                             "pad=640:480:(ow-iw)/2:(oh-ih)/2";

} // namespace

class TestZumo08Script final : public QObject
{
    Q_OBJECT
private slots:
    // Both forms the program writes, line for line, with both string forms.
    void forms_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("video");
        QTest::addColumn<QStringList>("audio");
        // The zero delay and the audio dub add no filter of their own; only the letterbox line
        // yields a step.
        const QString tail = "audio = audio.DelayAudio(0)\n"
                             "clip = AudioDubEx(clip, audio).Trim(0, clip.FrameCount)\n"
                             "clip = clip.ResizeLetterBox(OutputWidth, OutputHeight)\n";
        // Trim(0, 220) keeps frames 0 to 220 inclusive, so end_frame is 221 and the audio ends at
        // 221 / 21 = 10.5238 s; the identity Tweak adds nothing, and a crop with positive width
        // and height passes them as sizes.
        QTest::newRow("default form")
            << convertLine + "\nclip = clip.DelayAudio(0)\nclip = clip.DisplayRatio(1.333)\n"
                             "clip = clip.Crop(0, 0, 320, 240)\nclip = clip.Tweak(0,1,0,1)\n"
                             "audio = FFmpegSource2(\"/m/a.avi\", atrack = -1).KillVideo()\n"
                   + tail + "clip = clip.Trim(0, 220)\nreturn clip\n"
            << "/m/a.avi"
            << QStringList{fps21, "setdar=1.333", "crop=w=320:h=240:x=0:y=0", letterBox640,
                           "trim=start_frame=0:end_frame=221,setpts=PTS-STARTPTS"}
            << QStringList{"atrim=start=0:end=10.5238,asetpts=PTS-STARTPTS"};
        // Tweak(0.0,0.5,51,1.5) needs no hue turn: 0.5 scales u and v, 1.5 scales y and 51 is
        // added to it. Trim(105, 525) becomes frames 105 to 526 and audio from 105 / 21 = 5 s to
        // 526 / 21 = 25.0476 s.
        QTest::newRow("edit form, triple quotes")
            << "clip = FFmpegSource2(\"\"\"/m/it's \"quoted\".avi\"\"\",atrack = -1, seekmode = 1,colorspace = "
               "\"yv12\")\n"
                   + convertLine + "\nclip = clip.DelayAudio(0)\nclip = clip.DisplayRatio(1.778)\n"
                                   "clip = clip.Crop(10, 4, 620, 470)\nclip = clip.Tweak(0.0,0.5,51,1.5)\n"
                                   "audio = FFmpegSource2(\"\"\"/m/it's \"quoted\".avi\"\"\", atrack = -1).KillVideo()\n"
                   + tail
                   + "clip = clip.Trim(0, 220)\nclip = clip.Logo2(\"\"\"/t/avsifile0.png\"\"\")\n"
                     "clip = clip.Trim(105, 525)\nreturn clip\n"
            << "/m/it's \"quoted\".avi"
            << QStringList{fps21,
                           "setdar=1.778",
                           "crop=w=620:h=470:x=10:y=4",
                           "format=yuv420p,lutyuv=y='(val-16)*1.5+(51)+16.5':u='(val-128)*0.5+128.5':"
                           "v='(val-128)*0.5+128.5'",
                           letterBox640,
                           "trim=start_frame=0:end_frame=221,setpts=PTS-STARTPTS",
                           "overlay /t/avsifile0.png",
                           "trim=start_frame=105:end_frame=526,setpts=PTS-STARTPTS"}
            << QStringList{"atrim=start=0:end=10.5238,asetpts=PTS-STARTPTS",
                           "atrim=start=5:end=25.0476,asetpts=PTS-STARTPTS"};
        // Four closing quotes: the triple-quoted string ends and the fourth quote belongs to the
        // path, which ends in a double quote; this form has no filter lines.
        QTest::newRow("directshow source, path ending in a quote")
            << "clip = DirectShowSource(\"\"\"/v/x.dat/b\"\"\"\")\n"
               "audio = DirectShowSource(\"\"\"/v/x.dat/b\"\"\"\").KillVideo()\n"
               "clip = AudioDubEx(clip, audio).Trim(0, clip.FrameCount)\nreturn clip\n"
            << "/v/x.dat/b\"" << QStringList{} << QStringList{};
    }
    void forms()
    {
        QFETCH(QString, body);
        QFETCH(QString, source);
        QFETCH(QStringList, video);
        QFETCH(QStringList, audio);
        // 25 is the source's frame rate; these plans convert to 21 before any trim, so their audio
        // times divide by 21.
        const ScriptResult r = interpretScript(std::string(header) + body.toStdString(), 25);
        QVERIFY2(r.ok, r.error.c_str());
        QCOMPARE(QString::fromStdString(r.plan.videoSource), source);
        QCOMPARE(QString::fromStdString(r.plan.audioSource), source);
        QCOMPARE(videoFilters(r.plan), video);
        QCOMPARE(audioFilters(r.plan), audio);
    }

    // One line after the header's source line; the frame rate is the source's (25)
    // until a ConvertFPS line.
    void lines_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QStringList>("video");
        // Negative right and bottom values count from the far edges, so the width and height
        // become expressions of the input size.
        QTest::newRow("crop from the edges") << "clip = clip.Crop(8, 6, -8, -6)"
                                             << QStringList{"crop=w=iw-8-8:h=ih-6-6:x=8:y=6"};
        QTest::newRow("crop of nothing") << "clip = clip.Crop(0, 0, 0, 0)" << QStringList{};
        // An end of 0 means to the last frame, so no end_frame; a negative end is a length, 50 +
        // 25 = 75.
        QTest::newRow("trim to the end") << "clip = clip.Trim(50, 0)"
                                         << QStringList{"trim=start_frame=50,setpts=PTS-STARTPTS"};
        QTest::newRow("trim by length") << "clip = clip.Trim(50, -25)"
                                        << QStringList{"trim=start_frame=50:end_frame=75,setpts=PTS-STARTPTS"};
        // A hue of 0 with unit saturation and contrast and no brightness adds no step.
        QTest::newRow("identity tweak") << "clip = clip.Tweak(0.0,1,0,1)" << QStringList{};
        QTest::newRow("hue turn") << "clip = clip.Tweak(30,1,-10,1)"
                                  << QStringList{"format=yuv420p,hue=h=30,lutyuv=y='(val-16)*1+(-10)+16.5':"
                                                 "u='(val-128)*1+128.5':v='(val-128)*1+128.5'"};
        // Integer division rounds the parameters: 642 / 4 * 4 = 640 and 361 / 2 * 2 = 360.
        QTest::newRow("size rounded by the parameter line")
            << "OutputWidth = 642/4*4\nOutputHeight = 361/2*2\nclip = clip.ResizeLetterBox(OutputWidth, OutputHeight)"
            << QStringList{"scale=w='trunc(min(640,360*dar)/2)*2':h='trunc(min(360,640/dar)/2)*2',setsar=1,"
                           "pad=640:360:(ow-iw)/2:(oh-ih)/2"};
        // An empty operand leaves the size unknown, and an unknown size adds no letterbox step.
        QTest::newRow("empty size keeps the frame")
            << "OutputWidth = /4*4\nOutputHeight = /2*2\nclip = clip.ResizeLetterBox(OutputWidth, OutputHeight)"
            << QStringList{};
        // A missing or nan ratio adds no setdar step.
        QTest::newRow("no ratio") << "clip = clip.DisplayRatio()" << QStringList{};
        QTest::newRow("ratio of nothing") << "clip = clip.DisplayRatio(nan)" << QStringList{};
        QTest::newRow("simple ConvertFPS") << "clip = clip.ConvertFPS(OutputFrameRate)" << QStringList{fps21};
        // A word in place of a number is accepted and changes no video step.
        QTest::newRow("sample rate as text") << "OutputSamplesPerSec = Auto" << QStringList{};
        // Nothing after return is read, so even the unsupported Blur passes.
        QTest::newRow("lines after return") << "return clip\nclip = clip.Blur(1)" << QStringList{};
    }
    void lines()
    {
        QFETCH(QString, lines);
        QFETCH(QStringList, video);
        const ScriptResult r = interpretScript(std::string(header) + lines.toStdString() + "\n", 25);
        QVERIFY2(r.ok, r.error.c_str());
        QCOMPARE(videoFilters(r.plan), video);
    }

    // Every refusal here names and quotes its line; only the missing source has no line to name.
    void refused_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown filter") << QString(header) + "clip = clip.Blur(1)\n"
                                        << "script line 15 is not supported: clip = clip.Blur(1)";
        // A zero delay is accepted in the forms; any other delay is refused.
        QTest::newRow("audio delay") << QString(header) + "clip = clip.DelayAudio(0.5)\n"
                                     << "script line 15 is not supported: clip = clip.DelayAudio(0.5)";
        QTest::newRow("other variable") << QString(header) + "x = Eval(\"1\")\n"
                                        << "script line 15 is not supported: x = Eval(\"1\")";
        QTest::newRow("unclosed string") << QString(header) + "clip = clip.Logo2(\"\"\"/a.png\")\n"
                                         << "script line 15 has an unclosed string: clip = clip.Logo2(\"\"\"/a.png\")";
        QTest::newRow("before the source") << "clip = clip.Trim(0, 10)\n"
                                           << "script line 1 comes before the source: clip = clip.Trim(0, 10)";
        QTest::newRow("negative crop offset") << QString(header) + "clip = clip.Crop(-2, 0, 0, 0)\n"
                                              << "script line 15 has a bad rectangle: clip = clip.Crop(-2, 0, 0, 0)";
        QTest::newRow("trim backwards") << QString(header) + "clip = clip.Trim(10, 5)\n"
                                        << "script line 15 has a bad frame range: clip = clip.Trim(10, 5)";
        QTest::newRow("frame rate missing") << QString(header) + "OutputFrameRate = \n" + convertLine + "\n"
                                            << "script line 16 has no frame rate: " + convertLine;
        QTest::newRow("no source") << "return clip\n" << "the script names no source";
        // A colour space other than the header's yv12 is refused.
        QTest::newRow("other colour space")
            << "clip = FFmpegSource2(\"/m/a.avi\",atrack = -1, seekmode = 1,colorspace = \"rgb32\")\n"
            << "script line 1 is not supported: clip = FFmpegSource2(\"/m/a.avi\",atrack = -1, seekmode = "
               "1,colorspace = \"rgb32\")";
    }
    void refused()
    {
        QFETCH(QString, script);
        QFETCH(QString, error);
        const ScriptResult r = interpretScript(script.toStdString(), 25);
        QVERIFY(!r.ok);
        QCOMPARE(QString::fromStdString(r.error), error);
    }

    // valid says whether the text parses and fits in 64 bits; known says whether every operand had
    // a value. Unknown names and empty operands stay valid but unknown, while division by zero, a
    // dangling operator, a decimal and overflow are invalid.
    void arithmetic_data()
    {
        QTest::addColumn<QString>("expr");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("known");
        QTest::addColumn<qlonglong>("value");
        QTest::newRow("multiple of four") << "640/4*4" << true << true << 640LL;
        QTest::newRow("rounded down") << "642/4*4" << true << true << 640LL;
        // Division truncates toward zero: -7 / 2 = -3, times 2 is -6.
        QTest::newRow("toward zero") << "-7/2*2" << true << true << -6LL;
        // Multiplication binds first: 2 + 12 - 2 = 12.
        QTest::newRow("precedence") << "2+3*4-(1+1)" << true << true << 12LL;
        QTest::newRow("name") << "OutputWidth/2" << true << true << 320LL;
        QTest::newRow("unknown name") << "Width/2" << true << false << 0LL;
        QTest::newRow("empty") << "" << true << false << 0LL;
        QTest::newRow("missing first operand") << "/4*4" << true << false << 0LL;
        QTest::newRow("division by zero") << "1/0" << false << false << 0LL;
        QTest::newRow("dangling operator") << "2+" << false << false << 0LL;
        QTest::newRow("decimal") << "21.5" << false << false << 0LL;
        // The product, about 1e30, is far beyond the 64-bit limit near 9.22e18.
        QTest::newRow("product beyond 64 bits") << "999999999999999*999999999999999" << false << false << 0LL;
        // Each product, about 8.99e18, fits under 9.22e18, but their sum, about 1.8e19, does not.
        QTest::newRow("sum beyond 64 bits")
            << "999999999999999*9000+999999999999999*9000" << false << false << 0LL;
    }
    void arithmetic()
    {
        QFETCH(QString, expr);
        QFETCH(bool, valid);
        QFETCH(bool, known);
        QFETCH(qlonglong, value);
        // Only OutputWidth, set to 640, is known to the expressions.
        IntValue width;
        width.known = true;
        width.value = 640;
        IntValue v;
        QCOMPARE(evaluateIntExpression(expr.toStdString(), {{"OutputWidth", width}}, v), valid);
        // The value is only checked when the text was valid.
        if (valid) {
            QCOMPARE(v.known, known);
            QCOMPARE(v.value, value);
        }
    }

    // The script becomes one filter graph: every path is an input of its own and the
    // picture is laid over the whole frame where the script puts it.
    void graph()
    {
        // The watermark path holds a comma, a semicolon and brackets, characters with meaning in a
        // filter graph, so it must reach ffmpeg as an input of its own.
        const std::string script = std::string(header) + convertLine.toStdString()
            + "\nclip = clip.Logo2(\"\"\"/t/w,1;[x].png\"\"\")\nclip = clip.Trim(21, 42)\nreturn clip\n";
        const ScriptResult r = interpretScript(script, 25);
        QVERIFY2(r.ok, r.error.c_str());
        DialectRequest req;
        req.input = "/t/avsifile0.avs";
        req.output = "/o/out.mp4";
        req.overwrite = true;
        req.videoCodec = "mpeg4";
        // Every path is taken to exist and the source to have both a video and an audio stream.
        auto streams = [](const std::string &) { return SourceStreams{true, true}; };
        auto exists = [](const std::string &) { return true; };
        const FfmpegCommand cmd = buildFfmpegCommand(req, &r.plan, streams, exists, "pipe:3");
        QVERIFY(cmd.ok);
        QStringList args;
        for (const std::string &a : cmd.args)
            args << QString::fromStdString(a);
        const int fc = args.indexOf("-filter_complex");
        // The inputs come right before the graph, each path with a file: prefix: the source as
        // input 0, the picture as input 1.
        QCOMPARE(args.mid(8, fc - 8), (QStringList{"-i", "file:/m/a.avi", "-i", "file:/t/w,1;[x].png"}));
        // The picture is scaled to the frame with scale2ref and laid at 0,0; Trim(21, 42) keeps
        // frames 21 to 42, so end_frame is 43 and the audio runs from 21 / 21 = 1 s to 43 / 21 =
        // 2.04762 s.
        QCOMPARE(args.at(fc + 1),
                 QString("[0:v:0]fps=21,format=yuv420p[zv0];"
                         "[1:v:0][zv0]scale2ref=w=main_w:h=main_h[zwm1][zbase1];[zbase1][zwm1]overlay=x=0:y=0:"
                         "format=auto[zv2];"
                         "[zv2]trim=start_frame=21:end_frame=43,setpts=PTS-STARTPTS[zvout];"
                         "[0:a:0]atrim=start=1:end=2.04762,asetpts=PTS-STARTPTS[zaout]"));
        // Both graph outputs are mapped, the codec follows, and the output path with its file:
        // prefix ends the list.
        QCOMPARE(args.mid(fc + 2), (QStringList{"-map", "[zvout]", "-map", "[zaout]", "-c:v", "mpeg4",
                                                "file:/o/out.mp4"}));
    }
};

QTEST_GUILESS_MAIN(TestZumo08Script)
#include "test_script.moc"
