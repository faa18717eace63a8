// The main window's batch: converting the checked rows one after another through
// the encoder helper, its progress, pause and resume, stop, the disk-full notice
// and the shutdown after the batch.
#include "app/mainwindow.h"

#include "app/diskfull.h"
#include "app/settingsfile.h"
#include "platform/programfolder.h"
#include "platform/systemshutdown.h"
#include "queue/batchrunner.h"
#include "queue/listbatchrows.h"
#include "rows/conversionjob.h"
#include "ui_mainwindow.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QSettings>
#include <QTreeWidget>

namespace {

// Delays before the idle timer restarts after a stop or after a finished batch.
constexpr int idleAfterStopMs = 500;
constexpr int idleAfterBatchMs = 100;
constexpr int shutdownDelayMs = 500;
constexpr int rowBarHeight = 22;

// Relative paths, so QPixmap resolves them against the current working directory.
const char finishedPicture[] = "skins/default/status_finished.png";
const char errorPicture[] = "skins/default/status_err.png";
const char stoppedPicture[] = "skins/default/status_stoped.png";

// Null for a missing row, or when the status cell holds no progress bar, for example once a status
// label has replaced it.
QProgressBar *rowBar(QTreeWidget *list, int row)
{
    QTreeWidgetItem *item = list->topLevelItem(row);
    return item ? qobject_cast<QProgressBar *>(list->itemWidget(item, StatusColumn)) : nullptr;
}

bool isChecked(const QTreeWidgetItem *item)
{
    return item->checkState(CheckColumn) == Qt::Checked;
}

} // namespace

// ---- Test seams --------------------------------------------------------------

void MainWindow::setCountdownRunner(std::function<int(openProgress &)> run)
{
    // Set for tests; when empty, shutTimer runs the countdown's own exec().
    countdownRunner = std::move(run);
}

void MainWindow::setDiskFullNoticeRunner(std::function<void(maxDriverDialog &)> run)
{
    // Set for tests; when empty, the notice's own exec() runs.
    diskFullNoticeRunner = std::move(run);
}

// Falls back to the encoder helper in the program folder when no program was set.
QString MainWindow::encoderProgramPath() const
{
    return encoderProgram.isEmpty()
               ? programfolder::path() + QStringLiteral("/zumo-08")
               : encoderProgram;
}

// The Stop button doubles as the running flag; Convert enables it and both the stop and the finish
// paths disable it.
bool MainWindow::batchRunning() const
{
    // Stop is enabled from Convert until the batch ends or is stopped.
    return ui->StopConvertePushButton->isEnabled();
}

BatchRunner &MainWindow::batch() const
{
    return *batchRunner;
}

void MainWindow::setupBatch()
{
    // The runner keeps a reference to the row adapter, so batchRows is built first and must
    // outlive batchRunner.
    batchRows = std::make_unique<ListBatchRows>(*ui->treeWidget);
    batchRunner =
        std::make_unique<BatchRunner>(*batchRows, *services.groupControl, *services.freeSpace);
    batchRunner->setEncoderProgram(encoderProgramPath());
    BatchRunner *runner = batchRunner.get();
    connect(runner, &BatchRunner::logText, this, &MainWindow::appendToLog);
    connect(runner, &BatchRunner::rowStarted, this, &MainWindow::showRowStarted);
    connect(runner, &BatchRunner::rowProgress, this, &MainWindow::showRowProgress);
    connect(runner, &BatchRunner::rowEnded, this, &MainWindow::showRowEnded);
    connect(runner, &BatchRunner::batchProgress, this, &MainWindow::showBatchProgress);
    connect(runner, &BatchRunner::finished, this, &MainWindow::finishBatch);
    connect(runner, &BatchRunner::stopped, this, &MainWindow::showBatchStopped);
    // The notice runs its own loop: never inside the runner's handling of output.
    connect(runner, &BatchRunner::diskFull, this, &MainWindow::showDiskFullNotice,
            Qt::QueuedConnection);
}

// ---- Starting and stopping the batch ---------------------------------------------

