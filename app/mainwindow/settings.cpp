// The main window's settings, argument-list and edit methods.
#include "app/mainwindow.h"

#include "profiles/catalogue.h"
#include "profiles/profile_combos.h"
#include "rows/jobrow.h"
#include "rows/rowtargets.h"
#include "settings/argumentedits.h"
#include "settings/codectables.h"
#include "settings/encoderarguments.h"
#include "settings/settingdialog_rules.h"
#include "ui_mainwindow.h"

#include <QComboBox>

namespace {

// The current row with the slot's settings index recorded in it; nullptr when the
// list has no current row.
QTreeWidgetItem *rowWithIndex(const QTreeWidget &list, ComboIndexElement element, int index)
{
    // Every settings slot calls this first, so the chosen index is recorded in the row even when
    // the slot returns early afterwards.
    QTreeWidgetItem *row = rowtargets::currentRow(list);
    if (!row)
        return nullptr;
    QStringList indexes = row->data(NameColumn, ComboIndexesRole).toStringList();
    // A short or absent list is padded with "-1" up to ComboIndexCount entries. This keeps
    // indexes[element] in range; a stored list of three entries gains "-1" entries until it is
    // full length.
    while (indexes.size() < ComboIndexCount)
        indexes << QStringLiteral("-1");
    indexes[element] = QString::number(index, 10);
    // The whole list is written back even when the index did not change.
    row->setData(NameColumn, ComboIndexesRole, indexes);
    return row;
}

// Encoder arguments live on NameColumn and source and target facts on OriginalColumn; these four
// helpers read and write just those roles.
QStringList argumentsOf(const QTreeWidgetItem &row)
{
    return row.data(NameColumn, EncoderArgsRole).toStringList();
}

void setArguments(QTreeWidgetItem &row, const QStringList &args)
{
    row.setData(NameColumn, EncoderArgsRole, args);
}

QString original(const QTreeWidgetItem &row, OriginalColumnRole role)
{
    return row.data(OriginalColumn, role).toString();
}

void setOriginal(QTreeWidgetItem &row, OriginalColumnRole role, const QString &value)
{
    row.setData(OriginalColumn, role, value);
}

} // namespace

void MainWindow::on_Vcodec_activated(int index)
{
    // With no valid current index nothing happens, not even the 4:3 forcing below.
    if (!ui->treeWidget->currentIndex().isValid())
        return;
    const QString text = ui->Vcodec->currentText();
    // A codec that forces 4:3 first selects the 4:3 aspect and runs the aspect slot. That records
    // the aspect index and writes -aspect before the codec itself is replaced.
    if (codectables::videoCodecForcesFourThree(text)) {
        ui->Vaspect->setCurrentIndex(codectables::fourThreeAspectIndex);
        on_Vaspect_activated(ui->Vaspect->currentText());
    }
    QTreeWidgetItem *row = rowWithIndex(*ui->treeWidget, VcodecIndex, index);
    if (!row)
        return;
    QStringList args = argumentsOf(*row);
    // When the replacement fails, the arguments and TargetVideoCodecRole keep their old values,
    // but the codec index has already been recorded by rowWithIndex.
    if (!argumentedits::replaceVideoCodec(args, codectables::videoCodecArguments(text)))
        return;
    setArguments(*row, args);
    setOriginal(*row, TargetVideoCodecRole, text);
    updateProfileSummary();
}

void MainWindow::on_VSize_activated(int index)
{
    QTreeWidgetItem *row = rowWithIndex(*ui->treeWidget, VSizeIndex, index);
    if (!row)
        return;
    const QString text = ui->VSize->currentText();
    // The size is worked out from the shown text and the source's own frame size.
    const QString size = rowtargets::frameSize(text, original(*row, SourceFrameSizeRole));
    QStringList args = argumentsOf(*row);
    // The last flag is false for an automatic size. TargetSizeRole below gets the worked-out size
    // either way.
    argumentedits::setOption(args, QStringLiteral("-s"), size, !rowtargets::isAuto(text));
    setArguments(*row, args);
    setOriginal(*row, TargetSizeRole, size);
    updateProfileSummary();
}

