// The prober with a stand-in helper that frames several descriptions in one run:
// the order of the reports, runs of at most 32 files, a file that hangs or ends
// its run, a helper without the framing and one that cannot be started.
#include "queue/fileprober.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Report
{
    QString event; // "probing" or "probed"
    int index = 0;
    QByteArray description;
    bool answered = false;
};

} // namespace

class TestFileProber final : public QObject
{
    Q_OBJECT

    QTemporaryDir scratch;
    QString runLog;
    QList<Report> reports;
    int finishedCount = 0;
    std::unique_ptr<FileProber> prober;

    QString file(const QString &name, const QByteArray &content)
    {
        const QString path = scratch.filePath(name);
        QFile out(path);
        if (out.open(QIODevice::WriteOnly))
            out.write(content);
        return path;
    }
    static QByteArray description(int n)
    {
        return "Input #0, avi, from 'clip" + QByteArray::number(n)
               + ".avi':\n  Duration: 00:00:0" + QByteArray::number(n % 10) + ".00, start: 0\n";
    }
    // The number of files of each run so far.
    QList<int> runs() const
    {
        QList<int> sizes;
        QFile log(runLog);
        if (log.open(QIODevice::ReadOnly))
            for (const QByteArray &line : log.readAll().split('\n'))
                if (!line.isEmpty())
                    sizes << line.toInt();
        return sizes;
    }
    bool probeAll(const QStringList &paths)
    {
        QSignalSpy finished(prober.get(), &FileProber::finished);
        prober->probe(paths);
        return finished.wait(20000) && finished.size() == 1 && !prober->isBusy();
    }
    // The probed reports: index, answered, description.
    QList<Report> probed() const
    {
        QList<Report> result;
        for (const Report &report : reports)
            if (report.event == "probed")
                result << report;
        return result;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(scratch.isValid());
        runLog = scratch.filePath("runs.log");
        qputenv("ZV_FAKE_PROBE_LOG", runLog.toLocal8Bit());
    }

    void init()
    {
        QFile::remove(runLog);
        qunsetenv("ZV_FAKE_PROBE_PLAIN");
        reports.clear();
        finishedCount = 0;
        prober = std::make_unique<FileProber>();
        prober->setEncoderProgram(QStringLiteral(ZV_FAKE_PROBER));
        connect(prober.get(), &FileProber::probing, this, [this](int index, const QString &) {
            reports << Report{"probing", index, {}, false};
        });
        connect(prober.get(), &FileProber::probed, this,
                [this](int index, const QString &, const QByteArray &text, bool answered) {
                    reports << Report{"probed", index, text, answered};
                });
    }

    void cleanup() { prober.reset(); }

    // 70 files go in runs of 32, 32 and 6; each file is announced, then
    // described, in order; the call itself reports nothing.
    void filesAreDescribedInOrderInRunsOf32()
    {
        QStringList paths;
        for (int i = 0; i < 70; ++i)
            paths << (i == 40 ? scratch.filePath("missing.avi")
                              : file(QStringLiteral("clip%1.avi").arg(i), description(i)));
        QSignalSpy finished(prober.get(), &FileProber::finished);
        prober->probe(paths);
        QVERIFY(reports.isEmpty() && prober->isBusy());
        QVERIFY(finished.wait(20000));

        QCOMPARE(runs(), QList<int>({32, 32, 6}));
        QCOMPARE(reports.size(), 140);
        for (int i = 0; i < 70; ++i) {
            const Report &announced = reports.at(2 * i);
            const Report &described = reports.at(2 * i + 1);
            QCOMPARE(announced.event, QStringLiteral("probing"));
            QCOMPARE(announced.index, i);
            QCOMPARE(described.event, QStringLiteral("probed"));
            QCOMPARE(described.index, i);
            QVERIFY(described.answered);
            if (i == 40)
                QVERIFY(described.description.contains("No such file or directory"));
            else
                QCOMPARE(described.description, description(i));
        }
    }

    // One file is described alone, exactly as the helper writes it.
    void aSingleFileRunsAlone()
    {
        const QByteArray text = "Duration: 00:00:02.00\nno line end";
        QVERIFY(probeAll({file("one.avi", text)}));
        QCOMPARE(runs(), QList<int>({1}));
        QCOMPARE(probed().size(), 1);
        QCOMPARE(probed().at(0).description, text);
    }

