// The batch as the main window shows it, driven with the stand-in encoder: the
// rows' marks and the controls at the end of the batch, Stop, Pause and Continue,
// the disk-full notice, the output folder controls and the countdown before a
// shutdown. The batch's own rules are tested on the runner alone.
#include "app/diskfull.h"
#include "app/mainwindow.h"
#include "tests/support/named_widget.h"
#include "app/settingsfile.h"
#include "platform/fakefreespace.h"
#include "platform/fakesystemshutdown.h"
#include "platform/linuxprocessgroupcontrol.h"
#include "platform/procstat.h"
#include "queue/batchrunner.h"
#include "rows/conversionjob.h"
#include "tests/support/program_folder.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <iterator>
#include <memory>

namespace {

const QByteArray statisticsLine = "video:120kB audio:40kB subtitle:0kB other streams:0kB "
                                  "global headers:0kB muxing overhead: 1.250000%\n";

// Builds the edit list that addRow gives a row when the caller passes none. It is three fixed
// fields followed by the source path and that same path with ".avs" and ".png" appended. For
// clips/a.mkv the last three entries are clips/a.mkv, clips/a.mkv.avs and clips/a.mkv.png.
QStringList defaultEdits(const QString &source)
{
    return {"1", "0", "1", source, source + ".avs", source + ".png"};
}

} // namespace

// Each test gets a fresh MainWindow. Its shell services are the recorders and fakes held here,
// passed by pointer, so they must outlive the window. init builds the window; cleanup ends any
// batch that is still running and destroys the window again.
class BatchRunTest final : public QObject
{
    Q_OBJECT

    QTemporaryDir scratch;
    // The folders and the log path are set once in initTestCase, all under the temporary folder,
    // and are shared by every test.
    QString clips;
    QString out;
    QString encoderLog;
    // The window reads these recorders through ShellServices. init clears the recorded state that
    // the tests compare, so nothing carries over from an earlier test.
    RecordingFolderOpener folders;
    RecordingUrlOpener urls;
    RecordingDetachedStarter starts;
    // Rebuilt in init with the window, so each test gets its own process-group control.
    std::unique_ptr<LinuxProcessGroupControl> group;
    FakeSystemShutdown shutdown;
    FakeFreeSpace space;
    std::unique_ptr<TestProgramFolder> programFolder;
    std::unique_ptr<MainWindow> window;
    // Counts the calls to the disk-full notice runner that init installs. No dialog is ever shown.
    int notices = 0;

    // Finds a child of the window by its object name through namedWidget. The name must match the
    // one the window's form gives the widget.
    template<typename T = QWidget>
    T *widget(const char *name) const { return namedWidget<T>(*window, name); }
    QTreeWidget *list() const { return widget<QTreeWidget>("treeWidget"); }
    QTreeWidgetItem *row(int i) const { return list()->topLevelItem(i); }
    // The outcome mark is read from StatusWordRole, not from the visible text. It is empty for a
    // row that never ran, as the statistics-only row shows.
    QString word(int i) const { return row(i)->data(StatusColumn, StatusWordRole).toString(); }
    QProgressBar *bar(int i) const
    {
        return qobject_cast<QProgressBar *>(list()->itemWidget(row(i), StatusColumn));
    }
    QString log() const { return widget<QTextEdit>("textEdit")->toPlainText(); }

    // A row as the adding of files makes it, with arguments of our choosing.
    QTreeWidgetItem *addRow(const QString &name, const QString &duration = "00:00:03",
                            QStringList args = {}, QStringList edits = {})
    {
        // The source file is created empty in the clips folder, so the path exists when the window
        // looks at it. The temporary QFile closes it at the end of the statement.
        const QString source = clips + '/' + name;
        QFile(source).open(QIODevice::WriteOnly);
        // Dots become underscores and ".avi" is appended, so "progress.mkv" gives
        // "progress_mkv.avi" under the output folder.
        const QString outputName = QString(name).replace('.', '_') + ".avi";
        // Without given arguments the row encodes to mpeg4, and its last argument is the output
        // path.
        if (args.isEmpty())
            args = QStringList{"-i", source, "-y", "-vcodec", "mpeg4", out + "/" + outputName};
        // The job is a tree item. Once it is added as a top-level item, the list owns it.
        auto *job = new ConversionJob(name, duration, outputName);
        job->setEncoderArgs(args);
        job->setEditList(edits.isEmpty() ? defaultEdits(source) : edits);
        list()->addTopLevelItem(job);
        return job;
    }