void MainWindow::on_VBitrate_activated(QString)
{
    // This slot receives text, so the index to record is read from the list itself.
    QTreeWidgetItem *row = rowWithIndex(*ui->treeWidget, VBitrateIndex, ui->VBitrate->currentIndex());
    if (!row)
        return;
    const QString text = ui->VBitrate->currentText();
    // Empty text leaves the arguments alone. The target bit rate is still derived, from the empty
    // text and the source bit rate.
    if (!text.isEmpty()) {
        QStringList args = argumentsOf(*row);
        argumentedits::setOption(args, QStringLiteral("-b"), text);
        setArguments(*row, args);
    }
    setOriginal(*row, TargetVideoBitrateRole,
                rowtargets::videoBitrate(text, original(*row, SourceBitrateRole)));
    // The size estimate follows every bit rate change.
    rowtargets::refreshSizeEstimate(*row);
    updateProfileSummary();
}

void MainWindow::on_VframeRate_activated(int index)
{
    QTreeWidgetItem *row = rowWithIndex(*ui->treeWidget, VframeRateIndex, index);
    if (!row)
        return;
    // The same derived rate goes into the -r option and into TargetFrameRateRole.
    const QString rate =
        rowtargets::frameRate(ui->VframeRate->currentText(), original(*row, SourceFrameRateRole));
    QStringList args = argumentsOf(*row);
    argumentedits::setOption(args, QStringLiteral("-r"), rate);
    setArguments(*row, args);
    setOriginal(*row, TargetFrameRateRole, rate);
    updateProfileSummary();
}

void MainWindow::on_Vaspect_activated(QString)
{
    if (ui->treeWidget->topLevelItemCount() == 0)
        return;
    const int index = ui->Vaspect->currentIndex();
    QTreeWidgetItem *row = rowWithIndex(*ui->treeWidget, VaspectIndex, index);
    // Index 0 or -1 is still recorded in the row but writes no -aspect. No target role or summary
    // follows an aspect change.
    if (!row || index <= 0)
        return;
    QStringList args = argumentsOf(*row);
    argumentedits::setOption(args, QStringLiteral("-aspect"), ui->Vaspect->currentText());
    setArguments(*row, args);
}

void MainWindow::on_Acodec_activated(int index)
{
    if (QTreeWidgetItem *row = rowWithIndex(*ui->treeWidget, AcodecIndex, index)) {
        const QString name = codectables::audioCodecName(ui->Acodec->currentText());
        QStringList args = argumentsOf(*row);
        // The table's codec name, not the shown text, goes into -acodec and TargetAudioCodecRole.
        argumentedits::setOption(args, QStringLiteral("-acodec"), name, false);
        setArguments(*row, args);
        setOriginal(*row, TargetAudioCodecRole, name);
        updateProfileSummary();
    }
    // Focus returns to the file list whether or not a row was found, as in the other audio slots.
    ui->treeWidget->setFocus(Qt::OtherFocusReason);
}

void MainWindow::on_ASamplerate_activated(int index)
{
    if (QTreeWidgetItem *row = rowWithIndex(*ui->treeWidget, ASamplerateIndex, index)) {
        QStringList args = argumentsOf(*row);
        // Only the arguments change; no target role or summary label follows the sample rate.
        argumentedits::setOption(args, QStringLiteral("-ar"), ui->ASamplerate->currentText());
        setArguments(*row, args);
    }
    ui->treeWidget->setFocus(Qt::OtherFocusReason);
}

