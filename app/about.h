#pragma once

#include "app/skinneddialog.h"

#include <memory>

class UrlOpener;

namespace Ui {
class about;
}

// The about box: product name, version and web site. It is built once with the
// main window and keeps its state, and its place, between showings.
class about : public SkinnedDialog
{
    Q_OBJECT

public:
    explicit about(QWidget *parent = nullptr);
    ~about() override;

    // Where the two links open the web site (the desktop's browser unless set).
    void setUrlOpener(UrlOpener *opener);

private slots:
    void on_closeBun_clicked();
    // Both links open the product's web site, whatever their own targets say.
    void on_labelSupport_linkActivated(const QString &link);
    void on_labelHomePage_linkActivated(const QString &link);

private:
    void openHomepage();

    Ui::about *ui;
    std::unique_ptr<UrlOpener> ownUrlOpener;
    UrlOpener *urlOpener;
};
