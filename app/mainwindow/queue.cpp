// The main window's file list, adding and batch methods.
#include "app/mainwindow.h"

#include "app/settingsfile.h"
#include "app/skinstyles.h"
#include "platform/programfolder.h"
#include "queue/addingfiles.h"
#include "queue/encoderlog.h"
#include "queue/outputnames.h"
#include "queue/probedescription.h"
#include "rows/clocktext.h"
#include "rows/conversionjob.h"
#include "rows/rowtargets.h"
#include "ui_mainwindow.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QTreeWidget>

namespace {
constexpr int idleRefreshMs = 200;
constexpr int firstIdleRefreshMs = 100;
constexpr int openDelayMs = 100;
constexpr int menuRowHeight = 22;
} // namespace

void MainWindow::setupFileList()
{
    // Its place, size, selection, drag and edit behaviour are set in the form.
    QTreeWidget *list = ui->treeWidget;
    list->setColumnCount(JobColumnCount);
    const int widths[] = {40, 100, 70, 60, 60, 60};
    for (int column = 0; column < 6; ++column)
        list->setColumnWidth(column, widths[column]);
    list->header()->setSectionResizeMode(0, QHeaderView::Fixed);
    list->header()->setStretchLastSection(true);
    list->setHeaderLabels({QString(), tr("Name"), tr("Status"), tr("Original"), tr("Output"),
                           tr("Size"), tr("Output File"), QStringLiteral("7"),
                           QStringLiteral("8")});
    list->header()->setDefaultAlignment(Qt::AlignCenter);

    // The header check box sits inside the header's viewport, whatever lies at 0, 0.
    headerCheckBox = new QCheckBox(list->header()->viewport());
    headerCheckBox->setStyleSheet(headerCheckBoxStyleSheet());
    list->hideColumn(7);
    list->hideColumn(8);
    headerCheckBox->move(10, -4);
    headerCheckBox->setChecked(true);
    headerCheckBox->setCheckState(Qt::Checked);
    connect(headerCheckBox, &QCheckBox::clicked, this, &MainWindow::changeTreeChecked);
}

void MainWindow::setConvertControlsEnabled(bool enable)
{
    QWidget *const controls[] = {
        ui->ConvertePushButton, ui->label_pic,        ui->ProfileDetails,  ui->ProfileDevice,
        ui->groupBox,           ui->groupBox_2,       ui->label_12,        ui->progressAll,
        ui->PathLine,           ui->label_13,         ui->widgetSetting,   ui->DelFile,
        ui->CleanFile,          ui->PauseButton,      ui->PlayButton,      ui->PreviousButton,
        ui->NextButton,         ui->horizontalSlider, ui->MoveDownButton,  ui->MoveUpButton,
        ui->DeleteButton,       ui->DeleteAllButton,
    };
    for (QWidget *control : controls)
        control->setEnabled(enable);
    if (!enable)
        ui->horizontalSlider->setValue(0);
}


// ---- Test seams --------------------------------------------------------------

void MainWindow::setOpenFilesChooser(std::function<QStringList()> choose)
{
    openFilesChooser = std::move(choose);
}

void MainWindow::setAddResultRunner(std::function<void(errFiledialog &)> run)
{
    addResultRunner = std::move(run);
}

void MainWindow::setEncoderProgram(const QString &path)
{
    encoderProgram = path;
}

// ---- The file list -----------------------------------------------------------

void MainWindow::setRowLoadingOnSelection(bool load)
{
    // The selection slot is wired by name; it is taken off and put back by name.
    if (load)
        connect(ui->treeWidget, SIGNAL(itemSelectionChanged()), this,
                SLOT(on_treeWidget_itemSelectionChanged()), Qt::UniqueConnection);
    else
        disconnect(ui->treeWidget, SIGNAL(itemSelectionChanged()), this,
                   SLOT(on_treeWidget_itemSelectionChanged()));
}

void MainWindow::setTaskTreeItemFlags()
{
    QTreeWidget *list = ui->treeWidget;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        list->topLevelItem(row)->setFlags(ConversionJob::rowFlags);
}

