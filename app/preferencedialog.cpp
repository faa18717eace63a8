/*
 * Builds the preferences dialog from the settings file and writes single keys back as choices are
 * made. The constructor reads the folders, the update switch (on by default) and the cycle in one
 * settings access, and fills only the line edits. outputDir and snapshotDir stay empty until a
 * setter or Browse fills them. Browse, the cycle list and the update switch write at once. OK and
 * Cancel both rewrite the switch, and only OK writes the after-batch action. A caller can swap the
 * opener and chooser; without them the owned desktop opener and a folder dialog are used.
 */
#include "app/preferencedialog.h"

#include "app/settingsfile.h"
#include "app/updatecheck.h"
#include "platform/folderopener.h"
#include "ui_preferencedialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>

namespace {
const char skinPicture[] = "skins/default/config.png";
// The snapshot format list always starts at this index; the constructor reads no stored format.
constexpr int bmpFormatIndex = 1;

// One access to the settings file that writes one key.
void writeSetting(const char *key, const QVariant &value)
{
    // Each call opens its own access for a single key.
    settingsfile::Access settings;
    settings.setValue(QLatin1String(key), value);
}
} // namespace

preferenceDialog::preferenceDialog(QWidget *parent)
    : SkinnedDialog(WindowKind::Preferences, QLatin1String(skinPicture), parent)
    , ui(new Ui::preferenceDialog)
    , ownFolderOpener(std::make_unique<DesktopFolderOpener>())
    , folderOpener(ownFolderOpener.get())
{
    ui->setupUi(this);
    {
        settingsfile::Access settings;
        ui->OutputPath->setText(settings
                                    .value(QLatin1String(settingsfile::outputKey),
                                           settingsfile::defaultOutputFolder())
                                    .toString());
        ui->SnapPath->setText(settings
                                  .value(QLatin1String(settingsfile::snapshotKey),
                                         settingsfile::defaultSnapshotFolder())
                                  .toString());
        ui->SnapFormatComboBox->setCurrentIndex(bmpFormatIndex);
        ui->checkBoxUpdate->setChecked(
            settings.value(QLatin1String(settingsfile::updateCheckKey), true).toBool());
        // A value that is no cycle is shown as an absent one.
        const int cycle =
            updatecheck::storedCycle(settings.value(QLatin1String(settingsfile::updateCycleKey)));
        // A negative result from storedCycle falls back to weeklyCycle.
        ui->CycleComboBox->setCurrentIndex(cycle < 0 ? updatecheck::weeklyCycle : cycle);
    }
    ui->closeButton->setFocus();
    finishSkinnedForm();
}

preferenceDialog::~preferenceDialog()
{
    delete ui;
}

void preferenceDialog::setOutputFolder(const QString &folder)
{
    outputDir = folder;
    ui->OutputPath->setText(folder);
}

void preferenceDialog::setSnapshotFolder(const QString &folder)
{
    snapshotDir = folder;
    ui->SnapPath->setText(folder);
}

// An index the list does not hold keeps the current entry.
void preferenceDialog::setSnapshotFormat(int index)
{
    // A negative or too large index is ignored rather than clearing the list.
    if (index >= 0 && index < ui->SnapFormatComboBox->count())
        ui->SnapFormatComboBox->setCurrentIndex(index);
}

void preferenceDialog::setShutdownAction(int index)
{
    if (index >= 0 && index < ui->ShutdownComboBox->count())
        ui->ShutdownComboBox->setCurrentIndex(index);
}

int preferenceDialog::snapshotFormat() const
{
    return ui->SnapFormatComboBox->currentIndex();
}

int preferenceDialog::shutdownAction() const
{
    return ui->ShutdownComboBox->currentIndex();
}

void preferenceDialog::setFolderOpener(FolderOpener *opener)
{
    // Passing nullptr goes back to the dialog's own desktop opener.
    folderOpener = opener ? opener : ownFolderOpener.get();
}

void preferenceDialog::setFolderChooser(FolderChooser choose)
{
    folderChooser = std::move(choose);
}

QString preferenceDialog::chooseFolder(const QString &start)
{
    const QString title = tr("Open Directory");
    // A set chooser replaces the folder dialog completely.
    if (folderChooser)
        return folderChooser(this, title, start);
    return QFileDialog::getExistingDirectory(
        this, title, start, QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
}

void preferenceDialog::on_closeButton_clicked()
{
    close();
}

// The list index is stored as it is.
void preferenceDialog::on_CycleComboBox_activated(int index)
{
    writeSetting(settingsfile::updateCycleKey, index);
}

void preferenceDialog::on_checkBoxUpdate_clicked(bool checked)
{
    writeSetting(settingsfile::updateCheckKey, checked);
}

void preferenceDialog::writeUpdateSwitch()
{
    // Writes the box's current state, so Cancel keeps a switch change instead of undoing it.
    on_checkBoxUpdate_clicked(ui->checkBoxUpdate->isChecked());
}

void preferenceDialog::on_pushButtonCancel_clicked()
{
    writeUpdateSwitch();
    reject();
}

void preferenceDialog::on_pushButtonOK_clicked()
{
    writeUpdateSwitch();
    writeSetting(settingsfile::afterBatchKey, shutdownAction());
    accept();
}

void preferenceDialog::on_BrowseOutputButton_clicked()
{
    const QString folder = chooseFolder(ui->OutputPath->text());
    // An empty result means no folder was chosen; nothing is shown or written.
    if (folder.isEmpty())
        return;
    // The output folder is stored with native separators and no added trailing separator, unlike
    // the snapshot folder below.
    ui->OutputPath->setText(QDir::toNativeSeparators(folder));
    writeSetting(settingsfile::outputKey, ui->OutputPath->text());
    outputDir = ui->OutputPath->text();
}

void preferenceDialog::on_BrowseSnapButton_clicked()
{
    // The snapshot chooser starts from snapshotDir, while the output chooser starts from the typed
    // text.
    const QString folder = chooseFolder(snapshotDir);
    if (folder.isEmpty())
        return;
    // withTrailingSeparator makes the stored snapshot folder end in a separator.
    snapshotDir = settingsfile::withTrailingSeparator(QDir::toNativeSeparators(folder));
    ui->SnapPath->setText(snapshotDir);
    writeSetting(settingsfile::snapshotKey, snapshotDir);
}

// Typed text is only ever shown as a folder, and only when that folder exists.
void preferenceDialog::openTypedFolder(const QString &text)
{
    const QString folder = QDir::fromNativeSeparators(text);
    // Separators are normalised before the isDir check; empty text or a path that is not a folder
    // opens nothing.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        folderOpener->openFolder(folder);
}

void preferenceDialog::on_OpenOutputButton_clicked()
{
    // The typed text is used, so a folder typed but never browsed for can still be opened.
    openTypedFolder(ui->OutputPath->text());
}

void preferenceDialog::on_OpenSnapButton_clicked()
{
    openTypedFolder(ui->SnapPath->text());
}
