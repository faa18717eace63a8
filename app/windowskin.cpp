/*
 * Paints frameless windows from skin pictures and decides, by window kind, which mouse drags move
 * them. Press handlers store the press position with rememberDragOrigin. Move handlers pass that
 * position to dragWindow, which asks dragAllowed and moves the window so the pressed point stays
 * under the pointer.
 */
#include "app/windowskin.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

#include <cstdlib>

namespace {
constexpr int captionBottomY = 25;      // presses at y 0..25 grab the window
constexpr int mainWindowMaxDragX = 777; // right of this sit the caption buttons
constexpr int mainWindowMaxSideways = 99;
constexpr int filePropertiesGripX = 366;
constexpr int preferencesGripX = 518;
} // namespace

bool applyWindowSkin(QWidget *window, const QString &picturePath, bool resizeToPicture)
{
    const QPixmap picture(picturePath);
    if (picture.isNull())
        return false;
    QPalette palette;
    palette.setBrush(QPalette::All, QPalette::Window, QBrush(picture));
    window->setPalette(palette);
    if (resizeToPicture)
        window->resize(picture.size());
    // The window's shape follows the mask taken from the picture's transparent pixels.
    window->setMask(picture.mask());
    return true;
}

bool dragAllowed(WindowKind kind, QPoint pressPos, QPoint pointerPos)
{
    const bool inCaption = pressPos.y() <= captionBottomY;
    switch (kind) {
    case WindowKind::Splash:
    case WindowKind::Progress:
        return false;
    case WindowKind::MainWindow:
        // Example: pressed at (400, 10), the main window follows the pointer while the pointer's x
        // stays within 301 to 499, and never beyond x 777.
        return inCaption && std::abs(pressPos.x() - pointerPos.x()) <= mainWindowMaxSideways
            && pointerPos.x() <= mainWindowMaxDragX;
    case WindowKind::FileProperties:
        return inCaption || pointerPos.x() > filePropertiesGripX;
    case WindowKind::Preferences:
        return inCaption || pointerPos.x() > preferencesGripX;
    case WindowKind::Settings:
    case WindowKind::AddResult:
    case WindowKind::DiskFull:
    case WindowKind::About:
    case WindowKind::Exit:
        return inCaption;
    }
    return false;
}

void rememberDragOrigin(QPoint &dragOrigin, const QMouseEvent *event)
{
    // Only left-button presses update the origin; presses of other buttons leave the previous
    // origin in place.
    if (event->button() == Qt::LeftButton)
        dragOrigin = event->pos();
}

void dragWindow(QWidget *window, WindowKind kind, QPoint dragOrigin, const QMouseEvent *event)
{
    if (dragAllowed(kind, dragOrigin, event->pos()))
        window->move(event->globalPos() - dragOrigin);
}
