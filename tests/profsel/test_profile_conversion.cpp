// Every format of the catalogue converts a short clip with its profile's default
// settings through the encoder helper into a file with the expected codecs.
// The conversions run in parallel before the rows are checked, from a program
// folder of the test's own, on as many workers as the test reserves from ctest.
#include "profiles/catalogue.h"
#include "profiles/profile_loader.h"
#include "settings/codectables.h"
#include "settings/encoderarguments.h"
#include "tests/support/program_folder.h"

#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Time limit for each process in run; a process still running after it is killed.
constexpr int conversionTimeoutMs = 120000;
// Conversions at once: the test's PROCESSORS property in CMakeLists.txt reserves as many.
constexpr int conversionWorkers = 4;

// One entry per catalogue format. initTestCase fills the inputs before any worker starts, and each
// worker then writes only the result fields of the entries it takes.
struct Conversion
{
    int key = 0;
    QStringList args;
    QString output;
    QString expectedVideo; // "" for an audio format
    QString expectedAudio;
    // Stays -1 unless the helper exited normally.
    int exitCode = -1;
    // Only the last 600 bytes of the helper's standard error are kept, for the failure message.
    QByteArray helperErrors;
    // The first video and the first audio codec that ffprobe lists for the output; they stay empty
    // if there is none.
    QString videoFound;
    QString audioFound;
};

// The codec name ffprobe reports for a file written by each encoder.
QString probedName(const QString &encoder)
{
    // Encoders missing from the table map to themselves, so "mpeg4" expects "mpeg4".
    static const QHash<QString, QString> names{
        {"libx264", "h264"},   {"libxvid", "mpeg4"},        {"msmpeg4", "msmpeg4v3"},
        {"flv", "flv1"},       {"h263p", "h263"},           {"libmp3lame", "mp3"},
        {"libfaac", "aac"},    {"libopencore_amrnb", "amr_nb"}};
    return names.value(encoder, encoder);
}

// The text is the item at the profile's current index, or an empty text when that index is outside
// the list, since QList::value returns a default.
ComboState comboOf(const profiles::SettingList &list)
{
    return {list.items.value(list.current), list.current, list.items};
}

// The audio-only category gets an empty aspect state. Every other category gets the three aspect
// choices with "default" chosen.
ComboState aspectFor(int category)
{
    if (category == catalogue::audioOnlyCategory)
        return {};
    return {"default", 0, {"default", "4:3", "16:9"}};
}

// Runs a program to the end, or kills it after the time limit. Any exit that is not normal, such
// as a crash or a kill, is reported as -1. Returns everything the program wrote to standard
// output.
QByteArray run(const QString &program, const QStringList &args, int *exitCode = nullptr,
               QByteArray *errors = nullptr)
{
    QProcess process; // in the working directory: the test's program folder
    process.start(program, args);
    if (!process.waitForFinished(conversionTimeoutMs)) {
        process.kill();
        process.waitForFinished();
    }
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    if (errors)
        *errors = process.readAllStandardError().right(600);
    return process.readAllStandardOutput();
}

// Runs the encoder helper from the program folder, then asks ffprobe for each stream as a CSV
// line. Lines are read as name then type, for example "h264,video".
void convertAndProbe(Conversion &c)
{
    run(programfolder::path() + QStringLiteral("/zumo-08"), c.args, &c.exitCode, &c.helperErrors);
    const QByteArray streams = run("ffprobe", {"-v", "error", "-show_entries",
                                               "stream=codec_type,codec_name", "-of", "csv=p=0",
                                               c.output});
    for (const QByteArray &line : streams.split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(',');
        // Lines with fewer than two fields, such as the empty one after the last newline, are
        // skipped.
        if (fields.size() < 2)
            continue;
        if (fields.at(1) == "video" && c.videoFound.isEmpty())
            c.videoFound = QString::fromLatin1(fields.at(0));
        if (fields.at(1) == "audio" && c.audioFound.isEmpty())
            c.audioFound = QString::fromLatin1(fields.at(0));
    }
}

} // namespace

class ProfileConversionTest final : public QObject
{
    Q_OBJECT

