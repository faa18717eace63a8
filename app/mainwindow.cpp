/*
 * Builds the program's main window and holds its window chrome. Any shell service the caller
 * leaves null is replaced by a desktop or Linux default that the window owns. Construction wires
 * the timers, loads the form and its menus, picks the first profile and the folders, and starts
 * the delayed update check. Closing works in two steps: the close button asks the exit question
 * only when the list holds files, and closeEvent then always cleans up and accepts.
 */
#include "app/mainwindow.h"

#include "app/exitdialog.h"
#include "app/settingsfile.h"
#include "app/skinstyles.h"
#include "app/tmpfolder.h"
#include "app/version.h"
#include "app/windowskin.h"
#include "platform/linuxfreespace.h"
#include "platform/linuxprocessgroupcontrol.h"
#include "platform/linuxsystemshutdown.h"
#include "platform/programfolder.h"
#include "queue/batchrows.h"
#include "queue/batchrunner.h"
#include "ui_mainwindow.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QDir>
#include <QMenu>
#include <QUrl>

#include <cstdlib>

// The action icons are resources of this library, which the linker keeps only
// when something refers to them.
static void registerActionIcons()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, so it sits in this free function.
    Q_INIT_RESOURCE(actionicons);
}

namespace {
const char backgroundPicture[] = "skins/default/background.png";
// The update check's timer fires 11 seconds after the window is built.
constexpr int updateCheckDelayMs = 11000;
} // namespace

MainWindow::MainWindow(QWidget *parent, const ShellServices &shellServices)
    : QMainWindow(parent)
    , ui(new Ui::MainWindow)
    , services(shellServices)
{
    // Each service the caller left null gets a default held in an own* pointer, so it lives as
    // long as the window. A service the caller passed in is used but not owned.
    if (!services.folderOpener) {
        ownFolderOpener = std::make_unique<DesktopFolderOpener>();
        services.folderOpener = ownFolderOpener.get();
    }
    if (!services.urlOpener) {
        ownUrlOpener = std::make_unique<DesktopUrlOpener>();
        services.urlOpener = ownUrlOpener.get();
    }
    if (!services.detachedStarter) {
        ownDetachedStarter = std::make_unique<ProcessDetachedStarter>();
        services.detachedStarter = ownDetachedStarter.get();
    }
    if (!services.groupControl) {
        ownGroupControl = std::make_unique<LinuxProcessGroupControl>(
            LinuxProcessGroupControl::defaultHelperPath());
        services.groupControl = ownGroupControl.get();
    }
    if (!services.systemShutdown) {
        ownSystemShutdown = LinuxSystemShutdown::forThisMachine();
        services.systemShutdown = ownSystemShutdown.get();
    }
    if (!services.freeSpace) {
        ownFreeSpace = std::make_unique<LinuxFreeSpace>();
        services.freeSpace = ownFreeSpace.get();
    }

    connect(&idleTimer, &QTimer::timeout, this, &MainWindow::checkTimer);
    connect(&openDelayTimer, &QTimer::timeout, this, &MainWindow::opentime);

    // With no system frame, the window is moved by mousePressEvent and mouseMoveEvent.
    setWindowFlags(Qt::FramelessWindowHint);
    registerActionIcons();
    ui->setupUi(this);
    ui->ProfileDevice->setStyleSheet(comboSkinStyleSheet());
    ui->ProfileDetails->setStyleSheet(comboSkinStyleSheet());
    ui->frameBackPic->raise();

    dragOrigin = QPoint(0, 0);
    // This sets the output path and snapshot folder to the defaults and creates those folders. The
    // settings read below then replace both values, with the same defaults as fallbacks.
    createDefaultFolders();
    buildSystemMenu();
    setWindowTitle(QLatin1String(productName));
    ui->labeltext->setText(QLatin1String(productName));

    fillProfileCategories();
    // Selects the "General Video" category and its first format, as if the user had chosen them.
    on_ProfileDevice_activated(QStringLiteral("General Video"));
    on_ProfileDetails_activated(0);
    // These are set after the profile calls, so both are true whatever those calls did.
    hasVideo = true;
    hasAudio = true;
    setConvertControlsEnabled(false);

    {
        // The settings access is scoped so it ends before the rest of construction runs.
        const settingsfile::Access settings;
        ui->PathLine->setText(settings
                                  .value(QLatin1String(settingsfile::outputKey),
                                         settingsfile::defaultOutputFolder())
                                  .toString());
        snapshotFolder = settings
                             .value(QLatin1String(settingsfile::snapshotKey),
                                    settingsfile::defaultSnapshotFolder())
                             .toString();
    }
    showDeviceImage(0);

    keepPlayerAtEnd = false;
    applyWindowSkin(this, QLatin1String(backgroundPicture), false);
    buildSnapshotMenu();

    // Stop, then connect, then start: the single connection fires updateTimer once the delay has
    // passed.
    updateCheckTimer.stop();
    connect(&updateCheckTimer, &QTimer::timeout, this, &MainWindow::updateTimer);
    updateCheckTimer.start(updateCheckDelayMs);
    connect(&positionTimer, &QTimer::timeout, this, &MainWindow::scanTimer);
    connectPreview(); // SDL is set up by the first preview
    ui->MovieWidget->setAttribute(Qt::WA_MouseTracking);

    setupFileList();
    setupBatch();
    setupAdding();
    connect(ui->treeWidget, &QTreeWidget::itemChanged, this, &MainWindow::keepRunningRowChecked);
    locateAvisynthPlugins();
    {
        const settingsfile::Access settings;
        lastOpenFolder = settings
                             .value(QLatin1String(settingsfile::openFolderKey),
                                    settingsfile::defaultOpenFolder())
                             .toString();
    }
    // An old-style string connection to a slot that does nothing.
    connect(this, SIGNAL(setMove()), this, SLOT(item_selectChanged()));
}

