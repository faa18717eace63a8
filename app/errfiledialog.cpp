#include "app/errfiledialog.h"

#include "app/windowskin.h"
#include "ui_errfiledialog.h"

namespace {
const char skinPicture[] = "skins/default/errorBackground.png";
}

errFiledialog::errFiledialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::errFiledialog)
{
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint);
    applyWindowSkin(this, skinPicture, true);
}

errFiledialog::~errFiledialog()
{
    delete ui;
}

void errFiledialog::mousePressEvent(QMouseEvent *event)
{
    rememberDragOrigin(dragOrigin, event);
}

void errFiledialog::mouseMoveEvent(QMouseEvent *event)
{
    dragWindow(this, WindowKind::AddResult, dragOrigin, event);
}

void errFiledialog::paintEvent(QPaintEvent *)
{
    applyWindowSkin(this, skinPicture, true);
}
