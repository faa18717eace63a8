/*
 * Drives MainWindow through its widgets' object names and its public members. init builds a new
 * window for each test, handing it recording objects for opening folders, opening URLs and
 * starting detached programs, so the tests read back what would have been started. The tests cover
 * the fixed form and starting controls, that each form signal still reaches its slot, the profile,
 * snapshot and system menus, default folders, the close question, the preferences and shutdown
 * timer, the update check, and the settings file nowfolder.ini in the working folder. main
 * prepares a program folder and home for the whole run before the application is made.
 */
#include "app/mainwindow.h"
#include "app/errfiledialog.h"
#include "app/preferencedialog.h"
#include "queue/batchrunner.h"
#include "tests/support/fifo_watch.h"
#include "tests/support/program_folder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <csignal>
#include <memory>



class MainWindowTest final : public QObject
{
    Q_OBJECT

    RecordingFolderOpener folders;
    // urls records each URL the window opens and starts each detached start; both outlive every
    // window, so tests that fill them clear them at the end.
    RecordingUrlOpener urls;
    RecordingDetachedStarter starts;
    // Rebuilt in init and destroyed in cleanup, so each test begins with a window in its starting
    // state; tests that need other startup conditions reset it and build their own.
    std::unique_ptr<MainWindow> window;

    template<typename T = QWidget>
    T *widget(const char *name) const
    {
        // A miss only logs a warning and returns nullptr, leaving the failure to the caller's use
        // of the result.
        auto *found = window->findChild<T *>(QLatin1String(name));
        if (!found)
            qWarning("no widget %s", name);
        return found;
    }

    void addRow()
    {
        // The tree as parent appends the item as a top-level row, enough for the window to see a
        // non-empty list.
        auto *row = new QTreeWidgetItem(widget<QTreeWidget>("treeWidget"));
        row->setText(1, QStringLiteral("clip.mp4"));
    }

private slots:
    void init()
    {
        // The three recording objects go in by pointer; as test members they live longer than any
        // window.
        window = std::make_unique<MainWindow>(nullptr, ShellServices{&folders, &urls, &starts});
    }
    void cleanup() { window.reset(); }

