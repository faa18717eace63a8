// Adding files into the main window through the real encoder helper: rows with
// their facts, argument lists and scripts, refused files, unique output names, drops.
#include "app/mainwindow.h"
#include "tests/support/named_widget.h"
#include "rows/conversionjob.h"
#include "tests/support/gated_prober.h"
#include "tests/support/list_actions.h"
#include "tests/support/program_folder.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {


// Runs ffmpeg from the PATH with no banner, no stdin and errors only, overwriting the target,
// which goes last. It is true only if ffmpeg ends within 60 s with exit code 0.
bool makeClip(const QString &path, const QStringList &args)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 QStringList{"-hide_banner", "-nostdin", "-v", "error", "-y"} + args << path);
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0;
}

// `setCurrentIndex` does not emit `activated`, so filling a list this way never runs the window's
// activation slots.
void fill(QComboBox *box, const QStringList &items, int current)
{
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(current);
}

// What the add-result runner recorded, in place of showing the dialog. `failed` is the dialog's
// text split at line ends, so a name that holds a line end shows up as two entries.
struct AddResult
{
    bool shown = false;
    QString added;
    QString failedLabel;
    QStringList failed;
};

} // namespace

class AddingTest final : public QObject
{
    Q_OBJECT

    QTemporaryDir scratch;
    // Folder of the clips generated once in `initTestCase`, shared by every test.
    QString clips;  // generated sources
    // Emptied and made again before each test, so output-name checks start from nothing.
    QString output; // the output folder box
    // Made new in each `init` with an empty tmp folder, so script numbers start again from 0.
    std::unique_ptr<TestProgramFolder> programFolder;
    std::unique_ptr<MainWindow> window;
    // Reset in each `init`; filled only when an operation refuses files.
    AddResult result;

    template<typename T = QWidget>
    T *widget(const char *name) const { return namedWidget<T>(*window, name); }
    // The file list; each of its top-level items is one row.
    QTreeWidget *list() const { return widget<QTreeWidget>("treeWidget"); }
    QTreeWidgetItem *row(int i) const { return list()->topLevelItem(i); }
    QString clip(const char *name) const { return clips + QLatin1Char('/') + QLatin1String(name); }

    // Adds the files and waits for the operation to end, as a user waits with the
    // window blocked.
    void addByDialog(const QStringList &files)
    {
        // The chooser hands back the given files instead of opening a file dialog. The operation
        // runs in the background: it is still marked as adding right after it starts, with an
        // application-modal progress window, until `filesAdded` comes within 60 s.
        window->setOpenFilesChooser([files] { return files; });
        QSignalSpy added(window.get(), &MainWindow::filesAdded);
        window->on_actionOpen_triggered();
        QVERIFY(window->isAddingFiles());
        QCOMPARE(window->openProgressDialog().windowModality(), Qt::ApplicationModal);
        QVERIFY(added.wait(60000));
        QVERIFY(!window->isAddingFiles());
    }

