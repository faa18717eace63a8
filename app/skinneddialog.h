#pragma once

#include "app/windowskin.h"

#include <QDialog>
#include <QPoint>
#include <QString>

// A frameless dialog painted with a skin picture and shaped by its transparent
// pixels, dragged by the rule of its window kind.
//
// The picture is loaded, set as the background brush and turned into the window's
// mask once, when the form is finished (and again only when the picture changes);
// painting draws nothing of its own. A picture that could not be loaded is tried
// again the next time the dialog is shown.
class SkinnedDialog : public QDialog
{
    Q_OBJECT

public:
    SkinnedDialog(WindowKind kind, const QString &picturePath, QWidget *parent = nullptr);

    // Switches to another picture; the same path again changes nothing.
    void setSkinPicture(const QString &picturePath);
    QString skinPicturePath() const { return picture; }
    // Whether the current picture has been applied to the window.
    bool skinApplied() const { return applied; }

protected:
    // Called by each dialog once its form is built: the skin (the dialog takes the
    // picture's size). The dialog is frameless (the hint alone) from its construction.
    void finishSkinnedForm();

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void applySkin();

    WindowKind kind;
    QString picture;
    bool applied = false;
    QPoint dragOrigin;
};
