#pragma once

#include "app/skinneddialog.h"

namespace Ui {
class maxDriverDialog;
}

// The notice shown when a batch stops because the output disk is full: one
// sentence and OK. OK, the caption's close button and Escape end it.
class maxDriverDialog : public SkinnedDialog
{
    Q_OBJECT

public:
    explicit maxDriverDialog(QWidget *parent = nullptr);
    ~maxDriverDialog() override;

private slots:
    void on_pushButton_clicked();
    void on_closeButton_clicked();

private:
    Ui::maxDriverDialog *ui;
};
