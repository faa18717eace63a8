#include "app/settingdialog.h"

#include "app/windowskin.h"
#include "ui_settingdialog.h"

namespace {
const char skinPicture[] = "skins/default/settingsback.png";
}

settingDialog::settingDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::settingDialog)
{
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint);
    applyWindowSkin(this, skinPicture, true);
}

settingDialog::~settingDialog()
{
    delete ui;
}

void settingDialog::mousePressEvent(QMouseEvent *event)
{
    rememberDragOrigin(dragOrigin, event);
}

void settingDialog::mouseMoveEvent(QMouseEvent *event)
{
    dragWindow(this, WindowKind::Settings, dragOrigin, event);
}

void settingDialog::paintEvent(QPaintEvent *)
{
    applyWindowSkin(this, skinPicture, true);
}
