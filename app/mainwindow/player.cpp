// The main window's preview methods: the preview loop, painting the frame image,
// play/pause/stop, the position poll, seeking, next/previous, volume and snapshots.
#include "app/mainwindow.h"

#include "app/settingsfile.h"
#include "app/windowmessage.h"
#include "player/engine/clocks.h"
#include "player/engine/player_globals.h"
#include "player/engine/player_messages.h"
#include "player/engine/player_state.h"
#include "player/engine/preview.h"
#include "player/previewrules.h"
#include "queue/encoderlog.h"
#include "rows/conversionjob.h"
#include "rows/rowtargets.h"
#include "ui_mainwindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPainter>
#include <QSettings>

#include <SDL.h>

#include <csignal>
#include <cstdlib>

namespace {
constexpr int pollMs = 300;
constexpr int neighbourPollMs = 150;
constexpr int stopWhilePlayingMs = 70;
constexpr int stopWhilePausedMs = 80;
constexpr int paintCycleMs = 30;
constexpr int pumpWaitMs = 10;
const char blankPictureFile[] = "acd.bmp";

// Bumped by every preview start: a loop whose preview was replaced by a nested
// Play leaves as soon as the nested one returns.
int previewGeneration = 0;

SDL_Surface *blackSurface(int width, int height)
{
    SDL_Surface *surface =
        SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0);
    if (surface)
        SDL_FillRect(surface, nullptr, 0);
    return surface;
}
} // namespace

bool MainWindow::setupPreviewSurface()
{
    // SDL draws into the preview widget's own window on X11 only; offscreen and
    // with SDL's dummy driver it keeps its surface to itself.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        const QByteArray windowId = QByteArray::number(
            static_cast<qulonglong>(ui->MovieWidget->winId()));
        setenv("SDL_WINDOWID", windowId.constData(), 1);
    }
    // SDL turns SIGINT and SIGTERM into quit events that only a running preview
    // reads; keep their usual effect of ending the program.
    struct sigaction interrupt = {}, terminate = {};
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
    static const bool quitAtExit = std::atexit(SDL_Quit) == 0;
    Q_UNUSED(quitAtExit);
    if (!openPlayerScreen(ui->MovieWidget->width(), ui->MovieWidget->height())) {
        QMessageBox box;
        box.setText(QStringLiteral("SDL: could not set video mode - exiting!"));
        box.exec();
        std::exit(1);
    }
    return true;
}

void MainWindow::resetPreviewGlobals()
{
    previewStopRequested = 0;
    snapshotRequested = 0;
    snapshotJpegQuality = -1;
    connect(playerNotifier(), &PlayerNotifier::messageRaised, this, &showWindowMessage,
            Qt::QueuedConnection);
}

// Close handling: also copies the finished flag into the stop flag, so that a
// preview that played out counts as one that ran.
bool MainWindow::previewRanOrRuns()
{
    if (!previewStopRequested)
        previewStopRequested = playbackFinished.load();
    return runningPlayerState || previewStopRequested;
}

// Close handling of a preview that runs or ran: the player is closed here (its
// threads joined) and a running preview loop ends; the program then ends through
// the window's normal close.
void MainWindow::shutdownPreviewOnClose()
{
    QFile::remove(QLatin1String(blankPictureFile));
    SDL_FreeSurface(blankSurface);
    blankSurface = nullptr;
    SDL_FreeSurface(spareSurface);
    spareSurface = nullptr;
    positionTimer.stop();
    stopDelayTimer.stop();
    previewStopRequested = 1;
    closePlayerState();
}

// Blanks the preview area: a black picture of the preview widget's size is
// written, read back and shown; the frame image of an earlier preview goes.
void MainWindow::blankPreviewArea()
{
    const int width = ui->MovieWidget->width();
    const int height = ui->MovieWidget->height();
    QFile::remove(QLatin1String(blankPictureFile));
    SDL_FreeSurface(blankSurface);
    blankSurface = nullptr;
    if (SDL_Surface *black = blackSurface(width, height)) {
        SDL_SaveBMP(black, blankPictureFile);
        SDL_FreeSurface(black);
    }
    SDL_FreeSurface(spareSurface);
    spareSurface = blackSurface(width, height);
    blankSurface = SDL_LoadBMP(blankPictureFile);
    if (blankSurface && sdlScreen && SDL_BlitSurface(blankSurface, nullptr, sdlScreen, nullptr) == 0) {
        SDL_Delay(10);
        SDL_Flip(sdlScreen);
    }
    {
        std::lock_guard<std::mutex> lock(frameImageMutex);
        currentFrameImage = QImage();
    }
    update(previewrules::previewUpdateRect);
}

