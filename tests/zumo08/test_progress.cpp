/*
 * Checks the zumo-08 helper's progress and log handling against the way the program and its window
 * read them. Progress lines are read back with the program's own cut of the "time=" text, and
 * ffmpeg's -progress key and value blocks are fed to a reader in arbitrary pieces. A log watcher
 * takes raw ffmpeg logs, split mid-line, and must yield decoding errors once, full disks, a
 * failure reason with marker words broken up, kept statistics, and verdicts on empty output, empty
 * crops and unknown encoders. The report lines the helper writes are checked for the words the
 * program looks for or must not find, and placement failures are also read by the window's parser.
 * Each test makes a fresh reader or watcher and reads verdicts only after finish().
 */
#include "helpers/zumo-08/progress.h"
#include "queue/batch_progress.h"
#include "queue/encoderprogress.h"

#include <QtTest>

#include <cerrno>

using namespace zumo;

namespace {

// The program's cut of a progress text: the seconds after the last "time=".
double programSeconds(const QString &t)
{
    // With "time=12.34 bitrate= 300.0kbits/s": the 16 characters from the last "time=" are
    // "time=12.34 bitra", their last 11 are "12.34 bitra", and cutting two characters past the
    // last dot leaves "12.34".
    const int i = t.lastIndexOf("time=");
    QString s = t.right(t.size() - i).left(16).right(11);
    // Only two digits after the last dot survive, so the seconds are read to the hundredth and
    // never rounded.
    s = s.left(s.lastIndexOf('.') + 3);
    return s.toDouble();
}

// True only if all four statistics markers appear; a line missing any one reads as no statistics.
bool hasStatistics(const QString &t)
{
    return t.contains("overhead") && t.contains("audio:") && t.contains("headers:") && t.contains("video:");
}

} // namespace

