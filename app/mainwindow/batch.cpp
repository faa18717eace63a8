// The main window's batch: converting the checked rows one after another through
// the encoder helper, its progress, pause and resume, stop, the disk-full notice
// and the shutdown after the batch.
#include "app/mainwindow.h"

#include "app/diskfull.h"
#include "app/settingsfile.h"
#include "platform/freespace.h"
#include "platform/processgroupcontrol.h"
#include "platform/systemshutdown.h"
#include "queue/batch_arguments.h"
#include "queue/outputguard.h"
#include "rows/clocktext.h"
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

constexpr int tickMs = 100;
constexpr int idleAfterStopMs = 500;
constexpr int idleAfterBatchMs = 100;
constexpr int shutdownDelayMs = 500;
constexpr int stoppedEncoderWaitMs = 1000;
constexpr int earlierRunWaitMs = 30000;
constexpr int rowBarHeight = 22;

const char finishedPicture[] = "skins/default/status_finished.png";
const char errorPicture[] = "skins/default/status_err.png";
const char stoppedPicture[] = "skins/default/status_stoped.png";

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
    countdownRunner = std::move(run);
}

void MainWindow::setDiskFullNoticeRunner(std::function<void(maxDriverDialog &)> run)
{
    diskFullNoticeRunner = std::move(run);
}

QString MainWindow::encoderProgramPath() const
{
    return encoderProgram.isEmpty()
               ? QCoreApplication::applicationDirPath() + QStringLiteral("/zumo-08")
               : encoderProgram;
}

bool MainWindow::batchRunning() const
{
    // Stop is enabled from Convert until the batch ends or is stopped.
    return ui->StopConvertePushButton->isEnabled();
}

// ---- Starting, driving and stopping the batch ----------------------------------

void MainWindow::on_ConvertePushButton_clicked()
{
    batchCursor = 0;
    if (ui->StopButton->isEnabled())
        on_StopButton_clicked();
    encoderMode = 2;
    setRowLoadingOnSelection(false);
    ui->StopConvertePushButton->setEnabled(true);
    ui->PausePushButton->setEnabled(true);
    ui->progressAll->setValue(0);

    QTreeWidget *list = ui->treeWidget;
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
    if (checked > 0) {
        setConvertControlsEnabled(false);
        ui->editVideo->setEnabled(false);
        ui->editVideo_Trim->setEnabled(false);
        ui->editVideo_Effect->setEnabled(false);
        list->setAcceptDrops(false);
        setAcceptDrops(false);
        ui->AddFile->setEnabled(false);
    }
    // An encoder still alive from an earlier run gets its time, then is ended.
    if (encoderProcess.state() != QProcess::NotRunning
        && !encoderProcess.waitForFinished(earlierRunWaitMs)) {
        services.groupControl->forceStop(encoderProcess.processId());
        encoderProcess.waitForFinished(stoppedEncoderWaitMs);
    }

    runRow = -1;
    batchPaused = false;
    batchTally.reset();
    doneSeconds = rowSeconds = 0;
    idleTimer.stop();
    batchTotalSeconds = totalCheckedSeconds();
    batchClock.start();
    if (checked == 0) {
        // Nothing to convert: the batch ends at once, without the action after it.
        finishBatch(false);
        return;
    }
    batchTimer.start(tickMs);
}

void MainWindow::slotTimer()
{
    batchTimer.stop();
    if (encoderMode != 2)
        return;
    switch (encoderProcess.state()) {
    case QProcess::Running:
        batchTimer.start(tickMs);
        ui->ConvertePushButton->setEnabled(false);
        // An encoder that stays after its statistics line is ended once its grace is over.
        if (runFacts.statisticsSeen && !batchPaused && lingerClock.isValid()
            && lingerClock.elapsed() >= lingerGraceMs) {
            lingerKill = true;
            appendToLog(tr("The encoder stayed after its last row; it is ended."));
            services.groupControl->forceStop(encoderProcess.processId());
            encoderProcess.waitForFinished(stoppedEncoderWaitMs);
        }
        return;
    case QProcess::Starting:
        batchTimer.start(tickMs);
        return;
    case QProcess::NotRunning:
        break;
    }

    if (runRow >= 0)
        endRun();
    if (encoderMode != 2)
        return;
    if (batchPaused) {
        batchTimer.start(tickMs);
        return;
    }
    QTreeWidget *list = ui->treeWidget;
    if (batchCursor >= list->topLevelItemCount()) {
        finishBatch(true);
        return;
    }
    const int row = batchCursor++;
    if (isChecked(list->topLevelItem(row)))
        startRow(row);
    batchTimer.start(tickMs);
}

