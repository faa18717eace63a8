// The main window's device category and format choices.
#include "app/mainwindow.h"

#include "profiles/catalogue.h"
#include "profiles/profile_combos.h"
#include "queue/outputnames.h"
#include "rows/conversionjob.h"
#include "rows/rowtargets.h"
#include "ui_mainwindow.h"

#include <QPixmap>

namespace {

// The catalogue's format at a category and a format list index; nullptr when
// there is none (also for an index outside a category's range).
const catalogue::Format *formatAt(int category, int detail)
{
    return detail >= 0 && detail < 100 ? catalogue::findFormat(catalogue::formatKey(category, detail))
                                       : nullptr;
}

} // namespace

void MainWindow::fillProfileCategories()
{
    ui->ProfileDevice->addItems(catalogue::categoryNames());
}

void MainWindow::showDeviceImage(int category)
{
    const QString picture =
        catalogue::devicePicture(category, ui->ProfileDetails->currentIndex());
    ui->label_pic->setPixmap(QPixmap(picture));
}

// A category choice refills the format list; the format shown afterwards is the
// format applied: the current row's stored format when the new list has it, else
// the first one. Without a current row the first format is applied, so files
// added next get the format the list shows.
void MainWindow::on_ProfileDevice_activated(QString category)
{
    const int index = catalogue::categoryIndex(category);
    const bool refilled = index >= 0;
    if (refilled) {
        ui->ProfileDetails->clear();
        ui->ProfileDetails->addItems(catalogue::formatItemTexts(index));
        showDeviceImage(index);
    }

    QTreeWidget *list = ui->treeWidget;
    QTreeWidgetItem *row = rowtargets::currentRow(*list);
    if (!row) {
        if (refilled)
            on_ProfileDetails_activated(0);
        if (list->topLevelItemCount() == 0)
            list->setFocus();
        return;
    }

    QStringList indexes = row->data(NameColumn, ComboIndexesRole).toStringList();
    while (indexes.size() < ComboIndexCount)
        indexes << QStringLiteral("-1");
    indexes[ProfileDeviceIndex] = QString::number(ui->ProfileDevice->currentIndex());
    row->setData(NameColumn, ComboIndexesRole, indexes);

    bool isNumber = false;
    int detail = indexes.at(ProfileDetailsIndex).toInt(&isNumber, 10);
    if (!isNumber || detail < 0 || detail >= ui->ProfileDetails->count())
        detail = 0;
    ui->ProfileDetails->setCurrentIndex(detail);
    on_ProfileDetails_activated(detail);
}

void MainWindow::on_ProfileDetails_activated(int index)
{
    const int category = ui->ProfileDevice->currentIndex();
    if (const catalogue::Format *format = formatAt(category, index)) {
        profileXmlFile = QString::fromUtf8(format->profileFile);
        loadProfileXml(profileXmlFile);
        probe.formatLabel = QString::fromUtf8(format->label);
    }
    ui->Vaspect->clear();
    const bool video = category != catalogue::audioOnlyCategory;
    if (video)
        ui->Vaspect->addItems({QStringLiteral("default"), QStringLiteral("4:3"),
                               QStringLiteral("16:9")});
    for (QWidget *box : {static_cast<QWidget *>(ui->Vcodec), static_cast<QWidget *>(ui->VSize),
                         static_cast<QWidget *>(ui->VBitrate),
                         static_cast<QWidget *>(ui->VframeRate),
                         static_cast<QWidget *>(ui->Vaspect)})
        box->setEnabled(video);

    QTreeWidget *list = ui->treeWidget;
    if (list->topLevelItemCount() == 0) {
        list->setFocus();
        return;
    }
    if (list->currentIndex().isValid()) {
        QTreeWidgetItem *row = rowtargets::currentRow(*list);
        if (!row)
            return;
        retargetRowToFormat(row);
    }
    updateProfileSummary();
    showDeviceImage(category);
    list->setFocus(Qt::OtherFocusReason);
}

void MainWindow::takeShownFormat()
{
    const catalogue::Format *format =
        formatAt(ui->ProfileDevice->currentIndex(), ui->ProfileDetails->currentIndex());
    if (!format)
        return;
    profileXmlFile = QString::fromUtf8(format->profileFile);
    probe.formatLabel = QString::fromUtf8(format->label);
}

// Gives the row the current format: a unique output name with the format's
// extension, an argument list rebuilt from the settings lists, its target values
// and size estimate.
void MainWindow::retargetRowToFormat(QTreeWidgetItem *row)
{
    QTreeWidget *list = ui->treeWidget;
    QStringList args = row->data(NameColumn, EncoderArgsRole).toStringList();
    const QString oldOutput = argumentOutputPath(args);
    const QString wanted = outputnames::withFormat(oldOutput, probe.formatLabel);

    // The rebuilt row writes into the adding step's output folder: there the new name
    // may neither repeat another row's output, nor hit any listed source, nor a file
    // that is already there.
    const ListedPaths listed = listedPaths(*list, row);
    outputnames::UniqueOutputNames names(listed.outputs, listed.sources);
    QString name = names.claim(wanted, probe.outputFolder, argumentSourcePath(args),
                               list->topLevelItemCount());
    // Files still being added claim their names from the adding operation's own
    // record: it learns this name too, so none of them takes it again. The row's
    // former output is its own, not a name taken from it.
    if (adding.active && adding.names) {
        adding.names->release(oldOutput);
        name = adding.names->claim(name, probe.outputFolder, argumentSourcePath(args),
                                   list->topLevelItemCount());
    }

    if (!args.isEmpty()) {
        args.last() = oldOutput.left(oldOutput.lastIndexOf(QLatin1Char('/')) + 1) + name;
        row->setData(NameColumn, EncoderArgsRole, args);
    }
    row->setText(OutputFileColumn, name);
    probe.outputName = name;

    buildItemArguments(*row, {argumentSourcePath(args), probe.outputFolder, name,
                              row->data(OriginalColumn, DurationExactRole).toString()});

    rowtargets::stampFormatTargets(
        *row, {probe.formatLabel, ui->Vcodec->currentText(), ui->Acodec->currentText(),
               ui->VframeRate->currentText(), ui->VSize->currentText(),
               ui->VBitrate->currentText(), ui->ABitrate->currentText()});
}

void MainWindow::loadProfileXml(const QString &profileFile)
{
    const profiles::ProfileCombos combos{ui->Vcodec,  ui->VSize,       ui->VBitrate, ui->VframeRate,
                                         ui->Acodec,  ui->ASamplerate, ui->ABitrate, ui->AChannels};
    profiles::loadProfileInto(profileFile, combos, videoEntryIndex, audioEntryIndex);
}
