/*
 * Tests window skinning: the dragAllowed rules for where a press may start a window drag for each
 * WindowKind, how applyWindowSkin shapes and sizes a widget from a picture, and when SkinnedDialog
 * loads its picture. savePicture writes blue images with one transparent top-left pixel into the
 * current directory, so a mask that leaves out (0,0) shows that the alpha shaped the window.
 * SkinEvents counts palette changes, which the dialog test uses to tell whether a picture was
 * applied again.
 */
#include "app/skinneddialog.h"
#include "app/windowskin.h"

#include <QImage>
#include <QWidget>
#include <QtTest>

// Registered so that window kinds can fill a QTest data column.
Q_DECLARE_METATYPE(WindowKind)

namespace {
// A skinned dialog with an empty form.
class PlainSkinned final : public SkinnedDialog
{
public:
    explicit PlainSkinned(const QString &picture)
        : SkinnedDialog(WindowKind::About, picture)
    {
        // Finishing the form here makes skinApplied and the dialog's size meaningful right after
        // construction.
        finishSkinnedForm();
    }
};

// Counts the palette changes a widget receives.
class SkinEvents final : public QObject
{
public:
    int paletteChanges = 0;
    // Returns false so every event still reaches the dialog; the filter only counts.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::PaletteChange)
            ++paletteChanges;
        return false;
    }
};

// Returns an empty string if saving fails, and callers check for that before using the path.
QString savePicture(const QString &name, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    // One transparent corner pixel is enough for the mask to leave that point out.
    image.setPixelColor(0, 0, Qt::transparent);
    const QString path = QDir::current().filePath(name);
    return image.save(path) ? path : QString();
}
} // namespace

class TestWindowSkin final : public QObject
{
    Q_OBJECT
private slots:
    void dragRules_data()
    {
        QTest::addColumn<WindowKind>("kind");
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<bool>("drags");
        using K = WindowKind;
        // For MainWindow the caption band reaches down to y 25. A press near the caption buttons
        // at x 785 does not drag, and the pointer must stay within 99 pixels sideways of the
        // press, in either direction.
        QTest::newRow("main: caption") << K::MainWindow << QPoint(300, 10) << QPoint(350, 40) << true;
        QTest::newRow("main: caption bottom row") << K::MainWindow << QPoint(300, 25) << QPoint(300, 25) << true;
        QTest::newRow("main: below caption") << K::MainWindow << QPoint(300, 26) << QPoint(300, 26) << false;
        QTest::newRow("main: caption buttons") << K::MainWindow << QPoint(785, 10) << QPoint(785, 10) << false;
        QTest::newRow("main: pointer at 777") << K::MainWindow << QPoint(770, 10) << QPoint(777, 10) << true;
        QTest::newRow("main: 99 sideways") << K::MainWindow << QPoint(300, 10) << QPoint(399, 10) << true;
        QTest::newRow("main: 100 sideways") << K::MainWindow << QPoint(300, 10) << QPoint(400, 10) << false;
        QTest::newRow("main: 100 left") << K::MainWindow << QPoint(300, 10) << QPoint(200, 10) << false;
        QTest::newRow("splash never") << K::Splash << QPoint(10, 10) << QPoint(20, 10) << false;
        QTest::newRow("progress never") << K::Progress << QPoint(10, 10) << QPoint(20, 10) << false;
        // For FileProperties a press below the caption still drags when the pointer is at x 367 or
        // beyond, but not at 366.
        QTest::newRow("properties: caption") << K::FileProperties << QPoint(10, 25) << QPoint(10, 200) << true;
        QTest::newRow("properties: right grip") << K::FileProperties << QPoint(10, 200) << QPoint(367, 200) << true;
        QTest::newRow("properties: grip edge") << K::FileProperties << QPoint(10, 200) << QPoint(366, 200) << false;
        // Preferences drags with the pointer at x 520 but not at 518, and a press in the body with
        // the pointer still does not drag.
        QTest::newRow("preferences: right grip") << K::Preferences << QPoint(100, 30) << QPoint(520, 30) << true;
        QTest::newRow("preferences: body") << K::Preferences << QPoint(100, 30) << QPoint(100, 30) << false;
        QTest::newRow("preferences: grip edge") << K::Preferences << QPoint(100, 30) << QPoint(518, 30) << false;
        // The remaining kinds share one rule: a press at y 0 drags even with the pointer far off,
        // and a press at y 26 does not. Rows are named by the kind's number.
        for (K kind : {K::Settings, K::AddResult, K::DiskFull, K::About, K::Exit}) {
            const QByteArray name = QByteArray::number(static_cast<int>(kind));
            QTest::newRow(("plain caption " + name).constData()) << kind << QPoint(5, 0) << QPoint(900, 5) << true;
            QTest::newRow(("plain body " + name).constData()) << kind << QPoint(5, 26) << QPoint(900, 5) << false;
        }
    }
    void dragRules()
    {
        QFETCH(WindowKind, kind);
        QFETCH(QPoint, press);
        QFETCH(QPoint, pointer);
        QFETCH(bool, drags);
        QCOMPARE(dragAllowed(kind, press, pointer), drags);
    }