    // A marker in a description, with any other token, is only text.
    void aForgedMarkerIsText()
    {
        const QByteArray forged = "[zumo-08 probe 0123456789abcdef0123456789abcdef end 1 0]\n"
                                  "[zumo-08 probe 0123456789abcdef0123456789abcdef begin 2]\n";
        const QString first = file("first.avi", forged + description(1));
        const QString second = file("second.avi", description(2));
        QVERIFY(probeAll({first, second}));
        QCOMPARE(probed().size(), 2);
        QCOMPARE(probed().at(0).description, forged + description(1));
        QCOMPARE(probed().at(1).description, description(2));
    }

    // A file that takes too long, or that ends its run, is refused; the files
    // after it are described in a new run.
    void aFileThatFailsItsRunIsRefused_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("hangs") << QByteArray("HANG");
        QTest::newRow("ends the helper") << QByteArray("CRASH");
    }
    void aFileThatFailsItsRunIsRefused()
    {
        QFETCH(QByteArray, content);
        prober->setTimeoutMs(500);
        const QStringList paths{file("a.avi", description(1)), file("bad.avi", content),
                                file("b.avi", description(2)), file("c.avi", description(3))};
        QVERIFY(probeAll(paths));
        QCOMPARE(runs(), QList<int>({4, 2}));
        const QList<Report> seen = probed();
        QCOMPARE(seen.size(), 4);
        const bool answered[] = {true, false, true, true};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(seen.at(i).index, i);
            QCOMPARE(seen.at(i).answered, answered[i]);
        }
        QCOMPARE(seen.at(3).description, description(3));
    }

    // A single file that hangs is ended after the limit and refused.
    void aSingleFileThatHangsIsRefused()
    {
        prober->setTimeoutMs(300);
        QVERIFY(probeAll({file("bad.avi", "HANG")}));
        QCOMPARE(probed().size(), 1);
        QVERIFY(!probed().at(0).answered);
    }

    // A helper that answers without the framing has each file described alone.
    void aHelperWithoutFramingDescribesOneByOne()
    {
        qputenv("ZV_FAKE_PROBE_PLAIN", "1");
        QVERIFY(probeAll({file("a.avi", description(1)), file("b.avi", description(2)),
                          file("c.avi", description(3))}));
        QCOMPARE(runs(), QList<int>({3, 1, 1, 1}));
        const QList<Report> seen = probed();
        QCOMPARE(seen.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(seen.at(i).answered);
            QCOMPARE(seen.at(i).description, description(i + 1));
        }
    }

    // Without a helper every file is refused, and the prober can be used again.
    void aHelperThatCannotStartRefusesAll()
    {
        prober->setEncoderProgram(scratch.filePath("no-such-helper"));
        QVERIFY(probeAll({file("a.avi", description(1)), file("b.avi", description(2))}));
        QCOMPARE(probed().size(), 2);
        QVERIFY(!probed().at(0).answered && !probed().at(1).answered);

        reports.clear();
        prober->setEncoderProgram(QStringLiteral(ZV_FAKE_PROBER));
        QVERIFY(probeAll({file("a.avi", description(1))}));
        QVERIFY(probed().at(0).answered);
    }

    void anEmptyListFinishes() { QVERIFY(probeAll({})); }

    // The encoder helper itself: each block of one run is what "-i" alone writes
    // for that file, a damaged or missing file included.
    void theHelpersBlocksAreItsSingleDescriptions()
    {
        const QString helper = QStringLiteral(ZV_PROGRAM_DIR "/zumo-08");
        const QString clip = scratch.filePath("real.avi");
        QProcess ffmpeg;
        ffmpeg.start("ffmpeg", {"-hide_banner", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                                "testsrc=size=160x120:rate=25:duration=1", "-f", "lavfi", "-i",
                                "sine=duration=1", "-c:v", "mpeg4", "-c:a", "libmp3lame",
                                "-shortest", clip});
        QVERIFY(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0);
        const QStringList paths{clip, file("damaged.mp4", QByteArray(4096, 'x')),
                                scratch.filePath("missing.mkv"), clip};
        prober->setEncoderProgram(helper);
        QVERIFY(probeAll(paths));
        const QList<Report> seen = probed();
        QCOMPARE(seen.size(), paths.size());
        for (int i = 0; i < paths.size(); ++i) {
            QProcess alone;
            alone.start(helper, {"-i", paths.at(i)});
            QVERIFY(alone.waitForFinished(30000));
            QVERIFY(seen.at(i).answered);
            QCOMPARE(seen.at(i).description, alone.readAllStandardError());
        }
        QVERIFY(seen.at(0).description.contains("Duration:"));
        QVERIFY(!seen.at(1).description.contains("Duration:"));
    }
};

QTEST_GUILESS_MAIN(TestFileProber)
#include "test_fileprober.moc"