void MainWindow::on_ConvertePushButton_clicked()
{
    // A running batch is never started over, nor one begun while files are added or an
    // edit is open.
    if (listLocked())
        return;
    // A running preview is stopped before the batch takes the list.
    if (ui->StopButton->isEnabled())
        on_StopButton_clicked();
    setRowLoadingOnSelection(false);
    ui->StopConvertePushButton->setEnabled(true);
    ui->PausePushButton->setEnabled(true);
    ui->progressAll->setValue(0);

    QTreeWidget *list = ui->treeWidget;
    // Each checked row loses its status widget and status word and shows "waiting"; unchecked rows
    // keep their status.
    int checked = 0;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = list->topLevelItem(row);
        if (!isChecked(item))
            continue;
        ++checked;
        list->removeItemWidget(item, StatusColumn);
        item->setText(StatusColumn, tr("waiting"));
        item->setData(StatusColumn, StatusWordRole, QVariant());
    }
    // The edit, add and drop controls are locked only when at least one row is checked; the runner
    // is started either way.
    if (checked > 0) {
        setConvertControlsEnabled(false);
        ui->editVideo->setEnabled(false);
        ui->editVideo_Trim->setEnabled(false);
        ui->editVideo_Effect->setEnabled(false);
        list->setAcceptDrops(false);
        setAcceptDrops(false);
        ui->AddFile->setEnabled(false);
    }
    // Idle work is paused for the batch; showBatchStopped and finishBatch restart the timer.
    idleTimer.stop();
    // The path is read again at each start, so a changed encoderProgram applies to the next batch.
    batchRunner->setEncoderProgram(encoderProgramPath());
    batchRunner->start();
}

void MainWindow::on_StopConvertePushButton_clicked()
{
    batchRunner->stop();
}

void MainWindow::showBatchStopped()
{
    // After a stop the idle timer waits 500 ms, longer than the 100 ms after a finished batch.
    idleTimer.start(idleAfterStopMs);
    ui->progressAll->setValue(0);
    ui->labelShowState->clear();
    ui->StopConvertePushButton->setEnabled(false);
    ui->PausePushButton->setEnabled(false);
    restoreControlsAfterBatch();
    setRowLoadingOnSelection(true);
}

void MainWindow::restoreControlsAfterBatch()
{
    ui->StopConvertePushButton->setEnabled(false);
    ui->PauseContinue->hide();
    ui->PausePushButton->setEnabled(false);
    ui->ConvertePushButton->show();
    ui->treeWidget->setAcceptDrops(true);
    setAcceptDrops(true);
    ui->AddFile->setEnabled(true);
}

void MainWindow::finishBatch(bool ranRows)
{
    ui->labelShowState->clear();
    restoreControlsAfterBatch();

    // Shutdown is armed only when rows actually ran and the after-batch setting is exactly 1; any
    // other value or a missing key reads as no shutdown.
    const bool shutDown =
        ranRows
        && settingsfile::Access()
                   .value(QLatin1String(settingsfile::afterBatchKey), 0)
                   .toInt()
               == 1;
    // Any countdown still pending from an earlier batch is cancelled first.
    shutdownTimer.stop();
    if (shutDown) {
        // UniqueConnection keeps repeated batches from stacking connections, which would run
        // shutTimer several times per timeout.
        connect(&shutdownTimer, &QTimer::timeout, this, &MainWindow::shutTimer,
                Qt::UniqueConnection);
        shutdownTimer.start(shutdownDelayMs);
    } else {
        // Without this disconnect, a later start of the timer would still lead to a shutdown.
        disconnect(&shutdownTimer, &QTimer::timeout, this, &MainWindow::shutTimer);
    }

    // The rows of this batch leave it with their marks; rows it never reached keep theirs.
    QTreeWidget *list = ui->treeWidget;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        // For example, with rows 0 to 4 checked and a stop during row 2, only the rows the runner
        // reports as ended are unchecked.
        if (batchRunner->rowHasEnded(row))
            list->topLevelItem(row)->setCheckState(CheckColumn, Qt::Unchecked);
    }
    headerCheckBox->setCheckState(Qt::Unchecked);
    setTaskTreeItemFlags();

    ui->ConvertePushButton->setEnabled(false);
    ui->progressAll->setValue(0);
    idleTimer.start(idleAfterBatchMs);
    setRowLoadingOnSelection(true);
}

// ---- Painting what the batch reports ----------------------------------------------

