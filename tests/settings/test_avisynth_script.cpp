/*
 * Unit tests for avisynthscript, which writes AviSynth scripts for a source clip. defaultScript
 * and editScript build the script text from PluginPaths and ScriptInputs, plus EditInputs for
 * crop, trim and watermark; they are checked against golden files and line by line. isSafePath,
 * locatePlugins, ScriptNumbers, writeScript and the user-parameter rewrites are tested on their
 * own, several in temporary folders. ScriptNumbers hands out numbered script and picture paths in
 * one folder and keeps its count between reserve calls.
 */
#include "settings/avisynthscript.h"

#include <QtTest>

using namespace avisynthscript;

namespace {

PluginPaths programPlugins()
{
    PluginPaths p;
    p.importScript = "/opt/Zavizov/plugins/a_filters.avsi";
    p.loadPlugin = "/opt/Zavizov/plugins/b_source.so";
    p.headerScript = "/opt/Zavizov/HEADER.avs";
    return p;
}

ScriptInputs clipInputs(const QString &source = "/media/My \"best\" clip.avi")
{
    ScriptInputs in;
    in.sourcePath = source;
    in.sourceFrameSize = "640x480";
    in.channelsIndex = 2; // "5.1" in third place is written as its position
    in.sampleRate = "48000";
    in.displayRatio = "1.333";
    in.durationExact = "10.5";
    return in;
}

EditInputs cropTrimWatermark()
{
    EditInputs e;
    e.editList = QStringList{"1.2", "10", "0.9", "/media/My \"best\" clip.avi", "/opt/Zavizov/tmp/avsifile0.avs",
                  "/opt/Zavizov/tmp/avsifile0.png"};
    e.args = QStringList{"-ss", "5", "-t", "20", "-i", "/media/My \"best\" clip.avi", "-cropleft", "11", "-croptop", "7",
              "-cropright", "3", "-cropbottom", "0", "-y", "-acodec", "libmp3lame", "/out/clip.mp3"};
    e.withWatermark = true;
    return e;
}

QString golden(const QString &name)
{
    // ZV_SOURCE_DIR comes from the build. If the file cannot be read, the returned message
    // replaces the file text, so the comparison fails and names the file.
    QFile file(QStringLiteral(ZV_SOURCE_DIR "/tests/settings/golden/") + name);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringLiteral("missing golden file ") + name;
    return QString::fromUtf8(file.readAll());
}

QString lineStartingWith(const QString &script, const QString &start)
{
    // Returns the first line that starts with the prefix, or an empty string when none does.
    for (const QString &line : script.split('\n')) {
        if (line.startsWith(start))
            return line;
    }
    return QString();
}

void touch(const QString &path)
{
    QFile file(path);
    // A failing QVERIFY in a void helper returns only from the helper, and the calling test
    // carries on.
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

class TestAvisynthScript final : public QObject
{
    Q_OBJECT

private slots:
    void goldenForms();
    void sourceReader_data();
    void sourceReader();
    void cropAndTrim_data();
    void cropAndTrim();
    void safePaths_data();
    void safePaths();
    void pluginLookup_data();
    void pluginLookup();
    void scriptNumbers();
    void scriptNumberComesWithoutAPicture();
    void writeScriptFile();
    void userParameters_data();
    void userParameters();
    void userParametersFile();
};

void TestAvisynthScript::goldenForms()
{
    // The golden files hold the whole expected script, so any change to the layout of the script
    // must be matched there.
    QCOMPARE(defaultScript(programPlugins(), clipInputs()), golden("default-form.avs"));
    QCOMPARE(editScript(programPlugins(), clipInputs(), cropTrimWatermark()), golden("edit-form.avs"));
}

void TestAvisynthScript::sourceReader_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("clipLine");
    QTest::addColumn<QString>("audioLine");
    // A lowercase ".dat" anywhere in the path picks DirectShowSource, even in a folder name; the
    // path is written between triple quotes.
    QTest::newRow("video CD file")
        << "/vcd/AVSEQ01.dat" << "clip = DirectShowSource(\"\"\"/vcd/AVSEQ01.dat\"\"\")"
        << "audio = DirectShowSource(\"\"\"/vcd/AVSEQ01.dat\"\"\").KillVideo()";
    QTest::newRow("folder named .dat")
        << "/x.dat/a.mpg" << "clip = DirectShowSource(\"\"\"/x.dat/a.mpg\"\"\")"
        << "audio = DirectShowSource(\"\"\"/x.dat/a.mpg\"\"\").KillVideo()";
    // The check is case-sensitive, so ".DAT" gets FFmpegSource2 like other files.
    QTest::newRow("upper case DAT")
        << "/vcd/A.DAT"
        << "clip = FFmpegSource2(\"\"\"/vcd/A.DAT\"\"\",atrack = -1, seekmode = 1,colorspace = \"yv12\")"
        << "audio = FFmpegSource2(\"\"\"/vcd/A.DAT\"\"\", atrack = -1).KillVideo()";
}

void TestAvisynthScript::sourceReader()
{
    QFETCH(QString, source);
    QFETCH(QString, clipLine);
    QFETCH(QString, audioLine);
    for (const QString &script : {defaultScript(programPlugins(), clipInputs(source)),
                                  editScript(programPlugins(), clipInputs(source), cropTrimWatermark())}) {
        QCOMPARE(lineStartingWith(script, "clip = "), clipLine);
        QCOMPARE(lineStartingWith(script, "audio = "), audioLine);
    }
}

void TestAvisynthScript::cropAndTrim_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("frameSize");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("duration");
    QTest::addColumn<QString>("crop");
    QTest::addColumn<QString>("lastTrim");

