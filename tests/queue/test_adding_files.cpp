/*
 * Checks the helpers used when files join the queue: the open-dialog filter, refused extensions,
 * splitting a source path, resolving the output folder box, megabyte text, and how fillNewRow
 * fills a new ConversionJob row from probe facts and the chosen settings. Each data-driven slot
 * fetches its _data columns and compares the result of one call. Cases share no state, since each
 * builds its own ProbeRecord, SettingsSnapshot and job.
 */
#include "queue/addingfiles.h"
#include "rows/conversionjob.h"
#include "rows/proberecord.h"

#include <QtTest>

using namespace addingfiles;

class TestAddingFiles final : public QObject
{
    Q_OBJECT

private slots:
    void filter();
    void refusedExtensions_data();
    void refusedExtensions();
    void splitPath_data();
    void splitPath();
    void outputFolder_data();
    void outputFolder();
    void megabytes();
    void newRowTargets_data();
    void newRowTargets();
    void newRowSourceFacts();
};

void TestAddingFiles::filter()
{
    // The filter holds one dialog entry per line; the preselected filter need only be a prefix of
    // the Matroska entry at index 16.
    const QStringList entries = openFilesFilter().split('\n');
    QCOMPARE(entries.size(), 19);
    QCOMPARE(entries.first(), QStringLiteral("All Files (*.*)"));
    QCOMPARE(entries.at(16), QStringLiteral("Matroska Video Files (*.mkv)"));
    QVERIFY(entries.at(16).startsWith(preselectedFilter()));
    QCOMPARE(entries.last(), QStringLiteral("TOD Video Files (*.tod)"));
}

void TestAddingFiles::refusedExtensions_data()
{
    QTest::addColumn<QString>("ext");
    QTest::addColumn<bool>("refused");
    // Refusal goes by extension, not by kind of file: png is refused while jpeg passes, and an
    // empty extension is refused too.
    for (const char *ext : {"txt", "avs", "png", "docx", "exe", ""})
        QTest::newRow(*ext ? ext : "none") << ext << true;
    for (const char *ext : {"avi", "mkv", "mp3", "dat", "jpeg"})
        QTest::newRow(ext) << ext << false;
}

void TestAddingFiles::refusedExtensions()
{
    QFETCH(QString, ext);
    QFETCH(bool, refused);
    QCOMPARE(isRefusedExtension(ext), refused);
}

void TestAddingFiles::splitPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("parts");
    // The extension comes back lower-cased (AVI gives avi) while the name keeps its case and the
    // folder keeps its trailing slash.
    QTest::newRow("plain") << "/media/Clip.AVI" << QStringList{"Clip.AVI", "avi", "/media/"};
    QTest::newRow("no extension") << "/media/README" << QStringList{"README", "", "/media/"};
    // Only a dot in the last path part counts, and a trailing dot yields no extension.
    QTest::newRow("ends in dot") << "/m/x." << QStringList{"x.", "", "/m/"};
    QTest::newRow("dotted folder") << "/my.folder/clip" << QStringList{"clip", "", "/my.folder/"};
    // A bare name with no slash keeps the folder passed as the second argument of splitSourcePath.
    QTest::newRow("no folder keeps previous") << "clip.mp4" << QStringList{"clip.mp4", "mp4", "/prev/"};
}

void TestAddingFiles::splitPath()
{
    QFETCH(QString, path);
    QFETCH(QStringList, parts);
    const SourceParts got = splitSourcePath(path, "/prev/");
    QCOMPARE((QStringList{got.fileName, got.fileExt, got.sourceFolder}), parts);
}

void TestAddingFiles::outputFolder_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("folder");
    // Empty means the home folder; any path without a leading slash, tmp included, goes under
    // home, and every result ends in one slash.
    QTest::newRow("empty is the home folder") << "" << QDir::homePath() + "/";
    QTest::newRow("relative under home") << "out/x" << QDir::homePath() + "/out/x/";
    QTest::newRow("tmp under home") << "tmp" << QDir::homePath() + "/tmp/";
    QTest::newRow("adds slash") << "/home/u/Videos" << "/home/u/Videos/";
    QTest::newRow("keeps slash") << "/home/u/Videos/" << "/home/u/Videos/";
}

void TestAddingFiles::outputFolder()
{
    QFETCH(QString, box);
    QFETCH(QString, folder);
    QCOMPARE(outputFolderFromBox(box), folder);
}

void TestAddingFiles::megabytes()
{
    // 1572864 is 1.5 * 1048576, so the text is bytes divided by 1024 squared, printed with three
    // decimals.
    QCOMPARE(megabytesOfBytes(1572864), QStringLiteral("1.500"));
    QCOMPARE(megabytesOfBytes(1), QStringLiteral("0.000"));
}

