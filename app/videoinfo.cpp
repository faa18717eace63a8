#include "app/videoinfo.h"

#include "app/windowskin.h"
#include "ui_videoinfo.h"

namespace {
const char skinPicture[] = "skins/default/videoinfo.png";
}

videoInfo::videoInfo(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::videoInfo)
{
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint);
    applyWindowSkin(this, skinPicture, true);
}

videoInfo::~videoInfo()
{
    delete ui;
}

void videoInfo::mousePressEvent(QMouseEvent *event)
{
    rememberDragOrigin(dragOrigin, event);
}

void videoInfo::mouseMoveEvent(QMouseEvent *event)
{
    dragWindow(this, WindowKind::FileProperties, dragOrigin, event);
}

void videoInfo::paintEvent(QPaintEvent *)
{
    applyWindowSkin(this, skinPicture, true);
}
