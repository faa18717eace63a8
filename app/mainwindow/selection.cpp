// Selecting a row: the settings lists, the output folder and the preview area
// take the row's own values. Also the file properties of the current row.
#include "app/mainwindow.h"

#include "profiles/catalogue.h"
#include "rows/conversionjob.h"
#include "rows/rowtargets.h"
#include "ui_mainwindow.h"

#include <QComboBox>

namespace {

// Interval in milliseconds handed to positionTimer each time a row with encoder arguments is
// selected.
constexpr int positionPollAfterSelectionMs = 200;

// Each settings list and the row role holding its items, in refill order.
struct RowList
{
    // A pointer to a member of Ui::MainWindow, so one table serves every list and is applied with
    // ui->*combo.
    QComboBox *Ui::MainWindow::*combo;
    // The NameColumn role whose string list becomes the list's items on refill.
    NameColumnRole itemsRole;
    // The position in the row's ComboIndexesRole list that holds the list's chosen index.
    ComboIndexElement element;
};

// ProfileDevice is not in the table: its items are never refilled here, only its index is set.
// ProfileDetails is refilled here like the nine settings lists.
const RowList rowLists[] = {
    {&Ui::MainWindow::Vcodec, VcodecItemsRole, VcodecIndex},
    {&Ui::MainWindow::VSize, VSizeItemsRole, VSizeIndex},
    {&Ui::MainWindow::VBitrate, VBitrateItemsRole, VBitrateIndex},
    {&Ui::MainWindow::VframeRate, VframeRateItemsRole, VframeRateIndex},
    {&Ui::MainWindow::Vaspect, VaspectItemsRole, VaspectIndex},
    {&Ui::MainWindow::Acodec, AcodecItemsRole, AcodecIndex},
    {&Ui::MainWindow::ASamplerate, ASamplerateItemsRole, ASamplerateIndex},
    {&Ui::MainWindow::ABitrate, ABitrateItemsRole, ABitrateIndex},
    {&Ui::MainWindow::AChannels, AChannelsItemsRole, AChannelsIndex},
    {&Ui::MainWindow::ProfileDetails, ProfileDetailsItemsRole, ProfileDetailsIndex},
};

// The three edit buttons are always switched together.
void enableEditButtons(Ui::MainWindow &ui, bool enable)
{
    ui.editVideo->setEnabled(enable);
    ui.editVideo_Effect->setEnabled(enable);
    ui.editVideo_Trim->setEnabled(enable);
}

// Gives -1 for an element past the end of the list (value() yields an empty string) or for text
// that is not a number. For example, {"2","x"} gives 2 for element 0 and -1 for element 1. Passing
// -1 to setCurrentIndex leaves the list with no current item.
int storedIndex(const QStringList &indexes, ComboIndexElement element)
{
    bool isNumber = false;
    const int index = indexes.value(element).toInt(&isNumber, 10);
    return isNumber ? index : -1;
}

} // namespace

void MainWindow::on_treeWidget_itemSelectionChanged()
{
    stopPreviewForSelection();
    QTreeWidget *list = ui->treeWidget;
    // The slot is unhooked while it works and hooked up again at its end.
    disconnect(list, SIGNAL(itemSelectionChanged()), this,
               SLOT(on_treeWidget_itemSelectionChanged()));

    QTreeWidgetItem *row = rowtargets::currentRow(*list);
    // Only a missing current index turns the buttons off. A current row without encoder arguments
    // leaves the buttons, lists and folder as they were.
    if (!list->currentIndex().isValid())
        enableEditButtons(*ui, false);
    const QStringList args =
        row ? row->data(NameColumn, EncoderArgsRole).toStringList() : QStringList();
    if (row && !args.isEmpty()) {
        enableEditButtons(*ui, true);
        const QString output = argumentOutputPath(args);
        // Keeps the folder with its trailing slash: "/out/a.mp4" gives "/out/". A path with no
        // slash gives -1 + 1, so left(0) shows an empty folder.
        ui->PathLine->setText(output.left(output.lastIndexOf(QLatin1Char('/')) + 1));

        for (const RowList &rowList : rowLists) {
            QComboBox *combo = ui->*rowList.combo;
            // Cleared first, so a list holds only this row's items and none from the row selected
            // before.
            combo->clear();
            combo->addItems(row->data(NameColumn, rowList.itemsRole).toStringList());
        }
        const QStringList indexes = row->data(NameColumn, ComboIndexesRole).toStringList();
        ui->ProfileDevice->setCurrentIndex(storedIndex(indexes, ProfileDeviceIndex));
        ui->ProfileDetails->setCurrentIndex(storedIndex(indexes, ProfileDetailsIndex));
        // The indexes are set only after every list is filled, because an index can only select an
        // item that is already there.
        for (const RowList &rowList : rowLists)
            (ui->*rowList.combo)->setCurrentIndex(storedIndex(indexes, rowList.element));
        takeShownFormat();

        // The video lists are enabled for every category except the audio-only one.
        const bool video = ui->ProfileDevice->currentIndex() != catalogue::audioOnlyCategory;
        for (QWidget *box : {static_cast<QWidget *>(ui->Vaspect), static_cast<QWidget *>(ui->VBitrate),
                             static_cast<QWidget *>(ui->Vcodec), static_cast<QWidget *>(ui->VframeRate),
                             static_cast<QWidget *>(ui->VSize)})
            box->setEnabled(video);
        updateProfileSummary();
        showDeviceImage(ui->ProfileDevice->currentIndex());

        const QString source = argumentSourcePath(args);
        stopDelayTimer.stop();
        positionTimer.start(positionPollAfterSelectionMs);
        preparePreviewForRow(source);
        if (!source.isEmpty()) {
            ui->horizontalSlider->setValue(0);
            // "/in/clip.avi" shows as "clip.avi". A source with no slash is shown whole, since
            // mid(0) returns the full string.
            ui->labelFileName->setText(source.mid(source.lastIndexOf(QLatin1Char('/')) + 1));
            // A source without a video stream offers nothing to edit.
            enableEditButtons(*ui, !collectItemInfo().value(1).isEmpty());
        }
    }
    // Selection changes made while the slot works are its own; the user's next one is handled.
    connect(list, SIGNAL(itemSelectionChanged()), this, SLOT(on_treeWidget_itemSelectionChanged()),
            Qt::UniqueConnection);
}

// The current row's source facts and target values: OriginalColumn roles 33 to 49.
QStringList MainWindow::collectItemInfo()
{
    QStringList info;
    // With no current row the list is empty. Otherwise it has one entry per role, in role order,
    // so callers read facts by position (value(1) above).
    if (const QTreeWidgetItem *row = rowtargets::currentRow(*ui->treeWidget)) {
        for (int role = SourceFormatRole; role <= TargetAudioBitrateRole; ++role)
            info << row->data(OriginalColumn, role).toString();
    }
    return info;
}

void MainWindow::fileInfo()
{
    // Nothing is shown when there is no current row.
    if (!rowtargets::currentRow(*ui->treeWidget))
        return;
    // The info is set before exec() so the modal dialog opens with this row's values.
    videoInfoDialog().setInfo(collectItemInfo());
    videoInfoDialog().exec();
}
