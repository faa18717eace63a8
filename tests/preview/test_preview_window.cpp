// The preview in the shown main window, offscreen with SDL's dummy drivers. Play returns at
// once; each test waits for what the preview did (positions reached, pictures painted).
#include "app/mainwindow.h"
#include "player/previewplayer.h"
#include "rows/conversionjob.h"
#include "tests/support/program_folder.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QSettings>
#include <QLabel>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTreeWidget>
#include <QFile>
#include <QLibrary>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The flat colour of the test clip. Snapshots and the painted box are compared against it with
// near().
const QColor clipColour(32, 128, 192);
// Length of the colour and tone clips. Rows get this duration, so the labels are expected to end
// in 00:00:04.
constexpr int clipSeconds = 4;

// Makes `name` in the test's scratch folder with ffmpeg's lavfi sources.
QString makeMedia(const QString &name, const QStringList &arguments)
{
    // ZV_PREVIEW_SCRATCH is set in initTestCase to a temporary folder. Each name is made once per
    // run, and later calls return the existing file without running ffmpeg.
    const QString path = QDir(QString::fromLocal8Bit(qgetenv("ZV_PREVIEW_SCRATCH"))).filePath(name);
    if (QFileInfo::exists(path))
        return path;
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", QStringList{"-hide_banner", "-loglevel", "error", "-y"} << arguments << path);
    // A timeout or a failed ffmpeg gives an empty path, which callers check with isEmpty().
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        return {};
    return path;
}

QString colourClip()
{
    // An MPEG-4 AVI of 320x240 frames in clipColour at 25 pictures a second, with a 440 Hz tone,
    // cut by -shortest to the shorter stream. The colour is written as six hex digits after the
    // alpha byte is masked off.
    return makeMedia("colour.avi",
                     {"-f", "lavfi", "-i",
                      QString("color=c=0x%1:s=320x240:r=25:d=%2").arg(clipColour.rgb() & 0xffffff, 6, 16, QChar('0')).arg(clipSeconds),
                      "-f", "lavfi", "-i", QString("sine=f=440:d=%1").arg(clipSeconds), "-c:v", "mpeg4", "-q:v", "2",
                      "-c:a", "mp2", "-shortest"});
}

QString soundOnlyClip()
{
    // A WAV holding only a tone, for the case with no video stream.
    return makeMedia("tone.wav", {"-f", "lavfi", "-i", QString("sine=f=440:d=%1").arg(clipSeconds)});
}

bool near(const QColor &a, const QColor &b)
{
    // Each channel may differ by up to 16, to allow for what lossy coding and colour conversion do
    // to a flat colour.
    return qAbs(a.red() - b.red()) <= 16 && qAbs(a.green() - b.green()) <= 16 && qAbs(a.blue() - b.blue()) <= 16;
}

} // namespace

class PreviewWindowTest final : public QObject
{
    Q_OBJECT

    TestProgramFolder programFolder;
    // Becomes HOME in initTestCase, for the whole run.
    QTemporaryDir home;
    // Holds the made clips and the encoder output path for every case.
    QTemporaryDir scratch;
    std::unique_ptr<MainWindow> window;
    // Recorders handed to the window in place of real shell services, so opening a folder or URL,
    // or starting a program, is recorded instead of done. The snapshot folder case reads
    // folders.opened.
    RecordingFolderOpener folders;
    RecordingUrlOpener urls;
    RecordingDetachedStarter starts;

    // The window's widgets by name.
    struct Widgets
    {
        // These pointers belong to the window. init() fills them again for each new window, and
        // they must not be used after cleanup() has reset it.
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
        // qFatal ends the whole run, so a widget missing from the form stops every case at once
        // instead of causing a later null dereference.
        T *found = window->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no widget %s", name);
        return found;
    }

    QTreeWidgetItem *addRow(const QString &source, const QString &duration = QString::number(clipSeconds))
    {
        // Only DurationSecondsRole varies by caller; the displayed duration text is 00:00:04 for
        // every row.
        auto *row = new ConversionJob(QFileInfo(source).fileName(), "00:00:04", "out.avi");
        // Apart from its file name in the first column, the source's full path reaches the row
        // only through these encoder arguments.
        row->setEncoderArgs({"-i", source, "-y", scratch.filePath("out.avi")});
        row->setOriginal(DurationSecondsRole, duration);
        // The tree's signals are blocked during the insertion, so the window's slots react only
        // when a case makes a row current.
        QSignalBlocker quiet(ui().treeWidget);
        ui().treeWidget->addTopLevelItem(row);
        return row;
    }

    // Setting the current item through the tree triggers the window's current-row handling, as a
    // click would.
    void makeCurrent(int row) { ui().treeWidget->setCurrentItem(ui().treeWidget->topLevelItem(row)); }

    // The cases call this to end a running preview; afterwards they wait for serving() to drop.
    void clearList() { window->clean(); }

    PreviewPlayer &player() { return window->preview; }
    double position() { return player().position(); }

