/*
 * Keeps Qt from loading a desktop menu bar and plug-ins during start. DeferredPlugins empties the
 * library paths while it is active. restore puts the saved list back, and the first paint of the
 * watched window, a timer or the destructor can call it.
 */
#include "app/startupqt.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace startupqt {

void prepareApplication()
{
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
}

DeferredPlugins::DeferredPlugins()
    : savedPaths(QCoreApplication::libraryPaths())
    , deferring(true)
{
    QCoreApplication::setLibraryPaths(QStringList());
}

DeferredPlugins::~DeferredPlugins()
{
    restore();
}

void DeferredPlugins::restore()
{
    if (watchedWindow) {
        watchedWindow->removeEventFilter(this);
        watchedWindow = nullptr;
    }
    if (!deferring)
        return;
    // The flag is cleared first, so any later call from the timer, the filter's posted call or the
    // destructor returns early.
    deferring = false;
    QCoreApplication::setLibraryPaths(savedPaths);
}

void DeferredPlugins::restoreAfterFirstPaint(QWidget *window, int latestMs)
{
    if (!deferring)
        return;
    watchedWindow = window;
    window->installEventFilter(this);
    QTimer::singleShot(latestMs, this, &DeferredPlugins::restore);
}

bool DeferredPlugins::eventFilter(QObject *watched, QEvent *event)
{
    // The window's children paint after the window itself, in the same pass: restore once
    // the pass is over.
    if (watched == watchedWindow && event->type() == QEvent::Paint)
        QTimer::singleShot(0, this, &DeferredPlugins::restore);
    return QObject::eventFilter(watched, event);
}

} // namespace startupqt
