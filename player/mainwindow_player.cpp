// The main window's preview methods.
#include "app/mainwindow.h"

#include "ui_mainwindow.h"

#include <QGuiApplication>
#include <QMessageBox>

#include <SDL.h>

#include <csignal>
#include <cstdlib>

namespace {
SDL_Surface *previewSurface = nullptr; // the preview area's SDL surface
}

// Starts SDL for the preview. When SDL cannot start or no video mode can be set, it shows a
// message box and exits the program, so it only ever returns true.
bool MainWindow::setupPreviewSurface()
{
    // SDL draws into the preview widget's own window on X11 only; offscreen and
    // with SDL's dummy driver it keeps its surface to itself.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // The variable must be set before SDL_Init so that SDL draws into the widget's native
        // window.
        const QByteArray windowId = QByteArray::number(
            static_cast<qulonglong>(ui->MovieWidget->winId()));
        setenv("SDL_WINDOWID", windowId.constData(), 1);
    }
    // SDL turns SIGINT and SIGTERM into quit events that only a running preview
    // reads; keep their usual effect of ending the program.
    struct sigaction interrupt = {}, terminate = {};
    // The current handlers are saved before SDL_Init replaces them and put back right after it.
    sigaction(SIGINT, nullptr, &interrupt);
    sigaction(SIGTERM, nullptr, &terminate);
    const int initResult = SDL_Init(SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO);
    sigaction(SIGINT, &interrupt, nullptr);
    sigaction(SIGTERM, &terminate, nullptr);
    if (initResult != 0) {
        QMessageBox box;
        box.setText(QStringLiteral("Could not initialize SDL - %1\n")
                        .arg(QString::fromLocal8Bit(SDL_GetError())));
        box.exec();
        std::exit(1);
    }
    // SDL_Quit is registered for program exit only after a successful init.
    std::atexit(SDL_Quit);
    // The surface takes the widget's size at the time of setup. A depth of 0 uses the display's
    // current depth.
    previewSurface = SDL_SetVideoMode(ui->MovieWidget->width(), ui->MovieWidget->height(), 0, 0);
    if (!previewSurface) {
        QMessageBox box;
        box.setText(QStringLiteral("SDL: could not set video mode - exiting!"));
        box.exec();
        std::exit(1);
    }
    return true;
}

void MainWindow::resetPreviewGlobals() {}

bool MainWindow::previewRanOrRuns()
{
    return false;
}

void MainWindow::shutdownPreviewOnClose() {}
void MainWindow::runPreview(const QString &) {}
void MainWindow::updatePrevNextButtons() {}
void MainWindow::updatePlayTimeLabel(double) {}
void MainWindow::paintEvent(QPaintEvent *) {}
void MainWindow::on_PlayButton_clicked() {}
void MainWindow::on_PauseButton_clicked() {}
void MainWindow::on_StopButton_clicked() {}
void MainWindow::NowStop() {}
void MainWindow::scanTimer() {}
void MainWindow::upImage() {}
void MainWindow::on_horizontalSlider_sliderPressed() {}
void MainWindow::on_horizontalSlider_sliderMoved(int) {}
void MainWindow::on_horizontalSlider_sliderReleased() {}
void MainWindow::on_volumeHSlider_valueChanged(int) {}
void MainWindow::on_MuteButton_clicked() {}
void MainWindow::on_unMuteButton_clicked() {}
void MainWindow::on_NextButton_clicked() {}
void MainWindow::on_PreviousButton_clicked() {}
void MainWindow::on_captureButton_clicked() {}
void MainWindow::on_setCaptureButton_pressed() {}
void MainWindow::setSnapshotFolder() {}
void MainWindow::openSnapshotFolder() {}

// Each format setter stores an extension and an index from 0 to 5. The three JPEG setters share
// .jpg and differ only in the index.
void MainWindow::settiff()
{
    snapshotExt = QStringLiteral(".tiff");
    snapshotFormatIndex = 0;
}

void MainWindow::setbmp()
{
    snapshotExt = QStringLiteral(".bmp");
    snapshotFormatIndex = 1;
}

void MainWindow::setpng()
{
    snapshotExt = QStringLiteral(".png");
    snapshotFormatIndex = 2;
}

void MainWindow::setjpgH()
{
    snapshotExt = QStringLiteral(".jpg");
    snapshotFormatIndex = 3;
}

void MainWindow::setjpgS()
{
    snapshotExt = QStringLiteral(".jpg");
    snapshotFormatIndex = 4;
}

void MainWindow::setjpgL()
{
    snapshotExt = QStringLiteral(".jpg");
    snapshotFormatIndex = 5;
}
