#pragma once

#include "app/skinneddialog.h"

#include <functional>
#include <memory>

class FolderOpener;

namespace Ui {
class preferenceDialog;
}

// The preferences: output and snapshot folders, the snapshot format, the
// automatic update check and what happens after a finished batch.
//
// Folders chosen with Browse, the update check's switch and its cycle are written
// to the settings file the moment they are chosen, whatever closes the dialog;
// the action after the batch is written on OK. The folders and the snapshot format
// reach the main window only through OK (the caller reads them back).
class preferenceDialog : public SkinnedDialog
{
    Q_OBJECT

public:
    // Picks a folder: (dialog, title, start folder) -> the folder, empty when none.
    using FolderChooser = std::function<QString(QWidget *, const QString &, const QString &)>;

    explicit preferenceDialog(QWidget *parent = nullptr);
    ~preferenceDialog() override;

    void setOutputFolder(const QString &folder);
    void setSnapshotFolder(const QString &folder);
    void setSnapshotFormat(int index);
    void setShutdownAction(int index);
    QString outputFolder() const { return outputDir; }
    QString snapshotFolder() const { return snapshotDir; }
    int snapshotFormat() const;
    int shutdownAction() const;

    // The Open buttons show existing folders through this opener (the desktop's
    // file browser unless set); the Browse buttons ask this chooser (a folder dialog
    // unless set).
    void setFolderOpener(FolderOpener *opener);
    void setFolderChooser(FolderChooser choose);

private slots:
    void on_closeButton_clicked();
    void on_CycleComboBox_activated(int index);
    void on_checkBoxUpdate_clicked(bool checked);
    void on_pushButtonCancel_clicked();
    void on_pushButtonOK_clicked();
    void on_OpenSnapButton_clicked();
    void on_BrowseSnapButton_clicked();
    void on_OpenOutputButton_clicked();
    void on_BrowseOutputButton_clicked();

private:
    QString chooseFolder(const QString &start);
    void openTypedFolder(const QString &text);
    void writeUpdateSwitch();

    Ui::preferenceDialog *ui;
    QString snapshotDir;
    QString outputDir;
    std::unique_ptr<FolderOpener> ownFolderOpener;
    FolderOpener *folderOpener;
    FolderChooser folderChooser;
};