// The next tick comes at once when a run of the batch ends, not up to a tick later.
void MainWindow::encoderEnded()
{
    if (encoderMode == 2 && batchTimer.isActive())
        batchTimer.start(0);
}

void MainWindow::startRow(int row)
{
    QTreeWidget *list = ui->treeWidget;
    QTreeWidgetItem *item = list->topLevelItem(row);
    const QStringList args = item->data(NameColumn, EncoderArgsRole).toStringList();
    const QStringList edits = item->data(NameColumn, EditListRole).toStringList();

    const outputguard::Verdict verdict = outputguard::checkOutput(
        argumentOutputPath(args), argumentSourcePath(args), listedPaths(*list).sources);
    if (!verdict.allowed) {
        endRow(row, batch::RowOutcome::Error, verdict.reason);
        return;
    }

    const QStringList runArgs =
        batch::argumentsForRun(args, edits, batch::watermarkImagePresent(edits));
    for (const QString &arg : runArgs)
        appendToLog(arg);
    runParser = EncoderProgressParser();
    runFacts = batch::RunFacts();
    lingerKill = false;
    lingerClock.invalidate();
    runRow = row;
    rowSeconds = clockToSeconds(item->text(OriginalColumn));

    item->setText(StatusColumn, QString());
    auto *bar = new QProgressBar;
    bar->setRange(0, 100);
    bar->setAlignment(Qt::AlignCenter);
    bar->setValue(0);
    bar->setFixedHeight(rowBarHeight);
    list->setItemWidget(item, StatusColumn, bar);

    encoderProcess.start(encoderProgramPath(), runArgs, QIODevice::ReadWrite);
}

void MainWindow::endRun()
{
    const int row = runRow;
    for (const EncoderEvent &event : runParser.finish())
        handleEncoderEvent(event);
    if (runRow != row)
        return; // the run was stopped while its last words were read
    runRow = -1;
    if (lingerKill) {
        runFacts.crashed = false;
        runFacts.exitCode = 0;
    } else {
        runFacts.crashed = encoderProcess.exitStatus() == QProcess::CrashExit;
        runFacts.exitCode = encoderProcess.exitCode();
    }
    const bool notStarted = !lingerKill && encoderProcess.error() == QProcess::FailedToStart;
    if (notStarted)
        runFacts.crashed = true;
    const batch::RowOutcome outcome = batch::rowOutcome(runFacts);
    QString reason;
    if (outcome == batch::RowOutcome::Error && !runFacts.errorSeen) {
        if (notStarted)
            reason = tr("the encoder could not be started (%1)").arg(encoderProcess.errorString());
        else if (runFacts.crashed)
            reason = tr("the encoder could not run or ended abnormally");
        else if (runFacts.exitCode != 0)
            reason = tr("the encoder ended with exit code %1").arg(runFacts.exitCode);
        else
            reason = tr("the encoder ended without its final statistics");
        const QString lastWords = runParser.lastOtherLine().trimmed();
        if (!lastWords.isEmpty())
            reason += QStringLiteral(": ") + lastWords;
    }
    endRow(row, outcome, reason);
}

