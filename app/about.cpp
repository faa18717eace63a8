#include "app/about.h"

#include "app/windowskin.h"
#include "ui_about.h"

namespace {
const char skinPicture[] = "skins/default/register.png";
}

about::about(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::about)
{
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint);
    applyWindowSkin(this, skinPicture, true);
}

about::~about()
{
    delete ui;
}

void about::mousePressEvent(QMouseEvent *event)
{
    rememberDragOrigin(dragOrigin, event);
}

void about::mouseMoveEvent(QMouseEvent *event)
{
    dragWindow(this, WindowKind::About, dragOrigin, event);
}

void about::paintEvent(QPaintEvent *)
{
    applyWindowSkin(this, skinPicture, true);
}