void MainWindow::runPreview(const QString &path)
{
    SDL_EventState(SDL_ACTIVEEVENT, SDL_IGNORE);
    SDL_EventState(SDL_SYSWMEVENT, SDL_IGNORE);
    openPlayerScreen(ui->MovieWidget->width(), ui->MovieWidget->height());
    blankPreviewArea();
    const int generation = ++previewGeneration;
    // A stop left by an earlier preview (a removed row, a cleared list) is not this one's.
    previewStopRequested = 0;
    if (!startPlayerState(path)) {
        on_StopButton_clicked();
        return;
    }
    PreviewLoopStatus status = PreviewLoopStatus::Running;
    while (generation == previewGeneration
           && (status = pumpPlayerEvents(pumpWaitMs)) == PreviewLoopStatus::Running)
        QCoreApplication::processEvents();
    // An input that cannot be played: its message is on its way; the list stays.
    if (status == PreviewLoopStatus::Failed && generation == previewGeneration)
        on_StopButton_clicked();
}

void MainWindow::updatePrevNextButtons()
{
    const int rows = ui->treeWidget->topLevelItemCount();
    const QModelIndex current = ui->treeWidget->currentIndex();
    const int row = current.isValid() ? current.row() : -1;
    if (row == 0)
        ui->PreviousButton->setEnabled(false);
    if (row == rows - 1)
        ui->NextButton->setEnabled(false);
}

void MainWindow::updatePlayTimeLabel(double seconds)
{
    const QTreeWidgetItem *row = rowtargets::currentRow(*ui->treeWidget);
    if (!row) {
        ui->labelTime->setText(QStringLiteral("00:00:00 / 00:00:00"));
        return;
    }
    const int duration = row->data(OriginalColumn, DurationSecondsRole).toInt();
    ui->labelTime->setText(previewrules::timeLabel(seconds, duration));
}

// Row selection: a preview that exists is stopped.
void MainWindow::stopPreviewForSelection()
{
    if (currentPlayerState)
        on_StopButton_clicked();
}

// Row selection: the player globals for the newly current row.
void MainWindow::preparePreviewForRow(const QString &sourcePath)
{
    previewStopRequested = 0;
    if (!ui->StopButton->isEnabled())
        playbackFinished = 1;
    if (sourcePath.isEmpty())
        return;
    if (currentPlayerState)
        SDL_CloseAudio();
    avformat_free_context(formatOptions);
    formatOptions = avformat_alloc_context();
    playbackFinished = 0;
}

void MainWindow::paintEvent(QPaintEvent *)
{
    connect(&paintTimer, &QTimer::timeout, this, &MainWindow::upImage, Qt::UniqueConnection);
    windowPainted = 1;
    if (!paintTimer.isActive())
        paintTimer.start(paintCycleMs);
    std::lock_guard<std::mutex> lock(frameImageMutex);
    if (currentFrameImage.isNull())
        return;
    QPainter painter(this);
    painter.fillRect(previewrules::previewBox, QColor(0, 0, 0, 255));
    painter.drawImage(previewrules::paintTarget(currentFrameImage.size()), currentFrameImage,
                      QRectF(0, 0, currentFrameImage.width(), currentFrameImage.height()));
}

void MainWindow::upImage()
{
    paintTimer.stop();
    update(previewrules::previewUpdateRect);
}

void MainWindow::applyPlayingLook()
{
    ui->widgetTryMovie->setEnabled(true);
    ui->PlayButton->hide();
    ui->PauseButton->show();
    ui->StopButton->setEnabled(true);
    ui->captureButton->setEnabled(true);
    ui->MovieWidget->show();
}

