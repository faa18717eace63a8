#include "app/startdlg.h"

#include "app/version.h"
#include "app/windowskin.h"
#include "ui_startdlg.h"

namespace {
const char skinPicture[] = "skins/default/loading.png";
}

startdlg::startdlg(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::startdlg)
{
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Loading"));
    ui->labelVersion->setText(QStringLiteral("Version: \n") + QLatin1String(programVersion));
    applyWindowSkin(this, skinPicture, true);
}

startdlg::~startdlg()
{
    delete ui;
}

void startdlg::setMessage(const QString &name)
{
    ui->label->clear();
    ui->label->setText(QStringLiteral("Initializing: ") + name);
}

QString startdlg::message() const
{
    return ui->label->text();
}

void startdlg::paintEvent(QPaintEvent *)
{
    applyWindowSkin(this, skinPicture, true);
}