void TestAddingFiles::newRowTargets_data()
{
    // Estimate = (video + audio kb/s) * 600 s / 8 / 1024, so the profile row gives (1000 + 128) *
    // 600 / 8 / 1024 = 82.617; the fps and K suffixes are stripped from the targets.
    QTest::addColumn<QStringList>("choices"); // VSize, VframeRate, VBitrate, ABitrate
    // TargetSize, TargetFrameRate, TargetVideoBitrate, TargetAudioBitrate, EstimatedSize, size column
    QTest::addColumn<QStringList>("targets");
    QTest::newRow("profile values")
        << QStringList{"320x240", "25fps", "1000K", "128K"}
        << QStringList{"320x240", "25", "1000", "128", "82.617", "82.6MB"};
    // Auto takes the source's 1411 kb/s, so (1411 + 128) * 600 / 8 / 1024 = 112.720, while an Auto
    // audio bitrate counts as 64 in the next row.
    QTest::newRow("auto takes the source")
        << QStringList{"Auto", "Auto", "Auto", "128K"}
        << QStringList{"640x480", "29.97", "1411", "128", "112.720", "112.7MB"};
    QTest::newRow("auto audio counts 64")
        << QStringList{"640x480", "29.97fps", "1000K", "Auto"}
        << QStringList{"640x480", "29.97", "1000", "64", "77.930", "77.9MB"};
    // Only the exact word Auto takes the source: lower-case auto stays as text and adds no video
    // bitrate, so 128 * 600 / 8 / 1024 = 9.375, which the size column cuts to 9.3 rather than
    // rounding.
    QTest::newRow("lower-case auto is no Auto")
        << QStringList{"auto", "auto", "auto", "128K"}
        << QStringList{"auto", "auto", "auto", "128", "9.375", "9.3MB"};
}

void TestAddingFiles::newRowTargets()
{
    QFETCH(QStringList, choices);
    QFETCH(QStringList, targets);
    ProbeRecord probe;
    probe.frameSize = "640x480";
    probe.frameRate = "29.97";
    probe.totalBitrate = "1411";
    probe.durationSeconds = "600";
    SettingsSnapshot settings;
    settings.vsize.text = choices.at(0);
    settings.vframeRate.text = choices.at(1);
    settings.vbitrate.text = choices.at(2);
    settings.abitrate.text = choices.at(3);
    ConversionJob job("a.avi", "00:10:00", "a.mp4");
    fillNewRow(job, probe, settings);
    const QStringList got{job.original(TargetSizeRole),         job.original(TargetFrameRateRole),
                          job.original(TargetVideoBitrateRole), job.original(TargetAudioBitrateRole),
                          job.original(EstimatedSizeRole),      job.text(SizeColumn)};
    QCOMPARE(got, targets);
    // fillNewRow writes the estimate and the audio target back into the probe record as well as
    // onto the row.
    QCOMPARE(probe.estimatedSizeMB, targets.at(4));
    QCOMPARE(probe.targetAudioBitrate, targets.at(3));
}

// An audio-only source: besides the empty target size, the probe facts and the audio codec choice
// reach the row unchanged.
void TestAddingFiles::newRowSourceFacts()
{
    ProbeRecord probe;
    probe.fileExt = "mp3";
    probe.frameSize = "";
    probe.audioCodec = "mp3";
    probe.totalBitrate = "192";
    probe.fileSizeMB = "4.219";
    probe.formatLabel = "WAV";
    probe.durationSeconds = "180";
    probe.durationExact = "180.5";
    probe.audioBitrate = "192";
    SettingsSnapshot settings;
    settings.vsize.text = "Auto";
    settings.acodec.text = "pcm_s16le";
    ConversionJob job("a.mp3", "00:03:00", "a.wav");
    fillNewRow(job, probe, settings);
    QCOMPARE(job.original(SourceFormatRole), QStringLiteral("mp3"));
    QCOMPARE(job.original(SourceFrameSizeRole), QString());
    QCOMPARE(job.original(TargetSizeRole), QString()); // no video: "Auto" gives ""
    QCOMPARE(job.original(SourceFileSizeRole), QStringLiteral("4.219"));
    QCOMPARE(job.original(FormatLabelRole), QStringLiteral("WAV"));
    QCOMPARE(job.original(TargetAudioCodecRole), QStringLiteral("pcm_s16le"));
    QCOMPARE(job.original(DurationSecondsRole), QStringLiteral("180"));
    QCOMPARE(job.original(DurationExactRole), QStringLiteral("180.5"));
    QCOMPARE(job.original(SourceAudioBitrateRole), QStringLiteral("192"));
}

// QTEST_MAIN supplies main; the moc include is needed because the Q_OBJECT class is declared in
// this source file.
QTEST_MAIN(TestAddingFiles)
#include "test_adding_files.moc"