    const QStringList noEdit{"-i", "/m/a.avi", "-y", "-s", "320x240", "/o/a.mp4"};
    // The trim end is the duration in seconds times 21, the OutputFrameRate the default script
    // writes: 10.5*21 = 220.5, truncated to 220.
    QTest::newRow("default crops nothing")
        << false << "640x480" << noEdit << "10.5" << "clip = clip.Crop(0, 0, 640, 480)" << "clip = clip.Trim(0, 220)";
    // 200000000.5*21 = 4200000010 does not fit in 32 bits and is still written in full.
    QTest::newRow("default of more frames than 32 bits hold")
        << false << "640x480" << noEdit << "200000000.5" << "clip = clip.Crop(0, 0, 640, 480)"
        << "clip = clip.Trim(0, 4200000010)";
    // A duration that is not a number gives an end frame of 0.
    QTest::newRow("default of unknown length")
        << false << "640x480" << noEdit << "N/A" << "clip = clip.Crop(0, 0, 640, 480)"
        << "clip = clip.Trim(0, 0)";
    // Without a frame size the crop is 0 by 0.
    QTest::newRow("default without video")
        << false << "" << noEdit << "83.4" << "clip = clip.Crop(0, 0, 0, 0)" << "clip = clip.Trim(0, 1751)";
    // The width is 640-10-10 = 620 and the height 480-5-5 = 470, but the top offset of 5 comes out
    // as 4. The trim runs from 5 s to 5+20 s, that is frames 105 to 525.
    QTest::newRow("edit crop 10 5 10 5")
        << true << "640x480"
        << QStringList{"-ss", "5", "-t", "20", "-i", "/m/a.avi", "-cropleft", "10", "-croptop", "5",
                       "-cropright", "10", "-cropbottom", "5", "-y"}
        << "10.5" << "clip = clip.Crop(10, 4, 620, 470)" << "clip = clip.Trim(105, 525)";
    QTest::newRow("edit without crop")
        << true << "640x480"
        << QStringList{"-ss", "0", "-t", "10", "-i", "/m/a.avi", "-cropleft", "0", "-croptop", "0",
                       "-cropright", "0", "-cropbottom", "0", "-y"}
        << "10.5" << "clip = clip.Crop(0, 0, 640, 480)" << "clip = clip.Trim(0, 210)";
    // Without -ss and -t the trim covers the whole duration, 0 to 220.
    QTest::newRow("edit without trim keeps the whole clip")
        << true << "640x480"
        << QStringList{"-i", "/m/a.avi", "-cropleft", "10", "-croptop", "0", "-cropright", "10",
                       "-cropbottom", "0", "-y"}
        << "10.5" << "clip = clip.Crop(10, 0, 620, 480)" << "clip = clip.Trim(0, 220)";
    // Values are used as given: 640 - 2*1500000000 = -2999999360, and 200000000 s starts at frame
    // 4200000000.
    QTest::newRow("edit values beyond 32 bits")
        << true << "640x480"
        << QStringList{"-ss", "200000000", "-t", "10", "-i", "/m/a.avi", "-cropleft", "1500000000", "-croptop",
                       "0", "-cropright", "1500000000", "-cropbottom", "0", "-y"}
        << "10.5" << "clip = clip.Crop(1500000000, 0, -2999999360, 480)"
        << "clip = clip.Trim(4200000000, 4200000210)";
}

