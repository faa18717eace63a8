#include "app/skinneddialog.h"

#include <QMouseEvent>

SkinnedDialog::SkinnedDialog(WindowKind windowKind, const QString &picturePath, QWidget *parent)
    : QDialog(parent)
    , kind(windowKind)
    , picture(picturePath)
    , dragOrigin(0, 0)
{
    // Set before the form's widgets exist: changing the window flags later re-polishes
    // every widget of the form under the application's style sheet.
    setWindowFlags(Qt::FramelessWindowHint);
}

void SkinnedDialog::finishSkinnedForm()
{
    applySkin();
}

void SkinnedDialog::setSkinPicture(const QString &picturePath)
{
    if (picturePath == picture && applied)
        return;
    picture = picturePath;
    applySkin();
}

void SkinnedDialog::applySkin()
{
    applied = applyWindowSkin(this, picture, true);
}

void SkinnedDialog::showEvent(QShowEvent *event)
{
    if (!applied)
        applySkin();
    QDialog::showEvent(event);
}

void SkinnedDialog::mousePressEvent(QMouseEvent *event)
{
    rememberDragOrigin(dragOrigin, event);
}

void SkinnedDialog::mouseMoveEvent(QMouseEvent *event)
{
    dragWindow(this, kind, dragOrigin, event);
}
