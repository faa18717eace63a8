// End to end: a clip added through the window, edited through the edit helper
// answering given values (trim, crop, brightness, watermark), converted by the
// encoder helper; the output is measured with ffprobe and its picture read back.
#include "app/mainwindow.h"
#include "tests/support/named_widget.h"
#include "platform/fakesystemshutdown.h"
#include "platform/linuxprocessgroupcontrol.h"
#include "rows/conversionjob.h"
#include "tests/support/program_folder.h"
#include "tests/support/toolrun.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeWidget>

#include <QtTest>

class EditConvertTest final : public QObject
{
    Q_OBJECT

    QTemporaryDir scratch;

    template<typename T = QWidget>
    T *widget(MainWindow &window, const char *name) { return namedWidget<T>(window, name); }

    // A window with the real helpers and fakes of the system's services.
    struct Shell
    {
        FakeSystemShutdown shutdown;
        LinuxProcessGroupControl group{QStringLiteral(ZV_PROGRAM_DIR "/holdix")};
        RecordingFolderOpener folders;
        RecordingUrlOpener urls;
        RecordingDetachedStarter starts;
        MainWindow window{nullptr, ShellServices{&folders, &urls, &starts, &group, &shutdown, nullptr}};
        Shell()
        {
            window.setEncoderProgram(QStringLiteral(ZV_PROGRAM_DIR "/zumo-08"));
            window.setEditHelperProgram(QStringLiteral(ZV_PROGRAM_DIR "/tiroMsg"));
            window.setAddResultRunner([](errFiledialog &) { QFAIL("the clip was refused"); });
        }
    };

    // Adds the clip as the current row, after the rows already there, to be converted
    // with the sixth general video format into `out`.
    ConversionJob *addClip(MainWindow &window, const QString &clip, const QString &out)
    {
        QTreeWidget *list = widget<QTreeWidget>(window, "treeWidget");
        const int before = list->topLevelItemCount();
        widget<QLineEdit>(window, "PathLine")->setText(out);
        auto *device = widget<QComboBox>(window, "ProfileDevice");
        auto *format = widget<QComboBox>(window, "ProfileDetails");
        device->setCurrentIndex(device->findText("General Video"));
        QMetaObject::invokeMethod(&window, "on_ProfileDevice_activated", Q_ARG(QString, "General Video"));
        format->setCurrentIndex(5);
        QMetaObject::invokeMethod(&window, "on_ProfileDetails_activated", Q_ARG(int, 5));
        window.setOpenFilesChooser([clip] { return QStringList{clip}; });
        QMetaObject::invokeMethod(&window, "on_actionOpen_triggered");
        // The row is there once the adding operation has ended (its result included).
        if (!QTest::qWaitFor([&] { return list->topLevelItemCount() == before + 1 && !window.isAddingFiles(); },
                             60000))
            return nullptr;
        auto *row = ConversionJob::from(list->topLevelItem(before));
        list->setCurrentItem(row);
        return row;
    }

    // A file's bytes; empty when there is no file.
    static QByteArray fileBytes(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Edits the current row with the edit helper answering `answer`.
    static void edit(MainWindow &window, const QByteArray &answer)
    {
        qputenv("ZAVIZOV_EDIT_ANSWER", answer);
        QMetaObject::invokeMethod(&window, "on_editVideo_clicked");
        QVERIFY(QTest::qWaitFor([&window] { return namedWidget<QWidget>(window, "treeWidget")->isEnabled(); }, 60000));
        qunsetenv("ZAVIZOV_EDIT_ANSWER");
    }

    // Converts the list; the output's duration, width and height as ffprobe gives them.
    QList<QByteArray> convert(MainWindow &window, ConversionJob &row)
    {
        QMetaObject::invokeMethod(&window, "on_ConvertePushButton_clicked");
        if (!QTest::qWaitFor([&] { return !widget(window, "StopConvertePushButton")->isEnabled(); }, 180000))
            qWarning("the batch did not end");
        const QString after = widget<QTextEdit>(window, "textEdit")->toPlainText();
        if (row.data(StatusColumn, StatusWordRole).toString() != "finished")
            qWarning("%s", qPrintable(after.right(3000)));
        const QByteArray facts = runTool("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries",
                                                     "stream=width,height:format=duration", "-of",
                                                     "default=nw=1:nk=1", row.outputPath()});
        return facts.trimmed().split('\n');
    }

