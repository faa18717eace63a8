/*
 * Builds the about box on the skinned dialog base and fills its labels with the product name and
 * version. Both link labels open the product homepage through urlOpener, which is the dialog's own
 * desktop opener unless setUrlOpener supplies another.
 */
#include "app/about.h"

#include "app/version.h"
#include "platform/urlopener.h"
#include "ui_about.h"

#include <QUrl>

namespace {
const char skinPicture[] = "skins/default/register.png";
}

about::about(QWidget *parent)
    : SkinnedDialog(WindowKind::About, QLatin1String(skinPicture), parent)
    , ui(new Ui::about)
    , ownUrlOpener(std::make_unique<DesktopUrlOpener>())
    , urlOpener(ownUrlOpener.get())
{
    ui->setupUi(this);
    setWindowTitle(tr("About"));
    ui->labelProductName->setText(QLatin1String(productName));
    ui->labelProductName2->setText(QLatin1String(productName));
    ui->labeltext->setText(QLatin1String(productName));
    finishSkinnedForm();
    ui->labelVersion->setText(QStringLiteral("Version: ") + QLatin1String(programVersion));
}

about::~about()
{
    delete ui;
}

void about::setUrlOpener(UrlOpener *opener)
{
    // Passing null goes back to the dialog's own desktop opener, so urlOpener is never null.
    urlOpener = opener ? opener : ownUrlOpener.get();
}

void about::on_closeBun_clicked()
{
    close();
}

void about::on_labelSupport_linkActivated(const QString &)
{
    openHomepage();
}

void about::on_labelHomePage_linkActivated(const QString &)
{
    openHomepage();
}

void about::openHomepage()
{
    urlOpener->openUrl(QUrl(QLatin1String(productHomepage)));
}
