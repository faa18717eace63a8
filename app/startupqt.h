#pragma once
// How the program sets Qt up for its start: what Qt would otherwise load for the first
// windows although the program never uses it.
//
//   startupqt::prepareApplication();                    // before the application object
//   SingleApplication app(argc, argv, key);
//   startupqt::DeferredPlugins plugins;                 // before the first window or picture
//   ... splash, check, skin, main window shown ...
//   plugins.restoreAfterFirstPaint(window, latestMs);

#include <QObject>
#include <QStringList>

class QWidget;

namespace startupqt {

// The main window's menu bar is hidden: it stays a widget of the window
// (Qt::AA_DontUseNativeMenuBar), so it is neither looked up nor shown as a desktop-wide menu
// bar. Call before the application object exists.
void prepareApplication();

// Qt makes every installed image-format plug-in (each with its libraries) the first time it
// reads a picture by file name with format detection, as it reads the style sheet's pictures.
// The program's own pictures are PNG and BMP, which Qt reads without plug-ins. While this
// object is active, Qt's plug-in folders are out of the library paths, so the start reads its
// pictures without making any plug-in; restoring puts the paths back, and the plug-ins (the
// snapshots' JPEG, TIFF and the others) are made when first needed. The windows made
// meanwhile get no OpenGL integration either: the program paints with Qt's raster engine only,
// and loading the OpenGL driver for the first window would cost more than the rest of it.
// Create it after the application object, before the first window or picture; it restores at
// the latest when it ends.
class DeferredPlugins final : public QObject
{
    Q_OBJECT

public:
    DeferredPlugins();
    ~DeferredPlugins() override;

    bool active() const { return deferring; }
    void restore();
    // Restores once `window` has finished its first paint (a style sheet's sub-control
    // pictures are read while painting), or `latestMs` from now when it is not painted.
    void restoreAfterFirstPaint(QWidget *window, int latestMs);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QStringList savedPaths;
    bool deferring = false;
    QWidget *watchedWindow = nullptr;
};

} // namespace startupqt
