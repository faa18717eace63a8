#include "app/windowskin.h"

#include <QImage>
#include <QWidget>
#include <QtTest>

Q_DECLARE_METATYPE(WindowKind)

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
        QTest::newRow("properties: caption") << K::FileProperties << QPoint(10, 25) << QPoint(10, 200) << true;
        QTest::newRow("properties: right grip") << K::FileProperties << QPoint(10, 200) << QPoint(367, 200) << true;
        QTest::newRow("properties: grip edge") << K::FileProperties << QPoint(10, 200) << QPoint(366, 200) << false;
        QTest::newRow("preferences: right grip") << K::Preferences << QPoint(100, 30) << QPoint(520, 30) << true;
        QTest::newRow("preferences: body") << K::Preferences << QPoint(100, 30) << QPoint(100, 30) << false;
        QTest::newRow("preferences: grip edge") << K::Preferences << QPoint(100, 30) << QPoint(518, 30) << false;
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
        QImage image(40, 30, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        image.setPixelColor(0, 0, Qt::transparent);
        const QString path = QDir::current().filePath(QStringLiteral("shape.png"));
        QVERIFY(image.save(path));
        QWidget window;
        window.resize(200, 100);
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
        QCOMPARE(window.mask(), shape);
    }
};

QTEST_MAIN(TestWindowSkin)
#include "test_windowskin.moc"