void MainWindow::on_PlayButton_clicked()
{
    applyPlayingLook();
    if (!positionTimer.isActive())
        positionTimer.start(pollMs);
    const QTreeWidgetItem *row = rowtargets::currentRow(*ui->treeWidget);
    if (!row)
        return;
    runPreview(argumentSourcePath(row->data(NameColumn, EncoderArgsRole).toStringList()));
}

void MainWindow::on_PauseButton_clicked()
{
    ui->PlayButton->show();
    ui->PauseButton->hide();
    positionTimer.stop();
    if (runningPlayerState && currentPlayerState) {
        togglePlayerPause(currentPlayerState);
        ui->StopButton->setEnabled(false);
        ui->captureButton->setEnabled(false);
    }
    positionTimer.start(pollMs);
}

void MainWindow::on_StopButton_clicked()
{
    ui->widgetTryMovie->setEnabled(false);
    keepPlayerAtEnd = false;
    connect(&stopDelayTimer, &QTimer::timeout, this, &MainWindow::NowStop, Qt::UniqueConnection);
    updatePlayTimeLabel(0.0);
    ui->PlayButton->show();
    ui->PauseButton->hide();
    ui->StopButton->setEnabled(false);
    ui->captureButton->setEnabled(false);
    ui->MovieWidget->hide();
    PlayerState *state = currentPlayerState;
    if (!runningPlayerState || !state)
        return;
    const auto rewindPaused = [this, state] {
        togglePlayerPause(state);
        postSeekRequest(state, 0);
        stopDelayTimer.start(stopWhilePausedMs);
    };
    if (state->paused) {
        rewindPaused();
        return;
    }
    postSeekRequest(state, 0);
    stopDelayTimer.start(stopWhilePlayingMs);
    // The refresh thread pauses a preview whose queues ran empty.
    if (runningPlayerState && state->paused)
        rewindPaused();
}

void MainWindow::NowStop()
{
    stopDelayTimer.stop();
    ui->horizontalSlider->setValue(0);
    if (PlayerState *state = currentPlayerState; state && !state->paused)
        togglePlayerPause(state);
}

void MainWindow::scanTimer()
{
    positionTimer.stop();
    if (!runningPlayerState) {
        positionTimer.start(pollMs);
        return;
    }
    PlayerState *state = currentPlayerState;
    if (state && state->mediaOpened && playbackFinished == 0) {
        const double position =
            previewrules::shownPosition(playbackPosition, state->mediaStartTime);
        const int duration = previewrules::wholeSeconds(state->mediaDuration);
        if (ui->horizontalSlider->isEnabled() && ui->StopButton->isEnabled()) {
            ui->horizontalSlider->setValue(previewrules::sliderValue(position, duration));
            updatePlayTimeLabel(position);
        }
    }
    if (playbackFinished == 1 && !keepPlayerAtEnd && state) {
        playbackFinished = 0;
        state->paused = 0;
        ui->horizontalSlider->setValue(0);
        on_StopButton_clicked();
    }
    if (ui->horizontalSlider->value() > 99) {
        on_StopButton_clicked();
        return;
    }
    positionTimer.start(pollMs);
}

void MainWindow::on_horizontalSlider_sliderPressed()
{
    PlayerState *running = runningPlayerState;
    if (!running)
        return;
    positionTimer.stop();
    if (pausedBeforeScrub == -1)
        pausedBeforeScrub = running->paused;
    if (!running->paused && currentPlayerState)
        togglePlayerPause(currentPlayerState);
}

void MainWindow::on_horizontalSlider_sliderMoved(int value)
{
    PlayerState *state = currentPlayerState;
    if (!runningPlayerState || !state)
        return;
    const int64_t target = previewrules::seekTarget(value, state->mediaDuration);
    if (target >= 0)
        postSeekRequest(state, target);
    if (pausedBeforeScrub != 0 && scrubResumed == 0) {
        togglePlayerPause(state);
        scrubResumed = 1;
    }
}

void MainWindow::on_horizontalSlider_sliderReleased()
{
    if (!runningPlayerState)
        return;
    positionTimer.start(pollMs);
    if (PlayerState *state = currentPlayerState)
        togglePlayerPause(state);
    scrubResumed = 0;
    pausedBeforeScrub = -1;
}

void MainWindow::on_volumeHSlider_valueChanged(int value)
{
    setPlaybackVolume(value);
}