    // Encodes a clip at `name` in the scratch folder from ffmpeg's lavfi source and
    // the arguments of `lavfi` (the source first), and makes the output folder `out`;
    // the clip's path, or an empty text when it cannot be made.
    QString makeClip(const QString &name, const QString &out, const QStringList &lavfi)
    {
        const QString clip = scratch.filePath(name);
        if (!QDir().mkpath(QFileInfo(clip).path()) || !QDir().mkpath(out))
            return QString();
        const QStringList args =
            QStringList{"-hide_banner", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i"} + lavfi + QStringList{clip};
        return runTool("ffmpeg", args) == "failed" ? QString() : clip;
    }

    // How many pixels of the area are darker than `grey`.
    static int darkPixels(const QImage &frame, const QRect &area, int grey = 60)
    {
        int dark = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                dark += qGray(frame.pixel(x, y)) < grey;
        return dark;
    }

    // The picture of an output 1.5 s in; a null image when none can be read.
    QImage stillOf(const QString &output)
    {
        const QString still = scratch.filePath("still.png");
        QFile::remove(still);
        runTool("ffmpeg", {"-hide_banner", "-nostdin", "-v", "error", "-y", "-ss", "1.5", "-i", output,
                           "-frames:v", "1", still});
        return QImage(still);
    }

private slots:
    void editedRowConvertsTrimmedCroppedBrightenedAndWatermarked()
    {
        QVERIFY(scratch.isValid());
        TestProgramFolder programFolder; // profiles and presets resolve there
        const QString out = scratch.filePath("out");
        // Grey with a red border of 16 pixels that the crop removes.
        const QString clip = makeClip("clips/framed.avi", out,
                                      {"color=c=0x808080:s=320x240:r=25:d=4,drawbox=x=0:y=0:w=320:h=240:color=red:t=16",
                                       "-f", "lavfi", "-i", "sine=f=440:sample_rate=44100:duration=4", "-ac", "2",
                                       "-shortest", "-c:v", "mpeg4", "-q:v", "2", "-c:a", "libmp3lame"});
        QVERIFY(!clip.isEmpty());

        Shell shell;
        MainWindow &window = shell.window;
        ConversionJob *row = addClip(window, clip, out);
        QVERIFY(row);
        QTreeWidget *list = widget<QTreeWidget>(window, "treeWidget");
        const QStringList args = row->encoderArgs();
        const QString target = args.value(args.indexOf("-s") + 1);
        QVERIFY2(args.contains("-s") && target.contains('x'), qPrintable(args.join(' ')));

        qputenv("ZAVIZOV_EDIT_ANSWER",
                "-ss 1 -t 3 -cropleft 16 -croptop 16 -cropright 16 -cropbottom 16 -saturation 0 "
                "-brightness 20 -contrast 0 -drop 0 -watermark \"at=c;size=30;colour=000000;opacity=100;text=WM\"");
        QMetaObject::invokeMethod(&window, "on_editVideo_clicked");
        QTRY_VERIFY_WITH_TIMEOUT(list->isEnabled(), 60000);
        qunsetenv("ZAVIZOV_EDIT_ANSWER");
        const QString log = widget<QTextEdit>(window, "textEdit")->toPlainText();
        QVERIFY2(row->text(OutputColumn) == "00:00:03", qPrintable(log.right(1500)));

        QMetaObject::invokeMethod(&window, "on_ConvertePushButton_clicked");
        QTRY_VERIFY_WITH_TIMEOUT(!widget(window, "StopConvertePushButton")->isEnabled(), 180000);
        const QString output = row->outputPath();
        const QString after = widget<QTextEdit>(window, "textEdit")->toPlainText();
        QVERIFY2(row->data(StatusColumn, StatusWordRole).toString() == "finished",
                 qPrintable(after.right(3000)));

        const QByteArray facts = runTool("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries",
                                                 "stream=width,height:format=duration", "-of",
                                                 "default=nw=1:nk=1", output});
        QVERIFY2(facts != "failed", qPrintable(output));
        const QList<QByteArray> values = facts.trimmed().split('\n');
        QCOMPARE(QString("%1x%2").arg(QString(values.value(0)), QString(values.value(1))), target);
        const double seconds = values.value(2).toDouble();
        QVERIFY2(seconds >= 2.95 && seconds <= 3.0 + 1.0 / 21 + 0.06, facts.constData());

        const QImage frame = stillOf(output);
        QVERIFY(!frame.isNull());
        const int w = frame.width(), h = frame.height();
        // The red border is cropped away: the left and right edges at mid height are
        // grey or black letterbox, never red.
        for (const QPoint p : {QPoint(1, h / 2), QPoint(w - 2, h / 2), QPoint(w / 2, h / 3)}) {
            const QRgb c = frame.pixel(p);
            QVERIFY2(!(qRed(c) > 150 && qGreen(c) < 90), qPrintable(QString::number(c, 16)));
        }
        // Brighter than the source grey (luma about 128) away from the watermark.
        QVERIFY2(qGray(frame.pixel(w / 2, h / 6)) > 155, qPrintable(QString::number(qGray(frame.pixel(w / 2, h / 6)))));
        // The black watermark in the middle.
        const int dark = darkPixels(frame, QRect(w / 4, h / 3, w / 2, h / 3));
        QVERIFY2(dark > w * h / 100, qPrintable(QString::number(dark)));
    }