    // The scenario and arguments of every encoder run so far.
    QList<QStringList> runs() const
    {
        // Each encoder run adds one line to the log, with tab-separated fields. The first field is
        // the clip's name without its extension, as the "hanging" check shows. A missing log means
        // no runs yet and gives an empty list.
        QList<QStringList> result;
        QFile file(encoderLog);
        if (!file.open(QIODevice::ReadOnly))
            return result;
        // Empty lines are skipped, so the final newline adds no empty run.
        for (const QByteArray &line : file.readAll().split('\n'))
            if (!line.isEmpty())
                result << QString::fromLocal8Bit(line).split('\t');
        return result;
    }

    // Calls a slot by name through the meta-object system. A misspelt slot fails the test rather
    // than doing nothing quietly.
    void press(const char *slot) { QVERIFY(QMetaObject::invokeMethod(window.get(), slot)); }
    void convert() { press("on_ConvertePushButton_clicked"); }
    void stop() { press("on_StopConvertePushButton_clicked"); }
    // Stop is enabled only while a batch runs, so a disabled Stop means the batch is over or never
    // began.
    bool batchOver() const { return !widget<QWidget>("StopConvertePushButton")->isEnabled(); }
    bool encoderRunning() const
    {
        // Both conditions are checked, because a pid alone does not show which row is running.
        return window->batch().encoderPid() > 0 && window->batch().runningRow() >= 0;
    }
    BatchRunner::Mode mode() const { return window->batch().mode(); }

private slots:
    // HOME points into the temporary folder, so anything the window writes under the home folder
    // stays there. The ZV_FAKE_ENCODER variables tell the encoder program where to log its runs
    // and set its pace.
    void initTestCase()
    {
        QVERIFY(scratch.isValid());
        qputenv("HOME", scratch.filePath("home").toLocal8Bit());
        clips = scratch.filePath("clips");
        out = scratch.filePath("out");
        encoderLog = scratch.filePath("encoder.log");
        QVERIFY(QDir().mkpath(clips) && QDir().mkpath(out));
        qputenv("ZV_FAKE_ENCODER_LOG", encoderLog.toLocal8Bit());
        qputenv("ZV_FAKE_ENCODER_STEP_MS", "20");
        qputenv("ZV_FAKE_ENCODER_TAIL_MS", "600");
    }

    void init()
    {
        // Tests that slow the encoder raise STEP_MS and restore it only when they reach their end.
        qputenv("ZV_FAKE_ENCODER_STEP_MS", "20"); // a test that slowed it down may have failed
        // Removing the log makes runs() count only this test's encoder runs.
        QFile::remove(encoderLog);
        programFolder = std::make_unique<TestProgramFolder>(); // settings of the test's own
        // 1LL << 40 is 1099511627776 bytes, so the disk counts as having room unless a test lowers
        // this.
        space.bytes = 1LL << 40;
        space.askedFolders.clear();
        shutdown.powerOffCalls = 0;
        folders.opened.clear();
        notices = 0;
        group = std::make_unique<LinuxProcessGroupControl>(
            QStringLiteral(ZV_PROGRAM_DIR "/holdix"), 2000);
        window = std::make_unique<MainWindow>(
            nullptr, ShellServices{&folders, &urls, &starts, group.get(), &shutdown, &space});
        window->setEncoderProgram(QStringLiteral(ZV_FAKE_ENCODER));
        // The disk-full dialog is not shown; only the calls to it are counted.
        window->setDiskFullNoticeRunner([this](maxDriverDialog &) { ++notices; });
        // By default a countdown ends as if it were cancelled, at once and with no dialog.
        // shutdownAfterTheBatch installs its own runner.
        window->setCountdownRunner([](openProgress &) { return int(QDialog::Rejected); });
        window->batch().setLingerGraceMs(300);
    }

    // A test that fails midway can leave a batch running. Stopping it and waiting for the pid to
    // reach 0 keeps an encoder from outliving its window.
    void cleanup()
    {
        if (window && !batchOver())
            stop();
        if (window)
            QTRY_COMPARE_WITH_TIMEOUT(window->batch().encoderPid(), pid_t(0), 5000);
        // The window is destroyed first, while the program folder it was built with still exists.
        window.reset();
        programFolder.reset();
    }

