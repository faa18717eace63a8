// The main window's output folder controls: choosing the folder (for the current
// row and the files added next) and opening it in the desktop's file browser.
#include "app/mainwindow.h"

#include "app/settingsfile.h"
#include "queue/addingfiles.h"
#include "rows/jobrow.h"
#include "ui_mainwindow.h"

#include <QDir>
#include <QFileDialog>
#include <QTreeWidget>

void MainWindow::setOutputFolderChooser(std::function<QString()> choose)
{
    // Set for tests; when empty, the folder dialog is shown.
    outputFolderChooser = std::move(choose);
}

void MainWindow::on_browsePushButton_clicked()
{
    const QString chosen =
        outputFolderChooser
            ? outputFolderChooser()
            : QFileDialog::getExistingDirectory(this, tr("Open Directory"), ui->PathLine->text(),
                                                QFileDialog::ShowDirsOnly
                                                    | QFileDialog::DontResolveSymlinks);
    // A cancelled dialog returns an empty string and changes nothing.
    if (chosen.isEmpty())
        return;
    ui->PathLine->setText(QDir::toNativeSeparators(chosen));
    // The chosen folder is saved as the output folder for the files added next.
    settingsfile::Access().setValue(QLatin1String(settingsfile::outputKey), ui->PathLine->text());

    QTreeWidgetItem *current = ui->treeWidget->currentItem();
    if (!current)
        return;
    QStringList args = current->data(NameColumn, EncoderArgsRole).toStringList();
    if (args.isEmpty())
        return;
    // The last argument holds the output path; only its folder is replaced. For example,
    // "/old/clip.mp4" keeps "clip.mp4", and a path without '/' is kept whole, since lastIndexOf
    // returns -1 and mid(0) takes every character.
    const QString output = args.last();
    const QString fileName = output.mid(output.lastIndexOf(QLatin1Char('/')) + 1);
    args.last() = addingfiles::outputFolderFromBox(ui->PathLine->text()) + fileName;
    current->setData(NameColumn, EncoderArgsRole, args);
}

void MainWindow::on_openPushButton_clicked()
{
    // Opens the folder shown in the box, converted to the platform's separators.
    services.folderOpener->openFolder(QDir::toNativeSeparators(ui->PathLine->text()));
}
