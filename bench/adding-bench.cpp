// Adding files through the shown main window: the wall time from the open-files
// choice until the adding operation has ended (its rows made, the last selected),
// for each given folder of files, in a fresh window each time.
// Usage: adding-bench HELPER RUNS FOLDER...
// Prints one line per folder: files, rows, min / median / max ms per file.
#include "app/mainwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

void fill(MainWindow &window, const char *name, const QStringList &items, int current)
{
    auto *box = window.findChild<QComboBox *>(QLatin1String(name));
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(current);
}

// Every file under the folder, in name order (a folder per file when they share a name).
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    std::sort(files.begin(), files.end());
    return files;
}

// One adding operation of all files into a new shown window: ms, and the rows made.
double addOnce(const QString &helper, const QStringList &files, int *rows)
{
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
    window.show();
    QCoreApplication::processEvents();
    window.setOpenFilesChooser([files] { return files; });
    QEventLoop added;
    QObject::connect(&window, &MainWindow::filesAdded, &added, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    QMetaObject::invokeMethod(&window, "on_actionOpen_triggered");
    added.exec();
    const double ms = clock.nsecsElapsed() / 1e6;
    *rows = window.findChild<QTreeWidget *>(QStringLiteral("treeWidget"))->topLevelItemCount();
    QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/tmp")).removeRecursively();
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: adding-bench HELPER RUNS FOLDER...\n");
        return 2;
    }
    const QString helper = QString::fromLocal8Bit(argv[1]);
    const int runs = std::max(1, std::atoi(argv[2]));
    for (int arg = 3; arg < argc; ++arg) {
        const QStringList files = filesUnder(QString::fromLocal8Bit(argv[arg]));
        QVector<double> perFile;
        int rows = 0;
        for (int run = 0; run < runs; ++run)
            perFile << addOnce(helper, files, &rows) / std::max(1, int(files.size()));
        std::sort(perFile.begin(), perFile.end());
        std::printf("%-28s files %4d  rows %4d  ms per file  %.2f / %.2f / %.2f\n",
                    QDir(QString::fromLocal8Bit(argv[arg])).dirName().toLocal8Bit().constData(),
                    int(files.size()), rows, perFile.first(), perFile.at(perFile.size() / 2),
                    perFile.last());
        std::fflush(stdout);
    }
    return 0;
}
