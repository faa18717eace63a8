// Image-format plug-ins wait until the program's first window has painted. Plug-ins are made
// once per process: the first case runs before this process reads any picture.
#include "app/startupqt.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

namespace {

bool imagePluginMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

QImage solid(const QColor &colour, int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

class StartupQtTest final : public QObject
{
    Q_OBJECT

private slots:
    // The start's pictures (a background and a style sheet's sub-control picture, read while
    // painting) are read without any image-format plug-in; once the window has painted, the
    // paths are back and a snapshot format that needs its plug-in works.
    void picturesOfTheStartAreReadWithoutPlugins()
    {
        QVERIFY(!imagePluginMapped());
        const QStringList paths = QCoreApplication::libraryPaths();
        QTemporaryDir dir;
        const QString arrow = dir.filePath(QStringLiteral("arrow.png"));
        const QString back = dir.filePath(QStringLiteral("back.png"));

        startupqt::DeferredPlugins plugins;
        QVERIFY(plugins.active());
        QVERIFY(solid(Qt::red, 12).save(arrow, "PNG"));
        QVERIFY(solid(Qt::blue, 64).save(back, "PNG"));
        QWidget window;
        window.resize(200, 60);
        auto *combo = new QComboBox(&window);
        combo->setGeometry(10, 10, 180, 40);
        window.setStyleSheet(QStringLiteral("QWidget{background-image:url(%1);}"
                                            "QComboBox::drop-down{border:none;width:30px;}"
                                            "QComboBox::down-arrow{image:url(%2);}")
                                 .arg(back, arrow));
        window.show();
        plugins.restoreAfterFirstPaint(&window, 600000);
        QTRY_VERIFY(!plugins.active());
        QCOMPARE(QCoreApplication::libraryPaths(), paths);
        QVERIFY(!imagePluginMapped());

        // Both pictures were read: the window shows the blue background and the red arrow.
        const QImage shown = window.grab().toImage();
        QCOMPARE(shown.pixelColor(2, 2), QColor(Qt::blue));
        bool arrowShown = false;
        for (int y = 10; y < 50 && !arrowShown; ++y)
            for (int x = 150; x < 190 && !arrowShown; ++x)
                arrowShown = shown.pixelColor(x, y) == QColor(Qt::red);
        QVERIFY(arrowShown);

        const QString snapshot = dir.filePath(QStringLiteral("snapshot.jpg"));
        QVERIFY(solid(Qt::green, 16).save(snapshot, "JPG"));
        QCOMPARE(QImageReader(snapshot).format(), QByteArray("jpeg"));
        QVERIFY(imagePluginMapped());
    }

    // A window that is never painted does not keep the plug-ins away for good.
    void pluginsReturnAtTheLatestWithoutAPaint()
    {
        const QStringList paths = QCoreApplication::libraryPaths();
        startupqt::DeferredPlugins plugins;
        QVERIFY(QCoreApplication::libraryPaths().isEmpty());
        QWidget hidden;
        plugins.restoreAfterFirstPaint(&hidden, 10);
        QTRY_VERIFY(!plugins.active());
        QCOMPARE(QCoreApplication::libraryPaths(), paths);
    }
};

QTEST_MAIN(StartupQtTest)
#include "test_startupqt.moc"
