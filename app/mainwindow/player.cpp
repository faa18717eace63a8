// The main window's preview methods: starting and ending a preview, painting the frame
// image, play/pause/stop, the position poll, seeking, next/previous, volume and snapshots.
// The engine is used through PreviewPlayer only.
#include "app/mainwindow.h"

#include "app/settingsfile.h"
#include "app/windowmessage.h"
#include "player/previewplayer.h"
#include "player/previewrules.h"
#include "queue/encoderlog.h"
#include "queue/outputnames.h"
#include "rows/conversionjob.h"
#include "rows/rowtargets.h"
#include "ui_mainwindow.h"

#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPainter>
#include <QSettings>

namespace {
constexpr int pollMs = 300;
constexpr int neighbourPollMs = 150;
constexpr int stopWhilePlayingMs = 70;
constexpr int stopWhilePausedMs = 80;
} // namespace

void MainWindow::connectPreview()
{
    preview.setParent(this);
    connect(&preview, &PreviewPlayer::messageRaised, this, &showWindowMessage);
    connect(&preview, &PreviewPlayer::frameImageChanged, this, &MainWindow::upImage);
    connect(&preview, &PreviewPlayer::ended, this, [this](PreviewPlayer::End how) {
        // An input that cannot be played: its message is on its way; the list stays.
        if (how == PreviewPlayer::End::Failed)
            on_StopButton_clicked();
    });
}

// SDL in the preview area, set up by the first preview. It draws into the preview widget's
// own window on X11 only; offscreen and with SDL's dummy driver it keeps its surface to
// itself. False (with the message shown) when SDL cannot be set up.
bool MainWindow::setupPreviewSurface()
{
    if (preview.isSetUp())
        return true;
    const quintptr windowId = QGuiApplication::platformName() == QLatin1String("xcb")
        ? quintptr(ui->MovieWidget->winId())
        : 0;
    const QString error =
        preview.setUp(ui->MovieWidget->width(), ui->MovieWidget->height(), windowId);
    if (error.isEmpty())
        return true;
    showWindowMessage(error);
    return false;
}

// Close handling: also copies the finished flag into the stop flag, so that a
// preview that played out counts as one that ran.
bool MainWindow::previewRanOrRuns()
{
    if (!preview.stopRequested())
        preview.setStopRequested(preview.finished());
    return preview.running() || preview.stopRequested();
}

// Close handling of a preview that runs or ran: the player is closed here (its
// threads joined, or left to the process's end when blocked in the system); the
// program then ends through the window's normal close.
void MainWindow::shutdownPreviewOnClose()
{
    positionTimer.stop();
    stopDelayTimer.stop();
    preview.shutDown();
}

void MainWindow::runPreview(const QString &path)
{
    if (!setupPreviewSurface()) {
        on_StopButton_clicked();
        return;
    }
    preview.blankArea(ui->MovieWidget->width(), ui->MovieWidget->height());
    update(previewrules::previewUpdateRect);
    if (!preview.start(path))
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
    if (preview.exists())
        on_StopButton_clicked();
}

// Row selection: the player's flags for the newly current row.
void MainWindow::preparePreviewForRow(const QString &sourcePath)
{
    preview.setStopRequested(false);
    if (!ui->StopButton->isEnabled())
        preview.setFinished(true);
    if (sourcePath.isEmpty())
        return;
    if (preview.exists())
        preview.closeAudio();
    preview.renewFormatOptions();
    preview.setFinished(false);
}

// The preview box shows the latest frame image; it is repainted when the engine has made a
// new one (upImage), and otherwise keeps what it shows.
void MainWindow::paintEvent(QPaintEvent *)
{
    preview.paintFrameImage([this](const QImage &image) {
        QPainter painter(this);
        painter.fillRect(previewrules::previewBox, QColor(0, 0, 0, 255));
        painter.drawImage(previewrules::paintTarget(image.size()), image,
                          QRectF(0, 0, image.width(), image.height()));
    });
}

