// The preview in the shown main window, offscreen with SDL's dummy drivers: Play
// blocks in the preview loop, so each test schedules its actions before Play.
#include "app/mainwindow.h"
#include "player/engine/player_globals.h"
#include "player/engine/player_state.h"
#include "player/engine/preview.h"
#include "rows/conversionjob.h"
#include "tests/support/program_folder.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QSettings>
#include <QLabel>
#include <QSlider>
#include <QTreeWidget>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

namespace {

const QColor clipColour(32, 128, 192);
constexpr int clipSeconds = 4;

// Makes `name` in the test's scratch folder with ffmpeg's lavfi sources.
QString makeMedia(const QString &name, const QStringList &arguments)
{
    const QString path = QDir(QString::fromLocal8Bit(qgetenv("ZV_PREVIEW_SCRATCH"))).filePath(name);
    if (QFileInfo::exists(path))
        return path;
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", QStringList{"-hide_banner", "-loglevel", "error", "-y"} << arguments << path);
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        return {};
    return path;
}

QString colourClip()
{
    return makeMedia("colour.avi",
                     {"-f", "lavfi", "-i",
                      QString("color=c=0x%1:s=320x240:r=25:d=%2").arg(clipColour.rgb() & 0xffffff, 6, 16, QChar('0')).arg(clipSeconds),
                      "-f", "lavfi", "-i", QString("sine=f=440:d=%1").arg(clipSeconds), "-c:v", "mpeg4", "-q:v", "2",
                      "-c:a", "mp2", "-shortest"});
}

QString soundOnlyClip()
{
    return makeMedia("tone.wav", {"-f", "lavfi", "-i", QString("sine=f=440:d=%1").arg(clipSeconds)});
}

bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) <= 16 && qAbs(a.green() - b.green()) <= 16 && qAbs(a.blue() - b.blue()) <= 16;
}

} // namespace

class PreviewWindowTest final : public QObject
{
    Q_OBJECT

    TestProgramFolder programFolder;
    QTemporaryDir home;
    QTemporaryDir scratch;
    std::unique_ptr<MainWindow> window;
    RecordingFolderOpener folders;
    RecordingUrlOpener urls;
    RecordingDetachedStarter starts;

    // The window's widgets by name.
    struct Widgets
    {
        QAbstractButton *PlayButton, *PauseButton, *StopButton, *captureButton, *PreviousButton, *NextButton,
            *MuteButton, *unMuteButton;
        QWidget *MovieWidget, *widgetTryMovie;
        QSlider *horizontalSlider, *volumeHSlider;
        QLabel *labelTime;
        QTreeWidget *treeWidget;
        QTextEdit *textEdit;
    } widgets{};
    Widgets &ui() { return widgets; }
    template<typename T>
    T *child(const char *name)
    {
        T *found = window->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no widget %s", name);
        return found;
    }

    QTreeWidgetItem *addRow(const QString &source, const QString &duration = QString::number(clipSeconds))
    {
        auto *row = new ConversionJob(QFileInfo(source).fileName(), "00:00:04", "out.avi");
        row->setEncoderArgs({"-i", source, "-y", scratch.filePath("out.avi")});
        row->setOriginal(DurationSecondsRole, duration);
        QSignalBlocker quiet(ui().treeWidget);
        ui().treeWidget->addTopLevelItem(row);
        return row;
    }

    void makeCurrent(int row) { ui().treeWidget->setCurrentItem(ui().treeWidget->topLevelItem(row)); }

    void clearList() { window->clean(); }

    // Schedules the actions (milliseconds after Play), presses Play and returns how
    // long Play blocked. A preview still running after `limitMs` is ended (the test
    // then fails on its own checks).
    qint64 playWith(std::vector<std::pair<int, std::function<void()>>> actions, int limitMs = 12000)
    {
        for (auto &action : actions)
            QTimer::singleShot(action.first, window.get(), action.second);
        bool limitReached = false;
        QTimer limit;
        limit.setSingleShot(true);
        connect(&limit, &QTimer::timeout, [&limitReached] {
            limitReached = true;
            previewStopRequested = 1;
        });
        limit.start(limitMs);
        QElapsedTimer clock;
        clock.start();
        window->on_PlayButton_clicked();
        const qint64 blocked = clock.elapsed();
        limit.stop();
        if (limitReached)
            qWarning("the preview loop did not end by itself");
        return blocked;
    }

