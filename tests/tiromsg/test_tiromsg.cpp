/*
 * Tests the tiroMsg edit helper on several levels. It parses a 15- or 16-argument command line
 * into a Request, writes an Answer as one line to standard error, and carries a watermark through
 * the program's storage. It also draws watermarks, previews effects, reads frames and builds the
 * EditDialog. Later cases run the built helper as a process, pass the user's answer through an
 * environment variable, and check its exit code, standard error and its "tiroMsg: " log on
 * standard output. Named pipes, fed once by OneShotPipe or never written, stand in for sources
 * that stop answering; threadWaitsForPipeWriter shows whether a reader thread is still blocked in
 * open(). initTestCase makes the shared clip with ffmpeg, so ffmpeg must be on the path.
 */
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "helpers/tiroMsg/editdialog.h"
#include "helpers/tiroMsg/editrequest.h"
#include "helpers/tiroMsg/framesource.h"
#include "helpers/tiroMsg/picture.h"

using namespace tiromsg;

namespace {

// Builds the helper's arguments: keyword, source, eight numbers, -1, 20, mode, picture and -1,
// which is 15 in all. A non-empty watermark adds a 16th.
QStringList commandLine(const QString &mode, const QString &png, const QString &watermark = QString())
{
    // Tests overwrite single places. Places 6 to 8 hold saturation, brightness and contrast, 9 and
    // 10 the trim start and end (end -1 here), 12 the mode and 13 the picture path.
    QStringList args{"-fileNa", "/media/clip.avi", "0", "0", "0", "0", "0", "0", "0", "0", "-1", "20",
                     mode, png, "-1"};
    if (!watermark.isEmpty())
        args << watermark;
    return args;
}

// What the program keeps of an answer's watermark: the answer's white space
// collapsed, the text from the keyword on with its double quotes dropped.
QString storedWatermark(const QString &body)
{
    // For example, "... -drop 0 -watermark \"text=Hi\"" becomes "-watermark text=Hi": collapse
    // white space, cut at the keyword, then drop every quote.
    const QString s = body.simplified();
    return s.mid(s.indexOf("-watermark")).remove('"');
}

// Opens a named pipe once for writing and closes it: a reader blocked in open()
// goes on and finds the end of the pipe.
void releasePipeReader(const QByteArray &path)
{
    // A non-blocking open for writing fails when no reader holds the pipe, so this does nothing
    // unless someone waits.
    const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0)
        ::close(fd);
}

// Gives the first reader of a named pipe `bytes` and then nothing: a later open of
// the pipe for reading blocks.
class OneShotPipe
{
public:
    // The members are declared with the thread last, so path and made are set before feed starts
    // using them. The thread starts even if mkfifo failed; isMade reports that.
    OneShotPipe(const QString &path, const QByteArray &bytes)
        : path(QFile::encodeName(path))
        , made(::mkfifo(this->path.constData(), 0600) == 0)
        , writer([this, bytes] { feed(bytes); })
    {
    }
    ~OneShotPipe()
    {
        // The feed loop checks stopping each millisecond, so join returns quickly when no reader
        // ever came.
        stopping = true;
        writer.join();
    }
    bool isMade() const { return made; }
    bool wasRead() const { return fed; }

private:
    void feed(const QByteArray &bytes)
    {
        while (!stopping) {
            // This succeeds only once a reader has the pipe open, so the loop polls until the
            // helper first opens its source.
            const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ::fcntl(fd, F_SETFL, 0);
                // Fits the pipe's buffer: written at once, whatever the reader does.
                (void)!::write(fd, bytes.constData(), size_t(bytes.size()));
                ::close(fd);
                // There is one write and then return: later readers find no writer and block in
                // open(), which is the "then nothing" the tests need.
                fed = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    const QByteArray path;
    const bool made;
    std::atomic<bool> stopping{false};
    std::atomic<bool> fed{false};
    std::thread writer;
};

// Whether a thread of this process waits in open() for a writer of a named pipe.
bool threadWaitsForPipeWriter()
{
    // Each thread of this process has a directory under /proc/self/task. Its wchan names the
    // kernel function it sleeps in, and "wait_for_partner" is where opening a FIFO waits for the
    // other end.
    for (const QString &task : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile wchan("/proc/self/task/" + task + "/wchan");
        if (wchan.open(QIODevice::ReadOnly) && wchan.readAll().trimmed() == "wait_for_partner")
            return true;
    }
    return false;
}

} // namespace

class TiroMsgTest : public QObject
{
    Q_OBJECT

private:
    // Holds the clip, pipes and pictures of every case; it is removed with the test object.
    QTemporaryDir dir;
    QString clip; // 4 s, 320x240

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        clip = dir.filePath("clip.avi");
        // The clip is a 4 s, 25 fps test pattern encoded as mpeg4. Later cases rely on its 320x240
        // size and length.
        QProcess ffmpeg;
        ffmpeg.start("ffmpeg", {"-hide_banner", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                                "testsrc=size=320x240:rate=25:duration=4", "-c:v", "mpeg4", clip});
        QVERIFY(ffmpeg.waitForFinished(60000));
        QCOMPARE(ffmpeg.exitCode(), 0);
    }

