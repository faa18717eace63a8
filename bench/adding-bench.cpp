// Adding files into the main window: the program's own time per file beyond the
// encoder helper's probe, and the whole against the same number of bare probes.
// Usage: adding-bench HELPER FOLDER_OF_FILES
#include "app/mainwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTreeWidget>
#include <QVector>

#include <cstdio>

namespace {

// Wall time of one bare "HELPER -i FILE" per file, in ms.
double bareProbesMs(const QString &helper, const QStringList &files)
{
    QElapsedTimer clock;
    clock.start();
    for (const QString &file : files) {
        QProcess probe;
        probe.start(helper, {QStringLiteral("-i"), file});
        probe.waitForFinished(30000);
        probe.readAllStandardError();
    }
    return clock.nsecsElapsed() / 1e6;
}

double addingMs(MainWindow &window, const QStringList &files)
{
    window.setOpenFilesChooser([files] { return files; });
    QElapsedTimer clock;
    clock.start();
    QMetaObject::invokeMethod(&window, "on_actionOpen_triggered");
    return clock.nsecsElapsed() / 1e6;
}

void fill(MainWindow &window, const char *name, const QStringList &items, int current)
{
    auto *box = window.findChild<QComboBox *>(QLatin1String(name));
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(current);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: adding-bench HELPER FOLDER\n");
        return 2;
    }
    const QString helper = QString::fromLocal8Bit(argv[1]);
    QStringList files;
    for (const QFileInfo &file : QDir(QString::fromLocal8Bit(argv[2])).entryInfoList(QDir::Files, QDir::Name))
        files << file.absoluteFilePath();

    MainWindow window;
    window.setEncoderProgram(helper);
    window.setAddResultRunner([](errFiledialog &) {});
    fill(window, "Vcodec", {"MPEG-4"}, 0);
    fill(window, "VSize", {"Auto", "320x240"}, 0);
    fill(window, "VBitrate", {"768K"}, 0);
    fill(window, "VframeRate", {"25fps"}, 0);
    fill(window, "Acodec", {"mp3"}, 0);
    fill(window, "ASamplerate", {"44100"}, 0);
    fill(window, "ABitrate", {"128K"}, 0);
    fill(window, "AChannels", {"Stereo"}, 0);

    bareProbesMs(helper, files.mid(0, 3)); // warm the caches
    // Chunks of files, each probed bare and then added, so that both see the same
    // machine load; every chunk adds to the list the chunks before it left.
    constexpr int chunk = 20;
    double probes = 0, adding = 0;
    QVector<double> ownPerFile;
    for (int start = 0; start < files.size(); start += chunk) {
        const QStringList part = files.mid(start, chunk);
        const double bare = bareProbesMs(helper, part);
        const double added = addingMs(window, part);
        probes += bare;
        adding += added;
        ownPerFile << (added - bare) / part.size();
    }
    const int rows = window.findChild<QTreeWidget *>(QStringLiteral("treeWidget"))->topLevelItemCount();
    QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/tmp")).removeRecursively();

    std::printf("files:                        %d (rows added: %d)\n", int(files.size()), rows);
    std::printf("bare probes:                  %.1f ms (%.2f ms per file)\n", probes,
                probes / files.size());
    std::printf("adding through the window:    %.1f ms\n", adding);
    std::printf("own time per file, by chunk of %d (list growing):", chunk);
    for (double own : ownPerFile)
        std::printf(" %.2f", own);
    std::printf(" ms\n");
    std::printf("own time per file, all:       %.2f ms\n", (adding - probes) / files.size());
    std::printf("ratio adding / bare probes:   %.3f (target at most 1.15)\n", adding / probes);
    return 0;
}