    // The rows show their marks (the order and outcome of rows are the runner's);
    // the batch ends with its rows unchecked and the controls back.
    void rowsShowTheirOutcomes()
    {
        // The unchecked row is never run, so it keeps "Ready" and an empty mark. That is why only
        // two runs are expected.
        const struct
        {
            const char *name;
            bool checked;
            const char *word;
        } rows[] = {
            {"progress.mkv", true, "finished"},
            {"statistics-only.mkv", false, ""},
            {"decode-error.mkv", true, "error"},
        };
        for (const auto &r : rows)
            addRow(r.name)->setCheckState(CheckColumn, r.checked ? Qt::Checked : Qt::Unchecked);
        convert();
        // Checked straight after Convert, before the event loop runs: only checked rows are marked
        // "waiting".
        QCOMPARE(row(1)->text(StatusColumn), QStringLiteral("Ready"));
        QCOMPARE(row(2)->text(StatusColumn), QStringLiteral("waiting"));
        QTRY_VERIFY_WITH_TIMEOUT(batchOver(), 30000);

        QCOMPARE(runs().size(), 2);
        for (int i = 0; i < int(std::size(rows)); ++i) {
            QCOMPARE(word(i), QString::fromLatin1(rows[i].word));
            // Every row ends unchecked, including the one that was never run.
            QCOMPARE(row(i)->checkState(CheckColumn), Qt::Unchecked);
        }
        QCOMPARE(row(1)->text(StatusColumn), QStringLiteral("Ready"));
        // Errors reach the log as "<row name>: error: <encoder message>".
        QVERIFY(log().contains("decode-error.mkv: error: Error while decoding stream"));
        QCOMPARE(mode(), BatchRunner::Mode::Idle);
        QVERIFY(!widget<QWidget>("ConvertePushButton")->isHidden());
        QVERIFY(widget<QWidget>("PauseContinue")->isHidden());
        QVERIFY(!widget<QWidget>("PausePushButton")->isEnabled());
        QVERIFY(widget<QWidget>("AddFile")->isEnabled() && list()->acceptDrops());
        QCOMPARE(widget<QProgressBar>("progressAll")->value(), 0);
        QVERIFY(widget<QLabel>("labelShowState")->text().isEmpty());
    }

    // Convert without a checked row converts nothing and leaves no batch behind.
    void noCheckedRowConvertsNothing()
    {
        addRow("progress.mkv")->setCheckState(CheckColumn, Qt::Unchecked);
        convert();
        QVERIFY(batchOver());
        // The pause gives a wrongly started encoder time to write its run to the log before the
        // log is checked.
        QTest::qWait(300);
        QVERIFY(runs().isEmpty());
        QCOMPARE(row(0)->text(StatusColumn), QStringLiteral("Ready"));
        QCOMPARE(mode(), BatchRunner::Mode::Idle);
        // No batch ended, so no shutdown countdown may be scheduled.
        QVERIFY(!window->shutdownTimer.isActive());
    }

    // Stop ends the running encoder and the batch; waiting rows stay waiting; the
    // next Convert starts from the first row.
    void stopEndsTheRunningRow()
    {
        // The "hanging" row does not finish by itself, so the batch is still on it when Stop is
        // pressed.
        addRow("hanging.mkv");
        addRow("progress.mkv");
        convert();
        QTRY_VERIFY_WITH_TIMEOUT(encoderRunning(), 10000);
        // Stopped once it has logged its run, so that the runs can be counted.
        QTRY_COMPARE_WITH_TIMEOUT(runs().size(), 1, 10000);
        // The pid is kept before Stop, since the runner reports 0 once the encoder has ended.
        const pid_t pid = window->batch().encoderPid();
        stop();

        QCOMPARE(word(0), QStringLiteral("stopped"));
        QCOMPARE(row(1)->text(StatusColumn), QStringLiteral("waiting"));
        QCOMPARE(row(1)->checkState(CheckColumn), Qt::Checked);
        QCOMPARE(mode(), BatchRunner::Mode::Stopped);
        QVERIFY(batchOver() && !widget<QWidget>("ConvertePushButton")->isHidden());
        QCOMPARE(widget<QProgressBar>("progressAll")->value(), 0);
        ProcStat stat;
        // readProcStat fails once the process is gone, so this waits until the encoder has really
        // exited.
        QTRY_VERIFY_WITH_TIMEOUT(!readProcStat(pid, &stat), 5000);

        convert();
        QTRY_VERIFY_WITH_TIMEOUT(encoderRunning(), 10000);
        // The stopped row is converted again, because the batch starts over from row 0 and not
        // from the row after it.
        QCOMPARE(window->batch().runningRow(), 0);
        // The stand-in logs its run when it starts, a moment after it is running.
        QTRY_COMPARE_WITH_TIMEOUT(runs().size(), 2, 5000);
        QCOMPARE(runs().at(1).first(), QStringLiteral("hanging"));
    }