    // A watermark picture that no accepted edit made never reaches an output. A row
    // never edited takes the number of a picture left in tmp before the start: it
    // converts from its source at the source's rate, not through its script. An
    // answer refused after the helper had written its picture leaves the row with the
    // watermark of its last accepted edit.
    void watermarkOfNoAcceptedEditNeverReachesTheOutput()
    {
        QVERIFY(scratch.isValid());
        TestProgramFolder programFolder;
        const QString out = scratch.filePath("plainout");
        const QString clip =
            makeClip("plain/grey.avi", out, {"color=c=0x808080:s=320x240:r=25:d=4", "-c:v", "mpeg4", "-q:v", "2"});
        QVERIFY(!clip.isEmpty());
        const QString stale = programFolder.filePath("tmp/avsifile0.png");
        QVERIFY(QDir().mkpath(programFolder.filePath("tmp")));
        QImage black(320, 240, QImage::Format_ARGB32);
        black.fill(Qt::black);
        QVERIFY(black.save(stale));

        Shell shell;
        ConversionJob *plain = addClip(shell.window, clip, out);
        QVERIFY(plain);
        QCOMPARE(plain->editList().value(5), stale);
        ConversionJob *marked = addClip(shell.window, clip, out);
        QVERIFY(marked);
        const QString picture = marked->editList().value(5);
        // Accepted: a white mark in the top left corner.
        edit(shell.window, "-ss 0 -t 4 -cropleft 0 -croptop 0 -cropright 0 -cropbottom 0 -saturation 0 "
                           "-brightness 0 -contrast 0 -drop 0 "
                           "-watermark \"at=tl;size=30;colour=ffffff;opacity=100;text=OK\"");
        QVERIFY(marked->data(NameColumn, WatermarkTextRole).toString().contains("text=OK"));
        const QByteArray accepted = fileBytes(picture);
        QVERIFY(!accepted.isEmpty());
        // Refused: a black mark in the middle, with a crop that leaves no picture.
        edit(shell.window, "-ss 0 -t 4 -cropleft 160 -croptop 0 -cropright 160 -cropbottom 0 -saturation 0 "
                           "-brightness 0 -contrast 0 -drop 0 "
                           "-watermark \"at=c;size=30;colour=000000;opacity=100;text=WM\"");
        const QString log = widget<QTextEdit>(shell.window, "textEdit")->toPlainText();
        QVERIFY2(log.contains("Edit not applied: the crop"), qPrintable(log.right(1500)));
        QCOMPARE(fileBytes(picture), accepted);

        convert(shell.window, *marked);
        for (ConversionJob *row : {plain, marked})
            QCOMPARE(row->data(StatusColumn, StatusWordRole).toString(), QString("finished"));
        const QByteArray rate = runTool("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries",
                                                    "stream=r_frame_rate", "-of", "default=nw=1:nk=1",
                                                    plain->outputPath()});
        QCOMPARE(rate.trimmed(), QByteArray("25/1"));
        const QImage plainFrame = stillOf(plain->outputPath());
        QVERIFY(!plainFrame.isNull());
        QCOMPARE(darkPixels(plainFrame, plainFrame.rect()), 0);
        const QImage markedFrame = stillOf(marked->outputPath());
        QVERIFY(!markedFrame.isNull());
        const int w = markedFrame.width(), h = markedFrame.height();
        QCOMPARE(darkPixels(markedFrame, QRect(w / 4, h / 3, w / 2, h / 3)), 0);
        // The white mark in the top left: pixels of a grey of 200 or more.
        const QRect corner(0, 0, w / 2, h / 3);
        const int bright = corner.width() * corner.height() - darkPixels(markedFrame, corner, 200);
        QVERIFY2(bright > w * h / 200, qPrintable(QString::number(bright)));
    }

    // A raw stream lists no length; cropped with the trim left alone, it converts whole.
    void streamOfUnknownLengthConvertsWhole()
    {
        QVERIFY(scratch.isValid());
        TestProgramFolder programFolder;
        const QString out = scratch.filePath("rawout");
        const QString clip = makeClip("raw/stream.h264", out,
                                      {"testsrc=size=320x240:rate=25:duration=3", "-c:v", "libx264", "-preset",
                                       "ultrafast", "-f", "h264"});
        QVERIFY(!clip.isEmpty());

        Shell shell;
        ConversionJob *row = addClip(shell.window, clip, out);
        QVERIFY(row);
        QCOMPARE(row->original(DurationExactRole), QString("0"));
        const QString listed = row->text(OriginalColumn);
        // What the helper answers for a crop with the trim untouched.
        edit(shell.window, "-ss 0 -t 359999 -cropleft 16 -croptop 16 -cropright 16 -cropbottom 16 "
                           "-saturation 0 -brightness 0 -contrast 0 -drop whole");
        const QString log = widget<QTextEdit>(shell.window, "textEdit")->toPlainText();
        QVERIFY2(row->encoderArgs().contains("-cropleft"), qPrintable(log.right(1500)));
        QVERIFY(!row->encoderArgs().contains("-t"));
        QCOMPARE(row->text(OutputColumn), listed);

        const QList<QByteArray> facts = convert(shell.window, *row);
        QCOMPARE(row->data(StatusColumn, StatusWordRole).toString(), QString("finished"));
        const double seconds = facts.value(2).toDouble();
        QVERIFY2(seconds >= 2.8 && seconds <= 3.2, facts.join(' ').constData());
    }
};

QTEST_MAIN(EditConvertTest)
#include "test_edits_convert.moc"
