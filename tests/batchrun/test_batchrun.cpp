// The batch of the main window, driven with the stand-in encoder: the encoder's
// texts, the copy of each row's arguments, the order and outcome of rows, the end
// of the batch, Stop, Pause and Continue on a real process group, the disk-full
// notice, the output folder controls and the countdown before a shutdown.
#include "app/diskfull.h"
#include "app/mainwindow.h"
#include "app/settingsfile.h"
#include "platform/fakefreespace.h"
#include "platform/fakesystemshutdown.h"
#include "platform/linuxprocessgroupcontrol.h"
#include "platform/procstat.h"
#include "rows/clocktext.h"
#include "rows/conversionjob.h"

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

QStringList defaultEdits(const QString &source)
{
    return {"1", "0", "1", source, source + ".avs", source + ".png"};
}

} // namespace

class BatchRunTest final : public QObject
{
    Q_OBJECT

    QTemporaryDir scratch;
    QString clips;
    QString out;
    QString encoderLog;
    RecordingFolderOpener folders;
    RecordingUrlOpener urls;
    RecordingDetachedStarter starts;
    std::unique_ptr<LinuxProcessGroupControl> group;
    FakeSystemShutdown shutdown;
    FakeFreeSpace space;
    std::unique_ptr<MainWindow> window;
    int notices = 0;

    template<typename T = QWidget>
    T *widget(const char *name) const
    {
        auto *found = window->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no widget %s", name);
        return found;
    }
    QTreeWidget *list() const { return widget<QTreeWidget>("treeWidget"); }
    QTreeWidgetItem *row(int i) const { return list()->topLevelItem(i); }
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
        const QString source = clips + '/' + name;
        QFile(source).open(QIODevice::WriteOnly);
        const QString outputName = QString(name).replace('.', '_') + ".avi";
        if (args.isEmpty())
            args = QStringList{"-i", source, "-y", "-vcodec", "mpeg4", out + "/" + outputName};
        auto *job = new ConversionJob(name, duration, outputName);
        job->setEncoderArgs(args);
        job->setEditList(edits.isEmpty() ? defaultEdits(source) : edits);
        list()->addTopLevelItem(job);
        return job;
    }

    // The scenario and arguments of every encoder run so far.
    QList<QStringList> runs() const
    {
        QList<QStringList> result;
        QFile file(encoderLog);
        if (!file.open(QIODevice::ReadOnly))
            return result;
        for (const QByteArray &line : file.readAll().split('\n'))
            if (!line.isEmpty())
                result << QString::fromLocal8Bit(line).split('\t');
        return result;
    }

    void convert() { window->on_ConvertePushButton_clicked(); }
    bool batchOver() const { return !widget<QWidget>("StopConvertePushButton")->isEnabled(); }
    bool encoderRunning() const
    {
        return window->encoderProcess.state() == QProcess::Running && window->runRow >= 0;
    }

    // The window as it stands while the encoder converts `run`, the rows before
    // it ended with `ended` of them counted.
    void enterRun(int run, int ended)
    {
        window->encoderMode = 2;
        widget<QWidget>("StopConvertePushButton")->setEnabled(true);
        window->batchClock.start();
        for (int i = 0; i < ended; ++i)
            window->batchTally.endRow(i, clockToSeconds(row(i)->text(OriginalColumn)));
        window->runRow = run;
        window->batchCursor = run + 1;
        auto *progress = new QProgressBar;
        progress->setRange(0, 100);
        list()->setItemWidget(row(run), StatusColumn, progress);
    }

