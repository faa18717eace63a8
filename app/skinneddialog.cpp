#include "app/skinneddialog.h"

#include <QMouseEvent>

SkinnedDialog::SkinnedDialog(WindowKind windowKind, const QString &picturePath, QWidget *parent)
    : QDialog(parent)
    , kind(windowKind)
    , picture(picturePath)
    , dragOrigin(0, 0)
{
}

void SkinnedDialog::finishSkinnedForm()
{
    setWindowFlags(Qt::FramelessWindowHint);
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
