/*
 * Runs the fake encoder program once per data row and checks how it behaves for each scenario the
 * batch tests rely on. The rows differ only in the source file name and their expectations; the
 * arguments, environment and temporary folder are the same for each run. A row that ends by itself
 * is checked for exit code and stderr texts. A row that keeps running is polled until its texts
 * appear, confirmed still alive, then stopped through process-group control. Every row then checks
 * whether the output file exists and that the last line of the run log holds this run's arguments.
 */
#include "platform/groupleaderprocess.h"
#include "platform/linuxprocessgroupcontrol.h"
#include "groupwait.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The stand-in encoder plays each scenario that the batch tests rely on.
class TestFakeEncoder final : public QObject
{
    Q_OBJECT
private slots:
    void scenario_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("stays");       // keeps running after its texts
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("texts"); // each must be in the output
        QTest::addColumn<bool>("output");       // writes the output file
        const QString stats = QStringLiteral("muxing overhead");
        // Each entry must appear as one unbroken piece of stderr, so this second entry needs the
        // newline directly followed by "video:".
        QTest::newRow("progress") << "clip.avi" << false << 0
                                  << QStringList{"time=0.00", "time=2.00 bitrate= 300.0kbits/s\nvideo:", stats}
                                  << true;
        QTest::newRow("statistics without time=")
            << "statistics-only.avi" << false << 0 << QStringList{"time=1.00", stats} << true;
        QTest::newRow("slow tail") << "slow-tail.avi" << false << 0 << QStringList{"time=2.00", stats}
                                   << true;
        QTest::newRow("decode error") << "decode-error.avi" << false << 1
                                      << QStringList{"Error while decoding stream"} << false;
        QTest::newRow("disk full") << "not-permitted.avi" << false << 1
                                   << QStringList{"Operation not permitted"} << false;
        // An empty list makes allSaid true at once, and the check further down then requires
        // stderr to be completely empty.
        QTest::newRow("silent exit") << "silent-exit.avi" << false << 1 << QStringList() << false;
        QTest::newRow("lingering") << "lingering.avi" << true << 0 << QStringList{stats} << true;
        // Unlike the lingering row, this one must stay running without ever producing the output
        // file.
        QTest::newRow("hanging") << "hanging.avi" << true << 0 << QStringList{"time=0.00"} << false;
    }
    void scenario()
    {
        QFETCH(QString, source);
        QFETCH(bool, stays);
        QFETCH(int, exitCode);
        QFETCH(QStringList, texts);
        QFETCH(bool, output);

        QTemporaryDir folder;
        const QString out = folder.filePath(QStringLiteral("out.mp4"));
        const QString log = folder.filePath(QStringLiteral("runs.log"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZV_FAKE_ENCODER_SECONDS"), QStringLiteral("2"));
        environment.insert(QStringLiteral("ZV_FAKE_ENCODER_STEP_MS"), QStringLiteral("5"));
        environment.insert(QStringLiteral("ZV_FAKE_ENCODER_TAIL_MS"), QStringLiteral("100"));
        environment.insert(QStringLiteral("ZV_FAKE_ENCODER_LOG"), log);
        GroupLeaderProcess encoder;
        encoder.setProcessEnvironment(environment);
        // The argument list is reused at the end to match the log line, so changing it changes the
        // expected log text.
        const QStringList args{"-i", folder.filePath(source), "-y", "-acodec", "aac", out};
        encoder.start(QStringLiteral(ZV_FAKE_ENCODER), args);
        QVERIFY(encoder.waitForStarted());

        QByteArray said;
        // Returns true only when every expected text occurs as bytes in the stderr collected so
        // far.
        auto allSaid = [&] {
            for (const QString &text : texts)
                if (!said.contains(text.toUtf8()))
                    return false;
            return true;
        };
        if (stays) {
            // The comma operator appends whatever stderr is new and then tests it; accumulating is
            // needed because readAllStandardError drains what it returns, and QTRY retries for up
            // to 5000 ms.
            QTRY_VERIFY_WITH_TIMEOUT((said += encoder.readAllStandardError(), allSaid()), 5000);
            // Confirms the encoder is still running 200 ms after saying its texts.
            QVERIFY(!encoder.waitForFinished(200));
            LinuxProcessGroupControl control(QStringLiteral(ZV_PROGRAM_DIR "/holdix"), 500);
            groupwait::forceStop(control, pid_t(encoder.processId()));
            // The process may already have finished after the stop, so NotRunning is accepted
            // before waiting.
            QVERIFY(encoder.state() == QProcess::NotRunning || encoder.waitForFinished(3000));
        } else {
            QVERIFY(encoder.waitForFinished(5000));
            said = encoder.readAllStandardError();
            QCOMPARE(encoder.exitCode(), exitCode);
            QVERIFY2(allSaid(), said.constData());
        }
        QCOMPARE(QFile::exists(out), output);
        if (texts.isEmpty())
            QVERIFY(said.isEmpty());

        QFile runs(log);
        QVERIFY(runs.open(QIODevice::ReadOnly));
        const QByteArray logged = runs.readAll();
        // Only the end of the log is checked, e.g.
        // "-i\t<folder>/clip.avi\t-y\t-acodec\taac\t<folder>/out.mp4\n" for the progress row.
        QVERIFY(logged.endsWith(args.join(QLatin1Char('\t')).toUtf8() + "\n"));
    }
};

QTEST_GUILESS_MAIN(TestFakeEncoder)
#include "test_fake_encoder.moc"
