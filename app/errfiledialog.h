#pragma once

#include "app/skinneddialog.h"

#include <QStringList>

namespace Ui {
class errFiledialog;
}

// The add-result dialog: how many files were added and which could not be.
class errFiledialog : public SkinnedDialog
{
    Q_OBJECT

public:
    explicit errFiledialog(QWidget *parent = nullptr);
    ~errFiledialog() override;

    // "Total N file(s) be added in filelist."
    void setAddedCount(int count);
    // Appends each path as a line of plain text, then counts them in the error label.
    void setFailedFiles(const QStringList &files);
    // Empties the list of files.
    void clearErrorList();
    // The list's text, one file per line.
    QString failedFilesText() const;

private slots:
    void on_pushButtonCancel_clicked();
    void on_pushButtonOK_clicked();
    void on_closeButton_clicked();

private:
    Ui::errFiledialog *ui;
};
