// The batch runner on its own, with the stand-in encoder and the real suspend
// helper: the encoder's texts, the copy of each row's arguments, the order and
// outcome of rows, Stop, Pause and Continue on a real process group, a full disk,
// and an output file that appeared before its row ran.
#include "platform/fakefreespace.h"
#include "platform/linuxprocessgroupcontrol.h"
#include "platform/procstat.h"
#include "queue/batchrows.h"
#include "queue/batchrunner.h"
#include "rows/clocktext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(batch::RowOutcome)

namespace {

const QByteArray statisticsLine = "video:120kB audio:40kB subtitle:0kB other streams:0kB "
                                  "global headers:0kB muxing overhead: 1.250000%\n";

struct Row
{
    QString name;
    QString duration;
    bool checked = true;
    QStringList args;
    QStringList edits;
};

// A plain table of rows, as the file list would give them.
class TableRows final : public BatchRows
{
public:
    QVector<Row> table;

    int rowCount() const override { return table.size(); }
    bool isChecked(int row) const override { return table.at(row).checked; }
    int durationSeconds(int row) const override { return clockToSeconds(table.at(row).duration); }
    QString name(int row) const override { return table.at(row).name; }
    QStringList encoderArgs(int row) const override { return table.at(row).args; }
    QStringList editList(int row) const override { return table.at(row).edits; }
    QStringList outputPaths() const override
    {
        QStringList paths;
        for (const Row &row : table)
            paths << row.args.last();
        return paths;
    }
    QStringList sourcePaths() const override
    {
        QStringList paths;
        for (const Row &row : table)
            paths << row.args.at(row.args.indexOf("-i") + 1);
        return paths;
    }
    void setOutputPath(int row, const QString &path) override { table[row].args.last() = path; }
};

} // namespace

class BatchRunnerTest final : public QObject
{
    Q_OBJECT

    QTemporaryDir scratch;
    QString clips;
    QString out;
    QString encoderLog;
    FakeFreeSpace space;
    TableRows rows;
    std::unique_ptr<LinuxProcessGroupControl> group;
    std::unique_ptr<BatchRunner> runner;
    QString log;
    QMap<int, QString> words;        // the last mark of each row
    QMap<int, int> bars;             // the last percentage of each row
    int overall = -1;
    QString statusLine;
    int diskFullNotices = 0;
    int finishedBatches = 0;
    int stops = 0;

    Row &addRow(const QString &name, const QString &duration = "00:00:03", QStringList args = {},
                QStringList edits = {})
    {
        const QString source = clips + '/' + name;
        QFile(source).open(QIODevice::WriteOnly);
        if (args.isEmpty())
            args = QStringList{"-i", source, "-y", "-vcodec", "mpeg4",
                               out + "/" + QString(name).replace('.', '_') + ".avi"};
        if (edits.isEmpty())
            edits = QStringList{"1", "0", "1", source, source + ".avs", source + ".png"};
        rows.table.append(Row{name, duration, true, args, edits});
        return rows.table.last();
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

    bool over() const { return runner->mode() != BatchRunner::Mode::Running; }
    bool converting(int row) const { return runner->runningRow() == row && runner->encoderPid() > 0; }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<batch::RowOutcome>();
        QVERIFY(scratch.isValid());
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
        qputenv("ZV_FAKE_ENCODER_STEP_MS", "20"); // a test that slowed it down may have failed
        QFile::remove(encoderLog);
        for (const QString &name : QDir(out).entryList(QDir::Files | QDir::System | QDir::Hidden))
            QFile::remove(out + '/' + name);
        rows.table.clear();
        space.bytes = 1LL << 40;
        space.askedFolders.clear();
        log.clear();
        words.clear();
        bars.clear();
        overall = -1;
        statusLine.clear();
        diskFullNotices = finishedBatches = stops = 0;
        group = std::make_unique<LinuxProcessGroupControl>(
            QStringLiteral(ZV_PROGRAM_DIR "/holdix"), 2000);
        runner = std::make_unique<BatchRunner>(rows, *group, space);
        runner->setEncoderProgram(QStringLiteral(ZV_FAKE_ENCODER));
        runner->setLingerGraceMs(300);
        connect(runner.get(), &BatchRunner::logText, this, [this](const QString &text) {
            log += text + '\n';
        });
        connect(runner.get(), &BatchRunner::rowStarted, this, [this](int row) { bars[row] = 0; });
        connect(runner.get(), &BatchRunner::rowProgress, this,
                [this](int row, int percent) { bars[row] = percent; });
        connect(runner.get(), &BatchRunner::batchProgress, this,
                [this](int percent, const QString &line) {
                    overall = percent;
                    statusLine = line;
                });
        connect(runner.get(), &BatchRunner::rowEnded, this,
                [this](int row, batch::RowOutcome outcome) {
                    words[row] = batch::statusWord(outcome);
                    bars.remove(row);
                });
        connect(runner.get(), &BatchRunner::diskFull, this, [this] { ++diskFullNotices; });
        connect(runner.get(), &BatchRunner::finished, this, [this] { ++finishedBatches; });
        connect(runner.get(), &BatchRunner::stopped, this, [this] { ++stops; });
    }