    TestProgramFolder programFolder;
    // Holds the clip and every output, and is removed with the test object.
    QTemporaryDir work;
    // Filled once in initTestCase; the data rows and test rows index into it.
    std::vector<Conversion> conversions;

private slots:
    void initTestCase()
    {
        // A 0.4-second clip, 320x240 at 25 fps, with a stereo 440 Hz tone: mpeg4 video and PCM
        // audio in Matroska. It is short so that every format converts quickly.
        QVERIFY(work.isValid());
        const QString clip = work.filePath("clip.mkv");
        int made = -1;
        run("ffmpeg", {"-hide_banner", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                       "testsrc=size=320x240:rate=25:duration=0.4", "-f", "lavfi", "-i",
                       "sine=f=440:sample_rate=44100:duration=0.4", "-ac", "2", "-c:v", "mpeg4",
                       "-c:a", "pcm_s16le", clip},
            &made);
        // Without the clip, no conversion can run, so the whole test case stops here.
        QCOMPARE(made, 0);

        for (const catalogue::Format *f = catalogue::formatsBegin(); f != catalogue::formatsEnd(); ++f) {
            // The profile path is relative to the working directory, which is the test's program
            // folder.
            const profiles::LoadedProfile p = profiles::readProfileFile(
                QStringLiteral("profile/") + QString::fromUtf8(f->profileFile));
            QVERIFY2(p.loaded, f->profileFile);
            // A key splits into category and format: key 706 is category 7, format 6.
            const int category = f->key / 100;
            // Builds the choices the window would show after picking this format: the category,
            // the format's item text and index, every list at its profile's default, and the
            // aspect for the category.
            const SettingsSnapshot defaults{
                {QString(), category, {}}, {QString::fromUtf8(f->itemText), f->key % 100, {}},
                comboOf(p.vcodec),         comboOf(p.vsize),
                comboOf(p.vbitrate),       comboOf(p.vframeRate),
                aspectFor(category),       comboOf(p.acodec),
                comboOf(p.asampleRate),    comboOf(p.abitrate),
                comboOf(p.achannels)};
            Conversion c;
            c.key = f->key;
            // The key in the name keeps outputs apart where formats share a label.
            c.output = work.filePath(QStringLiteral("out%1.%2").arg(f->key).arg(QString::fromLatin1(f->label).toLower()));
            c.args = buildEncoderArguments(defaults, {clip, "320x240", c.output, {}}).args;
            const QStringList video = codectables::videoCodecArguments(defaults.vcodec.text);
            // An empty video argument list means an audio format, which expects no video stream.
            // Otherwise, the first argument is the encoder: "libx264" expects "h264".
            c.expectedVideo = video.isEmpty() ? QString() : probedName(video.first());
            c.expectedAudio = probedName(codectables::audioCodecName(defaults.acodec.text));
            conversions.push_back(c);
        }

        // Each post-increment hands exactly one worker a distinct index; a worker stops once the
        // index passes the end.
        std::atomic<size_t> next{0};
        std::vector<std::thread> workers;
        // Between one and four workers, even if idealThreadCount reports less than one.
        const int count = qBound(1, QThread::idealThreadCount(), conversionWorkers);
        for (int i = 0; i < count; ++i)
            workers.emplace_back([&] {
                for (size_t n = next++; n < conversions.size(); n = next++)
                    convertAndProbe(conversions[n]);
            });
        // All conversions must end before the data rows read their results.
        for (std::thread &t : workers)
            t.join();
    }

    void convertsWithDefaults_data()
    {
        QTest::addColumn<int>("index");
        for (size_t i = 0; i < conversions.size(); ++i)
            QTest::newRow(catalogue::findFormat(conversions[i].key)->itemText) << int(i);
    }
    void convertsWithDefaults()
    {
        QFETCH(int, index);
        const Conversion &c = conversions[size_t(index)];
        // On failure, the message shows the helper's arguments and the tail of its error output.
        QVERIFY2(c.exitCode == 0, qPrintable(c.args.join(' ') + "\n" + c.helperErrors));
        QCOMPARE(c.videoFound, c.expectedVideo);
        QCOMPARE(c.audioFound, c.expectedAudio);
    }
};

QTEST_GUILESS_MAIN(ProfileConversionTest)
#include "test_profile_conversion.moc"