class TestZumo08Progress final : public QObject
{
    Q_OBJECT
private slots:
    // Seconds are cut to hundredths, never rounded, while the bitrate keeps one decimal, 12345.67
    // becoming 12345.7; negative inputs come out as zeros.
    void progressLines_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<double>("kbps");
        QTest::addColumn<QString>("line");
        QTest::newRow("start") << 0.0 << 0.0 << "time=0.00 bitrate= 0.0kbits/s\n";
        QTest::newRow("hundredths cut, not rounded") << 12.349 << 300.04 << "time=12.34 bitrate= 300.0kbits/s\n";
        QTest::newRow("long run") << 7325.5 << 12345.67 << "time=7325.50 bitrate= 12345.7kbits/s\n";
        QTest::newRow("nonsense") << -1.0 << -5.0 << "time=0.00 bitrate= 0.0kbits/s\n";
    }
    void progressLines()
    {
        QFETCH(double, seconds);
        QFETCH(double, kbps);
        QFETCH(QString, line);
        const QString got = QString::fromStdString(progressLine(seconds, kbps));
        QCOMPARE(got, line);
        // The program's reading must equal the seconds cut to hundredths with negatives raised to
        // 0: 12.349 gives floor(1234.9) / 100 = 12.34, and -1 gives 0.
        QCOMPARE(programSeconds(got), std::floor(std::max(seconds, 0.0) * 100) / 100);
    }

    // Real ffmpeg "-progress" output, split at awkward places.
    void progressBlocks()
    {
        // Two blocks: the first complete with a time and a bitrate, the second, ending in
        // progress=end, with N/A for both.
        const std::string blocks = "frame=50\nfps=0.00\nstream_0_0_q=-1.0\nbitrate= 136.6kbits/s\n"
                                   "total_size=32093\nout_time_us=1880078\nout_time_ms=1880078\n"
                                   "out_time=00:00:01.880078\ndup_frames=0\ndrop_frames=0\nspeed=77.1x\n"
                                   "progress=continue\nbitrate=N/A\nout_time_us=N/A\nprogress=end\n";
        // 18 is the length of "progress=continue\n", so firstEnd is the offset just past the first
        // block.
        const size_t firstEnd = blocks.find("progress=continue\n") + 18;
        ProgressReader r;
        // The first 30 characters stop inside the first block, so feed must not yet report a
        // finished block; the next piece completes it.
        QVERIFY(!r.feed(blocks.substr(0, 30)));
        QVERIFY(r.feed(blocks.substr(30, firstEnd - 30)));
        QCOMPARE(r.seconds(), 1.880078);
        QCOMPARE(r.kbitsPerSecond(), 136.6);
        QVERIFY(!r.ended());
        QVERIFY(r.feed(blocks.substr(firstEnd)));
        QVERIFY(r.ended());
        QCOMPARE(r.seconds(), 1.880078);   // "N/A" keeps the last time
        // A bitrate of N/A reads as 0, unlike the time, which keeps its last value.
        QCOMPARE(r.kbitsPerSecond(), 0.0);
    }

    // Each row gives a raw log and what the watcher must take from it: the decoding error, whether
    // the disk is full, the reason text and whether statistics are kept. Reasons drop the
    // bracketed source prefix and break marker words, as in "overhea d" and "time =3".
    void logLines_data()
    {
        QTest::addColumn<QString>("log");
        QTest::addColumn<QString>("decodeError");
        QTest::addColumn<bool>("diskFull");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("statistics");
        // The first line ends in CR LF and the others in LF; the reason is the statistics line
        // itself, with its "overhead" broken.
        QTest::newRow("clean run")
            << "Output #0, mp4, to 'file:o.mp4':\r\n[libx264 @ 0x55] kb/s:14.39\n"
               "video:30kB audio:17kB subtitle:0kB other streams:0kB global headers:0kB muxing overhead: 6.436365%\n"
            << "" << false
            << "video:30kB audio:17kB subtitle:0kB other streams:0kB global headers:0kB muxing overhea d: 6.436365%"
            << true;
        QTest::newRow("decoding errors, reported once")
            << "[h264 @ 0x5] Invalid NAL unit size (1 > 0).\n"
               "Error while decoding stream #0:0: Invalid data found when processing input\n"
               "Error while decoding stream #0:0: Invalid data found when processing input\n"
            << "Error while decoding stream #0:0: Invalid data found when processing input" << false
            << "Invalid NAL unit size (1 > 0)." << false;
        // The reason is the initializing error with its trailing blank trimmed, not the later Qavg
        // or "Conversion failed!" lines, and the first line's words mark the disk as full.
        QTest::newRow("full disk")
            << "Could not write header for output file #0 (incorrect codec parameters ?): No space left on device\n"
               "Error initializing output stream 0:0 -- \n[aac @ 0x5] Qavg: 100.342\nConversion failed!\n"
            << "" << true << "Error initializing output stream 0:0 --" << false;
        QTest::newRow("quota")
            << "av_interleaved_write_frame(): Disk quota exceeded\n" << "" << true
            << "av_interleaved_write_frame(): Disk quota exceeded" << false;
        QTest::newRow("unreadable input")
            << "file:bad.mp4: Invalid data found when processing input\n" << "" << false
            << "file:bad.mp4: Invalid data found when processing input" << false;
        QTest::newRow("quoted markers are defused")
            << "[x @ 0x1] Error: time=3 Duration: 1 overhead\n" << "" << false
            << "Error: time =3 Duration : 1 overhea d" << false;
    }
    void logLines()
    {
        QFETCH(QString, log);
        QFETCH(QString, decodeError);
        QFETCH(bool, diskFull);
        QFETCH(QString, reason);
        QFETCH(bool, statistics);
        LogWatcher w;
        const std::string text = log.toStdString();
        // The log arrives in two pieces cut seven characters in, mid-line, so a line split across
        // feeds must still be read whole; finish comes before any verdict.
        w.feed(text.substr(0, 7));
        w.feed(text.substr(7));
        w.finish();
        std::string line;
        QCOMPARE(w.takeDecodeError(line), !decodeError.isEmpty());
        QCOMPARE(QString::fromStdString(line), decodeError);
        // A decoding error is handed out at most once: a second take returns false.
        QVERIFY(!w.takeDecodeError(line));
        QCOMPARE(w.diskFull(), diskFull);
        QCOMPARE(QString::fromStdString(w.reason()), reason);
        QCOMPARE(hasStatistics(QString::fromStdString(w.statistics())), statistics);
    }

    // What ffmpeg ends with success but the helper must not: nothing encoded, a crop to
    // nothing, an encoder it does not have.
    void logVerdicts_data()
    {
        // Empty output needs 0kB of both video and audio and an unknown overhead; a known
        // percentage, as in the 79 % row, or any audio, as in the pipe row, means something was
        // written. Both the unknown-encoder and the wrong-kind messages yield the encoder's name.
        QTest::addColumn<QString>("log");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<bool>("emptyCrop");
        QTest::addColumn<QString>("unknownEncoder");
        const QString stats = "subtitle:0kB other streams:0kB global headers:0kB muxing overhead: ";
        QTest::newRow("nothing encoded, file") << "video:0kB audio:0kB " + stats + "unknown\n" << true << false << "";
        QTest::newRow("nothing encoded, said") << "video:0kB audio:0kB " + stats + "unknown\nOutput file is empty, "
                                                  "nothing was encoded (check -ss / -t / -frames parameters if used)\n"
                                               << true << false << "";
        QTest::newRow("less than half a kB") << "video:0kB audio:0kB " + stats + "79.136688%\n" << false << false << "";
        QTest::newRow("to a pipe: size unknown") << "video:0kB audio:12kB " + stats + "unknown\n" << false << false
                                                 << "";
        QTest::newRow("crop to nothing")
            << "[Parsed_crop_0 @ 0x55] Invalid too big or non positive size for width '0' or height '120'\n"
               "[Parsed_crop_0 @ 0x55] Failed to configure input pad on Parsed_crop_0\n"
            << false << true << "";
        QTest::newRow("unknown encoder") << "Unknown encoder 'msmpeg4v1'\n" << false << false << "msmpeg4v1";
        QTest::newRow("encoder of the other kind") << "Invalid encoder type 'libx264'\n" << false << false
                                                   << "libx264";
    }
    void logVerdicts()
    {
        QFETCH(QString, log);
        QFETCH(bool, empty);
        QFETCH(bool, emptyCrop);
        QFETCH(QString, unknownEncoder);
        LogWatcher w;
        // Fed whole here; only finish must come before the verdicts.
        w.feed(log.toStdString());
        w.finish();
        QCOMPARE(w.emptyOutput(), empty);
        QCOMPARE(w.emptyCrop(), emptyCrop);
        QCOMPARE(QString::fromStdString(w.unknownEncoder()), unknownEncoder);
    }

    // What the program looks for: failures without "time=", the disk-full text without
    // the decoding-error text it would take first, the statistics with all four markers.
    void reportTexts()
    {
        // failureLine wraps the text in the decoding-error words, joins its lines with a blank and
        // breaks "time=" into "time =".
        const QString failure = QString::fromStdString(failureLine("bad time=1\nsecond line"));
        QCOMPARE(failure, QString("Error while decoding stream (bad time =1 second line)\n"));
        const QString full = QString::fromStdString(diskFullLine("Error while decoding stream: no space"));
        // The disk-full line carries the permission words, not the decoding-error words the
        // program would match first, and is a single line.
        QVERIFY(full.contains("Operation not permitted"));
        QVERIFY(!full.contains("Error while decoding stream"));
        QVERIFY(!full.contains("time="));
        QVERIFY(full.endsWith('\n') && full.count('\n') == 1);
        QVERIFY(hasStatistics(QString::fromStdString(statisticsLine(0, 3050, 3056))));
        // Even all-zero sizes must produce every marker.
        QVERIFY(hasStatistics(QString::fromStdString(statisticsLine(0, 0, 0))));
        // 10240 and 2048 bytes print as 10kB and 2kB; the overhead is (12800 - 12288) / 12288 =
        // 512 / 12288 = 4.166667 %.
        QCOMPARE(QString::fromStdString(statisticsLine(10240, 2048, 12800)),
                 QString("video:10kB audio:2kB subtitle:0kB other streams:0kB global headers:0kB "
                         "muxing overhead: 4.166667%\n"));
    }

    // A complete output that could not be put under its name, read by the window's own
    // reader: it names the output and the reason, and reads as neither a decoding error
    // nor a full disk, whatever the system's words; a full disk reads as one.
    void placementFailure_data()
    {
        // Each row gives the system's reason and error number and the exact line expected. Words
        // the window's reader matches, "Operation not permitted" and "Error while decoding
        // stream", come out lowercased and "time=" broken up, while other words such as
        // "Input/output error" stay as given; only the ENOSPC row takes the full-disk form.
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("diskFull");
        QTest::newRow("refused") << "Operation not permitted" << int(EPERM)
                                 << "Cannot save the output as '/o/clip.mp4': operation not permitted\n" << false;
        QTest::newRow("a numbered name refused")
            << "/o/clip1.mp4: Input/output error" << int(EIO)
            << "Cannot save the output as '/o/clip.mp4': /o/clip1.mp4: Input/output error\n" << false;
        QTest::newRow("the program's words in a name")
            << "/o/Error while decoding stream time=1.mp4: Operation not permitted" << int(EPERM)
            << "Cannot save the output as '/o/clip.mp4': /o/error while decoding stream time =1.mp4: "
               "operation not permitted\n"
            << false;
        QTest::newRow("full disk") << "No space left on device" << int(ENOSPC)
                                   << "Cannot write the output: Operation not permitted (No space left on device)\n"
                                   << true;
    }
    void placementFailure()
    {
        QFETCH(QString, reason);
        QFETCH(int, error);
        QFETCH(QString, line);
        QFETCH(bool, diskFull);
        const QString made = QString::fromStdString(placementFailureLine("/o/clip.mp4", reason.toStdString(), error));
        QCOMPARE(made, line);
        // The made line goes through the window's parser: the full-disk line must yield exactly
        // one permission event that batch::reportsFullDisk accepts, and every other line no event
        // at all.
        QVector<EncoderEvent> events = EncoderProgressParser().feed(made.toUtf8());
        if (diskFull) {
            QCOMPARE(events.size(), 1);
            QCOMPARE(events.at(0).kind, EncoderEvent::OperationNotPermitted);
            QVERIFY(batch::reportsFullDisk(events.at(0).line));
        } else {
            QCOMPARE(events, QVector<EncoderEvent>());
        }
    }
};

QTEST_GUILESS_MAIN(TestZumo08Progress)
#include "test_progress.moc"