    void fixedFramelessSize()
    {
        // Size, minimum and maximum all equal, so the window cannot be resized.
        QCOMPARE(window->size(), QSize(860, 600));
        QCOMPARE(window->minimumSize(), QSize(860, 600));
        QCOMPARE(window->maximumSize(), QSize(860, 600));
        QVERIFY(window->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(window->windowTitle(), QStringLiteral("Zavizov"));
        QCOMPARE(widget<QLabel>("labeltext")->text(), QStringLiteral("Zavizov"));
    }

    // Each form signal reaches its slot (a disconnect succeeds only for a live connection).
    void slotWiring_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QByteArray>("signal");
        QTest::addColumn<QByteArray>("slot");
        // Signatures are in normalized form, as the string-based disconnect below needs; each
        // row's name joins object and signal, since treeWidget and tableWidget appear several
        // times.
        const struct
        {
            const char *object, *signal, *slot;
        } rows[] = {
            {"actionOpen", "triggered()", "on_actionOpen_triggered()"},
            {"actionExit_X", "triggered()", "on_actionExit_X_triggered()"},
            {"actionRemove_del", "triggered()", "on_actionRemove_del_triggered()"},
            {"sysInfo", "clicked()", "on_sysInfo_clicked()"},
            {"minimaziAll", "clicked()", "on_minimaziAll_clicked()"},
            {"closeAll", "clicked()", "on_closeAll_clicked()"},
            {"AddFile", "clicked()", "on_AddFile_clicked()"},
            {"DeleteButton", "clicked()", "on_DeleteButton_clicked()"},
            {"DelFile", "clicked()", "on_DelFile_clicked()"},
            {"DeleteAllButton", "clicked()", "on_DeleteAllButton_clicked()"},
            {"CleanFile", "clicked()", "on_CleanFile_clicked()"},
            {"editVideo", "clicked()", "on_editVideo_clicked()"},
            {"editVideo_Trim", "clicked()", "on_editVideo_Trim_clicked()"},
            {"editVideo_Effect", "clicked()", "on_editVideo_Effect_clicked()"},
            {"treeWidget", "customContextMenuRequested(QPoint)", "on_treeWidget_customContextMenuRequested(QPoint)"},
            {"treeWidget", "itemSelectionChanged()", "on_treeWidget_itemSelectionChanged()"},
            {"tableWidget", "customContextMenuRequested(QPoint)", "on_tableWidget_customContextMenuRequested(QPoint)"},
            {"tableWidget", "currentCellChanged(int,int,int,int)", "on_tableWidget_currentCellChanged(int,int,int,int)"},
            {"tableWidget", "itemSelectionChanged()", "item_selectChanged()"},
            {"tableWidget", "cellChanged(int,int)", "updateFileName(int,int)"},
            {"MoveUpButton", "clicked()", "on_MoveUpButton_clicked()"},
            {"MoveDownButton", "clicked()", "on_MoveDownButton_clicked()"},
            {"ProfileDevice", "activated(QString)", "on_ProfileDevice_activated(QString)"},
            {"ProfileDetails", "activated(int)", "on_ProfileDetails_activated(int)"},
            {"SettingButton", "clicked()", "on_SettingButton_clicked()"},
            {"Vcodec", "activated(int)", "on_Vcodec_activated(int)"},
            {"VSize", "activated(int)", "on_VSize_activated(int)"},
            {"VframeRate", "activated(int)", "on_VframeRate_activated(int)"},
            {"VBitrate", "activated(QString)", "on_VBitrate_activated(QString)"},
            {"Vaspect", "activated(QString)", "on_Vaspect_activated(QString)"},
            {"Acodec", "activated(int)", "on_Acodec_activated(int)"},
            {"ASamplerate", "activated(int)", "on_ASamplerate_activated(int)"},
            {"ABitrate", "activated(int)", "on_ABitrate_activated(int)"},
            {"AChannels", "activated(int)", "on_AChannels_activated(int)"},
            {"browsePushButton", "clicked()", "on_browsePushButton_clicked()"},
            {"openPushButton", "clicked()", "on_openPushButton_clicked()"},
            {"ConvertePushButton", "clicked()", "on_ConvertePushButton_clicked()"},
            {"StopConvertePushButton", "clicked()", "on_StopConvertePushButton_clicked()"},
            {"PausePushButton", "clicked()", "on_PausePushButton_clicked()"},
            {"PauseContinue", "clicked()", "on_PauseContinue_clicked()"},
            {"pushButton_2", "clicked()", "on_pushButton_2_clicked()"},
            {"PlayButton", "clicked()", "on_PlayButton_clicked()"},
            {"PauseButton", "clicked()", "on_PauseButton_clicked()"},
            {"StopButton", "clicked()", "on_StopButton_clicked()"},
            {"PreviousButton", "clicked()", "on_PreviousButton_clicked()"},
            {"NextButton", "clicked()", "on_NextButton_clicked()"},
            {"horizontalSlider", "sliderPressed()", "on_horizontalSlider_sliderPressed()"},
            {"horizontalSlider", "sliderMoved(int)", "on_horizontalSlider_sliderMoved(int)"},
            {"horizontalSlider", "sliderReleased()", "on_horizontalSlider_sliderReleased()"},
            {"volumeHSlider", "valueChanged(int)", "on_volumeHSlider_valueChanged(int)"},
            {"MuteButton", "clicked()", "on_MuteButton_clicked()"},
            {"unMuteButton", "clicked()", "on_unMuteButton_clicked()"},
            {"captureButton", "clicked()", "on_captureButton_clicked()"},
            {"setCaptureButton", "pressed()", "on_setCaptureButton_pressed()"},
            {"MainWindow", "setMove()", "item_selectChanged()"},
        };
        for (const auto &row : rows)
            QTest::newRow((QByteArray(row.object) + ' ' + row.signal).constData())
                << QString::fromLatin1(row.object) << QByteArray(row.signal) << QByteArray(row.slot);
    }
    void slotWiring()
    {
        QFETCH(QString, object);
        QFETCH(QByteArray, signal);
        QFETCH(QByteArray, slot);
        // The name "MainWindow" picks the window itself as sender, for its own setMove signal; any
        // other name is looked up among its children.
        QObject *sender = object == QLatin1String("MainWindow")
                              ? window.get()
                              : window->findChild<QObject *>(object);
        QVERIFY2(sender, qPrintable(object));
        // The "2" and "1" prefixes are what the SIGNAL and SLOT macros put before a signature. The
        // disconnect also removes the connection, which is harmless as init builds a new window
        // for the next row.
        QVERIFY(QObject::disconnect(sender, ("2" + signal).constData(), window.get(),
                                    ("1" + slot).constData()));
    }

