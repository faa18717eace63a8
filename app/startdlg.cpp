/*
 * The splash dialog painted with the loading picture. It builds its form, shows the program
 * version under a "Version:" line and finishes the skin; setMessage replaces the label with
 * "Initializing: " followed by a name, and message returns that text.
 */
#include "app/startdlg.h"

#include "app/version.h"
#include "ui_startdlg.h"

namespace {
const char skinPicture[] = "skins/default/loading.png";
}

startdlg::startdlg(QWidget *parent)
    : SkinnedDialog(WindowKind::Splash, QLatin1String(skinPicture), parent)
    , ui(new Ui::startdlg)
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Loading"));
    ui->labelVersion->setText(QStringLiteral("Version: \n") + QLatin1String(programVersion));
    finishSkinnedForm();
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
