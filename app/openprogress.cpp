#include "app/openprogress.h"

#include "app/windowskin.h"
#include "ui_openprogress.h"

namespace {
const char skinPicture[] = "skins/default/Progress.png";
}

openProgress::openProgress(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::openProgress)
{
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint);
    applyWindowSkin(this, skinPicture, true);
}

openProgress::~openProgress()
{
    delete ui;
}


void openProgress::paintEvent(QPaintEvent *)
{
    applyWindowSkin(this, skinPicture, true);
}