private slots:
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
        QFile::remove(encoderLog);
        QFile::remove(settingsfile::fileName);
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
        window->setDiskFullNoticeRunner([this](maxDriverDialog &) { ++notices; });
        window->setCountdownRunner([](openProgress &) { return int(QDialog::Rejected); });
        window->lingerGraceMs = 300;
    }

    void cleanup()
    {
        if (window && !batchOver())
            window->on_StopConvertePushButton_clicked();
        window.reset();
    }

    // What the encoder's texts do to the running row, the overall bar, the
    // status line and the batch.
    void encoderTexts_data()
    {
        QTest::addColumn<QStringList>("durations");
        QTest::addColumn<int>("ended");
        QTest::addColumn<int>("run");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qint64>("freeBytes");
        QTest::addColumn<int>("rowBar"); // -1: a status picture stands there
        QTest::addColumn<int>("overall");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("status"); // start of the status line
        QTest::addColumn<bool>("stopped");

        const QStringList two{"00:00:50", "00:00:50"};
        const QStringList three{"00:00:50", "00:00:50", "00:00:50"};
        const qint64 plenty = 1LL << 30;
        QTest::newRow("time= of the second row")
            << two << 1 << 1 << QByteArray("time=12.34 bitrate= 300.0kbits/s\n") << plenty << 24
            << 62 << "" << "Total progress:  62%     Elapsed Time:  00:00:0" << false;
        QTest::newRow("time= and statistics of the last row")
            << two << 1 << 1 << QByteArray("time=50.00 bitrate= 300.0kbits/s\n" + statisticsLine)
            << plenty << 100 << 100 << "" << "" << false;
        QTest::newRow("statistics without time=")
            << three << 0 << 0 << statisticsLine << plenty << 100 << 33 << ""
            << "Total progress:  33%" << false;
        QTest::newRow("decode error counted once")
            << three << 0 << 0
            << QByteArray("time=10.00 bitrate=1\nError while decoding stream\n"
                          "Error while decoding stream\n")
            << plenty << -1 << 33 << "error" << "Total progress:  33%" << false;
        QTest::newRow("not permitted with 5120 bytes free")
            << two << 0 << 0 << QByteArray("Operation not permitted\n") << qint64(5120) << -1
            << 50 << "error" << "Total progress:  50%" << false;
        QTest::newRow("not permitted with 5119 bytes free")
            << two << 0 << 0 << QByteArray("Operation not permitted\n") << qint64(5119) << -1
            << 0 << "error" << "" << true;
        QTest::newRow("not permitted: the encoder ran out of space")
            << two << 0 << 0
            << QByteArray("Cannot write the output: Operation not permitted (No space left on "
                          "device)\n")
            << plenty << -1 << 0 << "error" << "" << true;
        QTest::newRow("not permitted: the disk quota ran out")
            << two << 0 << 0
            << QByteArray("Cannot write the output: Operation not permitted (Disk quota "
                          "exceeded)\n")
            << plenty << -1 << 0 << "error" << "" << true;
        QTest::newRow("total 0: time= moves nothing")
            << QStringList{"00:00:00", "00:00:00"} << 0 << 0 << QByteArray("time=0.50 bitrate=1\n")
            << plenty << 0 << 0 << "" << "Total progress:  0%" << false;
        QTest::newRow("total 0: progress by rows")
            << QStringList{"00:00:00", "00:00:00"} << 0 << 0 << statisticsLine << plenty << 100
            << 50 << "" << "Total progress:  50%" << false;
    }
    void encoderTexts()
    {
        QFETCH(QStringList, durations);
        QFETCH(int, ended);
        QFETCH(int, run);
        QFETCH(QByteArray, text);
        QFETCH(qint64, freeBytes);
        QFETCH(int, rowBar);
        QFETCH(int, overall);
        QFETCH(QString, word);
        QFETCH(QString, status);
        QFETCH(bool, stopped);

        for (int i = 0; i < durations.size(); ++i)
            addRow(QStringLiteral("clip%1.mkv").arg(i), durations.at(i));
        space.bytes = freeBytes;
        enterRun(run, ended);
        window->takeEncoderOutput(text);

        if (rowBar < 0)
            QVERIFY(!bar(run));
        else
            QCOMPARE(bar(run)->value(), rowBar);
        QCOMPARE(widget<QProgressBar>("progressAll")->value(), overall);
        QCOMPARE(this->word(run), word);
        const QString line = widget<QLabel>("labelShowState")->text();
        QVERIFY2(status.isEmpty() ? line.isEmpty() : line.startsWith(status), qPrintable(line));
        QCOMPARE(notices, stopped ? 1 : 0);
        QCOMPARE(window->encoderMode, stopped ? 0 : 2);
        QCOMPARE(batchOver(), stopped);
        if (text.contains("permitted"))
            QCOMPARE(space.askedFolders, QStringList{out});
        QVERIFY(log().contains(QString::fromLatin1(text.left(10))));
    }

    // Each run gets the row's copy, rewritten; the row keeps its own list.
    void runsGetTheRewrittenCopy()
    {
        const QString plain = clips + "/plain.mkv";
        const QString edited = clips + "/edited.mkv";
        const QString xvid = clips + "/xvid.mkv";
        const QStringList plainArgs{"-i", plain, "-y", "-cropleft", "8", "-vcodec", "mpeg4",
                                    out + "/plain.avi"};
        const QStringList editedArgs{"-i", edited, "-y", "-ss", "2", "-t", "3", "-cropleft", "8",
                                     "-croptop", "4", "-vcodec", "mpeg4", out + "/edited.avi"};
        const QStringList xvidArgs{"-i", xvid, "-y", "-vcodec", "libxvid", out + "/xvid.avi"};
        addRow("plain.mkv", "00:00:03", plainArgs);
        addRow("edited.mkv", "00:00:03", editedArgs,
               {"1", "12", "1", edited, clips + "/script.avs", clips + "/none.png"});
        addRow("xvid.mkv", "00:00:03", xvidArgs);
        convert();
        QTRY_VERIFY_WITH_TIMEOUT(batchOver(), 20000);

        const QList<QStringList> seen = runs();
        QCOMPARE(seen.size(), 3);
        QCOMPARE(seen.at(0).mid(1), plainArgs);
        QCOMPARE(seen.at(1).mid(1), QStringList({"-i", clips + "/script.avs", "-y", "-vcodec",
                                                 "mpeg4", out + "/edited.avi"}));
        QCOMPARE(seen.at(2).mid(1), QStringList({"-i", xvid, "-y", "-aspect", "4:3", "-vcodec",
                                                 "libxvid", out + "/xvid.avi"}));
        QCOMPARE(ConversionJob::from(row(1))->encoderArgs(), editedArgs);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(word(i), QStringLiteral("finished"));
    }

    // Checked rows run in list order; failures stay "error" and say why; the
    // batch ends with its rows unchecked and the controls back.
    void rowsRunInOrderWithTheirOutcomes()
    {
        const struct
        {
            const char *name;
            bool checked;
            const char *word;
        } rows[] = {
            {"progress.mkv", true, "finished"},      {"statistics-only.a.mkv", false, ""},
            {"decode-error.mkv", true, "error"},     {"silent-exit.mkv", true, "error"},
            {"slow-tail.mkv", true, "finished"},     {"not-permitted.mkv", true, "error"},
            {"lingering.mkv", true, "finished"},     {"statistics-only.b.mkv", true, "finished"},
        };
        QStringList expectedOrder;
        for (const auto &r : rows) {
            addRow(r.name)->setCheckState(CheckColumn, r.checked ? Qt::Checked : Qt::Unchecked);
            if (r.checked)
                expectedOrder << QString::fromLatin1(r.name).section('.', 0, 0);
        }
        convert();
        QCOMPARE(row(1)->text(StatusColumn), QStringLiteral("Ready"));
        QCOMPARE(row(2)->text(StatusColumn), QStringLiteral("waiting"));
        QTRY_VERIFY_WITH_TIMEOUT(batchOver(), 30000);

        QStringList order;
        for (const QStringList &run : runs())
            order << run.first();
        QCOMPARE(order, expectedOrder);
        for (int i = 0; i < int(std::size(rows)); ++i) {
            QCOMPARE(word(i), QString::fromLatin1(rows[i].word));
            QCOMPARE(row(i)->checkState(CheckColumn), Qt::Unchecked);
        }
        QCOMPARE(row(1)->text(StatusColumn), QStringLiteral("Ready"));
        QVERIFY(log().contains("silent-exit.mkv: error: the encoder ended with exit code 1"));
        QVERIFY(log().contains("decode-error.mkv: error: Error while decoding stream"));
        QCOMPARE(window->encoderMode, 1);
        QVERIFY(!widget<QWidget>("ConvertePushButton")->isHidden());
        QVERIFY(widget<QWidget>("PauseContinue")->isHidden());
        QVERIFY(!widget<QWidget>("PausePushButton")->isEnabled());
        QVERIFY(widget<QWidget>("AddFile")->isEnabled() && list()->acceptDrops());
        QCOMPARE(widget<QProgressBar>("progressAll")->value(), 0);
        QVERIFY(widget<QLabel>("labelShowState")->text().isEmpty());
    }

    void batchEndsWhateverTheLastRowDoes_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("word");
        QTest::newRow("progress") << "progress" << "finished";
        QTest::newRow("statistics-only") << "statistics-only" << "finished";
        QTest::newRow("slow-tail") << "slow-tail" << "finished";
        QTest::newRow("decode-error") << "decode-error" << "error";
        QTest::newRow("not-permitted") << "not-permitted" << "error";
        QTest::newRow("silent-exit") << "silent-exit" << "error";
        QTest::newRow("lingering") << "lingering" << "finished";
    }
    void batchEndsWhateverTheLastRowDoes()
    {
        QFETCH(QString, scenario);
        QFETCH(QString, word);
        addRow("progress.first.mkv");
        addRow(scenario + ".mkv");
        convert();
        QTRY_VERIFY_WITH_TIMEOUT(batchOver(), 20000);
        QCOMPARE(this->word(0), QStringLiteral("finished"));
        QCOMPARE(this->word(1), word);
        QCOMPARE(window->encoderMode, 1);
        QCOMPARE(window->encoderProcess.state(), QProcess::NotRunning);
    }

    // An encoder that cannot be started fails its rows with that reason; the batch ends.
    void encoderThatCannotStart()
    {
        window->setEncoderProgram(scratch.filePath("missing/zumo-08"));
        addRow("progress.a.mkv");
        addRow("progress.b.mkv");
        convert();
        QTRY_VERIFY_WITH_TIMEOUT(batchOver(), 10000);
        QCOMPARE(word(0), QStringLiteral("error"));
        QCOMPARE(word(1), QStringLiteral("error"));
        QCOMPARE(window->encoderMode, 1);
        QVERIFY2(log().contains("progress.a.mkv: error: the encoder could not be started"),
                 qPrintable(log()));

        // The same window converts again once the encoder is there.
        window->setEncoderProgram(QStringLiteral(ZV_FAKE_ENCODER));
        row(0)->setCheckState(CheckColumn, Qt::Checked);
        convert();
        QTRY_VERIFY_WITH_TIMEOUT(batchOver(), 10000);
        QCOMPARE(word(0), QStringLiteral("finished"));
    }

    // Convert without a checked row converts nothing and leaves no batch behind.
    void noCheckedRowConvertsNothing()
    {
        addRow("progress.mkv")->setCheckState(CheckColumn, Qt::Unchecked);
        convert();
        QVERIFY(batchOver());
        QTest::qWait(300);
        QVERIFY(runs().isEmpty());
        QCOMPARE(row(0)->text(StatusColumn), QStringLiteral("Ready"));
        QCOMPARE(window->encoderMode, 1);
        QVERIFY(!window->batchTimer.isActive() && !window->shutdownTimer.isActive());
    }

    // Stop ends the running encoder and the batch; waiting rows stay waiting; the
    // next Convert starts from the first row.
    void stopEndsTheRunningRow()
    {
        addRow("hanging.mkv");
        addRow("progress.mkv");
        convert();
        QTRY_VERIFY_WITH_TIMEOUT(encoderRunning(), 10000);
        const qint64 pid = window->encoderProcess.processId();
        window->on_StopConvertePushButton_clicked();

        QCOMPARE(window->encoderProcess.state(), QProcess::NotRunning);
        ProcStat stat;
        QVERIFY(!readProcStat(pid, &stat));
        QCOMPARE(word(0), QStringLiteral("stopped"));
        QCOMPARE(row(1)->text(StatusColumn), QStringLiteral("waiting"));
        QCOMPARE(row(1)->checkState(CheckColumn), Qt::Checked);
        QCOMPARE(window->encoderMode, 0);
        QVERIFY(batchOver() && !widget<QWidget>("ConvertePushButton")->isHidden());
        QCOMPARE(widget<QProgressBar>("progressAll")->value(), 0);

        convert();
        QTRY_VERIFY_WITH_TIMEOUT(encoderRunning(), 10000);
        QCOMPARE(window->runRow, 0);
        QCOMPARE(runs().size(), 2);
        QCOMPARE(runs().at(1).first(), QStringLiteral("hanging"));
    }

    // Pause stops the encoder's process group (state T), Continue runs it again;
    // Stop while paused ends it.
    void pauseSuspendsTheEncoderGroup()
    {
        addRow("hanging.mkv");
        convert();
        QTRY_VERIFY_WITH_TIMEOUT(encoderRunning(), 10000);
        const qint64 pid = window->encoderProcess.processId();
        ProcStat stat;

        window->on_PausePushButton_clicked();
        // The stop signal is delivered asynchronously; a busy machine shows it a moment later.
        QTRY_VERIFY_WITH_TIMEOUT(readProcStat(pid, &stat) && stat.state == 'T', 5000);
        QCOMPARE(stat.groupId, pid);
        QCOMPARE(window->encoderPid, QString::number(pid));
        QVERIFY(!widget<QWidget>("PauseContinue")->isHidden() && widget<QWidget>("ConvertePushButton")->isHidden());
        QVERIFY(!widget<QWidget>("PausePushButton")->isEnabled());

        window->on_PauseContinue_clicked();
        QTRY_VERIFY_WITH_TIMEOUT(readProcStat(pid, &stat) && stat.state != 'T', 5000);
        QVERIFY(window->encoderPid.isEmpty());
        QVERIFY(widget<QWidget>("PauseContinue")->isHidden() && !widget<QWidget>("ConvertePushButton")->isHidden());
        QVERIFY(widget<QWidget>("PausePushButton")->isEnabled());

        window->on_PausePushButton_clicked();
        QTRY_VERIFY_WITH_TIMEOUT(readProcStat(pid, &stat) && stat.state == 'T', 5000);
        window->on_StopConvertePushButton_clicked();
        QVERIFY(!readProcStat(pid, &stat));
        QCOMPARE(word(0), QStringLiteral("stopped"));
        QVERIFY(window->encoderPid.isEmpty());
    }

    // While paused between rows no new row starts.
    void noRowStartsWhilePaused()
    {
        addRow("progress.mkv");
        convert();
        window->on_PausePushButton_clicked(); // before the first tick: no encoder yet
        QVERIFY(window->encoderPid.isEmpty());
        QTest::qWait(400);
        QVERIFY(runs().isEmpty());
        window->on_PauseContinue_clicked();
        QTRY_VERIFY_WITH_TIMEOUT(batchOver(), 10000);
        QCOMPARE(runs().size(), 1);
        QCOMPARE(word(0), QStringLiteral("finished"));
    }

    // A full output disk stops the batch and shows the notice once.
    void fullDiskStopsTheBatch()
    {
        space.bytes = 5119;
        addRow("not-permitted.mkv");
        addRow("progress.mkv");
        convert();
        QTRY_VERIFY_WITH_TIMEOUT(batchOver(), 10000);
        QCOMPARE(notices, 1);
        QCOMPARE(word(0), QStringLiteral("error"));
        QCOMPARE(row(1)->text(StatusColumn), QStringLiteral("waiting"));
        QCOMPARE(runs().size(), 1);
        QCOMPARE(space.askedFolders, QStringList{out});
        QTest::qWait(300);
        QCOMPARE(runs().size(), 1);
    }

    void diskFullNoticeCloses_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("OK") << "pushButton";
        QTest::newRow("close button") << "closeButton";
    }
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
        qputenv("ZV_FAKE_ENCODER_STEP_MS", "150");
        addRow("a.mkv");
        addRow("b.mkv");
        addRow("c.mkv");
        convert();
        QTRY_VERIFY_WITH_TIMEOUT(encoderRunning(), 10000);
        list()->setCurrentItem(row(0));
        QTest::keyClick(window.get(), Qt::Key_Delete);
        QMetaObject::invokeMethod(window.get(), "on_actionRemove_del_triggered");
        QMetaObject::invokeMethod(window.get(), "on_CleanFile_clicked");
        QCOMPARE(list()->topLevelItemCount(), 3);
        row(0)->setCheckState(CheckColumn, Qt::Unchecked);
        QCOMPARE(row(0)->checkState(CheckColumn), Qt::Checked);
        row(1)->setCheckState(CheckColumn, Qt::Unchecked);
        QTRY_VERIFY_WITH_TIMEOUT(batchOver(), 20000);
        qputenv("ZV_FAKE_ENCODER_STEP_MS", "20");

        QCOMPARE(runs().size(), 2);
        QVERIFY(runs().at(1).contains(clips + "/c.mkv"));
        QCOMPARE(word(0), QStringLiteral("finished"));
        QCOMPARE(word(1), QString());
        QCOMPARE(word(2), QStringLiteral("finished"));
    }

    void outputFolderControls_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("current");
        QTest::addColumn<QString>("output"); // the current row's output path afterwards
        QTest::newRow("chosen, row current") << "/media/films" << true << "/media/films/clip_mkv.avi";
        QTest::newRow("root chosen") << "/" << true << "/clip_mkv.avi";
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
        list()->setCurrentItem(current ? row(0) : nullptr);
        const QString before = widget<QLineEdit>("PathLine")->text();
        window->setOutputFolderChooser([chosen] { return chosen; });
        window->on_browsePushButton_clicked();

        const QString expectedLine = chosen.isEmpty() ? before : chosen;
        QCOMPARE(widget<QLineEdit>("PathLine")->text(), expectedLine);
        QSettings settings(settingsfile::fileName, QSettings::IniFormat);
        QCOMPARE(settings.value(settingsfile::outputKey).toString(),
                 chosen.isEmpty() ? QString() : chosen);
        QCOMPARE(ConversionJob::from(row(0))->outputPath(), output == "OLD" ? old : output);
        QCOMPARE(ConversionJob::from(row(1))->outputPath(), out + "/other_mkv.avi");
        QCOMPARE(row(0)->text(OutputFileColumn), QStringLiteral("clip_mkv.avi"));

        window->on_openPushButton_clicked();
        QCOMPARE(folders.opened, QStringList{expectedLine});
    }

    // After a batch with the shutdown chosen, the 30-second countdown runs; its
    // end or "ShutDown" powers off once, Cancel does not.
    void shutdownAfterTheBatch_data()
    {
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
        QSettings(settingsfile::fileName, QSettings::IniFormat)
            .setValue(settingsfile::afterBatchKey, down);
        QList<int> shown;
        int countdowns = 0;
        window->setCountdownRunner([&](openProgress &dialog) {
            ++countdowns;
            auto *label = dialog.findChild<QLabel *>("labelFileNum");
            auto number = [label] {
                return label->text().section(' ', 6, 6).toInt();
            };
            shown << number();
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
        QCOMPARE(window->shutdownTimer.isActive(), down == 1);
        if (down == 1)
            QTRY_COMPARE_WITH_TIMEOUT(countdowns, 1, 5000);
        else
            QTest::qWait(600);
        QCOMPARE(countdowns, down);
        QCOMPARE(shutdown.powerOffCalls, powerOffs);
        if (action == "wait" && down == 1) {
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
