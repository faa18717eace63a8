// Plays one file in the shown main window (a row made for it, Play pressed) until its end
// and prints the CPU seconds used per second of playback and the program's peak memory.
// Run from the program folder (bench/preview-cpu-memory.sh does).
#include "app/mainwindow.h"
#include "player/engine/player_globals.h"
#include "rows/conversionjob.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTreeWidget>

#include <sys/resource.h>

#include <cstdio>

namespace {
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long peakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: preview_bench FILE\n");
        return 2;
    }
    const QString path = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    MainWindow window;
    window.show();
    auto *list = window.findChild<QTreeWidget *>(QStringLiteral("treeWidget"));
    auto *row = new ConversionJob(QFileInfo(path).fileName(), QStringLiteral("00:00:20"), QStringLiteral("out.avi"));
    row->setEncoderArgs({QStringLiteral("-i"), path, QStringLiteral("-y"), QStringLiteral("/tmp/out.avi")});
    row->setOriginal(DurationSecondsRole, QStringLiteral("20"));
    list->addTopLevelItem(row);
    list->setCurrentItem(row);
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500)
        QCoreApplication::processEvents();

    const long peakBefore = peakKiB();
    const double cpuBefore = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QMetaObject::invokeMethod(&window, "on_PlayButton_clicked"); // returns at the end of the file
    const double seconds = wall.elapsed() / 1000.0;
    const double cpu = cpuSeconds() - cpuBefore;
    std::printf("wall_s=%.2f cpu_s=%.2f cpu_per_playback_s=%.3f peak_kib=%ld peak_before_play_kib=%ld "
                "finished=%d\n",
                seconds, cpu, cpu / seconds, peakKiB(), peakBefore, playbackFinished.load());
    std::fflush(stdout);
    return 0;
}
