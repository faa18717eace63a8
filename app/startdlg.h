#pragma once

#include "app/skinneddialog.h"

#include <QString>

namespace Ui {
class startdlg;
}

// The splash shown while the program checks its files. It cannot be dragged.
class startdlg : public SkinnedDialog
{
    Q_OBJECT

public:
    explicit startdlg(QWidget *parent = nullptr);
    ~startdlg() override;

    // Shows "Initializing: " and the name of the item being checked.
    void setMessage(const QString &name);
    QString message() const;

private:
    Ui::startdlg *ui;
};