void MainWindow::upImage()
{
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
    if (preview.running() && preview.exists()) {
        preview.togglePause();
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
    if (!preview.running() || !preview.exists())
        return;
    const auto rewindPaused = [this] {
        preview.togglePause();
        preview.seek(0);
        stopDelayTimer.start(stopWhilePausedMs);
    };
    if (preview.paused()) {
        rewindPaused();
        return;
    }
    preview.seek(0);
    stopDelayTimer.start(stopWhilePlayingMs);
    // The engine pauses a preview whose queues ran empty.
    if (preview.running() && preview.paused())
        rewindPaused();
}

void MainWindow::NowStop()
{
    stopDelayTimer.stop();
    ui->horizontalSlider->setValue(0);
    if (preview.exists() && !preview.paused())
        preview.togglePause();
}

void MainWindow::scanTimer()
{
    positionTimer.stop();
    if (!preview.running()) {
        positionTimer.start(pollMs);
        return;
    }
    const bool exists = preview.exists();
    if (exists && preview.mediaOpened() && !preview.finished()) {
        const double position = previewrules::shownPosition(preview.position(), preview.startMicros());
        const int duration = previewrules::wholeSeconds(preview.durationMicros());
        if (ui->horizontalSlider->isEnabled() && ui->StopButton->isEnabled()) {
            ui->horizontalSlider->setValue(previewrules::sliderValue(position, duration));
            updatePlayTimeLabel(position);
        } else if (ui->widgetTryMovie->isEnabled() && preview.paused()) {
            // The paused look: the time of the picture shown, which a drag of the slider moves
            // (a seek lands on a key frame, often before the handle's time). The handle follows
            // it once the user lets go of it.
            QSlider *slider = ui->horizontalSlider;
            if (slider->isEnabled() && !slider->isSliderDown())
                slider->setValue(previewrules::sliderValue(position, duration));
            updatePlayTimeLabel(position);
        }
    }
    if (preview.finished() && !keepPlayerAtEnd && exists) {
        preview.clearEnd();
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
    if (!preview.running())
        return;
    positionTimer.stop();
    preview.beginScrub();
}

void MainWindow::on_horizontalSlider_sliderMoved(int value)
{
    preview.scrubTo(previewrules::seekTarget(value, preview.durationMicros()));
}

void MainWindow::on_horizontalSlider_sliderReleased()
{
    if (!preview.running())
        return;
    positionTimer.start(pollMs);
    preview.endScrub();
}

void MainWindow::on_volumeHSlider_valueChanged(int value)
{
    preview.setVolume(value);
}

void MainWindow::on_MuteButton_clicked()
{
    ui->MuteButton->hide();
    ui->unMuteButton->show();
    ui->volumeHSlider->setEnabled(false);
    preview.setVolume(0);
}

void MainWindow::on_unMuteButton_clicked()
{
    ui->MuteButton->show();
    ui->unMuteButton->hide();
    ui->volumeHSlider->setEnabled(true);
    preview.setVolume(ui->volumeHSlider->value());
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
    // Any entry takes a name, a dangling link too: the picture would be written through it.
    const QString path = previewrules::nextSnapshotPath(prefix, snapshotExt, outputnames::existsOnDisk);
    const qsizetype imageBytes = preview.frameImageBytes();
    if (imageBytes >= 0) {
        encoderlog::append(*ui->textEdit, QString::number(imageBytes));
        encoderlog::append(*ui->textEdit,
                           preview.lastSnapshotSaved() ? QStringLiteral("true") : QStringLiteral("false"));
    }
    preview.requestSnapshot(QDir::toNativeSeparators(path));
}

void MainWindow::on_setCaptureButton_pressed()
{
    if (preview.exists() && !preview.paused()) {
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
    settingsfile::Access settings;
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
    preview.setSnapshotJpegQuality(100);
}

void MainWindow::setjpgS()
{
    snapshotExt = QStringLiteral(".jpg");
    snapshotFormatIndex = 4;
    preview.setSnapshotJpegQuality(90);
}

void MainWindow::setjpgL()
{
    snapshotExt = QStringLiteral(".jpg");
    snapshotFormatIndex = 5;
    preview.setSnapshotJpegQuality(60);
}
