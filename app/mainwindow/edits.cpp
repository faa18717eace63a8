// The edit buttons of the main window: they hand the current row to the edit
// helper and apply its answer to that row (the window's slice of the edits).
#include "app/mainwindow.h"

#include "app/windowmessage.h"
#include "platform/programfolder.h"
#include "rows/clocktext.h"
#include "rows/jobrow.h"
#include "settings/avisynthscript.h"
#include "settings/editanswer.h"
#include "settings/watermarkpicture.h"
#include "ui_mainwindow.h"

#include <QCoreApplication>
#include <QTreeWidget>

namespace {

QTreeWidgetItem *rowWithScript(QTreeWidget &tree, const QString &scriptPath)
{
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = tree.topLevelItem(i);
        if (row->data(NameColumn, EditListRole).toStringList().value(EditScriptPath) == scriptPath)
            return row;
    }
    return nullptr;
}

} // namespace

void MainWindow::setEditHelperProgram(const QString &path)
{
    editHelperProgram = path;
}

void MainWindow::on_editVideo_clicked()
{
    startEdit(edits::Mode::Crop);
}

void MainWindow::on_editVideo_Trim_clicked()
{
    startEdit(edits::Mode::Trim);
}

void MainWindow::on_editVideo_Effect_clicked()
{
    startEdit(edits::Mode::Effects);
}

void MainWindow::startEdit(edits::Mode mode)
{
    if (editRun.isRunning()) {
        appendToLog(QStringLiteral("The edit helper is still open."));
        return;
    }
    if (listLocked())
        return; // no edit while files are added or a batch runs
    if (ui->StopButton->isEnabled())
        on_StopButton_clicked();
    const int index = ui->treeWidget->currentIndex().row();
    QTreeWidgetItem *row = index < 0 ? nullptr : ui->treeWidget->topLevelItem(index);
    if (!row)
        return;

    const QStringList editList = row->data(NameColumn, EditListRole).toStringList();
    if (editList.size() < EditListSize) {
        appendToLog(QStringLiteral("This file has no edit list; it cannot be edited."));
        return;
    }
    QString unsafe = edits::unsafeEditPath(editList);
    for (const QString &path : {loadPluginPath, importScriptPath, headerScriptPath})
        if (unsafe.isEmpty() && !avisynthscript::isSafePath(path))
            unsafe = path;
    if (!unsafe.isEmpty()) {
        const QString message =
            tr("This file cannot be edited: the path \"%1\" holds a line break or three double quotes.")
                .arg(unsafe);
        appendToLog(message);
        showWindowMessage(message);
        return;
    }

    const QStringList arguments =
        edits::helperArguments(row->data(NameColumn, EncoderArgsRole).toStringList(), editList,
                               row->data(NameColumn, WatermarkTextRole).toString(), mode);
    const QString program = editHelperProgram.isEmpty()
                                ? programfolder::path() + QStringLiteral("/tiroMsg")
                                : editHelperProgram;
    connect(&editRun, &EditHelperRun::ended, this, &MainWindow::output, Qt::UniqueConnection);
    connect(&editProcess, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &MainWindow::editHelperEnded, Qt::UniqueConnection);
    // Locked first: a helper that cannot start reports at once and unlocks again.
    setEditControlsEnabled(false);
    idleTimer.stop();
    for (const QString &argument : arguments)
        appendToLog(argument);
    // Kept before the helper starts, as it writes or removes the picture before it
    // answers, and before the start, which may end the run at once.
    const watermarkpicture::Kept lastEdit = pictureBeforeEdit;
    pictureBeforeEdit = watermarkpicture::keep(editList.value(EditWatermarkPath));
    if (!editRun.start(program, arguments, editList.value(EditScriptPath))) {
        pictureBeforeEdit = lastEdit; // still needed once the helper given up on has ended
        // The helper given up on last time has not ended yet.
        const QString message = tr("The edit helper is still closing; try again in a moment.");
        appendToLog(message);
        showWindowMessage(message);
        setEditControlsEnabled(true);
        idleTimer.start();
    }
}