    void parsesTheCommandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("trimStart");
        QTest::addColumn<int>("trimEnd");
        QTest::addColumn<QList<int>>("effects");
        QTest::addColumn<QString>("watermark");

        QTest::newRow("never edited") << commandLine("0", "/t/a.png") << true << 0 << 0 << -1
                                      << QList<int>{0, 0, 0} << QString();
        QTest::newRow("trim tab") << commandLine("1", "/t/a.png") << true << 1 << 0 << -1
                                  << QList<int>{0, 0, 0} << QString();
        // Worked example: mode "2" gives tab 2. Saturation 20 stays 20, brightness "-3.92157"
        // rounds to -4, and contrast 250 is held to 100. The trim reads 12 to 42.
        QStringList edited = commandLine("2", "/t/a.png", "-watermark Hello world");
        edited[6] = "20";
        edited[7] = "-3.92157";
        edited[8] = "250"; // held to 100
        edited[9] = "12";
        edited[10] = "42";
        QTest::newRow("edited, plain watermark")
            << edited << true << 2 << 12 << 42 << QList<int>{20, -4, 100} << QString("Hello world");
        // The keyword with no text after it gives an empty watermark, as if none was given.
        QTest::newRow("keyword alone") << commandLine("0", "/t/a.png", "-watermark") << true << 0 << 0
                                       << -1 << QList<int>{0, 0, 0} << QString();
        // An unreadable mode gives tab 0. Unreadable trim numbers fall back to start 0 and end -1
        // rather than failing the parse.
        QStringList garbage = commandLine("x", "/t/a.png");
        garbage[9] = "abc";
        garbage[10] = "zz";
        QTest::newRow("unreadable numbers") << garbage << true << 0 << 0 << -1 << QList<int>{0, 0, 0}
                                            << QString();
        // Dropping the first argument leaves 14 arguments, too few, so the parse fails.
        QTest::newRow("too few") << QStringList(commandLine("0", "/t/a.png").mid(1)) << false << 0 << 0 << 0
                                 << QList<int>() << QString();
        QStringList wrongKeyword = commandLine("0", "/t/a.png");
        wrongKeyword[0] = "-file";
        QTest::newRow("wrong keyword") << wrongKeyword << false << 0 << 0 << 0 << QList<int>() << QString();
    }

    void parsesTheCommandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, ok);
        Request r;
        QString error;
        // On failure only the error text is checked; the Request fields are then left unchecked.
        QCOMPARE(parseArguments(args, r, error), ok);
        if (!ok) {
            QVERIFY(!error.isEmpty());
            return;
        }
        QFETCH(int, tab);
        QFETCH(int, trimStart);
        QFETCH(int, trimEnd);
        QFETCH(QList<int>, effects);
        QFETCH(QString, watermark);
        QCOMPARE(int(r.tab), tab);
        QCOMPARE(r.trimStart, trimStart);
        QCOMPARE(r.trimEnd, trimEnd);
        QCOMPARE((QList<int>{r.effects.saturation, r.effects.brightness, r.effects.contrast}), effects);
        QCOMPARE(r.watermark.text, watermark);
        QCOMPARE(r.watermarkImagePath, QString("/t/a.png"));
        QCOMPARE(r.sourcePath, QString("/media/clip.avi"));
    }

    void formatsTheAnswer()
    {
        Answer a;
        a.trimStart = 1;
        a.trimLength = 3;
        a.crop = {8, 4, 6, 2};
        a.effects = {-50, 20, 100};
        // The keys always come in this order. -t carries the trim length, not its end, and -drop 0
        // closes the line when there is no watermark.
        QCOMPARE(formatAnswer(a), QString("-ss 1 -t 3 -cropleft 8 -croptop 4 -cropright 6 -cropbottom 2 "
                                          "-saturation -50 -brightness 20 -contrast 100 -drop 0"));
        a.watermark.text = "Hi";
        // A watermark goes last, in its encoded form between double quotes.
        QVERIFY(formatAnswer(a).endsWith(" -drop 0 -watermark \"" + encodeWatermark(a.watermark) + "\""));
        // The prefix stands apart from the body and holds none of its keys.
        QVERIFY(!answerPrefix().isEmpty());
        QVERIFY(!answerPrefix().contains("-ss"));
    }

    // The watermark's text and look come back unchanged through the program's
    // storage: white space collapsed, quotes dropped, given back as argument 16.
    void watermarkSurvivesTheRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("word") << "Zavizov";
        QTest::newRow("blanks and line break") << "  two  blanks\nand a line ";
        QTest::newRow("quotes and separators") << "say \"hi\"; a=b % 100%";
        QTest::newRow("keywords in the text") << "-ss 5 -t 3 -watermark -drop";
        QTest::newRow("not ascii") << QString::fromUtf8("Привет © 2026");
    }

    // Traced path: formatAnswer, then storage via storedWatermark, then the 16th argument, then
    // parseArguments. Text with quotes, line breaks, blank runs and the answer's own keywords
    // comes back unchanged, along with corner, size, colour and opacity. So the encoded form must
    // survive collapsed white space and dropped quotes.
    void watermarkSurvivesTheRoundTrip()
    {
        QFETCH(QString, text);
        Answer a;
        a.watermark.text = text;
        a.watermark.corner = Corner::TopLeft;
        a.watermark.sizePercent = 15;
        a.watermark.colour = "ffdd00";
        a.watermark.opacityPercent = 60;
        Request r;
        QString error;
        QVERIFY(parseArguments(commandLine("0", "/t/a.png", storedWatermark(formatAnswer(a))), r, error));
        QCOMPARE(r.watermark.text, text);
        QCOMPARE(int(r.watermark.corner), int(Corner::TopLeft));
        QCOMPARE(r.watermark.sizePercent, 15);
        QCOMPARE(r.watermark.colour, QString("ffdd00"));
        QCOMPARE(r.watermark.opacityPercent, 60);
        // watermarkOfAnswer reads the same watermark straight out of the whole answer line.
        QCOMPARE(watermarkOfAnswer(formatAnswer(a)).text, text);
    }

    void removedWatermarkStaysRemoved()
    {
        const QString png = dir.filePath("stale.png");
        Request r;
        QString error;
        QVERIFY(parseArguments(commandLine("0", png, "-watermark text=Old"), r, error));
        QFile::remove(png);
        // With the watermark picture gone, dropStaleWatermark clears the text; when the file
        // exists, as below, the text is kept.
        dropStaleWatermark(r);
        QVERIFY(r.watermark.text.isEmpty());
        QVERIFY(parseArguments(commandLine("0", png, "-watermark text=Kept"), r, error));
        QImage(4, 4, QImage::Format_ARGB32).save(png);
        dropStaleWatermark(r);
        QCOMPARE(r.watermark.text, QString("Kept"));
    }

    void drawsTheWatermarkInItsCorner()
    {
        Watermark w;
        w.text = "WM";
        w.corner = Corner::BottomRight;
        w.sizePercent = 20;
        // The overlay is as large as the frame and transparent apart from the text.
        const QImage image = renderWatermark(w, QSize(320, 240));
        QCOMPARE(image.size(), QSize(320, 240));
        QVERIFY(image.hasAlphaChannel());
        auto opaqueIn = [&](const QRect &r) {
            int n = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    n += qAlpha(image.pixel(x, y)) > 100;
            return n;
        };
        // The bottom-right corner needs more than 50 pixels with alpha above 100, and the opposite
        // quarter must have none.
        QVERIFY(opaqueIn(QRect(160, 120, 160, 120)) > 50);
        QCOMPARE(opaqueIn(QRect(0, 0, 160, 120)), 0);
        // An empty Watermark draws a fully transparent picture of the asked size.
        const QImage none = renderWatermark(Watermark(), QSize(32, 24));
        QCOMPARE(none.size(), QSize(32, 24));
        QCOMPARE(qAlpha(none.pixel(10, 10)), 0);
    }

    void previewsTheEffects()
    {
        QImage grey(8, 8, QImage::Format_RGB32);
        grey.fill(qRgb(100, 100, 100));
        // With default effects the image comes back equal to the input.
        QCOMPARE(applyEffects(grey, {}), grey);
        // Brightness +50 lifts grey 100 above 200, and -30 drops it below 40.
        QVERIFY(qGray(applyEffects(grey, {0, 50, 0}).pixel(1, 1)) > 200);
        QVERIFY(qGray(applyEffects(grey, {0, -30, 0}).pixel(1, 1)) < 40);
        QImage red(8, 8, QImage::Format_RGB32);
        red.fill(qRgb(200, 40, 40));
        const QRgb washed = applyEffects(red, {-100, 0, 0}).pixel(1, 1);
        // Saturation -100 turns red into grey: its red and green come within 2 of each other.
        QVERIFY(qAbs(qRed(washed) - qGreen(washed)) <= 2);
        // These are fixed points of the conversions: -50 becomes factor 0.5, 50 becomes 5.5, and
        // offset 20 becomes 51.
        QCOMPARE(percentToFactor(-50), 0.5);
        QCOMPARE(percentToFactor(50), 5.5);
        QCOMPARE(percentToOffset(20), 51.0);
    }

    void readsFramesOfTheSource()
    {
        FrameSource source;
        QString error;
        QVERIFY2(source.open(clip, error), qPrintable(error));
        QCOMPARE(source.frameSize(), QSize(320, 240));
        // The length may be off by up to 0.2 s. A frame at 3.99 s, just before the end, still
        // comes back full size.
        QVERIFY(qAbs(source.duration() - 4.0) < 0.2);
        QCOMPARE(source.frameAt(2.0).size(), QSize(320, 240));
        QVERIFY(source.frameAt(3.99).size() == QSize(320, 240));
        FrameSource missing;
        QVERIFY(!missing.open(dir.filePath("none.avi"), error));
    }

    // A raw stream has no length and no timestamps to seek by: its first picture shows.
    void readsFramesOfARawStream()
    {
        const QString raw = dir.filePath("clip.h264");
        QProcess ffmpeg;
        ffmpeg.start("ffmpeg", {"-hide_banner", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                                "testsrc=size=320x240:rate=25:duration=1", "-c:v", "libx264", "-f",
                                "h264", raw});
        QVERIFY(ffmpeg.waitForFinished(60000));
        QCOMPARE(ffmpeg.exitCode(), 0);
        FrameSource source;
        QString error;
        QVERIFY2(source.open(raw, error), qPrintable(error));
        // A raw stream reports length 0.0. Reading frame 0 twice checks that a second read after
        // the first still gives a picture.
        QCOMPARE(source.duration(), 0.0);
        QCOMPARE(source.frameAt(0).size(), QSize(320, 240));
        QCOMPARE(source.frameAt(0).size(), QSize(320, 240));
    }

    // Untouched, the trim keeps the whole file, of a length known or not (its end is
    // the file's own length, not rounded up); a trim set from it cuts.
    void dialogOpensOnTheModeTabAndAnswersItsControls_data()
    {
        QTest::addColumn<double>("duration");
        QTest::addColumn<int>("end");
        QTest::newRow("4 s") << 4.0 << 4;
        // The end is the file's length cut to whole seconds: 40.02 s gives 40, not 41.
        QTest::newRow("40.02 s") << 40.02 << 40;
        // An unknown length (0.0) gives the end 359999.
        QTest::newRow("unknown length") << 0.0 << 359999;
    }

    void dialogOpensOnTheModeTabAndAnswersItsControls()
    {
        QFETCH(double, duration);
        QFETCH(int, end);
        Request r;
        r.sourcePath = clip;
        r.tab = Tab::Trim;
        r.crop = {10, 0, 10, 0};
        // Opening on Tab::Trim shows tab 1. An untouched trim answers "-drop whole" with start 0
        // and the full length.
        EditDialog dialog(r, QSize(320, 240), duration);
        QCOMPARE(dialog.tabs()->currentIndex(), 1);
        QCOMPARE(formatAnswer(dialog.answer()),
                 QString("-ss 0 -t %1 -cropleft 10 -croptop 0 -cropright 10 -cropbottom 0 "
                         "-saturation 0 -brightness 0 -contrast 0 -drop whole")
                     .arg(end));
        const QList<QSpinBox *> boxes = dialog.findChildren<QSpinBox *>();
        QSpinBox *start = nullptr;
        for (QSpinBox *b : boxes)
            if (b->suffix() == " s" && b->minimum() == 0)
                start = b;
        QVERIFY(start);
        // Moving the start to 1 cuts the length to end - 1 and turns "-drop whole" into "-drop 0".
        start->setValue(1);
        QCOMPARE(dialog.answer().trimStart, 1);
        QCOMPARE(dialog.answer().trimLength, end - 1);
        QVERIFY(formatAnswer(dialog.answer()).endsWith("-drop 0"));
    }

    // A watermark text is held to a length that the next command line can carry.
    void watermarkTextHasALimit()
    {
        Request r;
        r.sourcePath = clip;
        EditDialog dialog(r, QSize(320, 240), 4.0);
        QLineEdit *text = nullptr;
        for (QLineEdit *edit : dialog.findChildren<QLineEdit *>())
            if (edit->placeholderText() == "No watermark")
                text = edit;
        QVERIFY(text);
        // The text is 15000 CJK characters of one UTF-16 unit each; the box keeps only
        // longestWatermarkText of them.
        text->setText(QString(15000, QChar(0x4e2d)));
        QCOMPARE(dialog.answer().watermark.text.size(), longestWatermarkText);

        QStringList args = commandLine("0", "/t/a.png", "-watermark " + QString(15000, 'w'));
        QString error;
        QVERIFY(parseArguments(args, r, error));
        // The command line is held to the same limit, and a formatted answer stays under twice
        // that length.
        QCOMPARE(r.watermark.text.size(), longestWatermarkText);
        Answer a;
        a.watermark.text = QString(15000, 'w');
        QVERIFY(formatAnswer(a).size() < 2 * longestWatermarkText);
    }

    // The real helper, answering the given body: the answer is the last thing on
    // standard error, after a prefix, in one line; the picture follows the watermark.
    void answersGivenValuesLikeAnOk()
    {
        const QString png = dir.filePath("mark.png");
        // The picture is removed first, so finding it afterwards proves this run of the helper
        // wrote it.
        QFile::remove(png);
        const QString body = "-ss 1 -t 2 -cropleft 8 -croptop 0 -cropright 8 -cropbottom 0 -saturation 0 "
                             "-brightness 20 -contrast 0 -drop 0 -watermark \"text=Hi\"";
        QProcess helper;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZAVIZOV_EDIT_ANSWER", body);
        helper.setProcessEnvironment(env);
        QStringList args = commandLine("1", png);
        args[1] = clip;
        helper.start(ZV_EDIT_HELPER, args);
        QVERIFY(helper.waitForFinished(60000));
        QCOMPARE(helper.exitCode(), 0);
        const QByteArray err = helper.readAllStandardError();
        // Standard error must be exactly the prefix, the given body and one newline, with nothing
        // else around it.
        QCOMPARE(err, (answerPrefix() + body + "\n").toUtf8());
        QImage mark(png);
        // The watermark picture is written at the source's frame size, with alpha.
        QCOMPARE(mark.size(), QSize(320, 240));
        QVERIFY(mark.hasAlphaChannel());

        // No watermark: the picture is removed.
        env.insert("ZAVIZOV_EDIT_ANSWER", body.left(body.indexOf(" -watermark")));
        helper.setProcessEnvironment(env);
        helper.start(ZV_EDIT_HELPER, args);
        QVERIFY(helper.waitForFinished(60000));
        QCOMPARE(helper.exitCode(), 0);
        QVERIFY(helper.readAllStandardError().endsWith("-drop 0\n"));
        QVERIFY(!QFile::exists(png));
    }

    // Once the user has answered, the helper ends at once, though its frame reader
    // waits in the system for a source that stopped answering: the pipe gave the
    // helper's first look at the source a short stream, and then nothing.
    void answeredHelperEndsWhileItsReaderWaits_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<int>("code");
        QTest::newRow("OK") << "-ss 0 -t 1 -cropleft 0 -croptop 0 -cropright 0 -cropbottom 0 -saturation 0 "
                               "-brightness 0 -contrast 0 -drop 0"
                            << 0;
        // Cancel exits with 1 and writes nothing to standard error.
        QTest::newRow("Cancel") << "cancel" << 1;
    }

    void answeredHelperEndsWhileItsReaderWaits()
    {
        QFETCH(QString, given);
        QFETCH(int, code);
        const QString stream = dir.filePath("short.h264");
        QProcess ffmpeg;
        ffmpeg.start("ffmpeg", {"-hide_banner", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                                "testsrc=size=320x240:rate=25:duration=0.2", "-c:v", "libx264", "-preset",
                                "ultrafast", "-f", "h264", stream});
        QVERIFY(ffmpeg.waitForFinished(60000));
        QFile streamFile(stream);
        QVERIFY(streamFile.open(QIODevice::ReadOnly));
        const QByteArray bytes = streamFile.readAll();
        // Under 64 KiB the single write in OneShotPipe fits the pipe buffer, so the writer never
        // waits on the helper.
        QVERIFY(bytes.size() > 0 && bytes.size() < 65536);

        // The data tag makes each row's pipe name unique; mkfifo on an existing path would fail
        // and isMade would be false.
        const QString pipe = dir.filePath(QString("once-%1.pipe").arg(QTest::currentDataTag()));
        OneShotPipe source(pipe, bytes);
        QVERIFY(source.isMade());
        QProcess helper;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZAVIZOV_EDIT_ANSWER", given);
        helper.setProcessEnvironment(env);
        QStringList args = commandLine("0", dir.filePath("once.png"));
        args[1] = pipe;
        helper.start(ZV_EDIT_HELPER, args);
        // The helper is killed if it runs past 20 s, so the checks below report a failure instead
        // of the run hanging.
        const bool ended = helper.waitForFinished(20000);
        if (!ended)
            helper.kill();
        // The pipe was read, so the helper did get the short stream before its source went silent.
        QVERIFY(source.wasRead());
        const QByteArray out = helper.readAllStandardOutput();
        QVERIFY2(ended, out.constData());
        QVERIFY2(out.contains("tiroMsg: window shown\n") && out.contains("tiroMsg: window closed\n"),
                 out.constData());
        QCOMPARE(helper.exitCode(), code);
        QCOMPARE(helper.readAllStandardError(),
                 code == 0 ? (answerPrefix() + given + "\n").toUtf8() : QByteArray());
    }

    // A grabber whose reader waits in the system for a pipe that nobody writes ends
    // in bounded time and leaves the reader behind.
    void grabberEndsWhileItsReaderWaits()
    {
        const QByteArray pipe = QFile::encodeName(dir.filePath("silent-grabber.pipe"));
        QVERIFY(mkfifo(pipe.constData(), 0600) == 0);
        // request(0) starts a reader that blocks opening a pipe nobody writes; QTRY_VERIFY waits
        // until a thread is seen in that wait.
        auto grabber = std::make_unique<FrameGrabber>(QFile::decodeName(pipe));
        grabber->request(0);
        QTRY_VERIFY(threadWaitsForPipeWriter());
        // Should the grabber wait for its reader, the reader is let go after 20 s.
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
        // If destroying the grabber blocks, the watchdog opens the pipe after 20 s so the reader
        // goes on. The test then fails instead of hanging.
        std::thread watchdog([&] {
            std::unique_lock<std::mutex> lock(mutex);
            if (!ended.wait_for(lock, std::chrono::seconds(20), [&] { return done; }))
                releasePipeReader(pipe);
        });
        grabber.reset();
        // This is sampled after the grabber is gone but before any release, so it proves the
        // reader was left waiting.
        const bool stillWaits = threadWaitsForPipeWriter();
        {
            std::lock_guard<std::mutex> lock(mutex);
            // done is set under the mutex and checked by wait_for's predicate, so a notify sent
            // before the watchdog waits is not lost.
            done = true;
        }
        ended.notify_all();
        watchdog.join();
        QVERIFY(stillWaits);
        // The reader left behind finds the end of the pipe and stops.
        releasePipeReader(pipe);
        // Once released, the reader finds the end of the pipe and no thread waits any more.
        QTRY_VERIFY(!threadWaitsForPipeWriter());
    }

    void failuresAnswerNothingAndTouchNothing()
    {
        // A one-byte picture is written first; every case must leave it at one byte.
        const QString png = dir.filePath("keep.png");
        QFile keep(png);
        QVERIFY(keep.open(QIODevice::WriteOnly));
        keep.write("x");
        keep.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZAVIZOV_EDIT_ANSWER", "-ss 0 -t 1 -cropleft 0 -croptop 0 -cropright 0 -cropbottom 0 "
                                          "-saturation 0 -brightness 0 -contrast 0 -drop 0");
        QStringList missingSource = commandLine("0", png);
        missingSource[1] = dir.filePath("none.avi");
        // A source that never answers: a pipe that nobody writes.
        QStringList silentSource = commandLine("0", png);
        silentSource[1] = dir.filePath("silent.pipe");
        QVERIFY(mkfifo(QFile::encodeName(silentSource[1]).constData(), 0600) == 0);
        // The helper is given a 300 ms open limit through the environment for the silent-pipe
        // case.
        env.insert("ZAVIZOV_EDIT_OPEN_LIMIT_MS", "300");
        const QList<QPair<QStringList, QString>> cases{
            {missingSource, "cannot open"},
            {commandLine("0", png).mid(2), "expected 15 or 16 arguments"},
            {silentSource, "silent.pipe did not answer within 1 s"}};
        for (const auto &c : cases) {
            QProcess helper;
            helper.setProcessEnvironment(env);
            helper.start(ZV_EDIT_HELPER, c.first);
            QVERIFY(helper.waitForFinished(60000));
            QVERIFY(helper.exitCode() != 0);
            QCOMPARE(helper.readAllStandardError(), QByteArray());
            const QByteArray out = helper.readAllStandardOutput();
            // Every failure exits non-zero, writes nothing to standard error and explains itself
            // on standard output.
            QVERIFY2(out.contains("tiroMsg: ") && out.contains(c.second.toLocal8Bit()), out.constData());
            QCOMPARE(QFileInfo(png).size(), 1);
        }
    }
};

// QTEST_MAIN makes a QApplication, which EditDialog needs.
QTEST_MAIN(TiroMsgTest)
#include "test_tiromsg.moc"
