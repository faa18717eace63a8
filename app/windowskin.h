#pragma once

#include <QPoint>
#include <QString>

class QMouseEvent;
class QWidget;

// Every window of the program is frameless, painted with a skin picture from
// skins/default/ and shaped by the picture's transparent pixels.
enum class WindowKind {
    MainWindow,
    Splash,
    FileProperties,
    Settings,
    Progress,
    AddResult,
    DiskFull,
    Preferences,
    About,
    Exit,
};

// The skin step: the picture becomes the window's background brush and its mask
// the window's shape; dialogs also take the picture's size. A picture that is
// missing or cannot be loaded changes nothing (the window keeps its size and
// shape) and gives false.
bool applyWindowSkin(QWidget *window, const QString &picturePath, bool resizeToPicture);

// Whether a mouse move drags a window of this kind, given where the left button
// was pressed and where the pointer is now (both in window coordinates).
bool dragAllowed(WindowKind kind, QPoint pressPos, QPoint pointerPos);

// The two mouse handlers every draggable window shares.
void rememberDragOrigin(QPoint &dragOrigin, const QMouseEvent *event);
void dragWindow(QWidget *window, WindowKind kind, QPoint dragOrigin, const QMouseEvent *event);