void MainWindow::output()
{
    const EditHelperRun::Result &result = editRun.result();
    QString error = result.failure;
    QTreeWidgetItem *row = error.isEmpty() ? rowWithScript(*ui->treeWidget, result.rowKey) : nullptr;
    if (error.isEmpty() && !row)
        error = QStringLiteral("the edited file is no longer in the list");
    edits::Answer answer;
    if (error.isEmpty()) {
        QByteArray text = result.standardError;
        const int nul = text.indexOf('\0');
        if (nul >= 0)
            text.truncate(nul);
        const QString answerText = QString::fromLocal8Bit(text);
        if (edits::parseAnswer(answerText, answer, error)) {
            appendToLog(answerText.mid(answerText.indexOf(QLatin1String("-ss"))));
            const edits::FileLimits file =
                edits::fileLimits(row->data(OriginalColumn, SourceFrameSizeRole).toString(),
                                  row->data(OriginalColumn, DurationExactRole).toString());
            if (edits::fitAnswer(answer, file, error))
                applyEditAnswer(*row, answer, error);
        }
    }
    if (!error.isEmpty()) {
        putBackWatermarkPicture();
        // A helper given up on may still be ending: the picture is put back again then.
        pictureAtHelperEnd = editProcess.state() != QProcess::NotRunning;
        appendToLog(QStringLiteral("Edit not applied: ") + error);
        // A cancel is the user's own choice; everything else is said in the window.
        if (!result.cancelled)
            showWindowMessage(tr("The edit was not applied: %1.").arg(error));
    }

    setEditControlsEnabled(true);
    ui->treeWidget->setFocus(Qt::OtherFocusReason);
    idleTimer.start();
}

void MainWindow::putBackWatermarkPicture()
{
    if (!watermarkpicture::restore(pictureBeforeEdit))
        appendToLog(QStringLiteral("The watermark picture %1 cannot be put back as it was.")
                        .arg(pictureBeforeEdit.path));
}

void MainWindow::editHelperEnded()
{
    if (pictureAtHelperEnd && !editRun.isRunning())
        putBackWatermarkPicture();
    pictureAtHelperEnd = false;
}

bool MainWindow::applyEditAnswer(QTreeWidgetItem &row, const edits::Answer &answer, QString &error)
{
    const QStringList args =
        edits::withAnswerArguments(row.data(NameColumn, EncoderArgsRole).toStringList(), answer);
    const QStringList editList =
        edits::withAnswerEditList(row.data(NameColumn, EditListRole).toStringList(), answer);

    avisynthscript::PluginPaths plugins;
    plugins.loadPlugin = loadPluginPath;
    plugins.importScript = importScriptPath;
    plugins.headerScript = headerScriptPath;
    avisynthscript::ScriptInputs in;
    in.sourcePath = editList.value(EditSourcePath);
    in.sourceFrameSize = row.data(OriginalColumn, SourceFrameSizeRole).toString();
    in.channelsIndex = ui->AChannels->currentIndex();
    in.sampleRate = ui->ASamplerate->currentText();
    in.displayRatio = row.data(OriginalColumn, DisplayRatioRole).toString();
    in.durationExact = row.data(OriginalColumn, DurationExactRole).toString();
    const QString scriptPath = editList.value(EditScriptPath);
    // The script first: the lists never point at a script that does not hold the edit.
    if (!avisynthscript::writeScript(scriptPath,
                                     avisynthscript::editScript(plugins, in, {editList, args, answer.withWatermark}))) {
        error = QStringLiteral("the script %1 cannot be written").arg(scriptPath);
        return false;
    }
    row.setData(NameColumn, EncoderArgsRole, args);
    row.setData(NameColumn, EditListRole, editList);
    // Without a trim the output lasts as long as the source.
    row.setText(OutputColumn, answer.wholeFile ? row.text(OriginalColumn) : secondsToClock(answer.length.toInt()));
    if (answer.withWatermark)
        row.setData(NameColumn, WatermarkTextRole, answer.watermarkText);
    return true;
}

void MainWindow::setEditControlsEnabled(bool enable)
{
    for (QWidget *w : std::initializer_list<QWidget *>{
             ui->editVideo, ui->editVideo_Trim, ui->editVideo_Effect, ui->AddFile, ui->treeWidget,
             ui->widgetSetting, ui->ConvertePushButton, ui->PauseContinue, ui->MoveDownButton,
             ui->MoveUpButton, ui->DeleteAllButton, ui->DeleteButton, ui->label_13, ui->PathLine,
             ui->PlayButton, ui->horizontalSlider, ui->volumeHSlider, ui->unMuteButton, ui->MuteButton,
             ui->NextButton, ui->PreviousButton})
        w->setEnabled(enable);
}
