#include "app/exitdialog.h"

#include "app/windowskin.h"
#include "ui_exitdialog.h"

namespace {
const char skinPicture[] = "skins/default/tixe.png";
}

exitDialog::exitDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::exitDialog)
{
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint);
    applyWindowSkin(this, skinPicture, true);
}

exitDialog::~exitDialog()
{
    delete ui;
}

void exitDialog::on_OKpushButton_clicked()
{
    accept();
}

void exitDialog::on_CancelpushButton_clicked()
{
    reject();
}

void exitDialog::on_closeButton_clicked()
{
    close();
}

void exitDialog::mousePressEvent(QMouseEvent *event)
{
    rememberDragOrigin(dragOrigin, event);
}

void exitDialog::mouseMoveEvent(QMouseEvent *event)
{
    dragWindow(this, WindowKind::Exit, dragOrigin, event);
}

void exitDialog::paintEvent(QPaintEvent *)
{
    applyWindowSkin(this, skinPicture, true);
}
