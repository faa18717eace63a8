// The main window's settings, argument-list and edit methods.
#include "app/mainwindow.h"

// Each of these slots and helpers has an empty body, so activating a settings list or clicking the
// settings or edit buttons does nothing through them.
void MainWindow::on_Vcodec_activated(int) {}
void MainWindow::on_VSize_activated(int) {}
void MainWindow::on_VBitrate_activated(QString) {}
void MainWindow::on_VframeRate_activated(int) {}
void MainWindow::on_Vaspect_activated(QString) {}
void MainWindow::on_Acodec_activated(int) {}
void MainWindow::on_ASamplerate_activated(int) {}
void MainWindow::on_ABitrate_activated(int) {}
void MainWindow::on_AChannels_activated(int) {}
void MainWindow::on_SettingButton_clicked() {}
void MainWindow::on_editVideo_clicked() {}
void MainWindow::on_editVideo_Trim_clicked() {}
void MainWindow::on_editVideo_Effect_clicked() {}
void MainWindow::output() {}
void MainWindow::updateProfileSummary() {}
void MainWindow::setEditControlsEnabled(bool) {}

// Hands back the text it was given, unchanged.
QString MainWindow::byteToPercent(const QString &value)
{
    return value;
}

// Hands back the text it was given, unchanged.
QString MainWindow::factorToPercent(const QString &value)
{
    return value;
}

// Hands back the text it was given, unchanged.
QString MainWindow::percentToByte(const QString &value)
{
    return value;
}

// Hands back the text it was given, unchanged.
QString MainWindow::percentToFactor(const QString &value)
{
    return value;
}