MainWindow::~MainWindow()
{
    delete ui;
}

void MainWindow::setExitQuestion(std::function<bool()> ask)
{
    exitQuestion = std::move(ask);
}

void MainWindow::createDefaultFolders()
{
    // mkpath also creates missing parent folders and succeeds when a folder already exists.
    QDir().mkpath(settingsfile::productFolder());
    const QString output = settingsfile::defaultOutputFolder();
    QDir().mkpath(output);
    ui->PathLine->setText(output);
    const QString snap = settingsfile::defaultSnapshotFolder();
    QDir().mkpath(snap);
    snapshotFolder = snap;
}

void MainWindow::buildSystemMenu()
{
    auto *menu = new QMenu(this);
    connect(menu->addAction(tr("&Support")), &QAction::triggered, this, &MainWindow::supportFun);
    connect(menu->addAction(tr("&Homepage")), &QAction::triggered, this, &MainWindow::homepage);
    menu->addSeparator();
    connect(menu->addAction(tr("Pre&ference")), &QAction::triggered, this,
            &MainWindow::preferenceFun);
    connect(menu->addAction(tr("&Check update...")), &QAction::triggered, this,
            &MainWindow::checkupFun);
    menu->addSeparator();
    connect(menu->addAction(tr("&About")), &QAction::triggered, this, &MainWindow::aboutFun);
    ui->sysInfo->setMenu(menu);
}