void MainWindow::clean()
{
    preview.setStopRequested(true);
    preview.setFinished(true);
    setRowLoadingOnSelection(false);
    QTreeWidget *list = ui->treeWidget;
    for (int row = list->topLevelItemCount() - 1; row >= 0; --row)
        delete list->takeTopLevelItem(row);
    list->clear();
    setRowLoadingOnSelection(true);
    ui->MovieWidget->hide();
    ui->labelShowState->clear();
}

void MainWindow::on_CleanFile_clicked()
{
    if (listLocked())
        return; // rows stay while files are added, a batch converts them or an edit is open
    if (preview.exists())
        on_StopButton_clicked();
    ui->labelFileName->clear();
    clean();
}

void MainWindow::on_DeleteAllButton_clicked()
{
    on_CleanFile_clicked();
}

void MainWindow::on_actionRemove_del_triggered()
{
    if (listLocked())
        return; // rows stay while files are added, a batch converts them or an edit is open
    ui->MovieWidget->hide();
    setRowLoadingOnSelection(false);
    QTreeWidget *list = ui->treeWidget;
    if (list->topLevelItemCount() > 0) {
        if (QTreeWidgetItem *current = list->currentItem())
            delete list->takeTopLevelItem(list->indexOfTopLevelItem(current));
        preview.setStopRequested(true);
        if (list->topLevelItemCount() == 1)
            preview.closeAudio();
        else if (preview.exists())
            preview.close();
    }
    if (list->topLevelItemCount() == 0)
        ui->MovieWidget->hide();
    setRowLoadingOnSelection(true);
}

void MainWindow::on_DelFile_clicked()
{
    if (listLocked())
        return;
    if (ui->MovieWidget->isVisible()) {
        on_PauseButton_clicked();
        ui->MovieWidget->hide();
        ui->widgetTryMovie->setEnabled(false);
        ui->horizontalSlider->setValue(0);
    }
    on_actionRemove_del_triggered();
}

void MainWindow::on_DeleteButton_clicked()
{
    on_DelFile_clicked();
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Delete || listLocked())
        return;
    QTreeWidget *list = ui->treeWidget;
    QTreeWidgetItem *current = list->currentItem();
    if (!current)
        return;
    const int row = list->indexOfTopLevelItem(current);
    delete list->takeTopLevelItem(row);
    if (row == 0)
        ui->ConvertePushButton->setEnabled(false);
}

void MainWindow::changeTreeChecked(bool checked)
{
    const Qt::CheckState state = checked ? Qt::Checked : Qt::Unchecked;
    headerCheckBox->setTristate(false);
    headerCheckBox->setCheckState(state);
    QTreeWidget *list = ui->treeWidget;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        list->topLevelItem(row)->setCheckState(CheckColumn, state);
}

void MainWindow::menuSelectAll()
{
    QTreeWidget *list = ui->treeWidget;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        list->topLevelItem(row)->setCheckState(CheckColumn, Qt::Checked);
}

int MainWindow::lastCheckedItemIndex()
{
    QTreeWidget *list = ui->treeWidget;
    for (int row = list->topLevelItemCount() - 1; row > 0; --row) {
        if (list->topLevelItem(row)->checkState(CheckColumn) == Qt::Checked)
            return row;
    }
    return 0;
}

int MainWindow::totalCheckedSeconds()
{
    int total = 0;
    QTreeWidget *list = ui->treeWidget;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = list->topLevelItem(row);
        if (item->checkState(CheckColumn) != Qt::Checked)
            continue;
        // Only a full "h:m:s" text counts.
        const QString clock = item->text(OriginalColumn);
        if (clock.count(QLatin1Char(':')) >= 2)
            total += clockToSeconds(clock);
    }
    return total;
}

