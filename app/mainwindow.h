#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

#include "app/about.h"
#include "app/errfiledialog.h"
#include "app/openprogress.h"
#include "app/settingdialog.h"
#include "app/videoinfo.h"
#include "platform/shellservices.h"
#include "player/previewplayer.h"
#include "queue/batch_outcome.h"
#include "queue/fileprober.h"
#include "queue/outputnames.h"
#include "rows/proberecord.h"
#include "settings/avisynthscript.h"
#include "settings/editanswer.h"
#include "settings/edithelperrun.h"
#include "settings/settingssnapshot.h"
#include "settings/watermarkpicture.h"

class BatchRunner;
class BatchRows;
class QCheckBox;
class maxDriverDialog;
class preferenceDialog;
class QMenu;
class QTreeWidgetItem;
namespace Ui {
class MainWindow;
}

// The program's one window. It holds the state of every part of the program that
// lives neither in a file-list row nor in the preview player: the member dialogs,
// the timers that drive the work, the child processes, the batch counters, the
// folders and the snapshot settings. Its construction is in app/mainwindow.cpp;
// its other methods are split by subject into app/mainwindow/*.cpp. The logic they
// use lives in the folders below app/ (rows/, profiles/, settings/, queue/, player/).
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr, const ShellServices &services = {});
    ~MainWindow() override;

    // Replaces the question asked before closing a window with files in its list
    // (the exit dialog). Returns true to close.
    void setExitQuestion(std::function<bool()> ask);

    // The desktop facilities (for tests and for the window's slices).
    FolderOpener &folderOpener() const { return *services.folderOpener; }
    UrlOpener &urlOpener() const { return *services.urlOpener; }
    DetachedStarter &detachedStarter() const { return *services.detachedStarter; }

    // Removes the program's own scripts and pictures from a folder; see tmpfolder.h.
    bool removeDirectoryTree(const QString &folder);

    // Adding files: the files the open dialog picks, the modal run of the
    // add-result dialog and the encoder helper's path can be replaced (tests).
    void setOpenFilesChooser(std::function<QStringList()> choose);
    void setAddResultRunner(std::function<void(errFiledialog &)> run);
    void setEncoderProgram(const QString &path);

    // The batch: the modal runs of the shutdown countdown (returns the
    // dialog's result) and of the disk-full notice, and the output folder dialog,
    // can be replaced (tests).
    void setCountdownRunner(std::function<int(openProgress &)> run);
    void setDiskFullNoticeRunner(std::function<void(maxDriverDialog &)> run);
    void setOutputFolderChooser(std::function<QString()> choose);

    // The batch that converts the checked rows, and whether files are being added.
    BatchRunner &batch() const;
    bool isAddingFiles() const;
    // Nothing may change the list or start a batch while files are added or a
    // batch runs.
    bool listLocked() const;

    // The modal run of the preferences (returns the dialog's result) can be
    // replaced (tests); the program folder, where the update check keeps its
    // settings and the updater stands, can be moved (tests).
    void setPreferencesRunner(std::function<int(preferenceDialog &)> run);
    void setProgramFolder(const QString &folder);

    // The edits (app/mainwindow/edits.cpp): the edit helper's path can be replaced (tests).
    void setEditHelperProgram(const QString &path);

public slots:
    // A message from a second start of the program: brings this window to the front.
    void receiveMessage(const QString &message);

