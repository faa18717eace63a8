// End to end: generated clips added through the window, each with its own format,
// converted in one batch by the encoder helper; the outputs are read back with
// ffprobe. A row whose output is its source under another name is refused. Files
// added slowly, with the progress window hidden, are each converted once.
#include "app/mainwindow.h"
#include "app/openprogress.h"
#include "queue/batchrunner.h"
#include "tests/support/gated_prober.h"
#include "tests/support/named_widget.h"
#include "platform/fakesystemshutdown.h"
#include "platform/linuxprocessgroupcontrol.h"
#include "rows/conversionjob.h"
#include "tests/support/program_folder.h"
#include "tests/support/toolrun.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>

#include <unistd.h>

#include <memory>

namespace {

// SHA-1 of the whole file's contents. The open result is not checked, so a file that cannot be
// read hashes as empty data.
QByteArray digest(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
}

} // namespace

// Each test builds its own window, services and program folder as locals, so nothing is shared
// between the two tests but the temporary folder.
class BatchConvertTest final : public QObject
{
    Q_OBJECT

    QTemporaryDir scratch;

    template<typename T = QWidget>
    T *widget(MainWindow &window, const char *name) { return namedWidget<T>(window, name); }

private slots:
    void threeFormatsInOneBatch()
    {
        QVERIFY(scratch.isValid());
        TestProgramFolder programFolder; // profiles and presets resolve there
        const QString clips = scratch.filePath("clips");
        const QString out = scratch.filePath("out");
        QVERIFY(QDir().mkpath(clips) && QDir().mkpath(out));
        // ffmpeg's lavfi inputs: a 2-second 320x240 test pattern at 25 fps and a 2-second 440 Hz
        // sine, made stereo. -shortest stops the output at the shorter input.
        const QStringList lavfi{"-hide_banner", "-nostdin", "-v", "error", "-y", "-f", "lavfi",
                                "-i", "testsrc=size=320x240:rate=25:duration=2", "-f", "lavfi",
                                "-i", "sine=f=440:sample_rate=44100:duration=2", "-ac", "2",
                                "-shortest"};
        // The four source clips and their codecs. c.mp4 and d.mp4 are made the same way.
        const struct
        {
            const char *name;
            QStringList codecs;
        } made[] = {{"a.mkv", {"-c:v", "mpeg4", "-c:a", "pcm_s16le"}},
                    {"b.avi", {"-c:v", "mpeg4", "-c:a", "libmp3lame"}},
                    {"c.mp4", {"-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac"}},
                    {"d.mp4", {"-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac"}}};
        for (const auto &clip : made)
            QVERIFY(runTool("ffmpeg", lavfi + clip.codecs << clips + '/' + clip.name) != "failed");

        FakeSystemShutdown shutdown;
        LinuxProcessGroupControl group(QStringLiteral(ZV_PROGRAM_DIR "/holdix"));
        RecordingFolderOpener folders;
        RecordingUrlOpener urls;
        RecordingDetachedStarter starts;
        MainWindow window(nullptr,
                          ShellServices{&folders, &urls, &starts, &group, &shutdown, nullptr});
        window.setEncoderProgram(QStringLiteral(ZV_PROGRAM_DIR "/zumo-08"));
        // Any refused clip fails the test at once.
        window.setAddResultRunner([](errFiledialog &) { QFAIL("a clip was refused"); });
        widget<QLineEdit>(window, "PathLine")->setText(out);
        QTreeWidget *list = widget<QTreeWidget>(window, "treeWidget");
        auto *device = widget<QComboBox>(window, "ProfileDevice");
        auto *format = widget<QComboBox>(window, "ProfileDetails");

        // Xvid AVI, MP4 and MP3; the last clip as MP4 too.
        const struct
        {
            const char *clip;
            const char *category;
            int format;
            const char *video; // expected codec types in the output
            // The fourth row's expected codecs are not checked, because that row must end in an
            // error.
            const char *audio;
        } rows[] = {{"a.mkv", "General Video", 5, "mpeg4", "mp3"},
                    {"b.avi", "General Video", 2, "h264", "aac"},
                    {"c.mp4", "General Audio", 8, "", "mp3"},
                    {"d.mp4", "General Video", 2, "", ""}};
        for (const auto &r : rows) {
            list->setCurrentItem(nullptr);
            // setCurrentIndex does not emit activated, so each activated slot is called by hand
            // with the same value.
            device->setCurrentIndex(device->findText(r.category));
            QMetaObject::invokeMethod(&window, "on_ProfileDevice_activated",
                                      Q_ARG(QString, QString::fromLatin1(r.category)));
            format->setCurrentIndex(r.format);
            QMetaObject::invokeMethod(&window, "on_ProfileDetails_activated", Q_ARG(int, r.format));
            const QStringList files{clips + '/' + r.clip};
            // The chooser returns only this row's clip, so each pass adds exactly one row with the
            // profile just picked.
            window.setOpenFilesChooser([files] { return files; });
            QSignalSpy added(&window, &MainWindow::filesAdded);
            QMetaObject::invokeMethod(&window, "on_actionOpen_triggered");
            // Waits up to 60 s for the window to report the file as added before the next profile
            // is chosen.
            QVERIFY(added.wait(60000));
        }
        QCOMPARE(list->topLevelItemCount(), 4);

        // The last row would write over its own source through a hard link.
        const QString source = clips + "/d.mp4";
        const QString link = out + "/d-link.mp4";
        // The hard link in the output folder is a second name for the source's data, and ::link
        // returns 0 on success.
        QCOMPARE(::link(QFile::encodeName(source).constData(), QFile::encodeName(link).constData()),
                 0);
        auto *last = ConversionJob::from(list->topLevelItem(3));
        QStringList args = last->encoderArgs();
        // The last encoder argument is the output path, so replacing it points the output at the
        // link.
        args.last() = link;
        last->setEncoderArgs(args);
        // The hash taken before converting shows afterwards that the source was not written to.
        const QByteArray before = digest(source);

        QMetaObject::invokeMethod(&window, "on_ConvertePushButton_clicked");
        auto *stop = widget(window, "StopConvertePushButton");
        QTRY_VERIFY_WITH_TIMEOUT(!stop->isEnabled(), 180000);

        const QString log = widget<QTextEdit>(window, "textEdit")->toPlainText();
        for (int i = 0; i < 3; ++i) {
            auto *job = ConversionJob::from(list->topLevelItem(i));
            // A failure message names the row and shows the last 2000 characters of the log.
            QVERIFY2(job->data(StatusColumn, StatusWordRole).toString() == "finished",
                     qPrintable(job->text(NameColumn) + "\n" + log.right(2000)));
            const QString output = job->outputPath();
            const QByteArray streams =
                runTool("ffprobe", {"-v", "error", "-show_entries", "stream=codec_name:format=duration",
                                "-of", "default=nw=1:nk=1", output});
            QVERIFY2(streams != "failed", qPrintable(output));
            QVERIFY2(streams.contains(rows[i].audio), streams.constData());
            // An empty expected video codec means the output must have no h264 or mpeg4 stream, as
            // for the audio-only row.
            if (*rows[i].video)
                QVERIFY2(streams.contains(rows[i].video), streams.constData());
            else
                QVERIFY2(!streams.contains("h264") && !streams.contains("mpeg4"),
                         streams.constData());
            const double seconds = streams.trimmed().split('\n').last().toDouble();
            // The 2-second sources must give outputs between 1.5 and 2.6 seconds long.
            QVERIFY2(seconds > 1.5 && seconds < 2.6, streams.constData());
        }
        // The hard-linked row is refused as an error, its source is unchanged and the log names
        // it.
        QCOMPARE(last->data(StatusColumn, StatusWordRole).toString(), QStringLiteral("error"));
        QCOMPARE(digest(source), before);
        QVERIFY(log.contains("d.mp4: error:"));
        QCOMPARE(shutdown.powerOffCalls, 0);
    }