QMenu *MainWindow::buildFileListMenu(QPoint pos)
{
    auto *menu = new QMenu(this);
    QAction *add = menu->addAction(tr("&Add Files..."));
    QAction *del = menu->addAction(tr("&Del"));
    QAction *cleanAll = menu->addAction(tr("C&lean"));
    menu->addSeparator();
    QAction *selectAll = menu->addAction(tr("Selec&t All"));
    menu->addSeparator();
    QAction *info = menu->addAction(tr("File In&formation"));
    for (QAction *entry : {del, cleanAll, selectAll, info})
        entry->setEnabled(false);
    connect(add, &QAction::triggered, this, &MainWindow::on_AddFile_clicked);

    const int rows = ui->treeWidget->topLevelItemCount();
    if (rows > 0 && pos.y() < menuRowHeight * rows) {
        for (QAction *entry : {del, cleanAll, selectAll, info})
            entry->setEnabled(true);
        connect(del, &QAction::triggered, this, &MainWindow::on_DelFile_clicked);
        connect(cleanAll, &QAction::triggered, this, &MainWindow::on_CleanFile_clicked);
        connect(selectAll, &QAction::triggered, this, &MainWindow::menuSelectAll);
        connect(info, &QAction::triggered, this, &MainWindow::fileInfo);
    }
    if (!ui->ConvertePushButton->isEnabled()) {
        for (QAction *entry : {add, del, cleanAll, selectAll})
            entry->setEnabled(false);
    }
    return menu;
}

void MainWindow::on_treeWidget_customContextMenuRequested(QPoint pos)
{
    QMenu *menu = buildFileListMenu(pos);
    menu->exec(QCursor::pos());
    menu->deleteLater();
}

void MainWindow::checkTimer()
{
    idleTimer.stop();
    // A preview that plays without the playing look is stopped, unless a drag of the
    // position slider runs it.
    if (preview.exists() && !preview.paused() && !ui->StopButton->isEnabled()
        && !ui->horizontalSlider->isSliderDown())
        on_StopButton_clicked();
    if (batchRunning())
        return; // the batch keeps its controls until it ends; its end restarts the refresh
    QTreeWidget *list = ui->treeWidget;
    const int rows = list->topLevelItemCount();
    int checked = 0;
    for (int row = 0; row < rows; ++row) {
        if (list->topLevelItem(row)->checkState(CheckColumn) == Qt::Checked)
            ++checked;
    }
    if (checked == rows)
        headerCheckBox->setCheckState(Qt::Checked);
    else if (checked > 0)
        headerCheckBox->setCheckState(Qt::PartiallyChecked);
    else
        headerCheckBox->setCheckState(Qt::Unchecked);

    if (checked > 0) {
        setConvertControlsEnabled(true);
        ui->frameBackPic->setEnabled(true);
        ui->frameBackPic->hide();
        updatePrevNextButtons();
    } else {
        setConvertControlsEnabled(false);
        ui->editVideo->setEnabled(false);
        ui->editVideo_Trim->setEnabled(false);
        ui->editVideo_Effect->setEnabled(false);
        if (rows > 0) {
            // Unchecked rows can still be removed, with the visible buttons as with their twins.
            QWidget *const removers[] = {ui->DelFile, ui->CleanFile, ui->DeleteButton,
                                         ui->DeleteAllButton};
            for (QWidget *button : removers)
                button->setEnabled(true);
            for (QLabel *label : {ui->lab_AudioCodec, ui->lab_FrameRate, ui->lab_OutputFormat,
                                  ui->lab_VideoCodec, ui->lab_VideoSize, ui->lab_VodecBitrate})
                label->clear();
            ui->frameBackPic->hide();
            ui->frameBackPic->setEnabled(true);
        } else {
            ui->frameBackPic->setEnabled(false);
            ui->frameBackPic->show();
        }
    }
    if (isAddingFiles())
        showListHeldForAdding();
    idleTimer.start(idleRefreshMs);
}

void MainWindow::opentime()
{
    openDelayTimer.stop();
}

// ---- The log -----------------------------------------------------------------

void MainWindow::appendToLog(const QString &text)
{
    encoderlog::append(*ui->textEdit, text);
}

void MainWindow::on_pushButton_2_clicked()
{
    ui->textEdit->clear();
}

// ---- Adding files ------------------------------------------------------------

void MainWindow::on_AddFile_clicked()
{
    on_actionOpen_triggered();
}