    // Pause stops the encoder's process group (state T) and shows Continue;
    // Continue runs it again and brings Pause back; Stop while paused ends it.
    void pauseSuspendsTheEncoderGroup()
    {
        addRow("hanging.mkv");
        convert();
        QTRY_VERIFY_WITH_TIMEOUT(encoderRunning(), 10000);
        const pid_t pid = window->batch().encoderPid();
        ProcStat stat;

        press("on_PausePushButton_clicked");
        // State 'T' in the process's stat entry means it is stopped by a signal.
        QTRY_VERIFY_WITH_TIMEOUT(readProcStat(pid, &stat) && stat.state == 'T', 5000);
        QCOMPARE(window->batch().pausedPid(), pid);
        QVERIFY(!widget<QWidget>("PauseContinue")->isHidden()
                && widget<QWidget>("ConvertePushButton")->isHidden());
        // Pause stays disabled while paused, so the encoder cannot be paused twice.
        QVERIFY(!widget<QWidget>("PausePushButton")->isEnabled());

        press("on_PauseContinue_clicked");
        QTRY_VERIFY_WITH_TIMEOUT(readProcStat(pid, &stat) && stat.state != 'T', 5000);
        QCOMPARE(window->batch().pausedPid(), pid_t(0));
        QVERIFY(widget<QWidget>("PauseContinue")->isHidden()
                && !widget<QWidget>("ConvertePushButton")->isHidden());
        QVERIFY(widget<QWidget>("PausePushButton")->isEnabled());

        // The encoder is paused again so that Stop is tested on a suspended process. It must still
        // exit.
        press("on_PausePushButton_clicked");
        QTRY_VERIFY_WITH_TIMEOUT(readProcStat(pid, &stat) && stat.state == 'T', 5000);
        stop();
        QTRY_VERIFY_WITH_TIMEOUT(!readProcStat(pid, &stat), 5000);
        QCOMPARE(word(0), QStringLiteral("stopped"));
        QCOMPARE(window->batch().pausedPid(), pid_t(0));
        QVERIFY(widget<QWidget>("PauseContinue")->isHidden());
    }

