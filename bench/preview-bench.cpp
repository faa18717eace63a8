// Plays one file in the shown main window, as a user would: a row made for it, Play pressed,
// then waits for the preview to play out, prints the pictures made and painted, and closes
// the window. Timed from outside as a whole process (bench/preview-cpu-memory.sh does).
// Run from the program folder.
#include "app/mainwindow.h"
#include "platform/programfolder.h"
#include "player/previewplayer.h"
#include "rows/conversionjob.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: preview_bench FILE SECONDS\n");
        return 2;
    }
    const QString path = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const QString seconds = QString::fromLocal8Bit(argv[2]);
    programfolder::setPath(QDir::currentPath()); // the preview engine's module is there
    MainWindow window;
    window.show();
    auto *list = window.findChild<QTreeWidget *>(QStringLiteral("treeWidget"));
    auto *player = window.findChild<PreviewPlayer *>();
    if (!list || !player) {
        std::fprintf(stderr, "preview_bench: the window has no file list or player\n");
        return 2;
    }
    auto *row = new ConversionJob(QFileInfo(path).fileName(), QStringLiteral("00:00:20"), QStringLiteral("out.avi"));
    row->setEncoderArgs({QStringLiteral("-i"), path, QStringLiteral("-y"), QStringLiteral("/tmp/out.avi")});
    row->setOriginal(DurationSecondsRole, seconds);
    list->addTopLevelItem(row);
    list->setCurrentItem(row);

    QEventLoop loop;
    bool finished = false;
    QObject::connect(player, &PreviewPlayer::ended, &loop, [&](PreviewPlayer::End how) {
        finished = how == PreviewPlayer::End::Finished;
        loop.quit();
    });
    QTimer::singleShot(500, &window, [&window] { QMetaObject::invokeMethod(&window, "on_PlayButton_clicked"); });
    QElapsedTimer wall;
    wall.start();
    QTimer::singleShot(seconds.toInt() * 3000 + 10000, &loop, &QEventLoop::quit);
    loop.exec();
    std::printf("play_wall_s=%.2f frames_made=%llu frames_painted=%llu finished=%d\n",
                (wall.elapsed() - 500) / 1000.0, static_cast<unsigned long long>(player->framesMade()),
                static_cast<unsigned long long>(player->framesPainted()), finished ? 1 : 0);
    std::fflush(stdout);
    window.close();
    return 0;
}