    void cleanup()
    {
        if (runner && runner->mode() == BatchRunner::Mode::Running)
            runner->stop();
        // The encoder's end is awaited, never left to the process object.
        if (runner)
            QTRY_COMPARE_WITH_TIMEOUT(runner->encoderPid(), pid_t(0), 5000);
        runner.reset();
        group.reset();
        qunsetenv("ZV_FAKE_ENCODER_TEXT");
    }

    // What the encoder's texts do to the running row, the overall percentage, the
    // status line and the batch. The rows before `run` finish first.
    void encoderTexts_data()
    {
        QTest::addColumn<QStringList>("durations");
        QTest::addColumn<int>("run");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qint64>("freeBytes");
        QTest::addColumn<int>("rowBar"); // -1: the row has been marked
        QTest::addColumn<int>("overall");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("status"); // start of the status line
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<QString>("mark"); // the hidden log's word after the text

        const QStringList two{"00:00:50", "00:00:50"};
        const QStringList three{"00:00:50", "00:00:50", "00:00:50"};
        const qint64 plenty = 1LL << 30;
        QTest::newRow("time= of the second row")
            << two << 1 << QByteArray("time=12.34 bitrate= 300.0kbits/s\n") << plenty << 24
            << 62 << "" << "Total progress:  62%     Elapsed Time:  00:00:0" << false
            << QString();
        QTest::newRow("time= and statistics of the last row")
            << two << 1 << QByteArray("time=50.00 bitrate= 300.0kbits/s\n" + statisticsLine)
            << plenty << 100 << 100 << "" << "" << false << QString();
        QTest::newRow("statistics without time=")
            << three << 0 << statisticsLine << plenty << 100 << 33 << ""
            << "Total progress:  33%" << false << QString("small");
        QTest::newRow("decode error counted once")
            << three << 0
            << QByteArray("time=10.00 bitrate=1\nError while decoding stream\n"
                          "Error while decoding stream\n")
            << plenty << -1 << 33 << "error" << "Total progress:  33%" << false << QString();
        QTest::newRow("not permitted with 5120 bytes free")
            << two << 0 << QByteArray("Operation not permitted\n") << qint64(5120) << -1
            << 50 << "error" << "Total progress:  50%" << false << QString();
        QTest::newRow("not permitted with 5119 bytes free")
            << two << 0 << QByteArray("Operation not permitted\n") << qint64(5119) << -1
            << 0 << "error" << "" << true << QString();
        QTest::newRow("not permitted: the encoder ran out of space")
            << two << 0
            << QByteArray("Cannot write the output: Operation not permitted (No space left on "
                          "device)\n")
            << plenty << -1 << 0 << "error" << "" << true << QString();
        QTest::newRow("not permitted: the disk quota ran out")
            << two << 0
            << QByteArray("Cannot write the output: Operation not permitted (Disk quota "
                          "exceeded)\n")
            << plenty << -1 << 0 << "error" << "" << true << QString();
        QTest::newRow("total 0: time= moves nothing")
            << QStringList{"00:00:00", "00:00:00"} << 0 << QByteArray("time=0.50 bitrate=1\n")
            << plenty << 0 << 0 << "" << "Total progress:  0%" << false << QString();
        QTest::newRow("total 0: progress by rows")
            << QStringList{"00:00:00", "00:00:00"} << 0 << statisticsLine << plenty << 100
            << 50 << "" << "Total progress:  50%" << false << QString("small");
        QTest::newRow("other text of the list's last row")
            << two << 1 << QByteArray("Press [q] to stop, [?] for help\n") << plenty << 0 << 50
            << "" << "Total progress:  50%" << false << QString("ALLend");
    }
    void encoderTexts()
    {
        QFETCH(QStringList, durations);
        QFETCH(int, run);
        QFETCH(QByteArray, text);
        QFETCH(qint64, freeBytes);
        QFETCH(int, rowBar);
        QFETCH(int, overall);
        QFETCH(QString, word);
        QFETCH(QString, status);
        QFETCH(bool, stopped);
        QFETCH(QString, mark);

        qputenv("ZV_FAKE_ENCODER_TEXT", text);
        for (int i = 0; i < durations.size(); ++i)
            addRow(QString::fromLatin1(i == run ? "say.%1.mkv" : "progress.%1.mkv").arg(i),
                   durations.at(i));
        space.bytes = freeBytes;
        runner->start();
        // The text has been read once the log holds it (a full disk may have
        // ended the run by then).
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(QString::fromLatin1(text)), 10000);