void MainWindow::on_ABitrate_activated(int index)
{
    if (QTreeWidgetItem *row = rowWithIndex(*ui->treeWidget, ABitrateIndex, index)) {
        const QString text = ui->ABitrate->currentText();
        QStringList args = argumentsOf(*row);
        // The audio bit rate uses its own argument edit rather than setOption, and is then turned
        // into TargetAudioBitrateRole and the size estimate.
        argumentedits::setAudioBitrate(args, text);
        setArguments(*row, args);
        setOriginal(*row, TargetAudioBitrateRole, rowtargets::audioBitrate(text));
        rowtargets::refreshSizeEstimate(*row);
        updateProfileSummary();
    }
    ui->treeWidget->setFocus(Qt::OtherFocusReason);
}

void MainWindow::on_AChannels_activated(int index)
{
    if (QTreeWidgetItem *row = rowWithIndex(*ui->treeWidget, AChannelsIndex, index)) {
        QStringList args = argumentsOf(*row);
        // The shown channel text is converted by channelCountFor before it becomes the -ac value.
        argumentedits::setOption(args, QStringLiteral("-ac"),
                                 channelCountFor(ui->AChannels->currentText()));
        setArguments(*row, args);
    }
    ui->treeWidget->setFocus(Qt::OtherFocusReason);
}
// Runs the settings dialog on the current row. On OK the row's stored choices
// are replayed into the main window's lists: category and format first (they
// rebuild the row's arguments from the profile's defaults), then the nine
// settings, whose slots put the row's own choices back; last the script's user
// parameters follow the new settings. A preview that was playing is paused
// while the dialog is open and started again afterwards.
void MainWindow::on_SettingButton_clicked()
{
    if (listLocked())
        return; // the settings stay while files are added, a batch runs or an edit is open
    using namespace settingdialogrules;
    // Only a preview this slot paused is started again.
    bool pausedHere = false;
    if (preview.exists() && !preview.paused()) {
        on_PauseButton_clicked();
        pausedHere = true;
    }
    const auto resumePreview = [this, pausedHere] {
        // singleShot(0) runs Play from the event loop after this slot has returned.
        if (pausedHere)
            QTimer::singleShot(0, this, &MainWindow::on_PlayButton_clicked);
    };
    QTreeWidgetItem *current = rowtargets::currentRow(*ui->treeWidget);
    if (!current)
        return;
    // The dialog is filled from the row before it runs.
    settingsDialog().loadFromItem(current);
    if (settingsDialog().exec() != QDialog::Accepted) {
        resumePreview();
        return;
    }

    // The replay reads the indexes of the dialog's own item.
    QTreeWidgetItem *row = settingsDialog().currentItem();
    const QStringList indexes = row->data(NameColumn, ComboIndexesRole).toStringList();
    bool typedItemAdded = false;
    // A size or bit rate is replayed by the text the dialog showed (the dialog takes
    // no text that cannot be used).
    const auto chooseText = [&](QComboBox *box, const QString &shown, TypedValue rule) {
        // Append adds the text as a new item and selects it. Skip leaves the list as it is and the
        // caller does not run the slot. Any other kind selects choice.index.
        const TextChoice choice = chooseByText(profiles::itemTexts(box), shown, rule);
        if (choice.kind == TextChoice::Append) {
            box->addItem(choice.text);
            typedItemAdded = true;
        }
        if (choice.kind != TextChoice::Skip)
            box->setCurrentIndex(choice.index);
        return choice.kind != TextChoice::Skip;
    };
    // replaySteps decides which elements are replayed and in what order.
    for (const ReplayStep &step : replaySteps(indexes)) {
        const int n = step.index;
        switch (step.element) {
        case ProfileDeviceIndex:
            ui->ProfileDevice->setCurrentIndex(n);
            // The category slot takes the shown text, the format slot the index.
            on_ProfileDevice_activated(ui->ProfileDevice->currentText());
            break;
        case ProfileDetailsIndex:
            ui->ProfileDetails->setCurrentIndex(n);
            on_ProfileDetails_activated(n);
            break;
        case VcodecIndex:
            ui->Vcodec->setCurrentIndex(n);
            on_Vcodec_activated(n);
            break;
        case VSizeIndex:
            // Size and bit rate are chosen by text, so the stored index n is not used for them.
            if (chooseText(ui->VSize, settingsDialog().videoSizeText(), TypedValue::FrameSize))
                on_VSize_activated(ui->VSize->currentIndex());
            break;
        case VBitrateIndex:
            if (chooseText(ui->VBitrate, settingsDialog().videoBitrateText(), TypedValue::VideoBitrate))
                on_VBitrate_activated(ui->VBitrate->currentText());
            break;
        case VframeRateIndex:
            ui->VframeRate->setCurrentIndex(n);
            on_VframeRate_activated(n);
            break;
        case VaspectIndex:
            ui->Vaspect->setCurrentIndex(n);
            on_Vaspect_activated(ui->Vaspect->currentText());
            break;
        case AcodecIndex:
            ui->Acodec->setCurrentIndex(n);
            on_Acodec_activated(n);
            break;
        case ASamplerateIndex:
            ui->ASamplerate->setCurrentIndex(n);
            on_ASamplerate_activated(n);
            break;
        case ABitrateIndex:
            ui->ABitrate->setCurrentIndex(n);
            on_ABitrate_activated(n);
            break;
        case AChannelsIndex:
            ui->AChannels->setCurrentIndex(n);
            on_AChannels_activated(n);
            break;
        // Not a real element; listed so the switch names every enumerator.
        case ComboIndexCount:
            break;
        }
    }
    // A typed item stays with the row, for its next selection and binding.
    if (typedItemAdded) {
        // Both lists are stored whole, so the next refill of this row on selection includes the
        // typed item.
        row->setData(NameColumn, VSizeItemsRole, profiles::itemTexts(ui->VSize));
        row->setData(NameColumn, VBitrateItemsRole, profiles::itemTexts(ui->VBitrate));
    }

    // A script that cannot be read keeps its old lines; the settings are applied all the same.
    const QString script = row->data(NameColumn, EditListRole).toStringList().value(EditScriptPath);
    // Called after the replay, so it sees the row's new target size and the replayed channel and
    // sample rate texts.
    avisynthscript::rewriteUserParametersFile(script, original(*row, TargetSizeRole),
                                              ui->AChannels->currentText(),
                                              ui->ASamplerate->currentText());
    resumePreview();
}
// The six labels under the profile lists show the current row's target values.
void MainWindow::updateProfileSummary()
{
    const QTreeWidgetItem *row = rowtargets::currentRow(*ui->treeWidget);
    // With no current row the labels keep their text.
    if (!row)
        return;
    const QString audioCodec = original(*row, TargetAudioCodecRole);
    // "libmp3lame" shows as "mp3" and "libfaac" as "AAC"; any other name is shown as stored.
    ui->lab_AudioCodec->setText(audioCodec == QLatin1String("libmp3lame") ? QStringLiteral("mp3")
                                : audioCodec == QLatin1String("libfaac")  ? QStringLiteral("AAC")
                                                                          : audioCodec);
    ui->lab_OutputFormat->setText(original(*row, FormatLabelRole));
    // In the audio-only category the four video labels are cleared, while the audio codec and
    // format labels stay filled.
    if (ui->ProfileDevice->currentIndex() == catalogue::audioOnlyCategory) {
        ui->lab_FrameRate->clear();
        ui->lab_VideoCodec->clear();
        ui->lab_VideoSize->clear();
        ui->lab_VodecBitrate->clear();
        return;
    }
    // The units are appended to the stored text: "25" shows as "25fps", and an empty role shows
    // just "fps".
    ui->lab_FrameRate->setText(original(*row, TargetFrameRateRole) + QStringLiteral("fps"));
    ui->lab_VideoCodec->setText(original(*row, TargetVideoCodecRole));
    ui->lab_VideoSize->setText(original(*row, TargetSizeRole));
    ui->lab_VodecBitrate->setText(original(*row, TargetVideoBitrateRole) + QStringLiteral("kbps"));
}