void MainWindow::endRow(int row, batch::RowOutcome outcome, const QString &reason)
{
    QTreeWidgetItem *item = ui->treeWidget->topLevelItem(row);
    if (!item)
        return;
    batchTally.endRow(row, clockToSeconds(item->text(OriginalColumn)));
    doneSeconds = batchTally.doneSeconds();
    if (!reason.isEmpty())
        appendToLog(tr("%1: error: %2").arg(item->text(NameColumn), reason));
    // A row is marked once; an error stays an error.
    const QString word = item->data(StatusColumn, StatusWordRole).toString();
    if (word != QLatin1String(statusError)) {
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
    showBatchProgress(0);
}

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

void MainWindow::keepRunningRowChecked(QTreeWidgetItem *item, int column)
{
    // The converting row stays in the batch, so that its result lands on it.
    if (column != CheckColumn || runRow < 0 || !batchRunning()
        || ui->treeWidget->indexOfTopLevelItem(item) != runRow || isChecked(item))
        return;
    item->setCheckState(CheckColumn, Qt::Checked);
}

void MainWindow::on_StopConvertePushButton_clicked()
{
    encoderMode = 0;
    // A run that ended before its tick came is settled first.
    if (encoderProcess.state() == QProcess::NotRunning && runRow >= 0)
        endRun();
    if (encoderProcess.state() != QProcess::NotRunning) {
        batchTimer.stop();
        idleTimer.start(idleAfterStopMs);
        const int row = runRow;
        runRow = -1;
        if (row >= 0) {
            runFacts.stoppedByUser = true;
            endRow(row, batch::RowOutcome::Stopped, QString());
        }
        ui->progressAll->setValue(0);
        // Only the group of our own encoder run is ended, paused or not.
        services.groupControl->forceStop(encoderProcess.processId());
        encoderProcess.waitForFinished(stoppedEncoderWaitMs);
    }
    runRow = -1;
    ui->progressAll->setValue(0);
    ui->labelShowState->clear();
    batchTotalSeconds = rowSeconds = doneSeconds = 0;
    ui->StopConvertePushButton->setEnabled(false);
    ui->PausePushButton->setEnabled(false);
    if (!idleTimer.isActive())
        idleTimer.start(idleAfterBatchMs);
    batchTimer.stop();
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
    encoderPid.clear();
    batchPaused = false;
}

void MainWindow::finishBatch(bool runAfterBatchAction)
{
    ui->labelShowState->clear();
    batchCursor = batchTotalSeconds = rowSeconds = doneSeconds = 0;
    encoderMode = 1;
    restoreControlsAfterBatch();

    const bool shutDown =
        runAfterBatchAction
        && QSettings(QLatin1String(settingsfile::fileName), QSettings::IniFormat)
                   .value(QLatin1String(settingsfile::afterBatchKey), 0)
                   .toInt()
               == 1;
    shutdownTimer.stop();
    if (shutDown) {
        connect(&shutdownTimer, &QTimer::timeout, this, &MainWindow::shutTimer,
                Qt::UniqueConnection);
        shutdownTimer.start(shutdownDelayMs);
    } else {
        disconnect(&shutdownTimer, &QTimer::timeout, this, &MainWindow::shutTimer);
    }

    // The rows of this batch leave it with their marks; rows it never reached keep theirs.
    QTreeWidget *list = ui->treeWidget;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        if (batchTally.hasEnded(row))
            list->topLevelItem(row)->setCheckState(CheckColumn, Qt::Unchecked);
    }
    headerCheckBox->setCheckState(Qt::Unchecked);
    setTaskTreeItemFlags();

    ui->ConvertePushButton->setEnabled(false);
    ui->progressAll->setValue(0);
    batchTimer.stop();
    idleTimer.start(idleAfterBatchMs);
    setRowLoadingOnSelection(true);
    batchTally.reset();
    runRow = -1;
}

// ---- The encoder's output ------------------------------------------------------

void MainWindow::outputCommand()
{
    encoderProcess.readAllStandardOutput();
    takeEncoderOutput(encoderProcess.readAllStandardError());
}

void MainWindow::takeEncoderOutput(QByteArray bytes)
{
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    appendToLog(QString::fromLocal8Bit(bytes));
    if (encoderMode != 2 || runRow < 0)
        return;
    const int row = runRow;
    for (const EncoderEvent &event : runParser.feed(bytes)) {
        if (encoderMode != 2 || runRow != row)
            break;
        handleEncoderEvent(event);
    }
}

void MainWindow::handleEncoderEvent(const EncoderEvent &event)
{
    if (encoderMode != 2 || runRow < 0)
        return;
    const int row = runRow;
    QTreeWidgetItem *item = ui->treeWidget->topLevelItem(row);
    if (!item)
        return;
    rowSeconds = clockToSeconds(item->text(OriginalColumn));
    QProgressBar *bar = rowBar(ui->treeWidget, row);

    switch (event.kind) {
    case EncoderEvent::Progress:
        if (batchTally.hasEnded(row))
            return;
        if (bar)
            bar->setValue(batch::rowPercent(event.seconds, rowSeconds));
        showBatchProgress(event.seconds);
        return;
    case EncoderEvent::Statistics:
        runFacts.statisticsSeen = true;
        lingerClock.start();
        if (bar)
            bar->setValue(100);
        batchTally.endRow(row, rowSeconds);
        doneSeconds = batchTally.doneSeconds();
        showBatchProgress(0);
        return;
    case EncoderEvent::DecodeError:
        appendToLog(QStringLiteral("BIG Error while decoding stream"));
        runFacts.errorSeen = true;
        endRow(row, batch::RowOutcome::Error, event.line.trimmed());
        return;
    case EncoderEvent::OperationNotPermitted: {
        appendToLog(QStringLiteral("BIG Operation not permitted"));
        runFacts.errorSeen = true;
        endRow(row, batch::RowOutcome::Error, event.line.trimmed());
        const QString output =
            argumentOutputPath(item->data(NameColumn, EncoderArgsRole).toStringList());
        const QString folder = QFileInfo(output).absolutePath();
        const bool full = batch::diskIsFull(services.freeSpace->bytesAvailable(folder))
                          || batch::reportsFullDisk(event.line);
        if (!full)
            return;
        appendToLog(tr("The disk of %1 is full: the batch stops.").arg(folder));
        on_StopConvertePushButton_clicked();
        maxDriverDialog notice;
        if (diskFullNoticeRunner)
            diskFullNoticeRunner(notice);
        else
            notice.exec();
        return;
    }
    }
}