    void initialControls()
    {
        const char *disabled[] = {"ConvertePushButton", "StopConvertePushButton", "PausePushButton",
                                  "editVideo", "editVideo_Trim", "editVideo_Effect", "frameBackPic",
                                  "StopButton", "captureButton", "PlayButton", "widgetTryMovie",
                                  "ProfileDevice", "ProfileDetails", "PathLine", "DeleteButton",
                                  "DeleteAllButton", "horizontalSlider"};
        // The widget's name is the failure message, so a failing check names the control.
        for (const char *name : disabled)
            QVERIFY2(!widget(name)->isEnabled(), name);
        const char *hidden[] = {"textEdit", "pushButton_2", "MoveUpButton", "MoveDownButton",
                                "DelFile", "CleanFile", "menuBar", "pushButton_3", "mainToolBar",
                                "toolButton", "PauseContinue", "MovieWidget", "unMuteButton",
                                "PauseButton", "tableWidget"};
        // isHidden reads the widget's own hidden flag, so it works while the window has never been
        // shown, unlike isVisible.
        for (const char *name : hidden)
            QVERIFY2(widget(name)->isHidden(), name);
        // frameBackPic and PlayButton start disabled but shown.
        QVERIFY(!widget("frameBackPic")->isHidden());
        QVERIFY(!widget("PlayButton")->isHidden());
        QCOMPARE(widget<QLabel>("labelTime")->text(), QStringLiteral("00:00:00 / 00:00:00"));
        QVERIFY(widget<QLabel>("labelFileName")->text().isEmpty());
        QVERIFY(widget<QLabel>("labelShowState")->text().isEmpty());
        // The update check timer runs from construction with an 11000 ms interval, while the batch
        // runner is idle and the idle timer stopped.
        QVERIFY(window->updateCheckTimer.isActive());
        QCOMPARE(window->updateCheckTimer.interval(), 11000);
        QCOMPARE(window->batch().mode(), BatchRunner::Mode::Idle);
        QVERIFY(!window->idleTimer.isActive());
    }

    void profileStrip()
    {
        auto *device = widget<QComboBox>("ProfileDevice");
        // 15 devices with "Windows Phone" last at index 14; the default device offers 10 formats
        // with AVI chosen, and the window's profile file is avi.format.xml.
        QCOMPARE(device->count(), 15);
        QCOMPARE(device->currentText(), QStringLiteral("General Video"));
        QCOMPARE(device->itemText(14), QStringLiteral("Windows Phone"));
        auto *formats = widget<QComboBox>("ProfileDetails");
        QCOMPARE(formats->count(), 10);
        QCOMPARE(formats->currentText(), QStringLiteral("AVI - Audio-Video Interleaved(*.avi)"));
        QCOMPARE(window->profileXmlFile, QStringLiteral("avi.format.xml"));
        QCOMPARE(widget<QComboBox>("Vaspect")->count(), 3);
        // isEnabledTo asks only whether Vcodec would be enabled if groupBox were, ignoring
        // groupBox's own state.
        QVERIFY(widget("Vcodec")->isEnabledTo(widget("groupBox")));
    }

    void fileListAndHeaderBox()
    {
        auto *list = widget<QTreeWidget>("treeWidget");
        QCOMPARE(list->columnCount(), 9);
        // Nine columns with the last two hidden; the list sits at a fixed place in the form.
        QVERIFY(list->isColumnHidden(7) && list->isColumnHidden(8));
        QCOMPARE(list->geometry(), QRect(15, 97, 509, 305));
        QCOMPARE(list->headerItem()->text(6), QStringLiteral("Output File"));
        QCheckBox *box = window->headerCheckBox;
        QVERIFY(box);
        // The header check box is a child of the header view and starts checked.
        QVERIFY(list->header()->isAncestorOf(box));
        QCOMPARE(box->checkState(), Qt::Checked);
    }