    void drop(const QList<QUrl> &urls)
    {
        QMimeData data;
        data.setUrls(urls);
        // Drops the URLs at (20, 120) as a copy with the left button, then waits up to 60 s for
        // the operation that starts to end.
        QDropEvent event(QPointF(20, 120), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QSignalSpy added(window.get(), &MainWindow::filesAdded);
        window->dropEvent(&event);
        QVERIFY(added.wait(60000));
    }

    // Starts adding the files through the gated prober, lets the first one be
    // described and added, and hides the progress window with Escape.
    void startAddingAndHideProgress(const GatedProber &prober, const QStringList &files,
                                    int rowsBefore)
    {
        // The window probes through the gated prober. Only the first file is released, so exactly
        // one row appears and the second file stays pending.
        window->setEncoderProgram(prober.program());
        window->setOpenFilesChooser([files] { return files; });
        window->on_actionOpen_triggered();
        QVERIFY(window->isAddingFiles());
        prober.release(files.first());
        QTRY_COMPARE_WITH_TIMEOUT(list()->topLevelItemCount(), rowsBefore + 1, 30000);
        openProgress &progress = window->openProgressDialog();
        QVERIFY(progress.isVisible());
        // Escape hides the progress window, but the adding goes on.
        QTest::keyClick(&progress, Qt::Key_Escape);
        QVERIFY(!progress.isVisible());
        QVERIFY(window->isAddingFiles());
    }

    // Each row runs its own source into its own output.
    void verifyRowsRunTheirOwnFiles(const QStringList &sources)
    {
        QCOMPARE(list()->topLevelItemCount(), sources.size());
        for (int i = 0; i < sources.size(); ++i) {
            const QStringList args = ConversionJob::from(row(i))->encoderArgs();
            // The source after "-i" must be the row's own file, and the last argument must be the
            // output folder joined with the name in the row's output column.
            QCOMPARE(argumentSourcePath(args), sources.at(i));
            QCOMPARE(args.value(args.size() - 1),
                     output + QLatin1Char('/') + row(i)->text(OutputFileColumn));
        }
    }

    // The MP4 format with its settings lists as a profile of it could hold them.
    void chooseMp4Profile()
    {
        // Selects index 2 and calls the slot directly, because `setCurrentIndex` alone does not
        // emit `activated`.
        widget<QComboBox>("ProfileDetails")->setCurrentIndex(2); // "MP4 - MPEG-4 Video(*.mp4)"
        window->on_ProfileDetails_activated(2);
        // The lists are then refilled by hand, so every test builds from the same known items and
        // current indices.
        fill(widget<QComboBox>("Vcodec"), {"MPEG-4", "Xvid"}, 0);
        fill(widget<QComboBox>("VSize"), {"Auto", "320x240"}, 0);
        fill(widget<QComboBox>("VBitrate"), {"Auto", "768K"}, 1);
        fill(widget<QComboBox>("VframeRate"), {"Auto", "25fps"}, 1);
        fill(widget<QComboBox>("Vaspect"), {"default", "4:3", "16:9"}, 0);
        fill(widget<QComboBox>("Acodec"), {"mp3"}, 0);
        fill(widget<QComboBox>("ASamplerate"), {"44100", "48000"}, 0);
        fill(widget<QComboBox>("ABitrate"), {"64K"}, 0);
        fill(widget<QComboBox>("AChannels"), {"Mono", "Stereo"}, 1);
        // The activation must have made MP4 the current format.
        QCOMPARE(window->probe.formatLabel, QStringLiteral("MP4"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(scratch.isValid());
        clips = scratch.filePath(QStringLiteral("clips"));
        QVERIFY(QDir().mkpath(clips));
        // A 2 s, 320x240, 25 fps clip with MPEG-4 video and a 440 Hz MP3 tone, cut to the shorter
        // stream.
        const QStringList video{"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=2",
                                "-f", "lavfi", "-i", "sine=frequency=440:duration=2",
                                "-c:v", "mpeg4", "-c:a", "libmp3lame", "-shortest"};
        QVERIFY(makeClip(clip("clip.avi"), video));
        // A 3 s, 640x480 clip at 30000/1001 fps with no audio, in an MP4 file.
        QVERIFY(makeClip(clip("ntsc.mp4"),
                         {"-f", "lavfi", "-i", "testsrc=size=640x480:rate=30000/1001:duration=3",
                          "-c:v", "mpeg4"}));
        // A 1.5 s WAV with no video.
        QVERIFY(makeClip(clip("tone.wav"), {"-f", "lavfi", "-i", "sine=duration=1.5"}));
        // Copies of the AVI under other names give tests sources with the same content but base
        // names and extensions chosen for collision cases.
        QFile::copy(clip("clip.avi"), clip("same.mp4"));
        QFile::copy(clip("clip.avi"), clip("held1.avi"));
        QFile::copy(clip("clip.avi"), clip("held2.avi"));
        QFile::copy(clip("clip.avi"), clip("held1.mkv"));
        QFile::copy(clip("clip.avi"), clip("clip.mkv"));
        QFile::copy(clip("clip.avi"), clip("d.avi"));
        QFile::copy(clip("clip.avi"), clip("d.mp4"));
        // A text file and 4096 bytes of 'x' under a media extension: both are files the helper
        // refuses.
        QFile notes(clip("notes.txt"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("not media");
        QFile broken(clip("broken.mp4"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write(QByteArray(4096, 'x'));
    }

    void init()
    {
        programFolder = std::make_unique<TestProgramFolder>(); // with an empty tmp
        output = scratch.filePath(QStringLiteral("out"));
        // The output folder is removed and made again so files from earlier tests never affect
        // name choices.
        QDir(output).removeRecursively(); // each test starts with an empty output folder
        QDir().mkpath(output);
        window = std::make_unique<MainWindow>();
        result = AddResult();
        // The result dialog is not shown. Its two labels and its failed-file text are copied into
        // `result`, and `shown` marks that it was run.
        window->setAddResultRunner([this](errFiledialog &dialog) {
            result.shown = true;
            result.added = dialog.findChild<QLabel *>(QStringLiteral("successLabel"))->text();
            result.failedLabel = dialog.findChild<QLabel *>(QStringLiteral("errorLabel"))->text();
            result.failed = dialog.failedFilesText().split(QLatin1Char('\n'));
        });
        widget<QLineEdit>("PathLine")->setText(output);
        // Each test starts from the MP4 settings made by `chooseMp4Profile`.
        chooseMp4Profile();
    }

    void cleanup()
    {
        // The window goes before the program folder it uses.
        window.reset();
        programFolder.reset();
    }

    // While files are added, also with the progress window hidden, nothing changes
    // the list or starts a batch; the files still to come get rows of their own.
    void listIsHeldWhileFilesAreAdded_data()
    {
        QTest::addColumn<QString>("action");
        // One data row per action tried while files are being added.
        for (const char *action :
             {"add", "drop", "delete key", "remove", "clear", "convert", "settings", "edit"})
            QTest::newRow(action) << QString::fromLatin1(action);
    }
    void listIsHeldWhileFilesAreAdded()
    {
        QFETCH(QString, action);
        QTemporaryDir gated;
        // The prober wraps the real helper and describes a file only once that file is released.
        const GatedProber prober(gated.path(), QStringLiteral(ZV_PROGRAM_DIR "/zumo-08"));
        const QStringList files{clip("held1.avi"), clip("held2.avi")};
        startAddingAndHideProgress(prober, files, 0);
        // The current row gives the row-level actions something to act on.
        list()->setCurrentItem(row(0));

        if (action == "add") {
            int asked = 0;
            // The counter shows whether the chooser was asked at all. Zero means the add was
            // refused before any dialog opened.
            window->setOpenFilesChooser([&asked, this] {
                ++asked;
                return QStringList{clip("tone.wav")};
            });
            window->on_AddFile_clicked();
            QCOMPARE(asked, 0);
        } else if (action == "edit") {
            // The edit helper is set to /bin/true, so any run that did start would end at once. No
            // run starting means the click was held.
            window->setEditHelperProgram(QStringLiteral("/bin/true"));
            window->on_editVideo_Trim_clicked();
            QVERIFY(!window->editRun.isRunning());
        } else {
            // Every other action goes through the shared helper. A held "convert" leaves the row's
            // status at "Ready".
            tryListAction(*window, action, clip("tone.wav"));
            if (action == "convert")
                QCOMPARE(row(0)->text(StatusColumn), QStringLiteral("Ready"));
        }
        // Whatever the action was, the list still holds only the first file's row, and the adding
        // goes on.
        QCOMPARE(list()->topLevelItemCount(), 1);
        QVERIFY(window->isAddingFiles());

        QSignalSpy added(window.get(), &MainWindow::filesAdded);
        // Releasing the second file ends the operation. Both rows must then carry their own
        // sources and outputs.
        prober.release(files.last());
        QVERIFY(added.wait(30000));
        verifyRowsRunTheirOwnFiles(files);
    }

    // The held controls look held while files are added, also after an idle refresh
    // with the progress window hidden, and come back when the adding has ended.
    void controlsLookHeldWhileFilesAreAdded()
    {
        QTemporaryDir gated;
        const GatedProber prober(gated.path(), QStringLiteral(ZV_PROGRAM_DIR "/zumo-08"));
        const QStringList files{clip("held1.avi"), clip("held2.avi")};
        startAddingAndHideProgress(prober, files, 0);
        list()->setCurrentItem(row(0));
        // An idle refresh runs while the progress window is hidden; the held controls must stay
        // disabled through it.
        window->checkTimer();
        const char *const held[] = {"AddFile",       "ConvertePushButton", "DelFile",
                                    "CleanFile",     "DeleteButton",       "DeleteAllButton",
                                    "SettingButton", "editVideo",          "editVideo_Trim",
                                    "editVideo_Effect"};
        for (const char *name : held)
            QVERIFY2(!widget(name)->isEnabled(), name);

        QSignalSpy added(window.get(), &MainWindow::filesAdded);
        prober.release(files.last());
        QVERIFY(added.wait(30000));
        // Once `filesAdded` comes, every held control is enabled again.
        for (const char *name : held)
            QVERIFY2(widget(name)->isEnabled(), name);
    }

    // Choosing a format while files are added rebuilds the current row from its own
    // source, never from the file being added.
    void formatChosenWhileAddingKeepsTheRowsSource()
    {
        // A finished first operation leaves row 0 built from clip.avi, so the gated operation
        // starts with one row.
        addByDialog({clip("clip.avi")});
        QTemporaryDir gated;
        const GatedProber prober(gated.path(), QStringLiteral(ZV_PROGRAM_DIR "/zumo-08"));
        const QStringList files{clip("held1.avi"), clip("held2.avi")};
        startAddingAndHideProgress(prober, files, 1);
        list()->setCurrentItem(row(0));
        widget<QComboBox>("ProfileDetails")->setCurrentIndex(3);
        // A new format is chosen while held1.avi is being added. Row 0's argument list must still
        // read its own source.
        window->on_ProfileDetails_activated(3);
        QCOMPARE(argumentSourcePath(ConversionJob::from(row(0))->encoderArgs()), clip("clip.avi"));

        QSignalSpy added(window.get(), &MainWindow::filesAdded);
        prober.release(files.last());
        QVERIFY(added.wait(30000));
        // The list ends with clip.avi followed by the two held files, each in its own row.
        verifyRowsRunTheirOwnFiles(QStringList{clip("clip.avi")} + files);
    }

    // Choosing a row's own format again while files are added keeps the row's output
    // name; a file still to come that wants the same name gets a name of its own.
    void sameFormatWhileAddingKeepsTheRowsName()
    {
        addByDialog({clip("clip.avi")});
        // clip.avi in the MP4 format gets clip.mp4.
        QCOMPARE(row(0)->text(OutputFileColumn), QStringLiteral("clip.mp4"));
        QTemporaryDir gated;
        const GatedProber prober(gated.path(), QStringLiteral(ZV_PROGRAM_DIR "/zumo-08"));
        // clip.mkv also has the base name "clip", so it would want clip.mp4 too.
        const QStringList files{clip("held1.avi"), clip("clip.mkv")};
        startAddingAndHideProgress(prober, files, 1);
        list()->setCurrentItem(row(0));
        auto *formats = widget<QComboBox>("ProfileDetails");
        QCOMPARE(formats->currentIndex(), 2); // the row's MP4
        // Re-activating the current format twice must not renumber the row. Both the output column
        // and the last argument keep clip.mp4.
        for (int again = 0; again < 2; ++again) {
            window->on_ProfileDetails_activated(formats->currentIndex());
            QCOMPARE(row(0)->text(OutputFileColumn), QStringLiteral("clip.mp4"));
            QCOMPARE(ConversionJob::from(row(0))->encoderArgs().last(), output + "/clip.mp4");
        }

        QSignalSpy added(window.get(), &MainWindow::filesAdded);
        prober.release(files.last());
        QVERIFY(added.wait(30000));
        verifyRowsRunTheirOwnFiles(QStringList{clip("clip.avi")} + files);
        QCOMPARE(row(2)->text(NameColumn), QStringLiteral("clip.mkv"));
        // The later clip.mkv row must take a different name from row 0's clip.mp4.
        QVERIFY2(row(2)->text(OutputFileColumn) != QLatin1String("clip.mp4"),
                 qPrintable(row(2)->text(OutputFileColumn)));
    }

    // A row given another format while files are added takes a name that the files
    // still to come never take again.
    void formatChosenWhileAddingKeepsOutputsApart()
    {
        QTemporaryDir gated;
        const GatedProber prober(gated.path(), QStringLiteral(ZV_PROGRAM_DIR "/zumo-08"));
        // Both files have the base name "held1", so they would take the same output name in one
        // format.
        const QStringList files{clip("held1.avi"), clip("held1.mkv")};
        startAddingAndHideProgress(prober, files, 0);
        list()->setCurrentItem(row(0));
        widget<QComboBox>("ProfileDetails")->setCurrentIndex(3);
        window->on_ProfileDetails_activated(3);
        // Row 0 is moved off MP4 while held1.mkv is still to come.
        QVERIFY(window->probe.formatLabel != QLatin1String("MP4"));

        QSignalSpy added(window.get(), &MainWindow::filesAdded);
        prober.release(files.last());
        QVERIFY(added.wait(30000));
        verifyRowsRunTheirOwnFiles(files);
        // The two rows must end with different output names.
        QVERIFY2(row(0)->text(OutputFileColumn) != row(1)->text(OutputFileColumn),
                 qPrintable(row(1)->text(OutputFileColumn)));
    }

    // A generated clip becomes a row with its facts, targets and complete job data.
    void newRowCarriesItsWholeJob()
    {
        addByDialog({clip("clip.avi")});
        QCOMPARE(list()->topLevelItemCount(), 1);
        auto *job = ConversionJob::from(row(0));
        QVERIFY(job);
        QCOMPARE(job->text(NameColumn), QStringLiteral("clip.avi"));
        QCOMPARE(job->text(StatusColumn), QStringLiteral("Ready"));
        // The original column shows the 2 s length as a clock.
        QCOMPARE(job->text(OriginalColumn), QStringLiteral("00:00:02"));
        QCOMPARE(job->text(OutputFileColumn), QStringLiteral("clip.mp4"));
        QCOMPARE(job->checkState(CheckColumn), Qt::Checked);
        QCOMPARE(job->original(SourceFormatRole), QStringLiteral("avi"));
        // The source facts come from the helper's description of the clip made in `initTestCase`.
        QCOMPARE(job->original(SourceFrameSizeRole), QStringLiteral("320x240"));
        QCOMPARE(job->original(SourceVideoCodecRole), QStringLiteral("mpeg4"));
        QCOMPARE(job->original(SourceAudioCodecRole), QStringLiteral("mp3"));
        QCOMPARE(job->original(SourceFrameRateRole), QStringLiteral("25"));
        QCOMPARE(job->original(DisplayRatioRole), QStringLiteral("1.333"));
        QCOMPARE(job->original(FormatLabelRole), QStringLiteral("MP4"));
        // The VSize list stands at "Auto", so the target size is the source's 320x240. The frame
        // rate 25 comes from "25fps", and the bit rates 768 and 64 from "768K" and "64K".
        QCOMPARE(job->original(TargetSizeRole), QStringLiteral("320x240"));
        QCOMPARE(job->original(TargetFrameRateRole), QStringLiteral("25"));
        QCOMPARE(job->original(TargetVideoBitrateRole), QStringLiteral("768"));
        QCOMPARE(job->original(TargetAudioBitrateRole), QStringLiteral("64"));
        QCOMPARE(job->original(DurationSecondsRole), QStringLiteral("2"));
        // 2 s x (768 + 64) kbit/s / 8192 = 0.203125 MB
        QCOMPARE(job->original(EstimatedSizeRole), QStringLiteral("0.203"));
        // The size column rounds the 0.203 MB estimate to one decimal.
        QCOMPARE(job->text(SizeColumn), QStringLiteral("0.2MB"));
        const double sizeMB = QFileInfo(clip("clip.avi")).size() / 1048576.0;
        // The source size is its byte count over 1048576, with three decimals.
        QCOMPARE(job->original(SourceFileSizeRole), QString::number(sizeMB, 'f', 3));

        const QString out = output + QStringLiteral("/clip.mp4");
        // The list follows the settings of `chooseMp4Profile`. "Auto" size becomes "-s 320x240",
        // "MPEG-4" becomes mpeg4, "mp3" becomes libmp3lame, and "Stereo" becomes "-ac 2". The
        // output comes last.
        QCOMPARE(job->encoderArgs(),
                 QStringList({"-i", clip("clip.avi"), "-y", "-s", "320x240", "-b", "768K", "-r",
                              "25", "-vcodec", "mpeg4", "-acodec", "libmp3lame", "-ar", "44100",
                              "-ab", "64K", "-ac", "2", out}));
        // The eleven indices are device, format, then the nine settings lists, matching
        // `chooseMp4Profile`. The format is 2, the bit rate, frame rate and channels are 1, and
        // the rest are 0.
        QCOMPARE(job->comboIndexes(),
                 QStringList({"0", "2", "0", "0", "1", "1", "0", "0", "0", "0", "1"}));
        QCOMPARE(row(0)->data(NameColumn, VcodecItemsRole).toStringList(),
                 QStringList({"MPEG-4", "Xvid"}));
        QCOMPARE(row(0)->data(NameColumn, AChannelsItemsRole).toStringList(),
                 QStringList({"Mono", "Stereo"}));
        // The stored format items match the format list one for one.
        QCOMPARE(row(0)->data(NameColumn, ProfileDetailsItemsRole).toStringList().size(),
                 widget<QComboBox>("ProfileDetails")->count());

        const QString tmp = programFolder->filePath(QStringLiteral("tmp"));
        const QStringList edit = job->editList();
        // The edit list names the source and, as the first row of a fresh program folder, script
        // and picture number 0 in tmp.
        QCOMPARE(edit, QStringList({"1", "0", "1", clip("clip.avi"), tmp + "/avsifile0.avs",
                                    tmp + "/avsifile0.png"}));
        QFile script(edit.at(EditScriptPath));
        QVERIFY(script.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString text = QString::fromLocal8Bit(script.readAll());
        // The script must load a plugin, set two output channels, open the source, crop the full
        // 320x240 frame and trim.
        QVERIFY(text.startsWith(QStringLiteral("LoadPlugin(\"\"\"")));
        QVERIFY(text.contains(QStringLiteral("OutputChannels = 2\n")));
        QVERIFY(text.contains(QStringLiteral("FFmpegSource2(\"\"\"%1\"\"\"").arg(clip("clip.avi"))));
        QVERIFY(text.contains(QStringLiteral("clip = clip.Crop(0, 0, 320, 240)\n")));
        QVERIFY(text.contains(QStringLiteral("clip = clip.Trim(0, 42)\n")));

        // After the operation: last row current, adding state cleared, dialogs closed.
        QCOMPARE(list()->currentItem(), row(0));
        // After the operation the probe's file name and extension are cleared.
        QVERIFY(window->probe.fileName.isEmpty() && window->probe.fileExt.isEmpty());
        QVERIFY(!window->openProgressDialog().isVisible());
        // Nothing was refused, so the result dialog never ran.
        QVERIFY(!result.shown);
        QVERIFY(widget<QWidget>("ConvertePushButton")->isEnabled());
        // The helper's description, with its "Duration:" line, is written to the log.
        QVERIFY(widget<QTextEdit>("textEdit")->toPlainText().contains(QStringLiteral("Duration:")));
    }

    // Rows of one operation take script numbers one after another; a number in use is skipped.
    void scriptsAreNeverShared()
    {
        const QString tmp = programFolder->filePath(QStringLiteral("tmp"));
        QDir().mkpath(tmp);
        // An existing avsifile0.avs makes number 0 taken, so this operation's three rows must take
        // 1, 2 and 3.
        QFile taken(tmp + QStringLiteral("/avsifile0.avs"));
        QVERIFY(taken.open(QIODevice::WriteOnly));
        taken.close();
        addByDialog({clip("clip.avi"), clip("tone.wav"), clip("ntsc.mp4")});
        QCOMPARE(list()->topLevelItemCount(), 3);
        QStringList scripts;
        for (int i = 0; i < 3; ++i)
            scripts << QFileInfo(ConversionJob::from(row(i))->editList().value(EditScriptPath)).fileName();
        QCOMPARE(scripts, QStringList({"avsifile1.avs", "avsifile2.avs", "avsifile3.avs"}));
    }

    void sourceFacts_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("frameSize");
        QTest::addColumn<QString>("frameRate");
        QTest::addColumn<QString>("videoCodec");
        QTest::addColumn<QString>("audioCodec");
        // 30000/1001 fps is shown as 29.97, and this clip has no audio codec.
        QTest::newRow("29.97 fps video") << clip("ntsc.mp4") << "00:00:03" << "640x480"
                                          << "29.97" << "mpeg4" << "";
        // An audio-only source leaves the frame size, frame rate and video codec empty.
        QTest::newRow("audio only") << clip("tone.wav") << "00:00:01" << "" << "" << ""
                                    << "pcm_s16le";
        // The fixture files come from the test media folder instead of being generated.
        QTest::newRow("3gp from a phone") << QStringLiteral(ZV_TEST_MEDIA_DIR "/fixture.3gp") << "00:00:05"
                                          << "352x288" << "30" << "h263" << "amr_nb";
        QTest::newRow("60 fps flash") << QStringLiteral(ZV_TEST_MEDIA_DIR "/fixture.flv") << "00:00:00" << "268x156"
                                      << "60" << "flv1" << "";
    }
    void sourceFacts()
    {
        QFETCH(QString, path);
        addByDialog({path});
        QCOMPARE(list()->topLevelItemCount(), 1);
        const auto *job = ConversionJob::from(row(0));
        QTEST(job->text(OriginalColumn), "duration");
        QTEST(job->original(SourceFrameSizeRole), "frameSize");
        QTEST(job->original(SourceFrameRateRole), "frameRate");
        QTEST(job->original(SourceVideoCodecRole), "videoCodec");
        QTEST(job->original(SourceAudioCodecRole), "audioCodec");
    }

    // Refused files are listed, the rest is added; a script-unsafe name is refused too.
    void refusedFilesAreListed()
    {
        // A line end inside a file name is one of the names that gets refused.
        const QString newline = clip("two\nlines.avi");
        addByDialog({clip("notes.txt"), clip("clip.avi"), clip("broken.mp4"), newline,
                     clips + "/noextension", clip("tone.wav"), clip("missing.avi")});
        QCOMPARE(list()->topLevelItemCount(), 2);
        QVERIFY(result.shown);
        QCOMPARE(result.added, QStringLiteral("Total 2 file(s) be added in filelist."));
        QCOMPARE(result.failedLabel, QStringLiteral("The following 5 file(s) can't be added in filelist."));
        // Five files are refused but six entries come back, because the name with the line end
        // splits into ".../two" and "lines.avi". The order follows the input order.
        QCOMPARE(result.failed, QStringList({clip("notes.txt"), clip("broken.mp4"), clips + "/two",
                                             "lines.avi", clips + "/noextension",
                                             clip("missing.avi")}));
        // The refused list is cleared once the operation ends.
        QVERIFY(window->rejectedFiles.isEmpty());
        // The last added row, the tone.wav row, is current.
        QCOMPARE(list()->currentItem(), row(1));

        // A second operation lists only what it refused.
        result = AddResult();
        addByDialog({clip("notes.txt")});
        // An operation that adds nothing still reports a total of 0 and lists only its own refused
        // file.
        QCOMPARE(result.added, QStringLiteral("Total 0 file(s) be added in filelist."));
        QCOMPARE(result.failed, QStringList({clip("notes.txt")}));
    }

    // A helper that cannot be started describes nothing: the file is refused, never
    // added with the facts of the file probed before it.
    void helperThatCannotStartRefuses()
    {
        addByDialog({clip("clip.avi")});
        // The helper path is one that does not exist, so the next probe cannot start.
        window->setEncoderProgram(scratch.filePath(QStringLiteral("no-such-helper")));
        addByDialog({clip("tone.wav")});
        QCOMPARE(list()->topLevelItemCount(), 1);
        // tone.wav must be refused, not added with clip.avi's facts.
        QCOMPARE(result.failed, QStringList({clip("tone.wav")}));
    }

    // A refused first file shrinks the count: the bar ends full and the dialog closes.
    void progressCountsAddedFiles()
    {
        // One of the three files is refused, so the range shrinks to 2 and the value reaches it.
        addByDialog({clip("notes.txt"), clip("clip.avi"), clip("tone.wav")});
        QCOMPARE(window->openProgressDialog().maximum(), 2);
        QCOMPARE(window->openProgressDialog().value(), 2);
        QVERIFY(!window->openProgressDialog().isVisible());
    }

    // Outputs never collide with a listed output, a listed source or a file that
    // is already in the output folder.
    void outputNamesStayUnique_data()
    {
        QTest::addColumn<QStringList>("alreadyThere");
        QTest::addColumn<QStringList>("firstAdd");
        QTest::addColumn<QStringList>("secondAdd");
        QTest::addColumn<bool>("outputBesideSources");
        QTest::addColumn<QStringList>("names");
        const QStringList none;
        // The same file added again in a second operation gets clip1.mp4.
        QTest::newRow("same file in two operations") << none << QStringList{"clip.avi"} << QStringList{"clip.avi"}
                                                     << false << QStringList{"clip.mp4", "clip1.mp4"};
        // The same file twice in one operation gets clip.mp4 and then clip0.mp4.
        QTest::newRow("same file twice in one operation")
            << none << QStringList{"clip.avi", "clip.avi"} << QStringList{} << false
            << QStringList{"clip.mp4", "clip0.mp4"};
        // Expected names for sources whose rows come third and fourth: ntsc.mp4 gets ntsc2.mp4 and
        // same.mp4 gets same3.mp4.
        QTest::newRow("source already has the extension")
            << none << QStringList{"clip.avi", "tone.wav", "ntsc.mp4"} << QStringList{"same.mp4"} << false
            << QStringList{"clip.mp4", "tone.mp4", "ntsc2.mp4", "same3.mp4"};
        // With the output in the source folder, d.mp4 would overwrite its own source, so it
        // becomes d0.mp4; d.avi then gets d1.mp4.
        QTest::newRow("output would overwrite a listed source")
            << none << QStringList{"d.mp4"} << QStringList{"d.avi"} << true
            << QStringList{"d0.mp4", "d1.mp4"};
        // clip.mp4 and clip0.mp4 already exist, so clip.avi gets clip1.mp4. tone.mp4 exists, so
        // tone.wav gets tone0.mp4. The second clip.avi then gets clip2.mp4.
        QTest::newRow("files in the output folder: numbered on until free")
            << QStringList{"clip.mp4", "clip0.mp4", "tone.mp4"} << QStringList{"clip.avi", "tone.wav"}
            << QStringList{"clip.avi"} << false << QStringList{"clip1.mp4", "tone0.mp4", "clip2.mp4"};
    }
    void outputNamesStayUnique()
    {
        QFETCH(QStringList, alreadyThere);
        for (const QString &name : alreadyThere) {
            // Each existing file is made empty; the QFile closes at the end of the loop body.
            QFile kept(output + QLatin1Char('/') + name);
            QVERIFY(kept.open(QIODevice::WriteOnly));
        }
        QFETCH(QStringList, firstAdd);
        QFETCH(QStringList, secondAdd);
        QFETCH(bool, outputBesideSources);
        QFETCH(QStringList, names);
        // Outputs then go into the clips folder, next to the sources.
        if (outputBesideSources)
            widget<QLineEdit>("PathLine")->setText(clips);
        QStringList paths;
        for (const QString &name : firstAdd)
            paths << clips + QLatin1Char('/') + name;
        addByDialog(paths);
        paths.clear();
        for (const QString &name : secondAdd)
            paths << clips + QLatin1Char('/') + name;
        // A data row with no second list runs one operation only.
        if (!paths.isEmpty())
            addByDialog(paths);
        QStringList shown, outputs;
        for (int i = 0; i < list()->topLevelItemCount(); ++i) {
            shown << row(i)->text(OutputFileColumn);
            outputs << ConversionJob::from(row(i))->outputPath();
        }
        QCOMPARE(shown, names);
        // Whatever the names, no output equals another output or any listed source.
        QCOMPARE(QSet<QString>(outputs.begin(), outputs.end()).size(), outputs.size());
        // No output may equal any row's source path.
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            QVERIFY(!outputs.contains(ConversionJob::from(row(i))->sourcePath()));
    }

    void dropAddsLocalFilesUpToAWebAddress()
    {
        // The drop holds clip.avi twice, then a web address, then tone.wav.
        drop({QUrl::fromLocalFile(clip("clip.avi")), QUrl::fromLocalFile(clip("clip.avi")),
              QUrl(QStringLiteral("https://example.org/movie.avi")),
              QUrl::fromLocalFile(clip("tone.wav"))});
        // Only the two clip.avi rows are added. The second one takes clip1.mp4, and tone.wav,
        // after the web address, is never added.
        QCOMPARE(list()->topLevelItemCount(), 2);
        QCOMPARE(row(0)->text(OutputFileColumn), QStringLiteral("clip.mp4"));
        QCOMPARE(row(1)->text(OutputFileColumn), QStringLiteral("clip1.mp4"));
        // The steps after the loop still ran.
        QCOMPARE(list()->currentItem(), row(1));
        QVERIFY(!window->openProgressDialog().isVisible());
        QVERIFY(window->probe.fileExt.isEmpty());
        // Besides the current row, hidden progress window and cleared extension, a drop also
        // leaves the open delay timer running.
        QVERIFY(window->openDelayTimer.isActive());
    }

    void dragAcceptsFileLists()
    {
        QMimeData files, text;
        files.setUrls({QUrl::fromLocalFile(clip("clip.avi"))});
        text.setText(QStringLiteral("clip.avi"));
        QDragEnterEvent withFiles(QPoint(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QDragEnterEvent withText(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        // Both events start out not accepted, so only the handler can accept them.
        withFiles.setAccepted(false);
        withText.setAccepted(false);
        window->dragEnterEvent(&withFiles);
        window->dragEnterEvent(&withText);
        // Only a drag that carries URLs is accepted; plain text is refused.
        QVERIFY(withFiles.isAccepted());
        QVERIFY(!withText.isAccepted());
    }

    // Xvid turns the aspect choice of the rows being built only, never the current row's.
    void xvidAspectStaysWithItsRow()
    {
        // A video-less row is current before the codec list is switched.
        addByDialog({clip("tone.wav")});
        QCOMPARE(list()->currentItem(), row(0));
        const QStringList currentArgs = ConversionJob::from(row(0))->encoderArgs();
        // Xvid is chosen without an activation, so it reaches only the rows built next.
        widget<QComboBox>("Vcodec")->setCurrentIndex(1);
        addByDialog({clip("clip.avi"), clip("ntsc.mp4")});
        // The current row keeps its argument list and its aspect index 0.
        QCOMPARE(ConversionJob::from(row(0))->encoderArgs(), currentArgs);
        QCOMPARE(ConversionJob::from(row(0))->comboIndexes().value(VaspectIndex), QStringLiteral("0"));
        for (int i = 1; i < 3; ++i) {
            const auto *job = ConversionJob::from(row(i));
            // The new rows take aspect item 1, yet carry no "-aspect" argument, only the libxvid
            // codec.
            QCOMPARE(job->comboIndexes().value(VaspectIndex), QStringLiteral("1"));
            QVERIFY(!job->encoderArgs().contains(QStringLiteral("-aspect")));
            QVERIFY(job->encoderArgs().contains(QStringLiteral("libxvid")));
        }
        // The list shows the aspect of the current row, which the selection loaded.
        QCOMPARE(QString::number(widget<QComboBox>("Vaspect")->currentIndex()),
                 ConversionJob::from(list()->currentItem())->comboIndexes().value(VaspectIndex));
    }

    // The log shows names as plain text, whatever they hold.
    void logStaysPlainText()
    {
        // Markup written to the log must come out as literal text, not as rich text.
        window->appendToLog(QStringLiteral("<img src=\"/etc/passwd\"><b>x</b>"));
        QVERIFY(widget<QTextEdit>("textEdit")->toPlainText().contains(QStringLiteral("<img src=")));
    }

    // Every file of the test media: listed or refused, nothing hangs or crashes.
    void testMediaIsListedOrRefused()
    {
        // Every "fixture" file of the media folder, in name order; more than twenty are expected.
        const QFileInfoList files =
            QDir(QStringLiteral(ZV_TEST_MEDIA_DIR)).entryInfoList({"fixture*"}, QDir::Files, QDir::Name);
        QVERIFY(files.size() > 20);
        QStringList paths;
        for (const QFileInfo &file : files)
            paths << file.absoluteFilePath();
        addByDialog(paths);
        // These are the files the helper refuses, in name order, which is the order in which the
        // refused list reports them.
        const QStringList damaged{"fixture-dash.mp4", "fixture-isom.mp4", "fixture-isomv2.mp4",
                                  "fixture-mp4v2.mp4", "fixture.f4v", "fixture.ogv", "fixture.voc"};
        QStringList refused;
        for (const QString &path : result.failed)
            refused << QFileInfo(path).fileName();
        QCOMPARE(refused, damaged);
        // Every file that is not in the refused list becomes a row.
        QCOMPARE(list()->topLevelItemCount(), paths.size() - damaged.size());
        // A length the file does not state shows as "N/A".
        const QRegularExpression clock(QStringLiteral("^(\\d\\d:\\d\\d:\\d\\d|N/A)$"));
        for (int i = 0; i < list()->topLevelItemCount(); ++i) {
            // Each row has a clock or "N/A" length, at least one codec, its output last in its
            // argument list, and a full edit list.
            const auto *job = ConversionJob::from(row(i));
            QVERIFY2(clock.match(job->text(OriginalColumn)).hasMatch(), qPrintable(job->text(1)));
            QVERIFY(!job->original(SourceVideoCodecRole).isEmpty()
                    || !job->original(SourceAudioCodecRole).isEmpty());
            QCOMPARE(job->encoderArgs().last(), output + "/" + job->text(OutputFileColumn));
            QCOMPARE(job->editList().size(), int(EditListSize));
        }
    }
};

// QTEST_MAIN builds the application and runs each private slot, with `init` and `cleanup` around
// every test.
QTEST_MAIN(AddingTest)
#include "test_adding.moc"
