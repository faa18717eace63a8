// The main window's device category and format choices.
#include "app/mainwindow.h"

#include "profiles/catalogue.h"
#include "ui_mainwindow.h"

#include <QPixmap>

void MainWindow::fillProfileCategories()
{
    ui->ProfileDevice->addItems(catalogue::categoryNames());
}

void MainWindow::showDeviceImage(int category)
{
    const QString picture =
        catalogue::devicePicture(category, ui->ProfileDetails->currentIndex());
    ui->label_pic->setPixmap(QPixmap(picture));
}

void MainWindow::on_ProfileDevice_activated(QString category)
{
    const int index = catalogue::categoryIndex(category);
    if (index >= 0) {
        ui->ProfileDetails->clear();
        ui->ProfileDetails->addItems(catalogue::formatItemTexts(index));
        showDeviceImage(index);
    }
    // With a current row, the row takes the category and its stored format (to come).
}

void MainWindow::on_ProfileDetails_activated(int index)
{
    const int category = ui->ProfileDevice->currentIndex();
    if (const catalogue::Format *format =
            catalogue::findFormat(catalogue::formatKey(category, index))) {
        profileXmlFile = QString::fromUtf8(format->profileFile);
        loadProfileXml(profileXmlFile);
    }
    ui->Vaspect->clear();
    const bool video = category != catalogue::audioOnlyCategory;
    if (video)
        ui->Vaspect->addItems({QStringLiteral("default"), QStringLiteral("4:3"),
                               QStringLiteral("16:9")});
    for (QWidget *box : {static_cast<QWidget *>(ui->Vcodec), static_cast<QWidget *>(ui->VSize),
                         static_cast<QWidget *>(ui->VBitrate),
                         static_cast<QWidget *>(ui->VframeRate),
                         static_cast<QWidget *>(ui->Vaspect)})
        box->setEnabled(video);
    // With a current row, the row is re-targeted to the format (to come).
    ui->treeWidget->setFocus();
}

void MainWindow::loadProfileXml(const QString &) {}