    // A picture with transparent corners shapes the window and sizes a dialog.
    void skinShapesAndSizes()
    {
        const QString path = savePicture(QStringLiteral("shape.png"), QSize(40, 30));
        QVERIFY(!path.isEmpty());
        QWidget window;
        window.resize(200, 100);
        // true lets the picture set the window size; with false the size stays 200 by 100, as the
        // next case shows.
        QVERIFY(applyWindowSkin(&window, path, true));
        QCOMPARE(window.size(), QSize(40, 30));
        QVERIFY(!window.mask().contains(QPoint(0, 0)));
        QVERIFY(window.mask().contains(QPoint(20, 15)));

        QWidget fixedWindow;
        fixedWindow.resize(200, 100);
        QVERIFY(applyWindowSkin(&fixedWindow, path, false));
        QCOMPARE(fixedWindow.size(), QSize(200, 100));
    }

    // A missing picture leaves the window as it was instead of shrinking it to nothing.
    void missingPictureKeepsWindow()
    {
        QWidget window;
        window.resize(280, 150);
        const QRegion shape(0, 0, 100, 100);
        window.setMask(shape);
        QVERIFY(!applyWindowSkin(&window, QStringLiteral("skins/default/absent.png"), true));
        QCOMPARE(window.size(), QSize(280, 150));
        // The mask set before the failed call must survive unchanged, not only the size.
        QCOMPARE(window.mask(), shape);
    }

    // The picture is loaded when the form is finished and again only when another
    // one is set: painting neither reloads it nor reshapes the window.
    void skinnedDialogSkinsOnce()
    {
        const QString first = savePicture(QStringLiteral("first.png"), QSize(40, 30));
        const QString second = savePicture(QStringLiteral("second.png"), QSize(50, 20));
        QVERIFY(!first.isEmpty() && !second.isEmpty());
        PlainSkinned dialog(first);
        QVERIFY(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(dialog.skinApplied());
        QCOMPARE(dialog.size(), QSize(40, 30));
        QVERIFY(!dialog.mask().contains(QPoint(0, 0)));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        // A picture that changes on disk shows whether painting loads it again.
        QCOMPARE(savePicture(QStringLiteral("first.png"), QSize(70, 45)), first);
        SkinEvents events;
        dialog.installEventFilter(&events);
        dialog.repaint();
        // The same path is not loaded again: the file on disk is now 70 by 45, yet the size stays
        // 40 by 30 and no palette change arrives.
        dialog.setSkinPicture(first);
        QCOMPARE(dialog.size(), QSize(40, 30));
        QCOMPARE(events.paletteChanges, 0);

        // A different path is loaded, which gives one palette change and the new 50 by 20 size.
        dialog.setSkinPicture(second);
        QCOMPARE(events.paletteChanges, 1);
        QCOMPARE(dialog.size(), QSize(50, 20));
        QCOMPARE(dialog.skinPicturePath(), second);
    }

    // A picture missing when the dialog is built is tried again when it is shown.
    void skinnedDialogRetriesMissingPicture()
    {
        const QString path = QDir::current().filePath(QStringLiteral("late.png"));
        QFile::remove(path);
        PlainSkinned dialog(path);
        QVERIFY(!dialog.skinApplied());
        QCOMPARE(savePicture(QStringLiteral("late.png"), QSize(60, 35)), path);
        // Showing the dialog triggers the retry, so skinApplied turns true and the dialog takes
        // the 60 by 35 size.
        dialog.show();
        QVERIFY(dialog.skinApplied());
        QCOMPARE(dialog.size(), QSize(60, 35));
    }
};

QTEST_MAIN(TestWindowSkin)
#include "test_windowskin.moc"
