// Adding files through the shown main window: the wall time from the open-files
// choice until the adding operation has ended (its rows made, the last selected),
// for each given folder of files, in a fresh window each time; paired with the
// helper alone describing the same files in the same runs of 32, so that the
// program's own time per file shows.
// Usage: adding-bench HELPER RUNS FOLDER...
// Prints per folder: files, rows, and min / median / max ms per file of the
// adding, of the helper alone and of the difference (the program's own time).
#include "app/mainwindow.h"
#include "tests/support/program_folder.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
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
    QDirIterator it(QDir(folder).absolutePath(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    std::sort(files.begin(), files.end());
    return files;
}

// The helper alone, describing the files in runs of 32 as the program sends them: ms.
double helperOnlyMs(const QString &helper, const QStringList &files)
{
    QElapsedTimer clock;
    clock.start();
    for (int first = 0; first < files.size(); first += 32) {
        QStringList args;
        for (const QString &file : files.mid(first, 32))
            args << QStringLiteral("-i") << file;
        QProcess run;
        run.start(helper, args);
        run.waitForFinished(600000);
        run.readAllStandardError();
    }
    return clock.nsecsElapsed() / 1e6;
}

QString figures(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return QString::asprintf("%6.2f / %6.2f / %6.2f", values.first(), values.at(values.size() / 2),
                             values.last());
}

// One adding operation of all files into a new shown window: ms, and the rows made.
double addOnce(const QString &helper, const QStringList &files, int *rows)
{
    // A program folder of its own, as the program has: its profiles load, and what the
    // window writes goes away with it.
    const TestProgramFolder folder;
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
        const double count = std::max(1, int(files.size()));
        QVector<double> adding, alone, own;
        int rows = 0;
        for (int run = 0; run < runs; ++run) {
            const double added = addOnce(helper, files, &rows) / count;
            const double bare = helperOnlyMs(helper, files) / count;
            adding << added;
            alone << bare;
            own << added - bare;
        }
        std::printf("%s: files %d, rows %d; ms per file (min / median / max):\n"
                    "  adding through the window %s\n  helper alone              %s\n"
                    "  the program's own time    %s\n",
                    QDir(QString::fromLocal8Bit(argv[arg])).dirName().toLocal8Bit().constData(),
                    int(files.size()), rows, qPrintable(figures(adding)), qPrintable(figures(alone)),
                    qPrintable(figures(own)));
        std::fflush(stdout);
    }
    return 0;
}
