/*
 * A skinned question dialog whose result comes only from its buttons: OK gives Accepted, and
 * Cancel or closing the dialog gives Rejected.
 */
#include "app/exitdialog.h"

#include "ui_exitdialog.h"

namespace {
const char skinPicture[] = "skins/default/tixe.png";
}

exitDialog::exitDialog(QWidget *parent)
    : SkinnedDialog(WindowKind::Exit, QLatin1String(skinPicture), parent)
    , ui(new Ui::exitDialog)
{
    ui->setupUi(this);
    finishSkinnedForm();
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