void MainWindow::showBatchProgress(int secondsIntoRow)
{
    // The batch is the rows that have ended plus the checked rows still ahead
    // (the current one included), so unchecking a waiting row drops it.
    QTreeWidget *list = ui->treeWidget;
    const int from = runRow >= 0 ? runRow : batchCursor;
    int aheadSeconds = 0;
    int aheadRows = 0;
    for (int row = qMax(0, from); row < list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = list->topLevelItem(row);
        if (!isChecked(item) || batchTally.hasEnded(row))
            continue;
        ++aheadRows;
        aheadSeconds += clockToSeconds(item->text(OriginalColumn));
    }
    if (runRow < 0 || batchTally.hasEnded(runRow))
        secondsIntoRow = 0;
    const int done = batchTally.doneSeconds();
    const int rowsEnded = batchTally.rowsEnded();
    batchTotalSeconds = done + aheadSeconds;
    const int overall = batch::overallPercent(secondsIntoRow, done, batchTotalSeconds, rowsEnded,
                                              rowsEnded + aheadRows);
    ui->progressAll->setValue(overall);

    const qint64 elapsedMs = batchClock.isValid() ? batchClock.elapsed() : 0;
    const qint64 remaining =
        batchTotalSeconds > 0
            ? batch::remainingMs(elapsedMs, qint64(secondsIntoRow) + done, batchTotalSeconds)
            : batch::remainingMs(elapsedMs, rowsEnded, rowsEnded + aheadRows);
    ui->labelShowState->setText(batch::statusLine(overall, secondsToClock(int(elapsedMs / 1000)),
                                                  secondsToClock(int(remaining / 1000))));
}

// ---- Pausing and resuming --------------------------------------------------------

void MainWindow::pauseCommand()
{
    // The encoder's id comes from its own process object; a listing is not read.
    suspendProcess.readAllStandardOutput();
    suspendProcess.readAllStandardError();
}

void MainWindow::on_PausePushButton_clicked()
{
    if (!encoderPid.isEmpty()) {
        services.groupControl->resume(encoderPid.toLongLong());
        encoderPid.clear();
        encoderMode = 2;
        batchPaused = false;
        return;
    }
    const qint64 pid = encoderProcess.processId();
    if (encoderProcess.state() == QProcess::Running && pid > 0
        && services.groupControl->suspend(pid))
        encoderPid = QString::number(pid);
    batchPaused = true;
    ui->PauseContinue->show();
    ui->ConvertePushButton->hide();
    ui->PausePushButton->setEnabled(false);
}

void MainWindow::on_PauseContinue_clicked()
{
    if (!encoderPid.isEmpty()) {
        const qint64 pid = encoderPid.toLongLong();
        // Only the run that was paused is continued.
        if (encoderProcess.state() == QProcess::Running && encoderProcess.processId() == pid)
            services.groupControl->resume(pid);
        encoderPid.clear();
    }
    encoderMode = batchRunning() ? 2 : encoderMode;
    batchPaused = false;
    ui->PauseContinue->hide();
    ui->ConvertePushButton->show();
    ui->PausePushButton->setEnabled(batchRunning());
}

// ---- Shutting down after the batch -------------------------------------------------

void MainWindow::shutTimer()
{
    shutdownTimer.stop();
    openProgress countdown;
    countdown.startShutdownCountdown();
    const int result = countdownRunner ? countdownRunner(countdown) : countdown.exec();
    disconnect(&shutdownTimer, &QTimer::timeout, this, &MainWindow::shutTimer);
    countdown.close();
    if (result == QDialog::Accepted)
        services.systemShutdown->powerOff();
}