signals:
    // An adding operation has ended (after its add-result dialog).
    void filesAdded();
    // Connected to item_selectChanged(); nothing emits it.
    void setMove();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private slots:
    // Window chrome (app/mainwindow.cpp).
    void on_sysInfo_clicked();
    void on_minimaziAll_clicked();
    void on_closeAll_clicked();
    void on_actionExit_X_triggered();
    void homepage();
    void supportFun();
    void item_selectChanged();
    void updateFileName(int row, int column);
    void on_tableWidget_customContextMenuRequested(QPoint pos);
    void on_tableWidget_currentCellChanged(int currentRow, int currentColumn, int previousRow,
                                          int previousColumn);
    void on_MoveUpButton_clicked();
    void on_MoveDownButton_clicked();
    // About, preferences and update check (app/mainwindow/dialogs.cpp).
    void aboutFun();
    void preferenceFun();
    void updateTimer();
    void checkupFun();

    // File list, adding, batch (app/mainwindow/queue.cpp, selection.cpp, outputfolder.cpp,
    // batch.cpp).
    void clean();
    void on_actionRemove_del_triggered();
    void on_DelFile_clicked();
    void on_DeleteButton_clicked();
    void on_CleanFile_clicked();
    void on_DeleteAllButton_clicked();
    void changeTreeChecked(bool checked);
    void menuSelectAll();
    void on_treeWidget_customContextMenuRequested(QPoint pos);
    void checkTimer();
    void opentime();
    void on_actionOpen_triggered();
    void on_AddFile_clicked();
    void on_treeWidget_itemSelectionChanged();
    void fileInfo();
    void on_pushButton_2_clicked();
    void on_ConvertePushButton_clicked();
    void on_StopConvertePushButton_clicked();
    void on_PausePushButton_clicked();
    void on_PauseContinue_clicked();
    void on_browsePushButton_clicked();
    void on_openPushButton_clicked();
    void shutTimer();

    // Settings and edits (app/mainwindow/settings.cpp).
    void on_Vcodec_activated(int index);
    void on_VSize_activated(int index);
    void on_VBitrate_activated(QString text);
    void on_VframeRate_activated(int index);
    void on_Vaspect_activated(QString text);
    void on_Acodec_activated(int index);
    void on_ASamplerate_activated(int index);
    void on_ABitrate_activated(int index);
    void on_AChannels_activated(int index);
    void on_SettingButton_clicked();
    // Edits (app/mainwindow/edits.cpp).
    void on_editVideo_clicked();
    void on_editVideo_Trim_clicked();
    void on_editVideo_Effect_clicked();
    void output();

    // Output profiles (app/mainwindow/profiles.cpp).
    void on_ProfileDevice_activated(QString category);
    void on_ProfileDetails_activated(int index);

    // Preview player (app/mainwindow/player.cpp).
    void on_PlayButton_clicked();
    void on_PauseButton_clicked();
    void on_StopButton_clicked();
    void NowStop();
    void scanTimer();
    void upImage();
    void on_horizontalSlider_sliderPressed();
    void on_horizontalSlider_sliderMoved(int value);
    void on_horizontalSlider_sliderReleased();
    void on_volumeHSlider_valueChanged(int value);
    void on_MuteButton_clicked();
    void on_unMuteButton_clicked();
    void on_NextButton_clicked();
    void on_PreviousButton_clicked();
    void on_captureButton_clicked();
    void on_setCaptureButton_pressed();
    void setSnapshotFolder();
    void openSnapshotFolder();
    void settiff();
    void setbmp();
    void setpng();
    void setjpgH();
    void setjpgS();
    void setjpgL();