void MainWindow::showRowStarted(int row)
{
    QTreeWidget *list = ui->treeWidget;
    QTreeWidgetItem *item = list->topLevelItem(row);
    if (!item)
        return;
    item->setText(StatusColumn, QString());
    // A new bar replaces the cell's "waiting" text; setItemWidget hands the bar to the tree, which
    // drops any widget the cell held before.
    auto *bar = new QProgressBar;
    bar->setRange(0, 100);
    bar->setAlignment(Qt::AlignCenter);
    bar->setValue(0);
    bar->setFixedHeight(rowBarHeight);
    list->setItemWidget(item, StatusColumn, bar);
    ui->ConvertePushButton->setEnabled(false);
}

void MainWindow::showRowProgress(int row, int percent)
{
    // Progress for a row without a bar is ignored.
    if (QProgressBar *bar = rowBar(ui->treeWidget, row))
        bar->setValue(percent);
}

void MainWindow::showRowEnded(int row, batch::RowOutcome outcome)
{
    switch (outcome) {
    case batch::RowOutcome::Finished:
        showRowStatus(row, finishedPicture, statusFinished);
        break;
    case batch::RowOutcome::Error:
        showRowStatus(row, errorPicture, statusError);
        break;
    case batch::RowOutcome::Stopped:
        showRowStatus(row, stoppedPicture, statusStopped);
        break;
    }
}

// The picture is shown as a label, and the status word is kept in StatusWordRole, which the next
// Convert clears.
void MainWindow::showRowStatus(int row, const char *picture, const char *word)
{
    QTreeWidget *list = ui->treeWidget;
    QTreeWidgetItem *item = list->topLevelItem(row);
    if (!item)
        return;
    auto *label = new QLabel;
    label->setPixmap(QPixmap(QLatin1String(picture)));
    label->setAlignment(Qt::AlignCenter);
    item->setText(StatusColumn, QString());
    list->setItemWidget(item, StatusColumn, label);
    item->setData(StatusColumn, StatusWordRole, QLatin1String(word));
}

void MainWindow::showBatchProgress(int percent, const QString &statusLine)
{
    ui->progressAll->setValue(percent);
    ui->labelShowState->setText(statusLine);
}

void MainWindow::showDiskFullNotice()
{
    // exec() runs a nested event loop, which is why the diskFull signal reaches this slot queued.
    maxDriverDialog notice;
    if (diskFullNoticeRunner)
        diskFullNoticeRunner(notice);
    else
        notice.exec();
}

void MainWindow::keepRunningRowChecked(QTreeWidgetItem *item, int column)
{
    // The converting row stays in the batch, so that its result lands on it.
    const int runRow = batchRunner->runningRow();
    // Returns unless the user just unchecked the row the runner is converting while a batch runs;
    // only then is the check put back.
    if (column != CheckColumn || runRow < 0 || !batchRunning()
        || ui->treeWidget->indexOfTopLevelItem(item) != runRow || isChecked(item))
        return;
    item->setCheckState(CheckColumn, Qt::Checked);
}

// ---- Pausing and resuming --------------------------------------------------------

void MainWindow::on_PausePushButton_clicked()
{
    // A positive paused process id means the batch is paused, so the same button resumes it.
    if (batchRunner->pausedPid() > 0) {
        batchRunner->resume();
        return;
    }
    batchRunner->pause();
    ui->PauseContinue->show();
    ui->ConvertePushButton->hide();
    ui->PausePushButton->setEnabled(false);
}

void MainWindow::on_PauseContinue_clicked()
{
    batchRunner->resume();
    ui->PauseContinue->hide();
    ui->ConvertePushButton->show();
    // Pause comes back only while the batch still runs.
    ui->PausePushButton->setEnabled(batchRunning());
}

// ---- Shutting down after the batch -------------------------------------------------

void MainWindow::shutTimer()
{
    // The timer is stopped at once so the countdown is shown only once per timeout.
    shutdownTimer.stop();
    openProgress countdown;
    countdown.startShutdownCountdown();
    const int result = countdownRunner ? countdownRunner(countdown) : countdown.exec();
    // The connection is dropped after the countdown, so the timer does nothing until finishBatch
    // or the preferences arm it again.
    disconnect(&shutdownTimer, &QTimer::timeout, this, &MainWindow::shutTimer);
    countdown.close();
    // Power goes off only when the countdown dialog is accepted.
    if (result == QDialog::Accepted)
        services.systemShutdown->powerOff();
}