    // A full output disk stops the batch and shows the notice once.
    void fullDiskStopsTheBatch()
    {
        // Too little free space for the runner. The first row is then marked as an error, and the
        // batch ends before the second row.
        space.bytes = 5119;
        addRow("not-permitted.mkv");
        addRow("progress.mkv");
        convert();
        QTRY_VERIFY_WITH_TIMEOUT(batchOver(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(notices, 1, 5000);
        QCOMPARE(word(0), QStringLiteral("error"));
        QCOMPARE(row(1)->text(StatusColumn), QStringLiteral("waiting"));
        QCOMPARE(runs().size(), 1);
        // Free space is asked for once, and only for the output folder.
        QCOMPARE(space.askedFolders, QStringList{out});
        // After a wait, the run count is still one, so no later row started after the notice.
        QTest::qWait(300);
        QCOMPARE(runs().size(), 1);
    }

    void diskFullNoticeCloses_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("OK") << "pushButton";
        QTest::newRow("close button") << "closeButton";
    }
    // Both the OK button and the close button must hide the notice. Each test row names one by its
    // object name.
    void diskFullNoticeCloses()
    {
        QFETCH(QString, button);
        maxDriverDialog notice;
        notice.show();
        QVERIFY(notice.isVisible());
        auto *target = notice.findChild<QAbstractButton *>(button);
        QVERIFY(target);
        target->click();
        QVERIFY(!notice.isVisible());
    }

    // Rows stay while a batch runs; the running row stays checked; unchecking a
    // waiting row drops it.
    void rowsStayDuringTheBatch()
    {
        // A slower encoder keeps the batch running while the removals below are tried.
        qputenv("ZV_FAKE_ENCODER_STEP_MS", "150");
        addRow("a.mkv");
        addRow("b.mkv");
        addRow("c.mkv");
        convert();
        QTRY_VERIFY_WITH_TIMEOUT(encoderRunning(), 10000);
        list()->setCurrentItem(row(0));
        // Each of the three ways to remove rows is tried: the Delete key, the menu action and the
        // clean button. None may remove a row during the batch.
        QTest::keyClick(window.get(), Qt::Key_Delete);
        press("on_actionRemove_del_triggered");
        press("on_CleanFile_clicked");
        QCOMPARE(list()->topLevelItemCount(), 3);
        // Unchecking the running row is undone at once, so it stays in the batch.
        row(0)->setCheckState(CheckColumn, Qt::Unchecked);
        QCOMPARE(row(0)->checkState(CheckColumn), Qt::Checked);
        // Unchecking a waiting row drops it, so only a and c run. That gives two runs, the second
        // for c.mkv.
        row(1)->setCheckState(CheckColumn, Qt::Unchecked);
        QTRY_VERIFY_WITH_TIMEOUT(batchOver(), 20000);
        qputenv("ZV_FAKE_ENCODER_STEP_MS", "20");

        QCOMPARE(runs().size(), 2);
        QVERIFY(runs().at(1).contains(clips + "/c.mkv"));
        QCOMPARE(word(0), QStringLiteral("finished"));
        QCOMPARE(word(1), QString());
        QCOMPARE(word(2), QStringLiteral("finished"));
    }

    // While a batch runs, neither the idle refresh nor Convert pressed again starts
    // it over: Convert stays disabled and every row runs once.
    void convertDuringTheBatchChangesNothing()
    {
        qputenv("ZV_FAKE_ENCODER_STEP_MS", "100");
        addRow("a.mkv");
        addRow("b.mkv");
        convert();
        QTRY_VERIFY_WITH_TIMEOUT(encoderRunning(), 10000);
        // The idle refresh is called directly. It must not enable Convert or restart the batch.
        press("checkTimer");
        QVERIFY(!widget("ConvertePushButton")->isEnabled());
        // A second Convert during the batch keeps row 0 running and row 1 waiting.
        convert();
        QCOMPARE(window->batch().runningRow(), 0);
        QCOMPARE(row(1)->text(StatusColumn), QStringLiteral("waiting"));
        QTRY_VERIFY_WITH_TIMEOUT(batchOver(), 20000);
        qputenv("ZV_FAKE_ENCODER_STEP_MS", "20");
        QCOMPARE(runs().size(), 2);
        QCOMPARE(word(0), QStringLiteral("finished"));
        QCOMPARE(word(1), QStringLiteral("finished"));
    }

    void outputFolderControls_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("current");
        QTest::addColumn<QString>("output"); // the current row's output path afterwards
        QTest::newRow("chosen, row current") << "/media/films" << true << "/media/films/clip_mkv.avi";
        // Choosing "/" gives "/clip_mkv.avi" and not a path with a doubled slash.
        QTest::newRow("root chosen") << "/" << true << "/clip_mkv.avi";
        // "OLD" means the first row keeps its first output path. That happens when no row is
        // current, and when the chooser is cancelled by returning an empty string.
        QTest::newRow("chosen, no row current") << "/media/films" << false << "OLD";
        QTest::newRow("cancelled") << "" << true << "OLD";
    }
    void outputFolderControls()
    {
        QFETCH(QString, chosen);
        QFETCH(bool, current);
        QFETCH(QString, output);
        addRow("clip.mkv");
        addRow("other.mkv");
        const QString old = out + "/clip_mkv.avi";
        // Passing nullptr clears the current row for the rows where no row should be current.
        list()->setCurrentItem(current ? row(0) : nullptr);
        const QString before = widget<QLineEdit>("PathLine")->text();
        window->setOutputFolderChooser([chosen] { return chosen; });
        press("on_browsePushButton_clicked");

        // A cancelled choice leaves the path line as it was before.
        const QString expectedLine = chosen.isEmpty() ? before : chosen;
        QCOMPARE(widget<QLineEdit>("PathLine")->text(), expectedLine);
        QSettings settings(settingsfile::fileName, QSettings::IniFormat);
        // The chosen folder is saved in the settings file. After a cancel the key stays unset and
        // reads as an empty string.
        QCOMPARE(settings.value(settingsfile::outputKey).toString(),
                 chosen.isEmpty() ? QString() : chosen);
        QCOMPARE(ConversionJob::from(row(0))->outputPath(), output == "OLD" ? old : output);
        // Only the current row is moved. The other row keeps its path in the original output
        // folder.
        QCOMPARE(ConversionJob::from(row(1))->outputPath(), out + "/other_mkv.avi");
        // The output column shows only the file name, whichever folder was chosen.
        QCOMPARE(row(0)->text(OutputFileColumn), QStringLiteral("clip_mkv.avi"));

        // The open button opens the folder that the path line shows.
        press("on_openPushButton_clicked");
        QCOMPARE(folders.opened, QStringList{expectedLine});
    }