void TestAvisynthScript::cropAndTrim()
{
    QFETCH(bool, edit);
    QFETCH(QString, frameSize);
    QFETCH(QStringList, args);
    QFETCH(QString, duration);
    QFETCH(QString, crop);
    QFETCH(QString, lastTrim);
    ScriptInputs in = clipInputs("/m/a.avi");
    in.sourceFrameSize = frameSize;
    in.durationExact = duration;
    EditInputs e;
    e.editList = QStringList{"1", "0", "1", "/m/a.avi", "/t/avsifile0.avs", "/t/avsifile0.png"};
    e.args = args;
    const QString script = edit ? editScript(programPlugins(), in, e) : defaultScript(programPlugins(), in);
    QCOMPARE(lineStartingWith(script, "clip = clip.Crop("), crop);
    const QStringList lines = script.split('\n');
    // The script ends with a newline, so the last split part is empty, with "return clip" before
    // it and the final Trim before that.
    QCOMPARE(lines.at(lines.size() - 3), lastTrim);
    QCOMPARE(lines.at(lines.size() - 2), QStringLiteral("return clip"));
    // withWatermark stays false in this EditInputs, so no Logo2 call may appear.
    QVERIFY(!script.contains("Logo2"));
}

void TestAvisynthScript::safePaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("safe");
    QTest::newRow("plain") << "/m/a.avi" << true;
    QTest::newRow("quote inside") << "/m/say \"hi\" now.avi" << true;
    QTest::newRow("line break") << "/m/a\nLoadPlugin(x).avi" << false;
    QTest::newRow("carriage return") << "/m/a\r.avi" << false;
    // Paths are written between triple quotes, so a triple quote inside or a quote at the end
    // would end the string early, and a line break would start a new script line; isSafePath
    // rejects these.
    QTest::newRow("triple quote") << "/m/a\"\"\")+x(\"\"\".avi" << false;
    QTest::newRow("quote at end") << "/m/a.avi\"" << false;
}

void TestAvisynthScript::safePaths()
{
    QFETCH(QString, path);
    QFETCH(bool, safe);
    QCOMPARE(isSafePath(path), safe);
}

void TestAvisynthScript::pluginLookup_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("import");
    QTest::addColumn<QString>("load");
    QTest::newRow("none") << QStringList{} << "" << "";
    QTest::newRow("one") << QStringList{"only.avsi"} << "only.avsi" << "";
    // Files are sorted by name without regard to case; the first becomes the import script and the
    // second the plugin to load.
    QTest::newRow("two in name order, any case")
        << QStringList{"b_source.so", "A_filters.avsi"} << "A_filters.avsi" << "b_source.so";
}

