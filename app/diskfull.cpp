#include "app/diskfull.h"

#include "ui_diskfull.h"

namespace {
const char skinPicture[] = "skins/default/tixe.png";
}

maxDriverDialog::maxDriverDialog(QWidget *parent)
    : SkinnedDialog(WindowKind::DiskFull, QLatin1String(skinPicture), parent)
    , ui(new Ui::maxDriverDialog)
{
    ui->setupUi(this);
    finishSkinnedForm();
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