private:
    // Construction steps of the shell (app/mainwindow.cpp).
    void createDefaultFolders();
    void buildSystemMenu();
    void buildSnapshotMenu();
    bool askExitConfirmation();
    QString programFolder() const;

    // File list and adding (app/mainwindow/queue.cpp).
    enum class AddSource { OpenDialog, Drop };
    void setupFileList();
    void setRowLoadingOnSelection(bool load);
    QMenu *buildFileListMenu(QPoint pos);
    void setupAdding();
    void addFiles(const QStringList &paths, AddSource source);
    void reachAddingFile(int file);
    void showAddingFile(int file);
    void takeAddingFile(const QString &path);
    void finishAdding(int addedCount);
    void showListHeldForAdding();
    void appendToLog(const QString &text);
    void setTaskTreeItemFlags();
    void setConvertControlsEnabled(bool enable);
    int lastCheckedItemIndex();
    int totalCheckedSeconds();
    void readProbedFile(const QString &path, const QByteArray &description, bool answered);
    QTreeWidgetItem *addProbedFile();
    QStringList collectItemInfo();
    // The batch (app/mainwindow/batch.cpp).
    QString encoderProgramPath() const;
    bool batchRunning() const;
    void setupBatch();
    void showRowStarted(int row);
    void showRowProgress(int row, int percent);
    void showRowEnded(int row, batch::RowOutcome outcome);
    void showRowStatus(int row, const char *picture, const char *word);
    void showBatchProgress(int percent, const QString &statusLine);
    void showBatchStopped();
    void showDiskFullNotice();
    void finishBatch(bool ranRows);
    void restoreControlsAfterBatch();
    void keepRunningRowChecked(QTreeWidgetItem *item, int column);

    // Settings, argument lists and scripts (app/mainwindow/settings.cpp, arguments.cpp).
    SettingsSnapshot currentSettings() const;
    // What a row's argument list is built from besides the settings lists: the
    // caller names them, the window's probe record is never read for them.
    struct RowArgumentInputs
    {
        QString sourcePath;    // the value after "-i"
        QString outputFolder;  // ends in "/"
        QString outputName;
        QString durationExact; // seconds with tenths, for the row's default script
    };
    void buildItemArguments(QTreeWidgetItem &row, const RowArgumentInputs &in);
    void writeDefaultScript(QTreeWidgetItem &row, const QString &sourcePath,
                            const QString &durationExact);
    void updateProfileSummary();
    void locateAvisynthPlugins();
    // Edits (app/mainwindow/edits.cpp).
    void setEditControlsEnabled(bool enable);
    void startEdit(edits::Mode mode);
    bool applyEditAnswer(QTreeWidgetItem &row, const edits::Answer &answer, QString &error);
    // An edit not accepted leaves the row's watermark picture as it was before.
    void putBackWatermarkPicture();
    void editHelperEnded();

    // Output profiles (app/mainwindow/profiles.cpp).
    void fillProfileCategories();
    void showDeviceImage(int category);
    void loadProfileXml(const QString &profileFile);
    void retargetRowToFormat(QTreeWidgetItem *row);
    // Files added next take the format that the category and format lists show
    // (its profile file and label), as after choosing it.
    void takeShownFormat();
    friend class ProfileSelectionTest;

    // Preview player (app/mainwindow/player.cpp).
    void connectPreview();
    bool setupPreviewSurface();
    bool previewRanOrRuns();
    void shutdownPreviewOnClose();
    void runPreview(const QString &path);
    void updatePrevNextButtons();
    void updatePlayTimeLabel(double seconds);
    void showNeighbourRow(int step);
    void applyPlayingLook();
    friend class PreviewWindowTest;
    // Row selection: stop a preview that exists; make the player ready for a row.
    void stopPreviewForSelection();
    void preparePreviewForRow(const QString &sourcePath);

    // Member dialogs: top-level frameless windows, each built when it is first needed
    // (app/mainwindow/dialogs.cpp); they live as long as the window.
    videoInfo &videoInfoDialog();
    settingDialog &settingsDialog();
    openProgress &openProgressDialog();
    errFiledialog &addResultDialog();
    about &aboutDialog();
    std::unique_ptr<videoInfo> videoInfoDlg;
    std::unique_ptr<settingDialog> settingDlg;
    std::unique_ptr<openProgress> openProgressDlg;
    std::unique_ptr<errFiledialog> errFileDlg;
    std::unique_ptr<about> aboutDlg;

    QTimer positionTimer;
    QTimer stopDelayTimer;
    QTimer openDelayTimer;
    QString loadPluginPath;
    QString importScriptPath;
    QString headerScriptPath;
    QPoint dragOrigin;
    bool keepPlayerAtEnd = false;
    QString snapshotFolder;
    QString lastOpenFolder;
    QMenu *snapshotFormatMenu = nullptr;
    PreviewPlayer preview; // the engine behind one object; its events served while it plays
    Ui::MainWindow *ui;
    QCheckBox *headerCheckBox = nullptr;
    QTimer updateCheckTimer;
    bool updateCheckEnabled = false;
    QTimer shutdownTimer;
    // The record of the file being added; also carries the current format label.
    ProbeRecord probe;
    bool hasVideo = true;
    bool hasAudio = true;
    QStringList rejectedFiles;
    QTimer idleTimer;
    QString profileXmlFile;
    int videoEntryIndex = 0;
    int audioEntryIndex = 0;
    QString snapshotExt;
    int snapshotFormatIndex = 1;

    // Shell facilities and the exit question (test seams).
    ShellServices services;
    std::unique_ptr<FolderOpener> ownFolderOpener;
    std::unique_ptr<UrlOpener> ownUrlOpener;
    std::unique_ptr<DetachedStarter> ownDetachedStarter;
    std::function<bool()> exitQuestion;
    std::function<int(preferenceDialog &)> preferencesRunner;
    QString programFolderOverride;

    // Adding files.
    QString encoderProgram; // absolute path of zumo-08
    std::function<QStringList()> openFilesChooser;
    std::function<void(errFiledialog &)> addResultRunner;
    FileProber prober;
    // The adding operation under way: the files in their order and how far the
    // steps of the adding loop have come.
    struct AddingFiles
    {
        bool active = false;
        QStringList paths;
        AddSource source = AddSource::OpenDialog;
        QVector<int> probedFiles; // index in paths of each file given to the prober
        int firstRow = 0;         // rows before the operation
        int next = 0;             // the row the next added file becomes
        int count = 0;            // files still counted (the refused ones drop out)
        int cursor = 0;           // the next file whose outcome is taken
        int shown = -1;           // the last file the progress window has shown
        std::shared_ptr<outputnames::UniqueOutputNames> names;
    };
    AddingFiles adding;
    std::unique_ptr<avisynthscript::ScriptNumbers> scriptNumbers;

    // The batch (app/mainwindow/batch.cpp).
    std::unique_ptr<ProcessGroupControl> ownGroupControl;
    std::unique_ptr<SystemShutdown> ownSystemShutdown;
    std::unique_ptr<FreeSpace> ownFreeSpace;
    std::function<int(openProgress &)> countdownRunner;
    std::function<void(maxDriverDialog &)> diskFullNoticeRunner;
    std::function<QString()> outputFolderChooser;
    std::unique_ptr<BatchRows> batchRows;
    std::unique_ptr<BatchRunner> batchRunner;

    // The edits (app/mainwindow/edits.cpp).
    QString editHelperProgram; // absolute path of tiroMsg
    QProcess editProcess;      // the edit helper, reused from edit to edit
    EditHelperRun editRun{editProcess};
    watermarkpicture::Kept pictureBeforeEdit; // the edited row's picture before the edit
    bool pictureAtHelperEnd = false; // put it back again once a helper given up on ends

    friend class MainWindowTest;
    friend class EditTest;
    friend class AddingTest;
    friend class FileListTest;
    friend class BatchRunTest;
};