void TestAvisynthScript::pluginLookup()
{
    QFETCH(QStringList, files);
    QFETCH(QString, import);
    QFETCH(QString, load);
    QTemporaryDir program;
    const QString dir = program.path();
    // A folder and a hidden file in plugins are skipped and do not count in files.
    QVERIFY(QDir(dir).mkpath("plugins/0_folder_is_no_file"));
    touch(dir + "/plugins/.0_hidden");
    for (const QString &file : files)
        touch(dir + "/plugins/" + file);
    const PluginPaths paths = locatePlugins(dir);
    QCOMPARE(paths.importScript, import.isEmpty() ? QString() : dir + "/plugins/" + import);
    QCOMPARE(paths.loadPlugin, load.isEmpty() ? QString() : dir + "/plugins/" + load);
    // The header path is set even though no HEADER.avs exists.
    QCOMPARE(paths.headerScript, dir + "/HEADER.avs");
    QCOMPARE(paths.files.size(), files.size());
}

void TestAvisynthScript::scriptNumbers()
{
    QTemporaryDir program;
    const QString tmp = program.path() + "/tmp";
    ScriptNumbers numbers(tmp);
    const ScriptNumbers::Reservation first = numbers.reserve();
    // reserve creates the tmp folder and an empty script file, so created is true and the script
    // exists.
    QVERIFY(first.created);
    QCOMPARE(first.scriptPath, tmp + "/avsifile0.avs");
    QCOMPARE(first.watermarkPath, tmp + "/avsifile0.png");
    QVERIFY(QFile::exists(first.scriptPath));
    // defaultEditList puts "1", "0", "1" before the source, script and picture paths.
    QCOMPARE(defaultEditList("/m/a.avi", first.scriptPath, first.watermarkPath),
             (QStringList{"1", "0", "1", "/m/a.avi", tmp + "/avsifile0.avs", tmp + "/avsifile0.png"}));
    QCOMPARE(numbers.reserve().scriptPath, tmp + "/avsifile1.avs");

    // Another writer took number 2 meanwhile: it is skipped, never shared.
    touch(tmp + "/avsifile2.avs");
    QCOMPARE(numbers.reserve().number, 3);
    // A second run of the numbering over the same folder starts after the taken files.
    ScriptNumbers again(tmp);
    // Files 0 to 3 are present, so a fresh ScriptNumbers starts at 4.
    QCOMPARE(again.reserve().number, 4);

    // A folder that cannot be made: the name is handed out, nothing is created.
    touch(program.path() + "/plainfile");
    // The folder cannot be created under a regular file.
    ScriptNumbers broken(program.path() + "/plainfile/tmp");
    const ScriptNumbers::Reservation none = broken.reserve();
    QVERIFY(!none.created);
    QCOMPARE(none.number, 0);
}

// A picture left in the folder without its script would lay a watermark over the
// new row that takes its number.
void TestAvisynthScript::scriptNumberComesWithoutAPicture()
{
    QTemporaryDir program;
    const QString tmp = program.path() + "/tmp";
    QVERIFY(QDir().mkpath(tmp));
    touch(tmp + "/avsifile0.png");
    touch(program.path() + "/elsewhere.png");
    QVERIFY(QFile::link(program.path() + "/elsewhere.png", tmp + "/avsifile1.png"));
    QVERIFY(QDir().mkpath(tmp + "/avsifile2.png"));
    ScriptNumbers numbers(tmp);

    const ScriptNumbers::Reservation stale = numbers.reserve();
    QCOMPARE(stale.number, 0);
    QVERIFY(stale.created);
    // reserve removes the leftover picture of the number it hands out.
    QVERIFY(!QFileInfo::exists(stale.watermarkPath));
    // A link goes, not what it points to.
    const ScriptNumbers::Reservation linked = numbers.reserve();
    QCOMPARE(linked.number, 1);
    QVERIFY(!QFileInfo(linked.watermarkPath).isSymLink());
    QVERIFY(QFileInfo::exists(program.path() + "/elsewhere.png"));
    // A picture that cannot be removed: the number is passed over and keeps no script.
    QCOMPARE(numbers.reserve().number, 3);
    QVERIFY(!QFileInfo::exists(tmp + "/avsifile2.avs"));
}