    // After a batch with the shutdown chosen, the 30-second countdown runs; its
    // end or "ShutDown" powers off once, Cancel does not.
    void shutdownAfterTheBatch_data()
    {
        // down is the value written under the after-batch key: 1 chooses the shutdown, 0 does not.
        // ticks is how many countdown timer steps the runner drives.
        QTest::addColumn<int>("down");
        QTest::addColumn<QString>("action"); // "wait", "cancel" or "shutdown"
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("powerOffs");
        QTest::newRow("count runs out") << 1 << "wait" << 32 << 1;
        QTest::newRow("cancel after 5 s") << 1 << "cancel" << 5 << 0;
        QTest::newRow("shutdown at once") << 1 << "shutdown" << 0 << 1;
        QTest::newRow("not chosen") << 0 << "wait" << 0 << 0;
    }
    void shutdownAfterTheBatch()
    {
        QFETCH(int, down);
        QFETCH(QString, action);
        QFETCH(int, ticks);
        QFETCH(int, powerOffs);
        // The setting is written before Convert, since the window looks at it when the batch ends.
        QSettings(settingsfile::fileName, QSettings::IniFormat)
            .setValue(settingsfile::afterBatchKey, down);
        QList<int> shown;
        int countdowns = 0;
        window->setCountdownRunner([&](openProgress &dialog) {
            ++countdowns;
            auto *label = dialog.findChild<QLabel *>("labelFileNum");
            // Reads the number shown in the countdown label: the seventh word when the label text
            // is split at spaces.
            auto number = [label] {
                return label->text().section(' ', 6, 6).toInt();
            };
            shown << number();
            // Each tick calls the dialog's timer slot directly. A number is recorded only while
            // the dialog has no result yet, so the tick that ends the dialog adds no reading.
            for (int i = 0; i < ticks && dialog.result() == 0; ++i) {
                QMetaObject::invokeMethod(&dialog, "sdTimerSD");
                if (dialog.result() == 0)
                    shown << number();
            }
            if (action == "cancel")
                QMetaObject::invokeMethod(&dialog, "on_pushButtonCancel_clicked");
            else if (action == "shutdown")
                QMetaObject::invokeMethod(&dialog, "on_pushButtonShutDown_clicked");
            return dialog.result();
        });
        addRow("progress.mkv");
        convert();
        QTRY_VERIFY_WITH_TIMEOUT(batchOver(), 10000);
        // The shutdown timer runs after the batch only when the shutdown was chosen.
        QCOMPARE(window->shutdownTimer.isActive(), down == 1);
        if (down == 1)
            QTRY_COMPARE_WITH_TIMEOUT(countdowns, 1, 5000);
        else
            QTest::qWait(600);
        QCOMPARE(countdowns, down);
        QCOMPARE(shutdown.powerOffCalls, powerOffs);
        if (action == "wait" && down == 1) {
            // With 32 ticks there are 32 readings. The first is taken before any tick and the next
            // after the first tick, and both are 30. Each later tick shows one less, down to 0,
            // and the 32nd tick ends the dialog, which gives one power-off.
            QList<int> expected{30};
            for (int n = 30; n >= 0; --n)
                expected << n;
            QCOMPARE(shown, expected);
        }
        // One countdown per batch end: the timer no longer leads to it.
        window->shutdownTimer.start(1);
        QTest::qWait(50);
        QCOMPARE(countdowns, down);
        QCOMPARE(shutdown.powerOffCalls, powerOffs);
    }
};

QTEST_MAIN(BatchRunTest)
#include "test_batchrun.moc"
