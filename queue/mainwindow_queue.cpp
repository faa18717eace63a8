// The main window's file list, adding and batch methods.
#include "app/mainwindow.h"

#include "app/skinstyles.h"
#include "ui_mainwindow.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QTreeWidget>

void MainWindow::setupFileList()
{
    QTreeWidget *list = ui->treeWidget;
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Rows can be reordered by dragging within the list, and the batch reads rows by their index
    // in the list, so this order is the conversion order.
    list->setDragDropMode(QAbstractItemView::InternalMove);
    list->setEditTriggers(QAbstractItemView::EditTriggers(26));
    list->setAllColumnsShowFocus(true);
    list->setFixedSize(509, 305);
    list->move(15, 97);
    // The form's table widget is hidden, and the tree, placed at a fixed size and position, serves
    // as the file list.
    ui->tableWidget->hide();
    // There are nine columns: seven with visible headers, plus columns 7 and 8, which are hidden
    // further down.
    list->setColumnCount(9);
    // The list emits customContextMenuRequested instead of showing a built-in menu, and the
    // handler named after that signal receives it.
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // Long names lose their middle, so both their start and their extension stay visible.
    list->setTextElideMode(Qt::ElideMiddle);
    const int widths[] = {40, 100, 70, 60, 60, 60};
    for (int column = 0; column < 6; ++column)
        list->setColumnWidth(column, widths[column]);
    // Column 0, 40 pixels wide with an empty label, cannot be resized, so the header check box
    // placed near its left edge stays within it.
    list->header()->setSectionResizeMode(0, QHeaderView::Fixed);
    list->header()->setStretchLastSection(true);
    list->setAlternatingRowColors(true);
    // Columns 7 and 8 get only number labels, since they are hidden below.
    list->setHeaderLabels({QString(), tr("Name"), tr("Status"), tr("Original"), tr("Output"),
                           tr("Size"), tr("Output File"), QStringLiteral("7"),
                           QStringLiteral("8")});
    list->header()->setDefaultAlignment(Qt::AlignCenter);

    // The header check box sits inside the header's viewport, whatever lies at 0, 0.
    headerCheckBox = new QCheckBox(list->header()->viewport());
    headerCheckBox->setStyleSheet(headerCheckBoxStyleSheet());
    list->hideColumn(7);
    list->hideColumn(8);
    // The position is relative to the header's viewport, so the box stays over column 0 wherever
    // the list itself sits.
    headerCheckBox->move(10, -4);
    headerCheckBox->setChecked(true);
    headerCheckBox->setCheckState(Qt::Checked);
    // Only user clicks emit clicked, so checking the box above does not call changeTreeChecked.
    connect(headerCheckBox, &QCheckBox::clicked, this, &MainWindow::changeTreeChecked);
}

void MainWindow::setConvertControlsEnabled(bool enable)
{
    QWidget *const controls[] = {
        ui->ConvertePushButton, ui->label_pic,        ui->ProfileDetails,  ui->ProfileDevice,
        ui->groupBox,           ui->groupBox_2,       ui->label_12,        ui->progressAll,
        ui->PathLine,           ui->label_13,         ui->widgetSetting,   ui->DelFile,
        ui->CleanFile,          ui->PauseButton,      ui->PlayButton,      ui->PreviousButton,
        ui->NextButton,         ui->horizontalSlider, ui->MoveDownButton,  ui->MoveUpButton,
        ui->DeleteButton,       ui->DeleteAllButton,
    };
    for (QWidget *control : controls)
        control->setEnabled(enable);
    // When the controls are disabled, the slider is also moved back to 0.
    if (!enable)
        ui->horizontalSlider->setValue(0);
}

void MainWindow::setTaskTreeItemFlags() {}
void MainWindow::clean() {}
void MainWindow::on_actionRemove_del_triggered() {}
void MainWindow::on_DelFile_clicked() {}
void MainWindow::on_DeleteButton_clicked() {}
void MainWindow::on_CleanFile_clicked() {}
void MainWindow::on_DeleteAllButton_clicked() {}
void MainWindow::changeTreeChecked(bool) {}
void MainWindow::menuSelectAll() {}
void MainWindow::on_treeWidget_customContextMenuRequested(QPoint) {}
void MainWindow::checkTimer() {}
void MainWindow::opentime() {}
void MainWindow::on_actionOpen_triggered() {}
void MainWindow::on_AddFile_clicked() {}
void MainWindow::outputCommand() {}
void MainWindow::on_pushButton_2_clicked() {}
void MainWindow::on_ConvertePushButton_clicked() {}
void MainWindow::slotTimer() {}
void MainWindow::on_StopConvertePushButton_clicked() {}
void MainWindow::pauseCommand() {}
void MainWindow::on_PausePushButton_clicked() {}
void MainWindow::on_PauseContinue_clicked() {}
void MainWindow::on_browsePushButton_clicked() {}
void MainWindow::on_openPushButton_clicked() {}
void MainWindow::shutTimer() {}
void MainWindow::keyPressEvent(QKeyEvent *) {}
void MainWindow::dragEnterEvent(QDragEnterEvent *) {}
void MainWindow::dropEvent(QDropEvent *) {}
void MainWindow::probeInputFile(const QString &) {}
void MainWindow::addProbedFile() {}

int MainWindow::lastCheckedItemIndex()
{
    return 0;
}

int MainWindow::totalCheckedSeconds()
{
    return 0;
}

QString MainWindow::secondsToClock(int)
{
    return QString();
}
