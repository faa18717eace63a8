#pragma once

#include "app/skinneddialog.h"

namespace Ui {
class exitDialog;
}

// Asks whether to quit while the file list still holds files. OK accepts;
// Cancel, the caption's close button and Escape reject.
class exitDialog : public SkinnedDialog
{
    Q_OBJECT

public:
    explicit exitDialog(QWidget *parent = nullptr);
    ~exitDialog() override;

private slots:
    void on_OKpushButton_clicked();
    void on_CancelpushButton_clicked();
    void on_closeButton_clicked();

private:
    Ui::exitDialog *ui;
};
