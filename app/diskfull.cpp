#include "app/diskfull.h"

#include "app/windowskin.h"
#include "ui_diskfull.h"

namespace {
const char skinPicture[] = "skins/default/tixe.png";
}

maxDriverDialog::maxDriverDialog(QWidget *parent)
    : QDialog(parent)
    , dragOrigin(0, 0)
    , ui(new Ui::maxDriverDialog)
{
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint);
    applyWindowSkin(this, skinPicture, true);
}

maxDriverDialog::~maxDriverDialog()
{
    delete ui;
}

void maxDriverDialog::on_pushButton_clicked()
{
    close();
}

// Like the close button of every other window, it closes the notice.
void maxDriverDialog::on_closeButton_clicked()
{
    close();
}

void maxDriverDialog::mousePressEvent(QMouseEvent *event)
{
    rememberDragOrigin(dragOrigin, event);
}

void maxDriverDialog::mouseMoveEvent(QMouseEvent *event)
{
    dragWindow(this, WindowKind::DiskFull, dragOrigin, event);
}

void maxDriverDialog::paintEvent(QPaintEvent *)
{
    applyWindowSkin(this, skinPicture, true);
}
