/*
 * Creates a self-deleting, application-modal box and shows it without blocking the caller.
 */
#include "app/windowmessage.h"

#include <QMessageBox>

void showWindowMessage(const QString &text)
{
    auto *box = new QMessageBox;
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    box->setText(text);
    box->show();
}
