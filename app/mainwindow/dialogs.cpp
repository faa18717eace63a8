// The main window's about, preferences and update-check slots.
#include "app/mainwindow.h"

void MainWindow::aboutFun()
{
    aboutDlg.exec();
}

void MainWindow::preferenceFun() {}

void MainWindow::updateTimer()
{
    updateCheckTimer.stop();
}

void MainWindow::checkupFun() {}