    // Presses Play, which returns at once with the preview running beside the window.
    void play()
    {
        // The slot is called directly because the Play button is hidden while a preview plays, and
        // a second play() must still reach it.
        window->on_PlayButton_clicked();
        QVERIFY(player().exists());
        // serving() must already hold when the slot returns, since the cases then wait only on
        // positions and looks.
        QVERIFY(player().serving());
    }

    bool playingLook()
    {
        // Both looks test the same six widgets with opposite values, so a window with some widgets
        // updated and others not matches neither look.
        return ui().PauseButton->isVisible() && !ui().PlayButton->isVisible() && ui().StopButton->isEnabled()
            && ui().captureButton->isEnabled() && ui().MovieWidget->isVisible() && ui().widgetTryMovie->isEnabled();
    }
    bool stoppedLook()
    {
        return !ui().PauseButton->isVisible() && ui().PlayButton->isVisible() && !ui().StopButton->isEnabled()
            && !ui().captureButton->isEnabled() && !ui().MovieWidget->isVisible() && !ui().widgetTryMovie->isEnabled();
    }

    // The position slider's handle or groove.
    QRect sliderPart(QStyle::SubControl part)
    {
        QSlider *slider = ui().horizontalSlider;
        // The option is filled from the slider itself, so the style returns the handle and groove
        // rectangles for the current value as it draws them.
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = slider->orientation();
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = slider->sliderPosition();
        option.sliderValue = slider->value();
        option.subControls = QStyle::SC_All;
        return slider->style()->subControlRect(QStyle::CC_Slider, &option, part, slider);
    }
    QRect sliderHandle() { return sliderPart(QStyle::SC_SliderHandle); }
    // Where the handle held at `at` is moved to for `value`.
    QPoint handlePointFor(QPoint at, int value)
    {
        QSlider *slider = ui().horizontalSlider;
        const QRect handle = sliderHandle(), groove = sliderPart(QStyle::SC_SliderGroove);
        // grip keeps the mouse's offset inside the handle, so the handle moves by exactly the
        // distance the new value needs.
        const int grip = at.x() - handle.x();
        // The handle's left edge travels over the groove width minus the handle width. For
        // example, a 200 px groove with a 20 px handle maps 0..100 onto 0..180, so value 25 puts
        // the edge at 45.
        const int x = QStyle::sliderPositionFromValue(slider->minimum(), slider->maximum(), value,
                                                      groove.width() - handle.width());
        return QPoint(groove.x() + x + grip, at.y());
    }
    void moveHeldHandle(QPoint &at, int value)
    {
        at = handlePointFor(at, value);
        // The move has NoButton as its own button and LeftButton among the held buttons, as in a
        // real drag, so QSlider treats it as dragging the pressed handle.
        QMouseEvent move(QEvent::MouseMove, at, ui().horizontalSlider->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(ui().horizontalSlider, &move);
    }

private slots:
    void initTestCase()
    {
        // Set before any clip is made, because makeMedia reads it.
        qputenv("ZV_PREVIEW_SCRATCH", scratch.path().toLocal8Bit());
        qputenv("HOME", home.path().toLocal8Bit()); // the working folder is programFolder
        // Both clips are made here once, and the cases then find them in the scratch folder.
        QVERIFY2(!colourClip().isEmpty(), "ffmpeg could not make the test clip");
        QVERIFY(!soundOnlyClip().isEmpty());
        // The program loads the engine's module at its first preview, from the program
        // folder. Mapping it here first keeps the first case's timing like the others' (the
        // cases compare positions a few hundredths of a second apart); the player still looks
        // the module up itself.
        QLibrary engine(PreviewPlayer::modulePath());
        QVERIFY2(engine.load(), qPrintable(engine.errorString()));
    }

    void init()
    {
        // Each case gets a fresh window wired to the recording shell services, so no case inherits
        // another's state.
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
        // Painting and grab() checks need the window on screen, so each case starts only once it
        // is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void cleanup()
    {
        window.reset(); // closes a preview that is left
        // Message boxes are top-level and outlive the window. Closing them keeps a later case's
        // search for a visible box from finding an old one.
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
        QVERIFY(!player().isSetUp()); // SDL waits for the first preview
        // A flag left by an earlier preview's end must not end this one at once.
        player().setFinished(true);
        play();
        QVERIFY(player().isSetUp());
        QVERIFY(playingLook());
        // position() is the player's own clock. The label and slider follow it only at the
        // window's next poll, hence the separate wait below.
        QTRY_VERIFY_WITH_TIMEOUT(position() >= 1.0, 15000);
        // Either second is accepted, since the poll may update the label just before or just after
        // 2 s.
        QTRY_VERIFY_WITH_TIMEOUT(ui().labelTime->text().startsWith("00:00:01")
                                     || ui().labelTime->text().startsWith("00:00:02"),
                                 5000);
        QVERIFY2(ui().labelTime->text().endsWith(" / 00:00:04"), qPrintable(ui().labelTime->text()));
        // At 1 to 2 s into a 4 s clip the slider sits near 25 to 50; the range 25..75 leaves room
        // for the poll's delay.
        QVERIFY2(ui().horizontalSlider->value() >= 25 && ui().horizontalSlider->value() <= 75,
                 qPrintable(QString::number(ui().horizontalSlider->value())));
        if (pauseFirst) {
            QTest::mouseClick(ui().PauseButton, Qt::LeftButton);
            QVERIFY(ui().PlayButton->isVisible() && !ui().PauseButton->isVisible() && !ui().StopButton->isEnabled());
            QVERIFY(player().paused());
            const double pausedAt = position();
            // 300 ms spans several frame times at 25 a second, yet a paused clock must move less
            // than 0.1 s in it.
            QTest::qWait(300);
            QVERIFY2(qAbs(position() - pausedAt) < 0.1, qPrintable(QString("%1 %2").arg(pausedAt).arg(position())));
        }
        // The slot is called directly because in the paused row the Stop button is disabled and a
        // click would not reach it.
        window->on_StopButton_clicked();
        // The label resets inside the slot, so it is compared at once, while the rewind and the
        // slider are awaited below.
        QCOMPARE(ui().labelTime->text(), QString("00:00:00 / 00:00:04"));
        QVERIFY(stoppedLook());
        // Rewound to the start and held there, paused.
        QTRY_VERIFY_WITH_TIMEOUT(ui().horizontalSlider->value() == 0 && player().paused() && position() < 0.5, 5000);
        const double heldAt = position();
        QTest::qWait(300);
        // Held for 300 ms, as in the paused row: a rewound preview must not run on.
        QVERIFY2(qAbs(position() - heldAt) < 0.1, qPrintable(QString("%1 %2").arg(heldAt).arg(position())));
        clearList();
        // Clearing the list ends the preview, and serving() must drop within 2 s.
        QTRY_VERIFY_WITH_TIMEOUT(!player().serving(), 2000);
    }

    void thePreviewEndsAtTheEndOfTheFile()
    {
        addRow(colourClip());
        makeCurrent(0);
        play(); // returns with the preview running
        // The position poll sees the end and stops the preview (rewound, paused).
        double furthest = 0;
        // The comma operator records the furthest position on every try before testing the look.
        // By the time the stopped look shows, the position has already been rewound.
        QTRY_VERIFY_WITH_TIMEOUT((furthest = qMax(furthest, position()), stoppedLook()), 30000);
        // Passing 3 s of the 4 s clip shows the preview ran to near its end rather than stopping
        // early.
        QVERIFY2(furthest > clipSeconds - 1.0, qPrintable(QString::number(furthest)));
        QCOMPARE(ui().labelTime->text(), QString("00:00:00 / 00:00:04"));
        QCOMPARE(ui().horizontalSlider->value(), 0);
    }

    void everyNewFrameImageIsPaintedAndNothingElse()
    {
        // 100 pictures a second: a fixed repaint cycle of 30 ms would paint at most a third of
        // them. A loaded machine may merge a few repaints, never most of them.
        const QString clip = makeMedia("fast.avi", {"-f", "lavfi", "-i", "testsrc2=s=160x120:r=100:d=3", "-c:v",
                                                    "mpeg4", "-q:v", "3"});
        QVERIFY(!clip.isEmpty());
        addRow(clip, "3");
        makeCurrent(0);
        // framesMade counts across previews, so only the difference from this point is used.
        const uint64_t madeBefore = player().framesMade();
        play();
        QTRY_VERIFY_WITH_TIMEOUT(stoppedLook(), 30000); // played to its end
        const uint64_t made = player().framesMade() - madeBefore;
        // 3 s at 100 pictures a second gives about 300. At least 100 must be made, and at least
        // half of those made must be painted.
        QVERIFY2(made >= 100, qPrintable(QString::number(made)));
        QVERIFY2(player().framesPainted() * 2 >= made,
                 qPrintable(QString("%1 of %2").arg(player().framesPainted()).arg(made)));
        // Once the preview has ended, the window keeps its last picture and paints no more.
        clearList();
        QTest::qWait(100);
        int paints = 0;
        // Counts paint events on the window. The filter returns false, so every paint still goes
        // through.
        struct PaintCounter : QObject {
            int &count;
            explicit PaintCounter(int &c) : count(c) {}
            bool eventFilter(QObject *, QEvent *event) override
            {
                // The comparison adds as 0 or 1.
                count += event->type() == QEvent::Paint;
                return false;
            }
        } counter(paints);
        window->installEventFilter(&counter);
        QTest::qWait(500);
        window->removeEventFilter(&counter);
        QCOMPARE(paints, 0);
    }

    void draggingTheSliderSeeks()
    {
        addRow(colourClip());
        makeCurrent(0);
        play();
        QTRY_VERIFY_WITH_TIMEOUT(position() >= 0.3, 15000);
        // The slots are called in a drag's order. Press must pause, and release must play again.
        // The moved value of 50 on the 4 s clip aims at about 2 s, which is checked by the
        // position reaching 2.0 while staying under 3.9.
        window->on_horizontalSlider_sliderPressed();
        QVERIFY(player().paused());
        // setValue comes first so the slider's own value matches what sliderMoved reports.
        ui().horizontalSlider->setValue(50);
        window->on_horizontalSlider_sliderMoved(50);
        window->on_horizontalSlider_sliderReleased();
        QVERIFY(!player().paused());
        QTRY_VERIFY_WITH_TIMEOUT(position() >= 2.0, 5000);
        QVERIFY2(position() < 3.9, qPrintable(QString::number(position())));
        QTRY_VERIFY_WITH_TIMEOUT(ui().labelTime->text().startsWith("00:00:02")
                                     || ui().labelTime->text().startsWith("00:00:03"),
                                 5000);
        clearList();
    }

    // With the mouse on the handle: a click leaves a paused preview paused; a drag runs it
    // from the first move, and the list's idle refresh under the drag leaves it running, so it
    // ends paused at the picture the seek landed on (the key frame before the handle's time
    // in a clip with a key frame every 10 s), and the handle then moves to that picture's time.
    void draggingAPausedPreviewLeavesItPausedAtTheNewPosition()
    {
        const int seconds = 60;
        // -g 250 at 25 pictures a second puts a key frame every 10 s, so a seek lands on a
        // multiple of 10 s before the handle's time.
        const QString clip = makeMedia("sparse-keys.avi",
                                       {"-f", "lavfi", "-i", QString("testsrc=s=160x120:r=25:d=%1").arg(seconds),
                                        "-f", "lavfi", "-i", QString("sine=f=440:d=%1").arg(seconds), "-c:v",
                                        "mpeg4", "-g", "250", "-q:v", "5", "-c:a", "mp2", "-shortest"});
        QVERIFY(!clip.isEmpty());
        addRow(clip, QString::number(seconds));
        makeCurrent(0);
        play();
        QTRY_VERIFY_WITH_TIMEOUT(position() >= 0.3, 15000);
        window->on_PauseButton_clicked();
        QVERIFY(player().paused());
        QSlider *slider = ui().horizontalSlider;
        const double pausedAt = position();

        // A press and release on the handle's centre with no move is a click. The slider goes down
        // and up, and the preview must stay paused.
        QPoint at = sliderHandle().center();
        QTest::mousePress(slider, Qt::LeftButton, {}, at);
        QVERIFY(slider->isSliderDown());
        QTest::mouseRelease(slider, Qt::LeftButton, {}, at);
        QVERIFY(player().paused());
        // checkTimer is the list's idle refresh, called by hand to show it does not restart a
        // paused preview.
        window->checkTimer();
        QVERIFY(player().paused());

        at = sliderHandle().center();
        QTest::mousePress(slider, Qt::LeftButton, {}, at);
        // 25 of 100 on the 60 s clip aims at 15 s, and the first move already sets the preview
        // running.
        moveHeldHandle(at, 25);
        QVERIFY(!player().paused());
        window->checkTimer(); // the idle refresh ticks under the drag
        // 24 aims at 14.4 s, whose key frame before it is at 10 s, so the landed position reaches
        // at least 9.5.
        moveHeldHandle(at, 24);
        QTRY_VERIFY_WITH_TIMEOUT(position() >= 9.5, 15000);
        QTest::mouseRelease(slider, Qt::LeftButton, {}, at);
        // Releasing after a drag that ran the preview pauses it again.
        QVERIFY(player().paused());
        window->checkTimer();
        // Held again before the next poll: the handle stays under the mouse.
        QTest::mousePress(slider, Qt::LeftButton, {}, at);
        // scanTimer is the position poll. While the slider is held down it must leave the handle
        // at 24.
        window->scanTimer();
        QCOMPARE(slider->value(), 24);
        QTest::mouseRelease(slider, Qt::LeftButton, {}, at);
        window->scanTimer();
        QVERIFY(player().paused());
        QVERIFY(ui().PlayButton->isVisible() && !ui().StopButton->isEnabled());
        // The label and the handle show the time of the picture it was dropped on.
        QTRY_COMPARE(ui().labelTime->text().left(8), QTime(0, 0).addSecs(int(position())).toString("hh:mm:ss"));
        const double droppedAt = position();
        QVERIFY2(droppedAt >= 9.5 && droppedAt < 14 && droppedAt > pausedAt,
                 qPrintable(QString("%1 %2").arg(pausedAt).arg(droppedAt)));
        // The handle follows the picture's time. For example, a drop at 10.2 s of 60 s gives
        // 10.2×100/60 = 17.
        QCOMPARE(slider->value(), int(droppedAt * 100 / seconds));
        clearList();
    }

    void eachSnapshotFormatSetsItsExtensionAndJpegQuality_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<int>("quality");
        const int kept = 75; // the quality before the choice: only the JPEG entries set one
        QTest::newRow("TIFF") << 0 << "TIFF" << ".tiff" << kept;
        QTest::newRow("BMP") << 1 << "BMP" << ".bmp" << kept;
        QTest::newRow("PNG") << 2 << "PNG" << ".png" << kept;
        QTest::newRow("JPG high") << 3 << "JPG(High Quality)" << ".jpg" << 100;
        QTest::newRow("JPG standard") << 4 << "JPG(Standard Quality)" << ".jpg" << 90;
        QTest::newRow("JPG low") << 5 << "JPG(Low Quality)" << ".jpg" << 60;
    }
    void eachSnapshotFormatSetsItsExtensionAndJpegQuality()
    {
        QFETCH(int, index);
        QFETCH(QString, text);
        QFETCH(QString, ext);
        QFETCH(int, quality);
        // All three values are reset so that one left over from an earlier row cannot pass for the
        // one this action sets.
        window->snapshotExt.clear();
        window->snapshotFormatIndex = -1;
        player().setSnapshotJpegQuality(75);
        // value() gives null for a missing index, which the next check catches instead of
        // dereferencing it.
        QAction *format = window->snapshotFormatMenu->actions().value(index);
        QVERIFY(format);
        QCOMPARE(format->text(), text);
        format->trigger();
        QCOMPARE(window->snapshotExt, ext);
        QCOMPARE(window->snapshotFormatIndex, index);
        QCOMPARE(player().snapshotJpegQuality(), quality);
        QVERIFY(format->isChecked());
    }

    void snapshotsHaveTheFramesSizeAndContent()
    {
        addRow(colourClip());
        makeCurrent(0);
        QTemporaryDir snaps;
        window->snapshotFolder = snaps.path(); // no trailing separator
        play();
        // Captures start only once frameImageBytes() is non-negative.
        QTRY_VERIFY_WITH_TIMEOUT(player().frameImageBytes() >= 0, 15000);
        // Each entry picks a format and names the file the following capture must write. Numbering
        // is per extension, so the second BMP is pic1.bmp while PNG and JPG start at 0.
        const std::vector<std::pair<void (MainWindow::*)(), QString>> formats{
            {&MainWindow::setbmp, "pic0.bmp"}, {&MainWindow::setpng, "pic0.png"}, {&MainWindow::setjpgL, "pic0.jpg"},
            {&MainWindow::setbmp, "pic1.bmp"}};
        for (const auto &format : formats) {
            (window.get()->*format.first)();
            QTest::mouseClick(ui().captureButton, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!QImage(snaps.filePath(format.second)).isNull(), 5000);
        }
        // setjpgL was the last JPEG choice, and it leaves the quality at 60.
        QCOMPARE(player().snapshotJpegQuality(), 60);
        // A dangling link takes its name: nothing is written through it.
        QVERIFY(QFile::link(snaps.filePath("elsewhere.bmp"), snaps.filePath("pic2.bmp")));
        QTest::mouseClick(ui().captureButton, Qt::LeftButton);
        // The link already holds the name pic2.bmp, so the capture writes pic3.bmp and the link's
        // target is never created.
        QTRY_VERIFY_WITH_TIMEOUT(!QImage(snaps.filePath("pic3.bmp")).isNull(), 5000);
        QVERIFY(!QFileInfo::exists(snaps.filePath("elsewhere.bmp")));
        for (const auto &format : formats) {
            const QImage shot(snaps.filePath(format.second));
            // Snapshots keep the frame's own 320x240, not the box's size.
            QCOMPARE(shot.size(), QSize(320, 240));
            QVERIFY2(near(shot.pixelColor(160, 120), clipColour), qPrintable(format.second));
        }
        // The box shows the frame fitted to its width (4:3 is wider than the box), on black.
        const QImage painted = window->grab().toImage();
        // (690, 257) is near the box's centre. A 4:3 frame in the 297x237 box spans y 146.5 to
        // 369.25, so (543, 148) is just inside its top-left, (543, 140) lies in the black bar
        // above it, and (838, 374) lies in the bar below.
        QVERIFY(near(painted.pixelColor(542 + 148, 139 + 118), clipColour));
        QVERIFY(near(painted.pixelColor(543, 148), clipColour));
        QCOMPARE(painted.pixelColor(543, 140), QColor(Qt::black));
        QCOMPARE(painted.pixelColor(838, 374), QColor(Qt::black));
        // A save into a missing folder fails quietly; the next capture logs it.
        window->snapshotFolder = snaps.filePath("missing");
        // Waiting two more frames gives the first capture's save into the missing folder time to
        // finish before the second capture logs its outcome.
        const uint64_t before = player().framesMade();
        window->on_captureButton_clicked();
        QTRY_VERIFY_WITH_TIMEOUT(player().framesMade() > before + 1, 5000);
        window->on_captureButton_clicked();
        QVERIFY(!QFileInfo::exists(snaps.filePath("missing")));
        const QStringList log = ui().textEdit->toPlainText().split('\n');
        // The last two log lines are the frame's byte count, 320×240×3 = 230400 at three bytes a
        // pixel, and false for the failed save.
        QCOMPARE(log.value(log.size() - 2), QString::number(320 * 240 * 3));
        QCOMPARE(log.last(), QString("false"));
        clearList();
    }

    void soundOnlyFilesShowTheSpectrum()
    {
        addRow(soundOnlyClip());
        makeCurrent(0);
        play();
        // A file without video still has to produce a frame image, so this wait passes only if one
        // is made for the sound.
        QTRY_VERIFY_WITH_TIMEOUT(player().frameImageBytes() >= 0, 15000);
        clearList();
    }

    void playDuringAPreviewReplacesIt()
    {
        addRow(colourClip());
        makeCurrent(0);
        play();
        QTRY_VERIFY_WITH_TIMEOUT(position() >= 1.0, 15000);
        play(); // the first preview is closed, the second starts from the beginning
        // Checked straight after Play returns: the replacement starts near 0, not at the 1 s or
        // more the old preview had reached.
        QVERIFY2(position() < 0.5, qPrintable(QString::number(position())));
        QTRY_VERIFY_WITH_TIMEOUT(position() >= 0.3 && playingLook(), 15000);
        clearList();
        QTRY_VERIFY_WITH_TIMEOUT(!player().serving(), 2000);
    }

    void theSnapshotMenuPausesAPlayingPreviewAndPlaysItAgain()
    {
        addRow(colourClip());
        makeCurrent(0);
        play();
        QTRY_VERIFY_WITH_TIMEOUT(position() >= 1.0, 15000);
        bool pausedWhileOpen = false, menuShown = false;
        // The timer fires inside the menu's own event loop, because the slot below does not return
        // while the menu is open.
        QTimer::singleShot(300, [&] {
            QWidget *menu = QApplication::activePopupWidget();
            menuShown = menu != nullptr;
            pausedWhileOpen = player().paused();
            if (menu)
                menu->close();
        });
        window->on_setCaptureButton_pressed(); // returns when the menu closes, playing again
        QVERIFY(menuShown);
        QVERIFY(pausedWhileOpen);
        QVERIFY(playingLook() && !player().paused());
        // Under 0.8 s after having passed 1 s: the preview plays again from near the start.
        QVERIFY2(position() < 0.8, qPrintable(QString::number(position())));
        QTRY_VERIFY_WITH_TIMEOUT(position() >= 0.3, 15000);
        clearList();
    }

    void theSettingsDialogPausesAPlayingPreviewAndPlaysItAgain_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("Cancel") << false;
        // The row has no script: the settings are applied, its parameters cannot be.
        QTest::newRow("OK, the script cannot be read") << true;
    }
    void theSettingsDialogPausesAPlayingPreviewAndPlaysItAgain()
    {
        QFETCH(bool, accept);
        addRow(colourClip());
        makeCurrent(0);
        play();
        QTRY_VERIFY_WITH_TIMEOUT(position() >= 1.0, 15000);
        bool pausedWhileOpen = false, dialogShown = false, leftOpen = false;
        double pausedAt = -1;
        // A zero delay still fires inside the dialog's event loop, because the slot below returns
        // only when the dialog closes.
        QTimer::singleShot(0, [&] {
            dialogShown = window->settingsDialog().isVisible();
            pausedWhileOpen = player().paused();
            pausedAt = position();
            if (accept)
                window->settingsDialog().accept();
            else
                window->settingsDialog().reject();
            // A value it refused keeps it open: end it, so the test fails instead of waiting.
            if ((leftOpen = window->settingsDialog().isVisible()))
                window->settingsDialog().reject();
        });
        window->on_SettingButton_clicked(); // returns when the dialog closes
        QVERIFY2(!leftOpen, "the settings dialog refused its values and stayed open");
        QVERIFY(dialogShown);
        QVERIFY(pausedWhileOpen);
        // Played again from the start once the dialog has gone.
        QTRY_VERIFY_WITH_TIMEOUT(playingLook() && !player().paused(), 15000);
        // Below the position where it paused, so it restarted rather than resumed.
        QVERIFY2(position() < pausedAt, qPrintable(QString::number(position())));
        QTRY_VERIFY_WITH_TIMEOUT(position() >= 0.3, 15000);
        clearList();
    }