    // Files are described slowly; the progress window is hidden with Escape; Delete
    // and Convert meanwhile change nothing, and Convert pressed again during the
    // batch neither: every file is converted once, into a readable file.
    void slowAddingThenConvertTwice()
    {
        QVERIFY(scratch.isValid());
        TestProgramFolder programFolder;
        const QString clips = scratch.filePath("slow-clips");
        const QString out = scratch.filePath("slow-out");
        QVERIFY(QDir().mkpath(clips) && QDir().mkpath(out));
        QStringList files;
        for (const char *name : {"a.mkv", "b.mkv", "c.mkv"}) {
            files << clips + '/' + name;
            QVERIFY(runTool("ffmpeg", {"-hide_banner", "-nostdin", "-v", "error", "-y", "-f",
                                       "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=1",
                                       "-f", "lavfi", "-i", "sine=f=440:duration=1", "-c:v",
                                       "mpeg4", "-c:a", "libmp3lame", "-shortest", files.last()})
                    != "failed");
        }

        FakeSystemShutdown shutdown;
        // Here holdix is taken from the test's own program folder, and no second argument is
        // given.
        LinuxProcessGroupControl group(programFolder.filePath("holdix"));
        RecordingFolderOpener folders;
        RecordingUrlOpener urls;
        RecordingDetachedStarter starts;
        MainWindow window(nullptr,
                          ShellServices{&folders, &urls, &starts, &group, &shutdown, nullptr});
        // The window's encoder is the prober's program, which runs zumo-08. Rows appear only as
        // the test calls release for each file.
        const GatedProber prober(scratch.filePath("slow-prober"),
                                 programFolder.filePath("zumo-08"));
        window.setEncoderProgram(prober.program());
        window.setAddResultRunner([](errFiledialog &) { QFAIL("a clip was refused"); });
        window.setOpenFilesChooser([files] { return files; });
        widget<QLineEdit>(window, "PathLine")->setText(out);
        QTreeWidget *list = widget<QTreeWidget>(window, "treeWidget");
        auto *stop = widget(window, "StopConvertePushButton");
        const auto press = [&window](const char *slot) {
            QVERIFY(QMetaObject::invokeMethod(&window, slot));
        };

        QSignalSpy added(&window, &MainWindow::filesAdded);
        // AddFile uses the chooser, which returns all three files, but only the first is released.
        press("on_AddFile_clicked");
        prober.release(files.at(0));
        QTRY_COMPARE_WITH_TIMEOUT(list->topLevelItemCount(), 1, 30000);
        openProgress *progress = nullptr;
        // The visible progress window is found among the top-level widgets.
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<openProgress *>(top); dialog && dialog->isVisible())
                progress = dialog;
        QVERIFY(progress);
        // Escape hides the progress window while the other two files are still being added.
        QTest::keyClick(progress, Qt::Key_Escape);
        QVERIFY(!progress->isVisible());