void MainWindow::on_actionOpen_triggered()
{
    if (listLocked())
        return;
    QString filter = addingfiles::preselectedFilter();
    const QStringList files =
        openFilesChooser ? openFilesChooser()
                         : QFileDialog::getOpenFileNames(this, tr("open files dialog"),
                                                         lastOpenFolder,
                                                         addingfiles::openFilesFilter(), &filter);
    if (files.isEmpty())
        return;
    lastOpenFolder = QDir::toNativeSeparators(QFileInfo(files.first()).absolutePath());
    settingsfile::Access().setValue(QLatin1String(settingsfile::openFolderKey), lastOpenFolder);
    addFiles(files, AddSource::OpenDialog);
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(QStringLiteral("text/uri-list")) && !listLocked())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    if (listLocked())
        return;
    // The files up to the first address that is no local file are added.
    QStringList files;
    for (const QUrl &url : event->mimeData()->urls()) {
        const QString path = url.toLocalFile();
        if (path.isEmpty())
            break;
        files << path;
    }
    addFiles(files, AddSource::Drop);
}

bool MainWindow::isAddingFiles() const
{
    return adding.active;
}

bool MainWindow::listLocked() const
{
    // The edit helper's answer belongs to the row it was started on, whose script
    // and picture it rewrites: no batch may take that row meanwhile.
    return isAddingFiles() || batchRunning() || editRun.isRunning();
}

void MainWindow::setupAdding()
{
    connect(&prober, &FileProber::probing, this, [this](int index, const QString &) {
        const int file = adding.probedFiles.value(index);
        reachAddingFile(file);
        showAddingFile(file);
    });
    connect(&prober, &FileProber::probed, this,
            [this](int index, const QString &path, const QByteArray &description, bool answered) {
                const int file = adding.probedFiles.value(index);
                reachAddingFile(file);
                showAddingFile(file);
                readProbedFile(path, description, answered);
                takeAddingFile(path);
            });
    // The add-result dialog runs its own loop: never inside the prober's signals.
    connect(&prober, &FileProber::finished, this, [this] {
        reachAddingFile(adding.paths.size());
        finishAdding(adding.next - adding.firstRow);
    }, Qt::QueuedConnection);
}

void MainWindow::addFiles(const QStringList &paths, AddSource source)
{
    if (listLocked())
        return; // one adding operation at a time, never during a batch or an edit
    QTreeWidget *list = ui->treeWidget;
    adding = AddingFiles();
    adding.active = true;
    adding.paths = paths;
    adding.source = source;
    adding.firstRow = list->topLevelItemCount();
    adding.next = adding.firstRow;
    adding.count = paths.size();
    // Output names are kept apart from every listed output and source.
    const ListedPaths listed = listedPaths(*list);
    adding.names = std::make_shared<outputnames::UniqueOutputNames>(listed.outputs, listed.sources);

    // The window takes no input while files are added; the progress window shows each
    // file. Escape may hide it: the operation still holds the list until its end.
    openProgressDialog().setWindowModality(Qt::ApplicationModal);
    openProgressDialog().show();

    // Files the helper is never asked about are refused in their turn.
    QStringList toProbe;
    for (int i = 0; i < paths.size(); ++i) {
        const QString &path = paths.at(i);
        const addingfiles::SourceParts parts = addingfiles::splitSourcePath(path, QString());
        // A path that cannot stand in a script literal is refused like a file without streams.
        if (path.isNull() || addingfiles::isRefusedExtension(parts.fileExt)
            || !avisynthscript::isSafePath(path))
            continue;
        adding.probedFiles << i;
        toProbe << path;
    }
    showListHeldForAdding();
    prober.setEncoderProgram(encoderProgramPath());
    prober.probe(toProbe);
}

// The controls that adding holds look held too, also once its progress window is
// hidden: the idle refresh holds them again at each of its ticks, and the adding's
// end gives them back.
void MainWindow::showListHeldForAdding()
{
    QWidget *const held[] = {ui->AddFile,         ui->ConvertePushButton, ui->DelFile,
                             ui->CleanFile,       ui->DeleteButton,       ui->DeleteAllButton,
                             ui->SettingButton,   ui->editVideo,          ui->editVideo_Trim,
                             ui->editVideo_Effect};
    for (QWidget *control : held)
        control->setEnabled(false);
}

void MainWindow::reachAddingFile(int file)
{
    // The files before it that were not probed are refused now, in their order.
    while (adding.cursor < file) {
        showAddingFile(adding.cursor);
        const QString &path = adding.paths.at(adding.cursor);
        readProbedFile(path, QByteArray(), false);
        takeAddingFile(path);
    }
}

