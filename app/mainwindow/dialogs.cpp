// The main window's member dialogs (built on first use), and its about, preferences and
// update-check slots.
#include "app/mainwindow.h"

#include "app/preferencedialog.h"
#include "app/settingsfile.h"
#include "app/updatecheck.h"
#include "platform/programfolder.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QSettings>

namespace {
// The after-batch setting value that means shut down, matching the check in finishBatch.
constexpr int shutDownAfterBatch = 1;
// The overall progress value read as a completed batch.
constexpr int batchDonePercent = 100;

// Creates the dialog on the first request and returns that same instance on every later call.
template<typename Dialog>
Dialog &builtOnFirstUse(std::unique_ptr<Dialog> &dialog)
{
    if (!dialog)
        dialog = std::make_unique<Dialog>();
    return *dialog;
}
} // namespace

void MainWindow::setPreferencesRunner(std::function<int(preferenceDialog &)> run)
{
    preferencesRunner = std::move(run);
}

void MainWindow::setProgramFolder(const QString &folder)
{
    // An empty override means the real program folder is used.
    programFolderOverride = folder;
}

QString MainWindow::programFolder() const
{
    return programFolderOverride.isEmpty() ? programfolder::path()
                                           : programFolderOverride;
}

videoInfo &MainWindow::videoInfoDialog()
{
    return builtOnFirstUse(videoInfoDlg);
}

settingDialog &MainWindow::settingsDialog()
{
    return builtOnFirstUse(settingDlg);
}

openProgress &MainWindow::openProgressDialog()
{
    return builtOnFirstUse(openProgressDlg);
}

errFiledialog &MainWindow::addResultDialog()
{
    return builtOnFirstUse(errFileDlg);
}

about &MainWindow::aboutDialog()
{
    // The URL opener is set only when the dialog is first built.
    if (!aboutDlg)
        builtOnFirstUse(aboutDlg).setUrlOpener(services.urlOpener);
    return *aboutDlg;
}

void MainWindow::aboutFun()
{
    aboutDialog().exec();
}

void MainWindow::preferenceFun()
{
    // A missing setting reads as 0, which means no shutdown.
    const int afterBatch = settingsfile::Access()
                               .value(QLatin1String(settingsfile::afterBatchKey), 0)
                               .toInt();
    preferenceDialog dialog;
    dialog.setFolderOpener(services.folderOpener);
    dialog.setShutdownAction(afterBatch);
    dialog.setSnapshotFolder(snapshotFolder);
    dialog.setOutputFolder(ui->PathLine->text());
    dialog.setSnapshotFormat(snapshotFormatIndex);
    // A test runner may stand in for exec(); anything other than Accepted leaves every setting
    // unchanged.
    const int result = preferencesRunner ? preferencesRunner(dialog) : dialog.exec();
    if (result != QDialog::Accepted)
        return;

    // A new output folder applies to rows added from now on; rows in the list keep theirs.
    ui->PathLine->setText(dialog.outputFolder());
    snapshotFolder = dialog.snapshotFolder();
    // The format is chosen by index, and triggering its action runs the matching slot, such as
    // setpng for 2; an index with no action gives null, and nothing changes.
    const QList<QAction *> formats = snapshotFormatMenu->actions();
    if (QAction *format = formats.value(dialog.snapshotFormat()))
        format->activate(QAction::Trigger);

    // The shutdown is connected only when the batch bar stands at 100; the timer itself is not
    // started here.
    if (dialog.shutdownAction() == shutDownAfterBatch
        && ui->progressAll->value() == batchDonePercent) {
        connect(&shutdownTimer, &QTimer::timeout, this, &MainWindow::shutTimer,
                Qt::UniqueConnection);
    } else {
        shutdownTimer.stop();
        disconnect(&shutdownTimer, &QTimer::timeout, this, &MainWindow::shutTimer);
    }
}

void MainWindow::updateTimer()
{
    // Stopped first so the check runs once per timer start; the decision comes from the settings
    // file and today's date.
    updateCheckTimer.stop();
    const updatecheck::Decision decision = updatecheck::decideOnFile(
        programFolder() + QLatin1Char('/') + QLatin1String(settingsfile::fileName),
        QDate::currentDate());
    updateCheckEnabled = decision.enabled;
    if (decision.due)
        checkupFun();
    showDeviceImage(0);
}

void MainWindow::checkupFun()
{
    updatecheck::startUpdater(*services.detachedStarter, programFolder());
}
