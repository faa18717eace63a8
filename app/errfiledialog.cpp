/*
 * Shows the outcome of adding files: a count of added files and a plain-text list of the files
 * that were refused. OK accepts, Cancel rejects, and the caption's close button closes the dialog.
 */
#include "app/errfiledialog.h"

#include "ui_errfiledialog.h"

#include <QTextCursor>

namespace {
const char skinPicture[] = "skins/default/errorBackground.png";
}

errFiledialog::errFiledialog(QWidget *parent)
    : SkinnedDialog(WindowKind::AddResult, QLatin1String(skinPicture), parent)
    , ui(new Ui::errFiledialog)
{
    ui->setupUi(this);
    ui->buttonBox->hide();
    // File names are shown as they are: never as links or markup.
    ui->errortextBrowser->setOpenLinks(false);
    finishSkinnedForm();
}

errFiledialog::~errFiledialog()
{
    delete ui;
}

void errFiledialog::setAddedCount(int count)
{
    ui->successLabel->setText(tr("Total %1 file(s) be added in filelist.").arg(count));
}

void errFiledialog::setFailedFiles(const QStringList &files)
{
    QTextDocument *document = ui->errortextBrowser->document();
    // The cursor starts at the end, so each call adds to what earlier calls left in the list until
    // clearErrorList empties it.
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    for (const QString &file : files) {
        // A new block is started only when text is already there, so the first file does not leave
        // an empty first line. Example: an empty list given two files gets the lines "a", then a
        // block break and "b".
        if (!document->isEmpty())
            cursor.insertBlock();
        cursor.insertText(file);
    }
    // The label counts only this call's files, even when the list still holds lines from earlier
    // calls.
    ui->errorLabel->setText(
        tr("The following %1 file(s) can't be added in filelist.").arg(files.size()));
}

void errFiledialog::clearErrorList()
{
    ui->errortextBrowser->clear();
}

QString errFiledialog::failedFilesText() const
{
    return ui->errortextBrowser->toPlainText();
}

void errFiledialog::on_pushButtonOK_clicked()
{
    accept();
}

void errFiledialog::on_pushButtonCancel_clicked()
{
    reject();
}

void errFiledialog::on_closeButton_clicked()
{
    close();
}