        // While files are still being added, Delete, DelFile and Convert remove no row and start
        // no batch, so Stop stays disabled.
        list->setCurrentItem(list->topLevelItem(0));
        QTest::keyClick(&window, Qt::Key_Delete);
        press("on_DelFile_clicked");
        press("on_ConvertePushButton_clicked");
        QCOMPARE(list->topLevelItemCount(), 1);
        QVERIFY(!stop->isEnabled());

        prober.release(files.at(1));
        prober.release(files.at(2));
        // One filesAdded signal comes once both remaining files are released, and the list then
        // holds all three.
        QVERIFY(added.wait(30000));
        QCOMPARE(list->topLevelItemCount(), 3);

        // rowStarted carries the row index as its first argument.
        QSignalSpy started(&window.batch(), &BatchRunner::rowStarted);
        // Convert is pressed three times: to start the batch (Stop is enabled right away), before
        // any row has started, and after the first row has started.
        press("on_ConvertePushButton_clicked");
        QVERIFY(stop->isEnabled());
        press("on_ConvertePushButton_clicked");
        QTRY_VERIFY_WITH_TIMEOUT(!started.isEmpty(), 30000);
        press("on_ConvertePushButton_clicked");
        QTRY_VERIFY_WITH_TIMEOUT(!stop->isEnabled(), 180000);

        const QString log = widget<QTextEdit>(window, "textEdit")->toPlainText();
        // Exactly three starts, in row order, show that the extra presses started nothing.
        QCOMPARE(started.size(), 3);
        QStringList outputs;
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(started.at(i).at(0).toInt(), i);
            auto *job = ConversionJob::from(list->topLevelItem(i));
            QVERIFY2(job->data(StatusColumn, StatusWordRole).toString() == "finished",
                     qPrintable(job->text(NameColumn) + "\n" + log.right(2000)));
            // Each row's encoder arguments name the file that was added in its place.
            QCOMPARE(argumentSourcePath(job->encoderArgs()), files.at(i));
            const QString output = job->outputPath();
            outputs << QFileInfo(output).fileName();
            const QByteArray duration =
                runTool("ffprobe", {"-v", "error", "-show_entries", "format=duration", "-of",
                                    "default=nw=1:nk=1", output});
            QVERIFY2(duration != "failed", qPrintable(output));
            const double seconds = duration.trimmed().toDouble();
            // The 1-second sources must give outputs between 0.5 and 1.6 seconds long.
            QVERIFY2(seconds > 0.5 && seconds < 1.6, duration.constData());
        }
        outputs.sort();
        // The output folder holds exactly the three outputs, with no extra files from repeated
        // runs.
        QCOMPARE(QDir(out).entryList(QDir::Files, QDir::Name), outputs);
        QCOMPARE(shutdown.powerOffCalls, 0);
    }
};

QTEST_MAIN(BatchConvertTest)
#include "test_batchrun_convert.moc"
