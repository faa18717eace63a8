// Converts the given sources in one batch of the main window (offscreen): rows as
// the adding of files makes them (MP4, H.264/AAC at 1280x720), Convert, and the
// wall time until the batch has ended. The computer is never switched off here.
// Usage: batchrun-bench ENCODER OUTPUT_FOLDER SOURCE...
#include "app/mainwindow.h"
#include "platform/fakesystemshutdown.h"
#include "rows/conversionjob.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Word 0 is the program's own name, so the encoder is word 1, the output folder word 2 and the
    // sources start at word 3. Fewer than four words means no source was given.
    const QStringList words = app.arguments();
    if (words.size() < 4) {
        std::fprintf(stderr, "usage: batchrun-bench ENCODER OUTPUT_FOLDER SOURCE...\n");
        return 2;
    }
    FakeSystemShutdown noShutdown;
    ShellServices services;
    services.systemShutdown = &noShutdown;
    MainWindow window(nullptr, services);
    window.setEncoderProgram(words.at(1));
    // The countdown runner is replaced by a lambda that returns 0 at once and never touches its
    // progress argument.
    window.setCountdownRunner([](openProgress &) { return 0; });
    auto *list = window.findChild<QTreeWidget *>(QStringLiteral("treeWidget"));
    auto *stop = window.findChild<QWidget *>(QStringLiteral("StopConvertePushButton"));
    for (const QString &source : words.mid(3)) {
        // completeBaseName drops only the last suffix, so a source /v/clip.part.avi becomes
        // clip.part.mp4.
        const QString name = QFileInfo(source).completeBaseName() + QStringLiteral(".mp4");
        auto *job = new ConversionJob(QFileInfo(source).fileName(), QStringLiteral("00:00:05"), name);
        // The output path joins the folder and the name with one slash: folder out and clip.mp4
        // give out/clip.mp4.
        job->setEncoderArgs({"-i", source, "-y", "-s", "1280x720", "-b", "2000K", "-r", "25",
                             "-vcodec", "libx264", "-fpre", "x264/libx264-veryfast.ffpreset",
                             "-threads", "0", "-acodec", "libfaac", "-ar", "44100", "-ab", "128K",
                             "-ac", "2", words.at(2) + QLatin1Char('/') + name});
        job->setEditList({"1", "0", "1", source, QString(), QString()});
        // The tree widget takes ownership of each added row, so the jobs are not deleted here.
        list->addTopLevelItem(job);
    }

    QElapsedTimer wall;
    wall.start();
    // The wall clock was started first, so whatever the slot does before it returns is in the
    // measured time.
    QMetaObject::invokeMethod(&window, "on_ConvertePushButton_clicked");
    QTimer watch;
    // The watch ends the event loop as soon as the stop button is disabled, and this is read as
    // the end of the batch. Polling every 10 ms makes the printed time up to about 10 ms late.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!stop->isEnabled())
            app.quit();
    });
    watch.start(10);
    app.exec();
    int failed = 0;
    // Any row whose status word is not exactly "finished" counts as failed, whatever else it
    // holds.
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        if (list->topLevelItem(row)->data(StatusColumn, StatusWordRole).toString()
            != QLatin1String("finished"))
            ++failed;
    std::printf("batch_s=%.3f rows=%d failed=%d\n", wall.elapsed() / 1000.0,
                list->topLevelItemCount(), failed);
    return failed == 0 ? 0 : 1;
}
