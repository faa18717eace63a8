// The main window's about, preferences and update-check slots.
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
constexpr int shutDownAfterBatch = 1;
constexpr int batchDonePercent = 100;
} // namespace

void MainWindow::setPreferencesRunner(std::function<int(preferenceDialog &)> run)
{
    preferencesRunner = std::move(run);
}

void MainWindow::setProgramFolder(const QString &folder)
{
    programFolderOverride = folder;
}

QString MainWindow::programFolder() const
{
    return programFolderOverride.isEmpty() ? programfolder::path()
                                           : programFolderOverride;
}

videoInfo &MainWindow::videoInfoDialog()
{
    if (!videoInfoDlg)
        videoInfoDlg = std::make_unique<videoInfo>();
    return *videoInfoDlg;
}

settingDialog &MainWindow::settingsDialog()
{
    if (!settingDlg)
        settingDlg = std::make_unique<settingDialog>();
    return *settingDlg;
}

openProgress &MainWindow::openProgressDialog()
{
    if (!openProgressDlg)
        openProgressDlg = std::make_unique<openProgress>();
    return *openProgressDlg;
}

errFiledialog &MainWindow::addResultDialog()
{
    if (!errFileDlg)
        errFileDlg = std::make_unique<errFiledialog>();
    return *errFileDlg;
}

about &MainWindow::aboutDialog()
{
    if (!aboutDlg) {
        aboutDlg = std::make_unique<about>();
        aboutDlg->setUrlOpener(services.urlOpener);
    }
    return *aboutDlg;
}

void MainWindow::aboutFun()
{
    aboutDialog().exec();
}

void MainWindow::preferenceFun()
{
    const int afterBatch = QSettings(QLatin1String(settingsfile::fileName), QSettings::IniFormat)
                               .value(QLatin1String(settingsfile::afterBatchKey), 0)
                               .toInt();
    preferenceDialog dialog;
    dialog.setFolderOpener(services.folderOpener);
    dialog.setShutdownAction(afterBatch);
    dialog.setSnapshotFolder(snapshotFolder);
    dialog.setOutputFolder(ui->PathLine->text());
    dialog.setSnapshotFormat(snapshotFormatIndex);
    const int result = preferencesRunner ? preferencesRunner(dialog) : dialog.exec();
    if (result != QDialog::Accepted)
        return;

    // A new output folder applies to rows added from now on; rows in the list keep theirs.
    ui->PathLine->setText(dialog.outputFolder());
    snapshotFolder = dialog.snapshotFolder();
    const QList<QAction *> formats = snapshotFormatMenu->actions();
    if (QAction *format = formats.value(dialog.snapshotFormat()))
        format->activate(QAction::Trigger);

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