void MainWindow::showAddingFile(int file)
{
    if (adding.shown >= file)
        return;
    adding.shown = file;
    const QString &path = adding.paths.at(file);
    openProgressDialog().setRange(0, adding.count);
    openProgressDialog().setFileName(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
    openProgressDialog().setValue(adding.next - adding.firstRow + 1);
}

void MainWindow::takeAddingFile(const QString &path)
{
    ++adding.cursor;
    if (hasVideo || hasAudio) {
        QTreeWidget *list = ui->treeWidget;
        const int firstNumber =
            adding.source == AddSource::Drop ? list->topLevelItemCount() : adding.firstRow;
        const QString outputFolder = probe.outputFolder;
        const QString outputName =
            adding.names->claim(probe.outputName, outputFolder, path, firstNumber);
        probe.outputName = outputName;
        if (openProgressDialog().value() >= adding.count)
            openProgressDialog().close();
        probe.targetAudioBitrate = rowtargets::audioBitrate(ui->ABitrate->currentText());
        QTreeWidgetItem *row = addProbedFile();
        // Built for the row just made, whatever happened to the list meanwhile.
        buildItemArguments(*row, {path, outputFolder, outputName, probe.durationExact});
        ++adding.next;
    } else {
        if (openProgressDialog().value() >= adding.count)
            openProgressDialog().close();
        --adding.count;
        rejectedFiles << probe.sourceFolder + probe.fileName;
    }
}

void MainWindow::finishAdding(int addedCount)
{
    if (!rejectedFiles.isEmpty()) {
        addResultDialog().setAddedCount(addedCount);
        addResultDialog().setFailedFiles(rejectedFiles);
        if (addResultRunner)
            addResultRunner(addResultDialog());
        else
            addResultDialog().exec();
        addResultDialog().clearErrorList();
        rejectedFiles.clear();
    }

    QTreeWidget *list = ui->treeWidget;
    if (QTreeWidgetItem *last = list->topLevelItem(list->topLevelItemCount() - 1)) {
        // Selecting the last row loads it, once.
        setRowLoadingOnSelection(false);
        list->clearSelection();
        setRowLoadingOnSelection(true);
        list->setCurrentItem(last, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    probe.fileName.clear();
    probe.fileExt.clear();
    if (openProgressDlg) {
        openProgressDlg->close();
        openProgressDlg->setWindowModality(Qt::NonModal);
    }
    openDelayTimer.start(openDelayMs);
    adding = AddingFiles();
    // The held controls come back: Add and Settings here, the edit buttons with the row
    // selected above, the rest by the idle refresh, run now.
    ui->AddFile->setEnabled(true);
    ui->SettingButton->setEnabled(true);
    checkTimer();
    emit filesAdded();
}

void MainWindow::readProbedFile(const QString &path, const QByteArray &description, bool answered)
{
    const addingfiles::SourceParts parts = addingfiles::splitSourcePath(path, probe.sourceFolder);
    probe.fileName = parts.fileName;
    probe.fileExt = parts.fileExt;
    probe.sourceFolder = parts.sourceFolder;
    hasVideo = hasAudio = false;
    if (!answered)
        return;

    const QString text = QString::fromLocal8Bit(description);
    appendToLog(text);
    const ProbeFacts facts = parseProbeDescription(text);
    applyProbeFacts(facts, probe);
    hasVideo = facts.hasVideo;
    hasAudio = facts.hasAudio;

    probe.outputFolder = addingfiles::outputFolderFromBox(ui->PathLine->text());
    probe.outputName = outputnames::forSource(probe.fileName, probe.formatLabel,
                                              ui->treeWidget->topLevelItemCount());
}

QTreeWidgetItem *MainWindow::addProbedFile()
{
    auto *job = new ConversionJob(probe.fileName, probe.durationText, probe.outputName);
    job->setOriginal(SourceFormatRole, probe.fileExt);
    ui->treeWidget->addTopLevelItem(job);
    idleTimer.start(firstIdleRefreshMs);
    // The new row carries the row flags already; earlier rows keep theirs.

    const qint64 bytes = QFileInfo(probe.sourceFolder + probe.fileName).size();
    if (bytes > 0)
        probe.fileSizeMB = addingfiles::megabytesOfBytes(bytes);
    addingfiles::fillNewRow(*job, probe, currentSettings());
    return job;
}