    void snapshotMenu()
    {
        QCOMPARE(window->snapshotExt, QStringLiteral(".bmp"));
        QCOMPARE(window->snapshotFormatIndex, 1);
        const QList<QAction *> formats = window->snapshotFormatMenu->actions();
        QCOMPARE(formats.size(), 6);
        QVERIFY(formats.at(1)->isChecked());
        // Triggering entry 5 moves the index to 5 and unchecks entry 1, so the six entries act as
        // one exclusive group; .bmp at index 1 is the default.
        formats.at(5)->trigger();
        QCOMPARE(window->snapshotFormatIndex, 5);
        QVERIFY(!formats.at(1)->isChecked());
        QMenu *menu = widget<QToolButton>("setCaptureButton")->menu();
        QVERIFY(menu);
        QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("S&et Snapshot Folder"));
    }

    void systemMenuOpensSite()
    {
        QMenu *menu = widget<QToolButton>("sysInfo")->menu();
        QVERIFY(menu);
        QStringList texts;
        for (QAction *action : menu->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        QCOMPARE(texts, (QStringList{"&Support", "&Homepage", "-", "Pre&ference",
                                     "&Check update...", "-", "&About"}));
        // Support and Homepage both go through the URL opener to the same address; the record is
        // cleared because urls outlives this window.
        menu->actions().at(0)->trigger();
        menu->actions().at(1)->trigger();
        QCOMPARE(urls.opened.size(), 2);
        QCOMPARE(urls.opened.at(0), urls.opened.at(1));
        urls.opened.clear();
    }

    // A fresh settings file: the folders come from the Documents folder and are created.
    void defaultFoldersOnFreshSettings()
    {
        // The home made in main lies under the working folder; the window points its output and
        // snapshot folders into Documents and creates both, and starts file choosing in Desktop.
        const QString documents = QDir::currentPath() + "/home/Documents";
        QCOMPARE(widget<QLineEdit>("PathLine")->text(), documents + "/Zavizov/output");
        QCOMPARE(window->snapshotFolder, documents + "/Zavizov/snap");
        QCOMPARE(window->lastOpenFolder, QDir::currentPath() + "/home/Desktop");
        QVERIFY(QFileInfo(documents + "/Zavizov/output").isDir());
        QVERIFY(QFileInfo(documents + "/Zavizov/snap").isDir());
    }

    void closeAsksOnlyWithRows_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("asked");
        QTest::addColumn<bool>("closed");
        // Columns: rows added, the answer given, how often the question must be asked, and whether
        // the window ends closed. An empty list closes without asking.
        QTest::newRow("empty list") << 0 << false << 0 << true;
        QTest::newRow("rows, OK") << 2 << true << 1 << true;
        QTest::newRow("rows, Cancel") << 1 << false << 1 << false;
    }
    void closeAsksOnlyWithRows()
    {
        QFETCH(int, rows);
        QFETCH(bool, answer);
        QFETCH(int, asked);
        QFETCH(bool, closed);
        for (int i = 0; i < rows; ++i)
            addRow();
        int questions = 0;
        // The question is given as a function that counts its calls and returns the row's answer,
        // so no modal dialog stops the test.
        window->setExitQuestion([&] {
            ++questions;
            return answer;
        });
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTest::mouseClick(widget<QToolButton>("closeAll"), Qt::LeftButton);
        QCOMPARE(questions, asked);
        // The window stays visible only when the answer kept it open.
        QCOMPARE(window->isVisible(), !closed);
    }

    // Setting up the preview area leaves SIGINT and SIGTERM ending the program.
    void terminationSignalsKeepTheirEffect()
    {
        // The window from init goes first, so the new one does its preview setup under the
        // handlers set here.
        window.reset();
        struct sigaction plain = {}, saved[2] = {};
        plain.sa_handler = SIG_DFL;
        const int caught[] = {SIGINT, SIGTERM};
        // Each signal gets the default handler, and the handler it had is kept in saved.
        for (int i = 0; i < 2; ++i)
            sigaction(caught[i], &plain, &saved[i]);
        window = std::make_unique<MainWindow>(nullptr, ShellServices{&folders, &urls, &starts});
        for (int i = 0; i < 2; ++i) {
            struct sigaction now = {};
            // One call restores the saved handler and reports the one in place, which must still
            // be the default after the window was built.
            sigaction(caught[i], &saved[i], &now);
            QVERIFY(now.sa_handler == SIG_DFL);
        }
    }

    // The preferences reach the window only through OK: the folders and the
    // snapshot format (whose menu entry is triggered); Cancel applies nothing.
    void preferencesApplyOnOk_data()
    {
        QTest::addColumn<int>("result");
        QTest::newRow("Cancel") << int(QDialog::Rejected);
        QTest::newRow("OK") << int(QDialog::Accepted);
    }
    void preferencesApplyOnOk()
    {
        QFETCH(int, result);
        QTemporaryDir scratch;
        const QString home = QDir::currentPath();
        // The settings file is written in the working folder, so moving into scratch keeps this
        // test's nowfolder.ini apart from the others.
        QVERIFY(QDir::setCurrent(scratch.path()));
        const QString oldOutput = widget<QLineEdit>("PathLine")->text();
        const QString oldSnap = window->snapshotFolder;
        QString shownOutput, shownSnap;
        int shownFormat = -1;
        // The runner is handed the dialog in place of showing it: it records what the dialog was
        // filled with, browses both folders into scratch, picks format 5 and returns the row's
        // result as if the dialog had closed that way.
        window->setPreferencesRunner([&](preferenceDialog &dialog) {
            shownOutput = dialog.outputFolder();
            shownSnap = dialog.snapshotFolder();
            shownFormat = dialog.snapshotFormat();
            dialog.setFolderChooser([&](QWidget *, const QString &, const QString &) {
                return scratch.path();
            });
            dialog.findChild<QPushButton *>("BrowseOutputButton")->click();
            dialog.findChild<QPushButton *>("BrowseSnapButton")->click();
            dialog.setSnapshotFormat(5);
            return result;
        });
        window->preferenceFun();
        // The working folder is restored right after the call, before any check can end the test.
        QDir::setCurrent(home);

        QCOMPARE(shownOutput, oldOutput);
        QCOMPARE(shownSnap, oldSnap);
        // The dialog opens with the window's current folders and format 1.
        QCOMPARE(shownFormat, 1);
        const bool ok = result == QDialog::Accepted;
        QCOMPARE(widget<QLineEdit>("PathLine")->text(), ok ? scratch.path() : oldOutput);
        // The snapshot folder is kept with a trailing slash; the output folder without one.
        QCOMPARE(window->snapshotFolder, ok ? scratch.path() + "/" : oldSnap);
        // Format 5 is the .jpg entry; once applied it checks the sixth menu entry and gives the
        // preview a JPEG quality of 60.
        QCOMPARE(window->snapshotExt, ok ? QStringLiteral(".jpg") : QStringLiteral(".bmp"));
        QCOMPARE(window->snapshotFormatIndex, ok ? 5 : 1);
        QCOMPARE(window->snapshotFormatMenu->actions().at(5)->isChecked(), ok);
        if (ok)
            QCOMPARE(window->preview.snapshotJpegQuality(), 60);
        // The browsed folders were written at once, whatever closed the dialog.
        QSettings stored(scratch.filePath("nowfolder.ini"), QSettings::IniFormat);
        // Both keys hold scratch even for Cancel, as the row comment above says.
        QCOMPARE(stored.value("/config/Output").toString(), scratch.path());
        QCOMPARE(stored.value("/config/Snapshot").toString(), scratch.path() + "/");
    }

    // OK with "Shut Down" after a finished batch connects the shutdown timer
    // without starting it; any other OK stops it and removes the connection.
    void preferencesArmShutdown_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("progress");
        QTest::addColumn<bool>("armed");
        // Columns: the shutdown action chosen, the overall progress, and whether the timer ends
        // running and connected.
        QTest::newRow("shut down, batch done") << 1 << 100 << true;
        QTest::newRow("shut down, batch not done") << 1 << 40 << false;
        QTest::newRow("do nothing") << 0 << 100 << false;
    }
    void preferencesArmShutdown()
    {
        QFETCH(int, action);
        QFETCH(int, progress);
        QFETCH(bool, armed);
        QTemporaryDir scratch;
        const QString home = QDir::currentPath();
        QVERIFY(QDir::setCurrent(scratch.path()));
        // A progress of 100 is a finished batch; 40 is not.
        widget<QProgressBar>("progressAll")->setValue(progress);
        connect(&window->shutdownTimer, &QTimer::timeout, window.get(), &MainWindow::shutTimer);
        // Connected and running beforehand, so each row shows whether OK left it that way or
        // stopped and disconnected it.
        window->shutdownTimer.start(60000);
        int shownAction = -1;
        window->setPreferencesRunner([&](preferenceDialog &dialog) {
            shownAction = dialog.shutdownAction();
            dialog.setShutdownAction(action);
            // Here the dialog's own OK button closes it, and its result is returned as the
            // runner's.
            dialog.findChild<QPushButton *>("pushButtonOK")->click();
            return dialog.result();
        });
        window->preferenceFun();
        // Read while still in scratch, where the dialog wrote the chosen action under
        // /config/down.
        const QVariant down =
            QSettings(scratch.filePath("nowfolder.ini"), QSettings::IniFormat).value("/config/down");
        QDir::setCurrent(home);

        // On a fresh settings file the dialog shows action 0.
        QCOMPARE(shownAction, 0);
        QCOMPARE(down, QVariant(action));
        QCOMPARE(window->shutdownTimer.isActive(), armed);
        // Connected when armed, not otherwise.
        QCOMPARE(disconnect(&window->shutdownTimer, &QTimer::timeout, window.get(),
                            &MainWindow::shutTimer),
                 armed);
        // Stopped so the timer cannot fire after the test.
        window->shutdownTimer.stop();
    }

    // The first automatic check on a fresh file only records the day; the menu
    // entry starts the updater at once, by its path in the program folder.
    void updateCheckAndMenuEntry()
    {
        QTemporaryDir program;
        // The window now reads and writes its settings in this new, empty folder.
        window->setProgramFolder(program.path());
        QVERIFY(window->updateCheckTimer.isActive());
        // Called as if the timer fired once.
        window->updateTimer();
        QVERIFY(!window->updateCheckTimer.isActive());
        QVERIFY(window->updateCheckEnabled);
        QSettings stored(program.filePath("nowfolder.ini"), QSettings::IniFormat);
        QCOMPARE(stored.value("/config/update2"), QVariant(0));
        QCOMPARE(stored.value("/config/data").toInt(), QDate::currentDate().dayOfYear());
        QVERIFY(starts.starts.isEmpty());

        QMenu *menu = widget<QToolButton>("sysInfo")->menu();
        // Entry 4 is "&Check update..." in the system menu; it starts upDates from the program
        // folder at once, with the ruvoruRez folder inside it as argument 5.
        menu->actions().at(4)->trigger();
        QCOMPARE(starts.starts.size(), 1);
        QCOMPARE(starts.starts.at(0).program, program.path() + "/upDates");
        QCOMPARE(starts.starts.at(0).arguments.at(5), program.path() + "/ruvoruRez/");
        // Cleared because starts outlives this window.
        starts.starts.clear();
    }

    // The three actions carry their compiled-in PNG icons.
    void actionIcons_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("icon");
        QTest::newRow("open") << "actionOpen" << ":/File/image/btn_commandbar_join_p.png";
        QTest::newRow("exit") << "actionExit_X" << ":/File/image/exit.png";
        QTest::newRow("remove") << "actionRemove_del" << ":/File/image/del.png";
    }
    void actionIcons()
    {
        QFETCH(QString, action);
        QFETCH(QString, icon);
        auto *found = window->findChild<QAction *>(action);
        QVERIFY(found);
        // The icon must give a 16 by 16 pixmap, and the resource itself must read back as a PNG
        // image.
        QVERIFY(!found->icon().isNull());
        QVERIFY(!found->icon().pixmap(16, 16).isNull());
        QImageReader reader(icon);
        QCOMPARE(reader.format(), QByteArray("png"));
        QVERIFY(!reader.read().isNull());
    }

    // Closing removes the program's scripts from its tmp folder; files converted
    // into that folder stay.
    void closeKeepsConversionsInTmp()
    {
        // tmp is made under the working folder with two avsifile0 files and one converted clip.
        const QString tmp = QDir::currentPath() + "/tmp";
        QVERIFY(QDir().mkpath(tmp));
        for (const char *name : {"avsifile0.avs", "avsifile0.png", "clip.mp4"}) {
            QFile file(tmp + '/' + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        window->show();
        // close returns true when the window accepted closing; with no rows no question is asked.
        QVERIFY(window->close());
        QVERIFY(!QFileInfo::exists(tmp + "/avsifile0.avs"));
        QVERIFY(!QFileInfo::exists(tmp + "/avsifile0.png"));
        QVERIFY(QFileInfo(tmp + "/clip.mp4").isFile());
        // The clip and folder are removed so later tests find no tmp folder.
        QFile::remove(tmp + "/clip.mp4");
        QDir().rmdir(tmp);
    }

    // A settings file that is a named pipe is never opened (that would hang the
    // start): the window starts with the defaults, and choosing a folder writes nothing.
    void settingsPipeIsNeverOpened()
    {
        window.reset();
        // The window from init is gone, so no window has opened the pipe yet; it sits where the
        // window looks for nowfolder.ini, and pipe counts the readers that open it.
        FifoReaderWatch pipe(QDir::currentPath() + "/nowfolder.ini");
        QVERIFY(pipe.isMade());
        window = std::make_unique<MainWindow>(nullptr, ShellServices{&folders, &urls, &starts});
        QCOMPARE(widget<QLineEdit>("PathLine")->text(),
                 QDir::currentPath() + "/home/Documents/Zavizov/output");
        QCOMPARE(window->lastOpenFolder, QDir::currentPath() + "/home/Desktop");
        // The chooser returns the working folder, so the browse button sets PathLine without a
        // dialog.
        window->setOutputFolderChooser([] { return QDir::currentPath(); });
        QTest::mouseClick(widget<QPushButton>("browsePushButton"), Qt::LeftButton);
        QCOMPARE(widget<QLineEdit>("PathLine")->text(), QDir::currentPath());
        // Choosing files stores their folder; the preferences read the folders.
        QTemporaryDir media;
        window->setOpenFilesChooser([&] { return QStringList{media.filePath("notes.txt")}; });
        // An empty runner keeps the added-files result dialog from being shown.
        window->setAddResultRunner([](errFiledialog &) {});
        QSignalSpy added(window.get(), &MainWindow::filesAdded);
        window->findChild<QAction *>("actionOpen")->trigger();
        // QTRY_COMPARE runs the event loop until filesAdded has been emitted once, up to its
        // default timeout.
        QTRY_COMPARE(added.count(), 1);
        { preferenceDialog preferences; }
        window.reset();
        // After a preference dialog and the window have both come and gone, no reader may have
        // opened the pipe and the path must still be a pipe, not a regular file.
        QCOMPARE(pipe.readers(), 0);
        QVERIFY(pipe.isStillPipe());
    }

    // The folder of the files chosen last is stored by one window and read back by
    // the next window in the same program folder.
    void lastOpenFolderReadBack()
    {
        QTemporaryDir media;
        const QString chosen = media.filePath("notes.txt"); // refused without probing
        window->setOpenFilesChooser([&] { return QStringList{chosen}; });
        window->setAddResultRunner([](errFiledialog &) {});
        QSignalSpy added(window.get(), &MainWindow::filesAdded);
        window->findChild<QAction *>("actionOpen")->trigger();
        QTRY_COMPARE(added.count(), 1);
        // The folder is recorded even though the file itself was refused.
        QCOMPARE(window->lastOpenFolder, media.path());

        // A second window in the same working folder reads the stored folder back; the settings
        // file is removed so later tests start fresh.
        window = std::make_unique<MainWindow>(nullptr, ShellServices{&folders, &urls, &starts});
        QCOMPARE(window->lastOpenFolder, media.path());
        QFile::remove(QDir::currentPath() + "/nowfolder.ini");
    }

    void messageFromSecondStartRaises()
    {
        window->show();
        window->showMinimized();
        // A message from a second start restores the minimized window and keeps it visible.
        window->receiveMessage(QStringLiteral("message from other instance."));
        QVERIFY(!window->isMinimized());
        QVERIFY(window->isVisible());
    }
};

// main is written out so the program folder and home exist before the application and every
// window.
int main(int argc, char **argv)
{
    // A program folder and a home of the test's own: the window reads its settings
    // there and creates its folders under the home's Documents.
    TestProgramFolder programFolder;
    QApplication app(argc, argv);
    // Closing a window in one test then does not quit the application that later tests still use.
    app.setQuitOnLastWindowClosed(false);
    MainWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_mainwindow.moc"