        QCOMPARE(bars.value(run, -1), rowBar);
        QCOMPARE(this->overall, overall);
        QCOMPARE(words.value(run), word);
        QVERIFY2(status.isEmpty() ? statusLine.isEmpty() : statusLine.startsWith(status),
                 qPrintable(statusLine));
        QCOMPARE(diskFullNotices, stopped ? 1 : 0);
        QCOMPARE(stops, stopped ? 1 : 0);
        QCOMPARE(runner->mode(), stopped ? BatchRunner::Mode::Stopped : BatchRunner::Mode::Running);
        if (text.contains("permitted"))
            QCOMPARE(space.askedFolders, QStringList{out});
        const QStringList lines = log.split('\n');
        for (const QString &word : {QStringLiteral("small"), QStringLiteral("ALLend")})
            QCOMPARE(lines.contains(word), word == mark);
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
        runner->start();
        QTRY_VERIFY_WITH_TIMEOUT(over(), 20000);

        const QList<QStringList> seen = runs();
        QCOMPARE(seen.size(), 3);
        QCOMPARE(seen.at(0).mid(1), plainArgs);
        QCOMPARE(seen.at(1).mid(1), QStringList({"-i", clips + "/script.avs", "-y", "-vcodec",
                                                 "mpeg4", out + "/edited.avi"}));
        QCOMPARE(seen.at(2).mid(1), QStringList({"-i", xvid, "-y", "-aspect", "4:3", "-vcodec",
                                                 "libxvid", out + "/xvid.avi"}));
        QCOMPARE(rows.table.at(1).args, editedArgs);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(words.value(i), QStringLiteral("finished"));
        QVERIFY(log.contains(out + "/edited.avi"));
    }

    // Checked rows run in list order; failures stay "error" and say why; the
    // batch ends once, with the action after it.
    void rowsRunInOrderWithTheirOutcomes()
    {
        const struct
        {
            const char *name;
            bool checked;
            const char *word;
        } table[] = {
            {"progress.mkv", true, "finished"},      {"statistics-only.a.mkv", false, ""},
            {"decode-error.mkv", true, "error"},     {"silent-exit.mkv", true, "error"},
            {"slow-tail.mkv", true, "finished"},     {"not-permitted.mkv", true, "error"},
            {"lingering.mkv", true, "finished"},     {"statistics-only.b.mkv", true, "finished"},
        };
        QStringList expectedOrder;
        for (const auto &r : table) {
            addRow(r.name).checked = r.checked;
            if (r.checked)
                expectedOrder << QString::fromLatin1(r.name).section('.', 0, 0);
        }
        QSignalSpy finished(runner.get(), &BatchRunner::finished);
        runner->start();
        QTRY_VERIFY_WITH_TIMEOUT(over(), 30000);

        QStringList order;
        for (const QStringList &run : runs())
            order << run.first();
        QCOMPARE(order, expectedOrder);
        for (int i = 0; i < int(std::size(table)); ++i) {
            QCOMPARE(words.value(i), QString::fromLatin1(table[i].word));
            QCOMPARE(runner->rowHasEnded(i), table[i].checked);
        }
        QVERIFY(log.contains("silent-exit.mkv: error: the encoder ended with exit code 1"));
        QVERIFY(log.contains("decode-error.mkv: error: Error while decoding stream"));
        QVERIFY(log.contains("The encoder stayed after its last row; it is ended."));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), true);
        QCOMPARE(runner->mode(), BatchRunner::Mode::Idle);
        QCOMPARE(overall, 0);
        QVERIFY(statusLine.isEmpty());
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
        runner->start();
        QTRY_VERIFY_WITH_TIMEOUT(over(), 20000);
        QCOMPARE(words.value(0), QStringLiteral("finished"));
        QCOMPARE(words.value(1), word);
        QCOMPARE(runner->mode(), BatchRunner::Mode::Idle);
        QCOMPARE(finishedBatches, 1);
        QTRY_COMPARE_WITH_TIMEOUT(runner->encoderPid(), pid_t(0), 5000);
    }

    // An encoder that cannot be started fails its rows with that reason; the batch ends.
    void encoderThatCannotStart()
    {
        runner->setEncoderProgram(scratch.filePath("missing/zumo-08"));
        addRow("progress.a.mkv");
        addRow("progress.b.mkv");
        runner->start();
        QTRY_VERIFY_WITH_TIMEOUT(over(), 10000);
        QCOMPARE(words.value(0), QStringLiteral("error"));
        QCOMPARE(words.value(1), QStringLiteral("error"));
        QCOMPARE(runner->mode(), BatchRunner::Mode::Idle);
        QVERIFY2(log.contains("progress.a.mkv: error: the encoder could not be started"),
                 qPrintable(log));

        // The same runner converts again once the encoder is there.
        runner->setEncoderProgram(QStringLiteral(ZV_FAKE_ENCODER));
        rows.table[1].checked = false;
        runner->start();
        QTRY_VERIFY_WITH_TIMEOUT(over(), 10000);
        QCOMPARE(words.value(0), QStringLiteral("finished"));
    }

    // Without a checked row nothing is converted, and the batch ends at once
    // without the action after it.
    void noCheckedRowConvertsNothing()
    {
        addRow("progress.mkv").checked = false;
        QSignalSpy finished(runner.get(), &BatchRunner::finished);
        runner->start();
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        QCOMPARE(runner->mode(), BatchRunner::Mode::Idle);
        QTest::qWait(300);
        QVERIFY(runs().isEmpty());
    }

    // Stop ends the running encoder's group and the batch; rows not reached stay
    // unmarked; the next start begins at the first row again.
    void stopEndsTheRunningRow()
    {
        addRow("hanging.mkv");
        addRow("progress.mkv");
        runner->start();
        QTRY_VERIFY_WITH_TIMEOUT(converting(0), 10000);
        // Stopped once it has logged its run, so that the runs can be counted.
        QTRY_COMPARE_WITH_TIMEOUT(runs().size(), 1, 10000);
        const pid_t pid = runner->encoderPid();
        runner->stop();

        QCOMPARE(words.value(0), QStringLiteral("stopped"));
        QVERIFY(!words.contains(1));
        QCOMPARE(runner->mode(), BatchRunner::Mode::Stopped);
        QCOMPARE(stops, 1);
        QCOMPARE(overall, 0);
        ProcStat stat;
        QTRY_VERIFY_WITH_TIMEOUT(!readProcStat(pid, &stat), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(runner->encoderPid(), pid_t(0), 5000);

        runner->start();
        QTRY_VERIFY_WITH_TIMEOUT(converting(0), 10000);
        // The stand-in logs its run when it starts, a moment after it is running.
        QTRY_VERIFY2_WITH_TIMEOUT(runs().size() == 2, qPrintable(log), 10000);
        QCOMPARE(runs().at(1).first(), QStringLiteral("hanging"));
    }

    // Stop pressed once the encoder has ended, before the runner's next tick has
    // taken its end: the row ran to its end and is finished, not stopped.
    void stopAfterTheEncoderEndedFinishesTheRow()
    {
        addRow("progress.mkv");
        auto *encoder = runner->findChild<QProcess *>();
        QVERIFY(encoder);
        // Runs after the runner's own handling of the end, which only asks for a tick.
        connect(encoder, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished),
                runner.get(), [this] { runner->stop(); });
        runner->start();
        QTRY_COMPARE_WITH_TIMEOUT(stops, 1, 10000);
        QCOMPARE(words.value(0), QStringLiteral("finished"));
        QCOMPARE(runner->mode(), BatchRunner::Mode::Stopped);
    }

    // Starting again while a batch runs changes nothing: its rows run once.
    void startWhileRunningChangesNothing()
    {
        qputenv("ZV_FAKE_ENCODER_STEP_MS", "100");
        addRow("progress.a.mkv");
        addRow("progress.b.mkv");
        runner->start();
        QTRY_VERIFY_WITH_TIMEOUT(converting(0), 10000);
        runner->start();
        QCOMPARE(runner->runningRow(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(over(), 20000);
        qputenv("ZV_FAKE_ENCODER_STEP_MS", "20");
        QCOMPARE(runs().size(), 2);
        QCOMPARE(words.value(0), QStringLiteral("finished"));
        QCOMPARE(words.value(1), QStringLiteral("finished"));
        QCOMPARE(finishedBatches, 1);
    }

    // The batch ends in the same step as its last checked row, however many
    // unchecked rows follow it.
    void batchEndsWithItsLastCheckedRow()
    {
        addRow("progress.mkv");
        for (int i = 0; i < 20; ++i)
            addRow(QStringLiteral("progress.unchecked%1.mkv").arg(i)).checked = false;
        QSignalSpy ended(runner.get(), &BatchRunner::rowEnded);
        runner->start();
        QVERIFY(ended.wait(10000));
        QVERIFY2(over(), "the batch went on past its last checked row");
        QCOMPARE(finishedBatches, 1);
        QCOMPARE(words.value(0), QStringLiteral("finished"));
        QCOMPARE(runs().size(), 1);
    }

    // Stop returns at once; the encoder's end is watched in the background.
    void stopNeverWaits()
    {
        addRow("hanging.mkv");
        runner->start();
        QTRY_VERIFY_WITH_TIMEOUT(converting(0), 10000);
        const pid_t pid = runner->encoderPid();
        QElapsedTimer clock;
        clock.start();
        runner->stop();
        QVERIFY2(clock.elapsed() < 500, "stop waited for the encoder");
        ProcStat stat;
        QTRY_VERIFY_WITH_TIMEOUT(!readProcStat(pid, &stat), 5000);
    }

    // Pause stops the encoder's process group (state T), Continue runs it again,
    // also when it is pressed before the pause has been applied; Stop while paused
    // ends it.
    void pauseSuspendsTheEncoderGroup()
    {
        addRow("hanging.mkv");
        runner->start();
        QTRY_VERIFY_WITH_TIMEOUT(converting(0), 10000);
        const pid_t pid = runner->encoderPid();
        ProcStat stat;

        runner->pause();
        QCOMPARE(runner->pausedPid(), pid);
        QVERIFY(runner->isPaused());
        QTRY_VERIFY_WITH_TIMEOUT(readProcStat(pid, &stat) && stat.state == 'T', 5000);
        QCOMPARE(stat.groupId, qint64(pid));

        runner->resume();
        QCOMPARE(runner->pausedPid(), pid_t(0));
        QTRY_VERIFY_WITH_TIMEOUT(readProcStat(pid, &stat) && stat.state != 'T', 5000);

        // Continue right after Pause: the pause is applied, then undone.
        runner->pause();
        runner->resume();
        QTRY_VERIFY_WITH_TIMEOUT(!group->busy(), 5000);
        QVERIFY(readProcStat(pid, &stat) && stat.state != 'T');

        runner->pause();
        QTRY_VERIFY_WITH_TIMEOUT(readProcStat(pid, &stat) && stat.state == 'T', 5000);
        runner->stop();
        QTRY_VERIFY_WITH_TIMEOUT(!readProcStat(pid, &stat), 5000);
        QCOMPARE(words.value(0), QStringLiteral("stopped"));
        QCOMPARE(runner->pausedPid(), pid_t(0));
    }

    // While paused between rows no new row starts.
    void noRowStartsWhilePaused()
    {
        addRow("progress.mkv");
        runner->start();
        runner->pause(); // before the first tick: no encoder yet
        QCOMPARE(runner->pausedPid(), pid_t(0));
        QTest::qWait(400);
        QVERIFY(runs().isEmpty());
        runner->resume();
        QTRY_VERIFY_WITH_TIMEOUT(over(), 10000);
        QCOMPARE(runs().size(), 1);
        QCOMPARE(words.value(0), QStringLiteral("finished"));
    }

    // A full output disk stops the batch once; the rows after it do not run.
    void fullDiskStopsTheBatch()
    {
        space.bytes = 5119;
        addRow("not-permitted.mkv");
        addRow("progress.mkv");
        runner->start();
        QTRY_VERIFY_WITH_TIMEOUT(over(), 10000);
        QCOMPARE(diskFullNotices, 1);
        QCOMPARE(stops, 1);
        QCOMPARE(words.value(0), QStringLiteral("error"));
        QVERIFY(!words.contains(1));
        QCOMPARE(runs().size(), 1);
        QCOMPARE(space.askedFolders, QStringList{out});
        QTest::qWait(300);
        QCOMPARE(runs().size(), 1);
    }

    // A waiting row that is unchecked during the batch is not converted.
    void uncheckedWaitingRowIsSkipped()
    {
        qputenv("ZV_FAKE_ENCODER_STEP_MS", "150");
        addRow("a.mkv");
        addRow("b.mkv");
        addRow("c.mkv");
        runner->start();
        QTRY_VERIFY_WITH_TIMEOUT(converting(0), 10000);
        rows.table[1].checked = false;
        QTRY_VERIFY_WITH_TIMEOUT(over(), 20000);
        qputenv("ZV_FAKE_ENCODER_STEP_MS", "20");
        QCOMPARE(runs().size(), 2);
        QVERIFY(runs().at(1).contains(clips + "/c.mkv"));
        QCOMPARE(words.value(0), QStringLiteral("finished"));
        QVERIFY(!words.contains(1));
        QCOMPARE(words.value(2), QStringLiteral("finished"));
    }

    // Anything that appeared under a row's output name is never written over nor
    // through: the row gets the next name that is free on disk and in the list. Row b
    // writes "clip2.avi".
    void existingOutputGetsTheNextFreeName_data()
    {
        QTest::addColumn<QString>("name");       // row a's output name
        QTest::addColumn<QStringList>("files");  // on disk before the batch
        QTest::addColumn<QStringList>("links");  // links to a missing file, on disk before the batch
        QTest::addColumn<QString>("written");
        QTest::newRow("a file") << "clip.avi" << QStringList{"clip.avi", "clip3.avi"} << QStringList()
                                << "clip4.avi";
        QTest::newRow("a link to a missing file")
            << "clip.avi" << QStringList{"clip3.avi"} << QStringList{"clip.avi"} << "clip4.avi";
        // The folder takes names of up to 255 bytes: the stem gives way to the number.
        const QString longest = QString(251, 'x') + ".avi";
        QTest::newRow("a name of 255 bytes") << longest << QStringList{longest} << QStringList()
                                            << QString(250, 'x') + "2.avi";
        QTest::newRow("a name longer than the folder takes")
            << QString(252, 'x') + ".avi" << QStringList() << QStringList() << longest;
    }
    void existingOutputGetsTheNextFreeName()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, files);
        QFETCH(QStringList, links);
        QFETCH(QString, written);
        addRow("a.mkv", "00:00:03", {"-i", clips + "/a.mkv", "-y", out + '/' + name});
        addRow("b.mkv", "00:00:03", {"-i", clips + "/b.mkv", "-y", out + "/clip2.avi"});
        for (const QString &taken : files) {
            QFile file(out + '/' + taken);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("the user's own file");
        }
        for (const QString &link : links)
            QVERIFY(QFile::link(out + "/missing.avi", out + '/' + link));
        rows.table[1].checked = false;
        runner->start();
        QTRY_VERIFY_WITH_TIMEOUT(over(), 10000);
        QCOMPARE(rows.table.at(0).args.last(), out + '/' + written);
        QCOMPARE(runs().at(0).last(), out + '/' + written);
        for (const QString &kept : files) {
            QFile file(out + '/' + kept);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("the user's own file"));
        }
        for (const QString &link : links)
            QCOMPARE(QFileInfo(out + '/' + link).symLinkTarget(), out + "/missing.avi");
        QVERIFY(!QFileInfo::exists(out + "/missing.avi"));
        QCOMPARE(words.value(0), QStringLiteral("finished"));
    }

    // An output name that no shortening of its stem fits in its folder is refused at
    // once, before any encoding.
    void outputNameThatCannotFitIsRefused()
    {
        addRow("a.mkv", "00:00:03", {"-i", clips + "/a.mkv", "-y", out + "/x." + QString(254, 'm')});
        addRow("b.mkv");
        runner->start();
        QTRY_VERIFY_WITH_TIMEOUT(over(), 10000);
        QCOMPARE(words.value(0), QStringLiteral("error"));
        QVERIFY2(log.contains("longer than its folder takes"), qPrintable(log));
        QCOMPARE(runs().size(), 1);
        QCOMPARE(words.value(1), QStringLiteral("finished"));
    }

    // The encoder kept a file saved at the output name during the run and wrote the
    // output under the next free name: the row names that file, not the user's, also
    // when the name holds the words of the encoder's line.
    void outputSavedUnderAnotherNameIsShown_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("savedName");
        QTest::newRow("plain") << "clip.avi" << "clip1.avi";
        QTest::newRow("name with the line's words")
            << "x': the file 'clip.avi" << "x': the file 'clip1.avi";
    }
    void outputSavedUnderAnotherNameIsShown()
    {
        QFETCH(QString, name);
        QFETCH(QString, savedName);
        addRow("say.mkv", "00:00:03", {"-i", clips + "/say.mkv", "-y", out + '/' + name});
        qputenv("ZV_FAKE_ENCODER_TEXT",
                "The output is saved as '" + QFile::encodeName(out + '/' + savedName) + "': the file '"
                    + QFile::encodeName(out + '/' + name)
                    + "' appeared during the conversion and is kept as it is.\n"
                    + statisticsLine);
        runner->start();
        QTRY_VERIFY_WITH_TIMEOUT(over(), 10000);
        QCOMPARE(rows.table.at(0).args.last(), out + '/' + savedName);
        QCOMPARE(words.value(0), QStringLiteral("finished"));
    }
};

QTEST_GUILESS_MAIN(BatchRunnerTest)
#include "test_batchrunner.moc"