    bool playingLook()
    {
        return ui().PauseButton->isVisible() && !ui().PlayButton->isVisible() && ui().StopButton->isEnabled()
            && ui().captureButton->isEnabled() && ui().MovieWidget->isVisible() && ui().widgetTryMovie->isEnabled();
    }
    bool stoppedLook()
    {
        return !ui().PauseButton->isVisible() && ui().PlayButton->isVisible() && !ui().StopButton->isEnabled()
            && !ui().captureButton->isEnabled() && !ui().MovieWidget->isVisible() && !ui().widgetTryMovie->isEnabled();
    }

private slots:
    void initTestCase()
    {
        qputenv("ZV_PREVIEW_SCRATCH", scratch.path().toLocal8Bit());
        qputenv("HOME", home.path().toLocal8Bit()); // the working folder is programFolder
        QVERIFY2(!colourClip().isEmpty(), "ffmpeg could not make the test clip");
        QVERIFY(!soundOnlyClip().isEmpty());
    }

    void init()
    {
        window = std::make_unique<MainWindow>(nullptr, ShellServices{&folders, &urls, &starts});
        widgets = {child<QAbstractButton>("PlayButton"), child<QAbstractButton>("PauseButton"),
                   child<QAbstractButton>("StopButton"), child<QAbstractButton>("captureButton"),
                   child<QAbstractButton>("PreviousButton"), child<QAbstractButton>("NextButton"),
                   child<QAbstractButton>("MuteButton"), child<QAbstractButton>("unMuteButton"),
                   child<QWidget>("MovieWidget"), child<QWidget>("widgetTryMovie"),
                   child<QSlider>("horizontalSlider"), child<QSlider>("volumeHSlider"),
                   child<QLabel>("labelTime"), child<QTreeWidget>("treeWidget"),
                   child<QTextEdit>("textEdit")};
        // As the list's idle refresh leaves them with a row ticked for conversion.
        ui().horizontalSlider->setEnabled(true);
        ui().PlayButton->setEnabled(true);
        ui().PauseButton->setEnabled(true);
        ui().PreviousButton->setEnabled(true);
        ui().NextButton->setEnabled(true);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void cleanup()
    {
        closePlayerState();
        previewStopRequested = 0;
        playbackFinished = 0;
        window.reset();
        for (QWidget *top : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox *>(top))
                top->close();
    }

    void playMovesTheLabelAndSliderAndPausesAndStops_data()
    {
        QTest::addColumn<bool>("pauseFirst");
        QTest::newRow("stop while playing") << false;
        QTest::newRow("stop while paused") << true;
    }
    void playMovesTheLabelAndSliderAndPausesAndStops()
    {
        QFETCH(bool, pauseFirst);
        addRow(colourClip());
        makeCurrent(0);
        // A flag left by an earlier preview's end must not end this one at once.
        playbackFinished = 1;
        QString labelWhilePlaying, labelAtStop;
        int sliderWhilePlaying = -1, sliderHeld = -1;
        bool lookWhilePlaying = false, pausedLook = false, stoppedAtOnce = false, heldPaused = false;
        double pausedAt = -1, pausedLater = -1, heldAt = -1, heldLater = -1;
        playWith({
            {1700, [&] {
                 labelWhilePlaying = ui().labelTime->text();
                 sliderWhilePlaying = ui().horizontalSlider->value();
                 lookWhilePlaying = playingLook();
                 if (pauseFirst) {
                     QTest::mouseClick(ui().PauseButton, Qt::LeftButton);
                     pausedLook = ui().PlayButton->isVisible() && !ui().PauseButton->isVisible()
                         && !ui().StopButton->isEnabled() && currentPlayerState.load()->paused;
                     pausedAt = playbackPosition;
                 }
             }},
            {2200, [&] {
                 pausedLater = playbackPosition;
                 window->on_StopButton_clicked();
                 labelAtStop = ui().labelTime->text();
                 stoppedAtOnce = stoppedLook();
             }},
            {2700, [&] {
                 sliderHeld = ui().horizontalSlider->value();
                 heldPaused = currentPlayerState && currentPlayerState.load()->paused;
                 heldAt = playbackPosition;
             }},
            {3500, [&] { clearList(); }},
        });
        // A held preview may also end its loop by itself once its queues run dry.
        heldLater = playbackPosition;
        QVERIFY(lookWhilePlaying);
        QVERIFY2(QRegularExpression("^00:00:0[12] / 00:00:04$").match(labelWhilePlaying).hasMatch(),
                 qPrintable(labelWhilePlaying));
        QVERIFY2(sliderWhilePlaying >= 25 && sliderWhilePlaying <= 75, qPrintable(QString::number(sliderWhilePlaying)));
        if (pauseFirst) {
            QVERIFY(pausedLook);
            QVERIFY2(qAbs(pausedLater - pausedAt) < 0.1, qPrintable(QString("%1 %2").arg(pausedAt).arg(pausedLater)));
        }
        QVERIFY(stoppedAtOnce);
        QCOMPARE(labelAtStop, QString("00:00:00 / 00:00:04"));
        QCOMPARE(sliderHeld, 0);
        QVERIFY(heldPaused);
        QVERIFY2(heldAt < 0.5, qPrintable(QString::number(heldAt)));
        QVERIFY2(qAbs(heldLater - heldAt) < 0.1, qPrintable(QString("%1 %2").arg(heldAt).arg(heldLater)));
    }

    void thePreviewEndsAtTheEndOfTheFile()
    {
        addRow(colourClip());
        makeCurrent(0);
        const qint64 blocked = playWith({});
        QVERIFY2(blocked > 2500 && blocked < 8000, qPrintable(QString::number(blocked)));
        QTRY_VERIFY_WITH_TIMEOUT(stoppedLook(), 2000);
        QCOMPARE(ui().labelTime->text(), QString("00:00:00 / 00:00:04"));
        QCOMPARE(ui().horizontalSlider->value(), 0);
    }

    void draggingTheSliderSeeks()
    {
        addRow(colourClip());
        makeCurrent(0);
        bool pausedDuringDrag = false;
        double afterRelease = -1;
        QString label;
        playWith({
            {500, [&] {
                 window->on_horizontalSlider_sliderPressed();
                 pausedDuringDrag = currentPlayerState.load()->paused;
                 ui().horizontalSlider->setValue(50);
                 window->on_horizontalSlider_sliderMoved(50);
                 window->on_horizontalSlider_sliderReleased();
             }},
            {1300, [&] {
                 afterRelease = playbackPosition;
                 label = ui().labelTime->text();
             }},
            {1400, [&] { clearList(); }},
        });
        QVERIFY(pausedDuringDrag);
        QVERIFY2(afterRelease >= 2.0 && afterRelease < 3.5, qPrintable(QString::number(afterRelease)));
        QVERIFY2(label.startsWith("00:00:02") || label.startsWith("00:00:03"), qPrintable(label));
    }

    void snapshotsHaveTheFramesSizeAndContent()
    {
        addRow(colourClip());
        makeCurrent(0);
        QTemporaryDir snaps;
        window->snapshotFolder = snaps.path(); // no trailing separator
        QImage painted;
        const std::vector<std::pair<void (MainWindow::*)(), QString>> formats{
            {&MainWindow::setbmp, "pic0.bmp"}, {&MainWindow::setpng, "pic0.png"}, {&MainWindow::setjpgL, "pic0.jpg"},
            {&MainWindow::setbmp, "pic1.bmp"}};
        std::vector<std::pair<int, std::function<void()>>> actions;
        int at = 800;
        for (const auto &format : formats) {
            actions.push_back({at, [this, slot = format.first] {
                                   (window.get()->*slot)();
                                   QTest::mouseClick(ui().captureButton, Qt::LeftButton);
                               }});
            at += 250;
        }
        actions.push_back({at, [&] { painted = window->grab().toImage(); }});
        actions.push_back({at + 100, [&] {
                               window->snapshotFolder = snaps.filePath("missing");
                               window->on_captureButton_clicked();
                           }});
        actions.push_back({at + 400, [&] { window->on_captureButton_clicked(); }});
        actions.push_back({at + 600, [&] { clearList(); }});
        playWith(actions);

        QCOMPARE(snapshotJpegQuality.load(), 60);
        for (const auto &format : formats) {
            const QImage shot(snaps.filePath(format.second));
            QVERIFY2(!shot.isNull(), qPrintable(format.second));
            QCOMPARE(shot.size(), QSize(320, 240));
            QVERIFY2(near(shot.pixelColor(160, 120), clipColour), qPrintable(format.second));
        }
        QVERIFY(!QFileInfo::exists(snaps.filePath("missing")));
        // The box shows the frame fitted to its width (4:3 is wider than the box), on black.
        QVERIFY(!painted.isNull());
        QVERIFY(near(painted.pixelColor(542 + 148, 139 + 118), clipColour));
        QVERIFY(near(painted.pixelColor(543, 148), clipColour));
        QCOMPARE(painted.pixelColor(543, 140), QColor(Qt::black));
        QCOMPARE(painted.pixelColor(838, 374), QColor(Qt::black));
        // The save into the missing folder failed quietly; the next capture logs it.
        const QStringList log = ui().textEdit->toPlainText().split('\n');
        QCOMPARE(log.value(log.size() - 2), QString::number(320 * 240 * 3));
        QCOMPARE(log.last(), QString("false"));
    }

    void soundOnlyFilesShowTheSpectrum()
    {
        addRow(soundOnlyClip());
        makeCurrent(0);
        QImage painted;
        bool hasImage = false;
        playWith({{1000, [&] {
                       std::lock_guard<std::mutex> lock(frameImageMutex);
                       hasImage = !currentFrameImage.isNull();
                   }},
                  {1100, [&] { clearList(); }}});
        QVERIFY(hasImage);
    }

    void playDuringAPreviewReplacesIt()
    {
        addRow(colourClip());
        makeCurrent(0);
        uint32_t first = 0, second = 0; // the states' serial numbers
        double restartedAt = -1;
        const qint64 blocked = playWith({{900, [&] {
                                              first = currentPlayerState.load()->serial;
                                              window->on_PlayButton_clicked(); // returns when it ends
                                          }},
                                         {1400, [&] {
                                              second = currentPlayerState.load()->serial;
                                              restartedAt = playbackPosition;
                                          }},
                                         {1500, [&] { clearList(); }}});
        QVERIFY(first && second && first != second);
        QVERIFY2(restartedAt < 0.8, qPrintable(QString::number(restartedAt)));
        QVERIFY2(blocked < 2500, qPrintable(QString::number(blocked))); // both loops ended
    }

    void theSnapshotMenuPausesAPlayingPreviewAndPlaysItAgain()
    {
        addRow(colourClip());
        makeCurrent(0);
        bool pausedWhileOpen = false, menuShown = false;
        double restartedAt = -1;
        playWith({{1200, [&] {
                       QTimer::singleShot(300, [&] {
                           QWidget *menu = QApplication::activePopupWidget();
                           menuShown = menu != nullptr;
                           pausedWhileOpen = currentPlayerState && currentPlayerState.load()->paused;
                           if (menu)
                               menu->close();
                       });
                       QTimer::singleShot(900, [&] { restartedAt = playbackPosition; });
                       QTimer::singleShot(1000, [&] { clearList(); });
                       window->on_setCaptureButton_pressed();
                   }}});
        QVERIFY(menuShown);
        QVERIFY(pausedWhileOpen);
        QVERIFY2(restartedAt >= 0 && restartedAt < 0.8, qPrintable(QString::number(restartedAt)));
    }

    void theSettingsDialogPausesAPlayingPreviewAndPlaysItAgain()
    {
        addRow(colourClip());
        makeCurrent(0);
        bool pausedWhileOpen = false, dialogShown = false;
        double restartedAt = -1;
        playWith({{1200, [&] {
                       QTimer::singleShot(300, [&] {
                           dialogShown = window->settingDlg.isVisible();
                           pausedWhileOpen = currentPlayerState && currentPlayerState.load()->paused;
                           window->settingDlg.reject();
                       });
                       QTimer::singleShot(900, [&] { restartedAt = playbackPosition; });
                       QTimer::singleShot(1000, [&] { clearList(); });
                       window->on_SettingButton_clicked();
                   }}});
        QVERIFY(dialogShown);
        QVERIFY(pausedWhileOpen);
        QVERIFY2(restartedAt >= 0 && restartedAt < 0.8, qPrintable(QString::number(restartedAt)));
    }

    void removingTheRowEndsTheLoop()
    {
        addRow(colourClip());
        addRow(colourClip());
        addRow(colourClip());
        makeCurrent(1);
        const qint64 blocked = playWith({{800, [&] {
                                              window->on_actionRemove_del_triggered();
                                          }}});
        QVERIFY(blocked < 2000);
        QVERIFY(!currentPlayerState);
        QVERIFY(!runningPlayerState);
        QCOMPARE(ui().treeWidget->topLevelItemCount(), 2);

        // Play on the row that is current now previews it; the removal's stop is over.
        QString labelWhilePlaying;
        const qint64 again = playWith({{1700, [&] { labelWhilePlaying = ui().labelTime->text(); }},
                                       {1800, [&] { clearList(); }}});
        QVERIFY2(again >= 1700, qPrintable(QString::number(again)));
        QVERIFY2(QRegularExpression("^00:00:0[12] / 00:00:04$").match(labelWhilePlaying).hasMatch(),
                 qPrintable(labelWhilePlaying));
    }

    void aDamagedFileEndsInTheStoppedLookWithItsMessage()
    {
        const QString damaged = scratch.filePath("damaged.avi");
        QFile file(damaged);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
        file.close();
        addRow(damaged);
        makeCurrent(0);
        const qint64 blocked = playWith({});
        QVERIFY(blocked < 5000);
        QVERIFY(stoppedLook());
        QMessageBox *box = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     for (QWidget *top : QApplication::topLevelWidgets())
                                         if (auto *b = qobject_cast<QMessageBox *>(top); b && b->isVisible())
                                             box = b;
                                     return box != nullptr;
                                 })(),
                                 2000);
        QVERIFY2(box->text().contains("damaged.avi") && box->text().contains("could not"), qPrintable(box->text()));
        QCOMPARE(ui().treeWidget->topLevelItemCount(), 1);
        QVERIFY(!currentPlayerState);
    }

    void nextAndPreviousMakeTheNeighbourCurrent_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("next");
        QTest::addColumn<int>("expected");
        QTest::newRow("next from the first row") << 0 << true << 1;
        QTest::newRow("next to the last row") << 1 << true << 2;
        QTest::newRow("previous from the last row") << 2 << false << 1;
        QTest::newRow("previous to the first row") << 1 << false << 0;
    }
    void nextAndPreviousMakeTheNeighbourCurrent()
    {
        QFETCH(int, current);
        QFETCH(bool, next);
        QFETCH(int, expected);
        for (int i = 0; i < 3; ++i)
            addRow(colourClip());
        makeCurrent(current);
        if (next)
            window->on_NextButton_clicked();
        else
            window->on_PreviousButton_clicked();
        QCOMPARE(ui().treeWidget->currentIndex().row(), expected);
        const QList<QTreeWidgetItem *> selected = ui().treeWidget->selectedItems();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(ui().treeWidget->indexOfTopLevelItem(selected.first()), expected);
        QVERIFY(window->keepPlayerAtEnd);
        QVERIFY(playingLook()); // nothing has played: the look of Next stays
    }

    void nextDuringAPreviewStopsItAndPlayPreviewsTheNewRow()
    {
        addRow(colourClip());
        addRow(colourClip());
        makeCurrent(0);
        bool stoppedAfterNext = false;
        uint32_t first = 0, second = 0;
        bool secondPlaying = false;
        playWith({{700, [&] { first = currentPlayerState.load()->serial; }},
                  {800, [&] {
                       QTest::mouseClick(ui().NextButton, Qt::LeftButton);
                       stoppedAfterNext = stoppedLook() && !window->keepPlayerAtEnd;
                   }},
                  {1000, [&] { QTest::mouseClick(ui().PlayButton, Qt::LeftButton); }},
                  {1800, [&] {
                       second = currentPlayerState.load()->serial;
                       secondPlaying = playingLook() && !currentPlayerState.load()->paused && playbackPosition > 0.2;
                   }},
                  {1900, [&] { clearList(); }}});
        QVERIFY(stoppedAfterNext);
        QVERIFY(first != 0 && second != 0 && first != second);
        QVERIFY(secondPlaying);
    }

    void prevNextButtonsFollowTheRow_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("previous");
        QTest::addColumn<bool>("next");
        QTest::newRow("first of three") << 3 << 0 << false << true;
        QTest::newRow("middle of three") << 3 << 1 << true << true;
        QTest::newRow("last of three") << 3 << 2 << true << false;
        QTest::newRow("the only row") << 1 << 0 << false << false;
    }
    void prevNextButtonsFollowTheRow()
    {
        QFETCH(int, rows);
        QFETCH(int, current);
        QFETCH(bool, previous);
        QFETCH(bool, next);
        for (int i = 0; i < rows; ++i)
            addRow(colourClip());
        makeCurrent(current);
        ui().PreviousButton->setEnabled(true);
        ui().NextButton->setEnabled(true);
        window->updatePrevNextButtons();
        QCOMPARE(ui().PreviousButton->isEnabled(), previous);
        QCOMPARE(ui().NextButton->isEnabled(), next);
    }

    void volumeAndMuteReachThePlayer()
    {
        ui().volumeHSlider->setValue(64);
        QCOMPARE(playbackVolume.load(), 64);
        QTest::mouseClick(ui().MuteButton, Qt::LeftButton);
        QCOMPARE(playbackVolume.load(), 0);
        QVERIFY(!ui().volumeHSlider->isEnabled());
        QVERIFY(ui().unMuteButton->isVisible() && !ui().MuteButton->isVisible());
        QTest::mouseClick(ui().unMuteButton, Qt::LeftButton);
        QCOMPARE(playbackVolume.load(), 64);
        QVERIFY(ui().volumeHSlider->isEnabled());
        ui().volumeHSlider->setValue(128);
        QCOMPARE(playbackVolume.load(), 128);
    }

    void theSnapshotFolderIsChosenStoredAndOpened_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void theSnapshotFolderIsChosenStoredAndOpened()
    {
        QFETCH(bool, accept);
        QTemporaryDir chosen;
        const QString before = window->snapshotFolder;
        QString title;
        QTimer::singleShot(300, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            title = modal ? modal->windowTitle() : QString();
            if (auto *dialog = qobject_cast<QFileDialog *>(modal))
                dialog->setDirectory(chosen.path());
            if (modal)
                QMetaObject::invokeMethod(modal, accept ? "accept" : "reject");
        });
        // The settings file is written in the working folder: a scratch one here.
        QTemporaryDir work;
        QDir::setCurrent(work.path());
        window->setSnapshotFolder();
        QCOMPARE(title, QString("Open Directory"));
        const QString expected = accept ? chosen.path() + "/" : before;
        QCOMPARE(window->snapshotFolder, expected);
        if (accept)
            QCOMPARE(QSettings("nowfolder.ini", QSettings::IniFormat).value("/config/Snapshot").toString(), expected);
        QCOMPARE(QFileInfo::exists("nowfolder.ini"), accept);
        QDir::setCurrent(programFolder.path());
        window->openSnapshotFolder();
        QCOMPARE(folders.opened.value(folders.opened.size() - 1), expected);
    }

    void closingAfterAPreviewClosesThePlayerWithoutEnding()
    {
        addRow(colourClip());
        makeCurrent(0);
        qApp->setQuitOnLastWindowClosed(false); // the runner goes on after this window
        playWith({{600, [&] { window->on_StopButton_clicked(); }}, {900, [&] { window->close(); }}});
        QVERIFY(!currentPlayerState);
        QVERIFY(!runningPlayerState);
        QVERIFY(!QFileInfo::exists("acd.bmp"));
        QVERIFY(!window->isVisible());
    }
};

QTEST_MAIN(PreviewWindowTest)
#include "test_preview_window.moc"