void MainWindow::buildSnapshotMenu()
{
    auto *menu = new QMenu(this);
    auto *setFolder = new QAction(tr("S&et Snapshot Folder"), this);
    auto *openFolder = new QAction(tr("Ope&n Snapshot Folder"), this);
    snapshotFormatMenu = new QMenu(tr("Se&t File Format"), this);
    menu->addAction(setFolder);
    connect(setFolder, &QAction::triggered, this, &MainWindow::setSnapshotFolder);
    menu->addAction(openFolder);
    connect(openFolder, &QAction::triggered, this, &MainWindow::openSnapshotFolder);
    menu->addSeparator();
    menu->addMenu(snapshotFormatMenu);

    auto *group = new QActionGroup(this);
    group->setExclusive(true);
    // The format table pairs each menu text with its slot, and its order is the format index. TIFF
    // is 0 and BMP is 1.
    const struct
    {
        const char *text;
        void (MainWindow::*slot)();
    } formats[] = {
        {"TIFF", &MainWindow::settiff},
        {"BMP", &MainWindow::setbmp},
        {"PNG", &MainWindow::setpng},
        {"JPG(High Quality)", &MainWindow::setjpgH},
        {"JPG(Standard Quality)", &MainWindow::setjpgS},
        {"JPG(Low Quality)", &MainWindow::setjpgL},
    };
    QAction *bmp = nullptr;
    // Every action joins an exclusive group, so checking one format unchecks the others.
    for (const auto &format : formats) {
        auto *action = new QAction(tr(format.text), this);
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, format.slot);
        group->addAction(action);
        if (format.slot == &MainWindow::setbmp)
            bmp = action;
    }
    // bmp is never null because the table contains setbmp. Triggering checks BMP and runs setbmp.
    bmp->trigger();
    snapshotExt = QStringLiteral(".bmp");
    // 1 is BMP's place in the table above, so the index matches the checked action.
    snapshotFormatIndex = 1;
    snapshotFormatMenu->addActions(group->actions());
    ui->labelShowState->setText(QString());
    ui->setCaptureButton->setMenu(menu);
}

void MainWindow::receiveMessage(const QString &)
{
    // Only a minimized window is restored; a window that is already shown is just brought forward
    // and focused.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

bool MainWindow::askExitConfirmation()
{
    // A question the caller set replaces the exit dialog completely.
    if (exitQuestion)
        return exitQuestion();
    exitDialog question;
    // Only OK yields Accepted; Cancel, the close button and Escape all count as "do not close".
    return question.exec() == QDialog::Accepted;
}

bool MainWindow::removeDirectoryTree(const QString &folder)
{
    return removeOwnScriptFiles(folder);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    removeScriptFolder(programfolder::path() + QStringLiteral("/tmp"));
    editProcess.kill();
    const bool previewUsed = previewRanOrRuns();
    // A batch counts as running while its Stop button is enabled. It is stopped through the same
    // slot that the button uses.
    if (ui->StopConvertePushButton->isEnabled())
        on_StopConvertePushButton_clicked();
    if (previewUsed)
        shutdownPreviewOnClose();
    else
        preview.removeBlankPicture(); // written by a preview that could not open its file
    // The close is always accepted here; the exit question is asked before close() in
    // on_closeAll_clicked.
    event->accept();
}

void MainWindow::mousePressEvent(QMouseEvent *event)
{
    rememberDragOrigin(dragOrigin, event);
}

void MainWindow::mouseMoveEvent(QMouseEvent *event)
{
    dragWindow(this, WindowKind::MainWindow, dragOrigin, event);
}

void MainWindow::on_sysInfo_clicked()
{
    ui->sysInfo->showMenu();
}

void MainWindow::on_minimaziAll_clicked()
{
    showMinimized();
}

void MainWindow::on_closeAll_clicked()
{
    // An empty list closes without asking, because the short-circuit skips the question.
    if (ui->treeWidget->topLevelItemCount() == 0 || askExitConfirmation())
        close();
}

void MainWindow::on_actionExit_X_triggered()
{
    // Ends the process straight away, so no close event is sent and closeEvent's cleanup does not
    // run.
    std::exit(0);
}

void MainWindow::homepage()
{
    services.urlOpener->openUrl(QUrl(QLatin1String(productHomepage)));
}

void MainWindow::supportFun()
{
    // Support and Homepage open the same product homepage.
    services.urlOpener->openUrl(QUrl(QLatin1String(productHomepage)));
}

// The form wires these; they have nothing to do.
void MainWindow::item_selectChanged() {}
void MainWindow::updateFileName(int, int) {}
void MainWindow::on_tableWidget_customContextMenuRequested(QPoint) {}
void MainWindow::on_tableWidget_currentCellChanged(int, int, int, int) {}
void MainWindow::on_MoveUpButton_clicked() {}
void MainWindow::on_MoveDownButton_clicked() {}
