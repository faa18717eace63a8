#pragma once

#include "app/skinneddialog.h"

#include <QStringList>

namespace Ui {
class videoInfo;
}

// The file properties dialog: the source and target facts of the current row.
class videoInfo : public SkinnedDialog
{
    Q_OBJECT

public:
    explicit videoInfo(QWidget *parent = nullptr);
    ~videoInfo() override;

    // Fills the value labels from a row's information list (17 texts: roles 33
    // to 49 of its OriginalColumn). An empty frame rate (no video) empties its label.
    void setInfo(const QStringList &info);

    // Megabytes as the dialog shows them: hundredths truncated, "12.34MB" below
    // 1000 MB, otherwise hundredths of GB truncated ("0.97GB"); no number gives "0MB".
    static QString sizeText(const QString &megabytes);

private slots:
    void on_closeButton_clicked();
    void on_closePushButton_clicked();

private:
    Ui::videoInfo *ui;
};