    void removingTheRowEndsThePreview()
    {
        addRow(colourClip());
        addRow(colourClip());
        addRow(colourClip());
        makeCurrent(1);
        play();
        QTRY_VERIFY_WITH_TIMEOUT(position() >= 0.3, 15000);
        // Removing the current row while it plays ends the preview inside the slot, so the checks
        // follow at once.
        window->on_actionRemove_del_triggered();
        QVERIFY(!player().exists());
        QVERIFY(!player().running());
        QVERIFY(!player().serving());
        QCOMPARE(ui().treeWidget->topLevelItemCount(), 2);

        // Play on the row that is current now previews it; the removal's stop is over.
        play();
        // The label reaching 00:00:01 shows that the new preview runs and that the window's poll
        // follows it.
        QTRY_VERIFY_WITH_TIMEOUT(ui().labelTime->text().startsWith("00:00:01"), 15000);
        QVERIFY(player().serving());
        clearList();
    }

    void aDamagedFileEndsInTheStoppedLookWithItsMessage()
    {
        const QString damaged = scratch.filePath("damaged.avi");
        QFile file(damaged);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 4096 bytes of 'x' form no container that opens as media.
        file.write(QByteArray(4096, 'x'));
        file.close();
        addRow(damaged);
        makeCurrent(0);
        play();
        QTRY_VERIFY_WITH_TIMEOUT(!player().serving(), 15000);
        QVERIFY(stoppedLook());
        QMessageBox *box = nullptr;
        // The lambda is called in place, so each try of the wait runs the search over the
        // top-level widgets again.
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     for (QWidget *top : QApplication::topLevelWidgets())
                                         if (auto *b = qobject_cast<QMessageBox *>(top); b && b->isVisible())
                                             box = b;
                                     return box != nullptr;
                                 })(),
                                 5000);
        QVERIFY2(box->text().contains("damaged.avi") && box->text().contains("could not"), qPrintable(box->text()));
        QCOMPARE(ui().treeWidget->topLevelItemCount(), 1);
        QVERIFY(!player().exists());
        // The blank picture that preview wrote goes with the window all the same.
        QVERIFY(QFileInfo::exists("acd.bmp"));
        // Otherwise closing the last window would quit the application before the remaining cases
        // run.
        qApp->setQuitOnLastWindowClosed(false);
        window->close();
        QVERIFY(!QFileInfo::exists("acd.bmp"));
    }

    // A missing or damaged engine module: Play shows why and the window stays stopped.
    void withoutItsEngineThePreviewSaysSoAndStaysStopped_data()
    {
        QTest::addColumn<QByteArray>("moduleBytes");
        QTest::newRow("missing") << QByteArray();
        // A file that starts like an ELF object and holds nothing more, so loading it fails.
        QTest::newRow("not a library") << QByteArray("\x7f" "ELF but no more");
    }
    void withoutItsEngineThePreviewSaysSoAndStaysStopped()
    {
        QFETCH(QByteArray, moduleBytes);
        // The name carries the byte count, 0 or 16, so the two rows use different paths, and the
        // path for the missing row is never written.
        const QString module = scratch.filePath("engine-" + QString::number(moduleBytes.size()) + ".so");
        if (!moduleBytes.isEmpty()) {
            QFile file(module);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(moduleBytes);
        }
        // The override applies to the next Play only. It is cleared right after, so later cases
        // load the real module.
        PreviewPlayer::setModulePath(module);
        addRow(colourClip());
        makeCurrent(0);
        window->on_PlayButton_clicked();
        PreviewPlayer::setModulePath(QString());
        QVERIFY(!player().isSetUp());
        QVERIFY(!player().exists() && !player().serving());
        QVERIFY(stoppedLook());
        QMessageBox *box = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *b = qobject_cast<QMessageBox *>(top); b && b->isVisible())
                box = b;
        QVERIFY(box);
        QVERIFY2(box->text().contains("preview engine") && box->text().contains(module), qPrintable(box->text()));
        QCOMPARE(ui().treeWidget->topLevelItemCount(), 1);
        // Play again reports the same outcome without trying anew.
        box->close();
        window->on_PlayButton_clicked();
        QVERIFY(!player().isSetUp() && stoppedLook());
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
        // Next or Previous with no preview leaves keepPlayerAtEnd set. The next case shows that
        // during a preview it ends up false.
        QVERIFY(window->keepPlayerAtEnd);
        QVERIFY(playingLook()); // nothing has played: the look of Next stays
    }

    void nextDuringAPreviewStopsItAndPlayPreviewsTheNewRow()
    {
        addRow(colourClip());
        addRow(colourClip());
        makeCurrent(0);
        play();
        QTRY_VERIFY_WITH_TIMEOUT(position() >= 0.5, 15000);
        QTest::mouseClick(ui().NextButton, Qt::LeftButton);
        // Next during a preview stops it and moves the current row. The new row plays only on the
        // Play click.
        QVERIFY(stoppedLook() && !window->keepPlayerAtEnd);
        QCOMPARE(ui().treeWidget->currentIndex().row(), 1);
        QTest::mouseClick(ui().PlayButton, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(playingLook() && !player().paused() && position() > 0.2, 15000);
        clearList();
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
        // Both buttons are enabled first, so a disabled result can only come from
        // updatePrevNextButtons.
        ui().PreviousButton->setEnabled(true);
        ui().NextButton->setEnabled(true);
        window->updatePrevNextButtons();
        QCOMPARE(ui().PreviousButton->isEnabled(), previous);
        QCOMPARE(ui().NextButton->isEnabled(), next);
    }

    void volumeAndMuteReachThePlayer()
    {
        // The slider's value reaches the player unchanged, 64 as 64 and later 128 as 128.
        ui().volumeHSlider->setValue(64);
        QCOMPARE(player().volume(), 64);
        QTest::mouseClick(ui().MuteButton, Qt::LeftButton);
        // Mute sets 0 and disables the slider. Unmute must then restore the earlier 64, not a
        // default.
        QCOMPARE(player().volume(), 0);
        QVERIFY(!ui().volumeHSlider->isEnabled());
        QVERIFY(ui().unMuteButton->isVisible() && !ui().MuteButton->isVisible());
        QTest::mouseClick(ui().unMuteButton, Qt::LeftButton);
        QCOMPARE(player().volume(), 64);
        QVERIFY(ui().volumeHSlider->isEnabled());
        ui().volumeHSlider->setValue(128);
        QCOMPARE(player().volume(), 128);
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
        // The file dialog runs inside setSnapshotFolder, so the timer acts on it while that call
        // waits.
        QTimer::singleShot(300, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            title = modal ? modal->windowTitle() : QString();
            // Only a QFileDialog is pointed at the chosen folder. Accepting then returns that
            // folder, while rejecting leaves the old one.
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
        // A chosen folder is stored with a trailing slash. A cancelled choice keeps the folder as
        // it was.
        const QString expected = accept ? chosen.path() + "/" : before;
        QCOMPARE(window->snapshotFolder, expected);
        if (accept)
            QCOMPARE(QSettings("nowfolder.ini", QSettings::IniFormat).value("/config/Snapshot").toString(), expected);
        QCOMPARE(QFileInfo::exists("nowfolder.ini"), accept);
        // The working folder goes back to the program folder before the folder is opened and
        // before the next case.
        QDir::setCurrent(programFolder.path());
        window->openSnapshotFolder();
        // The last entry of the recording opener, or an empty string if nothing was opened, must
        // be the expected folder.
        QCOMPARE(folders.opened.value(folders.opened.size() - 1), expected);
    }

    void closingAfterAPreviewClosesThePlayerWithoutEnding()
    {
        addRow(colourClip());
        makeCurrent(0);
        qApp->setQuitOnLastWindowClosed(false); // the runner goes on after this window
        play();
        QTRY_VERIFY_WITH_TIMEOUT(position() >= 0.3, 15000);
        window->on_StopButton_clicked();
        window->close();
        QVERIFY(!player().exists());
        QVERIFY(!player().running());
        QVERIFY(!player().serving());
        // The preview's picture file acd.bmp must be gone once the window has closed.
        QVERIFY(!QFileInfo::exists("acd.bmp"));
        QVERIFY(!window->isVisible());
    }

    // A source that no longer answers (a pipe nobody writes: the preview's reading thread waits
    // in its open) holds neither the next Play nor the window's close.
    void aSourceThatStopsAnsweringHoldsNeitherPlayNorClose()
    {
        const QByteArray pipe = QFile::encodeName(scratch.filePath("silent.avi"));
        // A FIFO with no writer: opening it for reading waits until a writer opens it.
        QVERIFY(::mkfifo(pipe.constData(), 0600) == 0);
        addRow(QFile::decodeName(pipe));
        addRow(colourClip());
        makeCurrent(0);
        play();
        QTRY_VERIFY_WITH_TIMEOUT(player().running(), 15000);
        window->on_StopButton_clicked();
        makeCurrent(1);
        play(); // leaves the waiting preview to its thread
        double furthest = 0;
        // The same furthest-position check as above: the second row must play to near its end
        // while a thread still waits on the pipe.
        QTRY_VERIFY_WITH_TIMEOUT((furthest = qMax(furthest, position()), stoppedLook()), 30000);
        QVERIFY2(furthest > clipSeconds - 1.0, qPrintable(QString::number(furthest)));

        makeCurrent(0);
        // Previewing the pipe again leaves a second thread waiting in the same open.
        play();
        QTRY_VERIFY_WITH_TIMEOUT(player().running(), 15000);
        window->on_StopButton_clicked();
        qApp->setQuitOnLastWindowClosed(false);
        window->close();
        QVERIFY(!player().exists() && !player().running() && !player().serving());
        QVERIFY(!QFileInfo::exists("acd.bmp"));
        QVERIFY(!window->isVisible());
        // A writer that comes and goes lets both waiting opens go on to the end of the file.
        const int writer = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
        // A non-blocking open for writing succeeds only while the pipe has a reader, and the
        // threads waiting in their opens count as readers.
        QVERIFY(writer >= 0);
        ::close(writer);
        ::unlink(pipe.constData());
    }
};

// QTEST_MAIN makes a full QApplication, which the widgets need, where the other files use
// QTEST_GUILESS_MAIN.
QTEST_MAIN(PreviewWindowTest)
#include "test_preview_window.moc"