void MainWindow::on_MuteButton_clicked()
{
    ui->MuteButton->hide();
    ui->unMuteButton->show();
    ui->volumeHSlider->setEnabled(false);
    setPlaybackVolume(0);
}

void MainWindow::on_unMuteButton_clicked()
{
    ui->MuteButton->show();
    ui->unMuteButton->hide();
    ui->volumeHSlider->setEnabled(true);
    setPlaybackVolume(ui->volumeHSlider->value());
}

// Next (step 1) and Previous (step -1): the neighbouring row becomes current; it is
// not played.
void MainWindow::showNeighbourRow(int step)
{
    on_StopButton_clicked();
    keepPlayerAtEnd = true;
    QTreeWidget *list = ui->treeWidget;
    const int rows = list->topLevelItemCount();
    const QModelIndex current = list->currentIndex();
    const int target = current.isValid() ? qBound(0, current.row() + step, rows - 1) : 0;
    ui->MovieWidget->show();
    ui->widgetTryMovie->setEnabled(true);
    if (!ui->StopButton->isEnabled()) {
        ui->PauseButton->show();
        ui->PlayButton->hide();
        ui->StopButton->setEnabled(true);
        ui->captureButton->setEnabled(true);
    }
    positionTimer.start(neighbourPollMs);

    disconnect(list, SIGNAL(itemSelectionChanged()), this,
               SLOT(on_treeWidget_itemSelectionChanged()));
    list->clearSelection();
    connect(list, SIGNAL(itemSelectionChanged()), this, SLOT(on_treeWidget_itemSelectionChanged()),
            Qt::UniqueConnection);
    if (current.isValid())
        list->setCurrentIndex(list->model()->index(current.row() + step, 0));
    if (QTreeWidgetItem *item = list->topLevelItem(target))
        item->setSelected(true);
}

void MainWindow::on_NextButton_clicked()
{
    showNeighbourRow(1);
}

void MainWindow::on_PreviousButton_clicked()
{
    showNeighbourRow(-1);
}

void MainWindow::on_captureButton_clicked()
{
    if (!rowtargets::currentRow(*ui->treeWidget))
        return;
    const QString prefix = previewrules::snapshotFolderPrefix(snapshotFolder);
    const QString path = previewrules::nextSnapshotPath(
        prefix, snapshotExt, [](const QString &name) { return QFileInfo::exists(name); });
    qsizetype imageBytes = -1;
    {
        std::lock_guard<std::mutex> lock(frameImageMutex);
        if (!currentFrameImage.isNull())
            imageBytes = currentFrameImage.sizeInBytes();
    }
    if (imageBytes >= 0) {
        encoderlog::append(*ui->textEdit, QString::number(imageBytes));
        encoderlog::append(*ui->textEdit,
                           snapshotSaved ? QStringLiteral("true") : QStringLiteral("false"));
    }
    requestSnapshot(QDir::toNativeSeparators(path));
}

void MainWindow::on_setCaptureButton_pressed()
{
    PlayerState *state = currentPlayerState;
    if (state && !state->paused) {
        on_PauseButton_clicked();
        ui->setCaptureButton->showMenu();
        on_PlayButton_clicked();
        return;
    }
    ui->setCaptureButton->showMenu();
}

void MainWindow::setSnapshotFolder()
{
    const QString chosen = QFileDialog::getExistingDirectory(
        this, tr("Open Directory"), snapshotFolder,
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (chosen.isEmpty())
        return;
    snapshotFolder = settingsfile::withTrailingSeparator(QDir::toNativeSeparators(chosen));
    QSettings settings(QLatin1String(settingsfile::fileName), QSettings::IniFormat);
    settings.setValue(QLatin1String(settingsfile::snapshotKey), snapshotFolder);
}

void MainWindow::openSnapshotFolder()
{
    folderOpener().openFolder(QDir::toNativeSeparators(snapshotFolder));
}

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
    snapshotJpegQuality = 100;
}

void MainWindow::setjpgS()
{
    snapshotExt = QStringLiteral(".jpg");
    snapshotFormatIndex = 4;
    snapshotJpegQuality = 90;
}

void MainWindow::setjpgL()
{
    snapshotExt = QStringLiteral(".jpg");
    snapshotFormatIndex = 5;
    snapshotJpegQuality = 60;
}