void TestAvisynthScript::writeScriptFile()
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/avsifile0.avs";
    QVERIFY(writeScript(path, "first version, longer\n"));
    // The shorter second text must replace the file, not leave the tail of the first.
    QVERIFY(writeScript(path, "short\n"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("short\n"));
    // Writing fails when the folder is missing.
    QVERIFY(!writeScript(dir.path() + "/missing/x.avs", "x"));
}

void TestAvisynthScript::userParameters_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("channels");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QStringList>("lines"); // lines 6, 7, 9 and 10 afterwards
    QTest::newRow("stereo") << "320x240" << "Stereo" << "44100"
                            << QStringList{"OutputWidth = 320/4*4", "OutputHeight = 240/2*2", "OutputChannels = 2",
                                           "OutputSamplesPerSec = 44100"};
    QTest::newRow("5.1 by name") << "640x480" << "5.1" << "48000"
                                 << QStringList{"OutputWidth = 640/4*4", "OutputHeight = 480/2*2",
                                                "OutputChannels = 6", "OutputSamplesPerSec = 48000"};
    // Channels "2" is not a known name and the frame size is empty, so those lines keep the
    // default script's 640x480 and OutputChannels 3, while the rate "Auto" becomes 0.
    QTest::newRow("no frame size and other channels keep their lines, rate not a number")
        << "" << "2" << "Auto"
        << QStringList{"OutputWidth = 640/4*4", "OutputHeight = 480/2*2", "OutputChannels = 3",
                       "OutputSamplesPerSec = 0"};
    QTest::newRow("size without x keeps both size lines")
        << "640" << "Mono" << "8000"
        << QStringList{"OutputWidth = 640/4*4", "OutputHeight = 480/2*2", "OutputChannels = 1",
                       "OutputSamplesPerSec = 8000"};
}

void TestAvisynthScript::userParameters()
{
    QFETCH(QString, size);
    QFETCH(QString, channels);
    QFETCH(QString, rate);
    QFETCH(QStringList, lines);
    const QStringList before = defaultScript(programPlugins(), clipInputs()).split('\n');
    const QStringList after = rewriteUserParameters(before, size, channels, rate);
    // The rewrite changes lines in place and never adds or removes any.
    QCOMPARE(after.size(), before.size());
    QCOMPARE((QStringList{after.at(5), after.at(6), after.at(8), after.at(9)}), lines);
    // The other lines checked here stay as the default script had them.
    for (int i : {0, 1, 2, 3, 4, 7, 10, 11, 13})
        QCOMPARE(after.at(i), before.at(i));
    const QStringList shortScript{"LoadPlugin(x)", "#User parameters", "a", "b", "c", "d"};
    // The rewritten lines lie at index 5 and beyond, so a script too short to hold them comes back
    // unchanged.
    QCOMPARE(rewriteUserParameters(shortScript, size, channels, rate), shortScript);
}

void TestAvisynthScript::userParametersFile()
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/avsifile0.avs";
    QVERIFY(writeScript(path, defaultScript(programPlugins(), clipInputs())));
    QVERIFY(rewriteUserParametersFile(path, "320x240", "Stereo", "44100"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The OutputFrameRate line between height and channels is kept at 21.
    QVERIFY(text.contains("\nOutputWidth = 320/4*4\nOutputHeight = 240/2*2\nOutputFrameRate = 21\n"
                          "OutputChannels = 2\nOutputSamplesPerSec = 44100\n"));
    QVERIFY(text.endsWith("return clip\n"));
    // A missing file makes the rewrite return false.
    QVERIFY(!rewriteUserParametersFile(dir.path() + "/missing.avs", "1x1", "Mono", "8000"));
}

QTEST_MAIN(TestAvisynthScript)
#include "test_avisynth_script.moc"
