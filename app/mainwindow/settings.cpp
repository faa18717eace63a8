// The main window's settings, argument-list and edit methods.
#include "app/mainwindow.h"

#include "profiles/catalogue.h"
#include "rows/jobrow.h"
#include "rows/rowtargets.h"
#include "settings/argumentedits.h"
#include "settings/codectables.h"
#include "settings/encoderarguments.h"
#include "ui_mainwindow.h"

namespace {

const QString autoText = QStringLiteral("Auto");

// The current row with the slot's settings index recorded in it; nullptr when the
// list has no current row.
QTreeWidgetItem *rowWithIndex(const QTreeWidget &list, ComboIndexElement element, int index)
{
    QTreeWidgetItem *row = rowtargets::currentRow(list);
    if (!row)
        return nullptr;
    QStringList indexes = row->data(NameColumn, ComboIndexesRole).toStringList();
    while (indexes.size() < ComboIndexCount)
        indexes << QStringLiteral("-1");
    indexes[element] = QString::number(index, 10);
    row->setData(NameColumn, ComboIndexesRole, indexes);
    return row;
}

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
    if (!ui->treeWidget->currentIndex().isValid())
        return;
    const QString text = ui->Vcodec->currentText();
    if (codectables::videoCodecForcesFourThree(text)) {
        ui->Vaspect->setCurrentIndex(1);
        on_Vaspect_activated(ui->Vaspect->currentText());
    }
    QTreeWidgetItem *row = rowWithIndex(*ui->treeWidget, VcodecIndex, index);
    if (!row)
        return;
    QStringList args = argumentsOf(*row);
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
    const QString size = rowtargets::frameSize(text, original(*row, SourceFrameSizeRole));
    QStringList args = argumentsOf(*row);
    argumentedits::setOption(args, QStringLiteral("-s"), size, text != autoText);
    setArguments(*row, args);
    setOriginal(*row, TargetSizeRole, size);
    updateProfileSummary();
}

void MainWindow::on_VBitrate_activated(QString)
{
    QTreeWidgetItem *row = rowWithIndex(*ui->treeWidget, VBitrateIndex, ui->VBitrate->currentIndex());
    if (!row)
        return;
    const QString text = ui->VBitrate->currentText();
    if (!text.isEmpty()) {
        QStringList args = argumentsOf(*row);
        argumentedits::setOption(args, QStringLiteral("-b"), text);
        setArguments(*row, args);
    }
    setOriginal(*row, TargetVideoBitrateRole,
                rowtargets::videoBitrate(text, original(*row, SourceBitrateRole)));
    rowtargets::refreshSizeEstimate(*row);
    updateProfileSummary();
}

void MainWindow::on_VframeRate_activated(int index)
{
    QTreeWidgetItem *row = rowWithIndex(*ui->treeWidget, VframeRateIndex, index);
    if (!row)
        return;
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
        argumentedits::setOption(args, QStringLiteral("-acodec"), name, false);
        setArguments(*row, args);
        setOriginal(*row, TargetAudioCodecRole, name);
        updateProfileSummary();
    }
    ui->treeWidget->setFocus(Qt::OtherFocusReason);
}

void MainWindow::on_ASamplerate_activated(int index)
{
    if (QTreeWidgetItem *row = rowWithIndex(*ui->treeWidget, ASamplerateIndex, index)) {
        QStringList args = argumentsOf(*row);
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
        argumentedits::setOption(args, QStringLiteral("-ac"),
                                 channelCountFor(ui->AChannels->currentText()));
        setArguments(*row, args);
    }
    ui->treeWidget->setFocus(Qt::OtherFocusReason);
}
void MainWindow::on_SettingButton_clicked() {}
void MainWindow::on_editVideo_clicked() {}
void MainWindow::on_editVideo_Trim_clicked() {}
void MainWindow::on_editVideo_Effect_clicked() {}
void MainWindow::output() {}
// The six labels under the profile lists show the current row's target values.
void MainWindow::updateProfileSummary()
{
    const QTreeWidgetItem *row = rowtargets::currentRow(*ui->treeWidget);
    if (!row)
        return;
    const QString audioCodec = original(*row, TargetAudioCodecRole);
    ui->lab_AudioCodec->setText(audioCodec == QLatin1String("libmp3lame") ? QStringLiteral("mp3")
                                : audioCodec == QLatin1String("libfaac")  ? QStringLiteral("AAC")
                                                                          : audioCodec);
    ui->lab_OutputFormat->setText(original(*row, FormatLabelRole));
    if (ui->ProfileDevice->currentIndex() == catalogue::audioOnlyCategory) {
        ui->lab_FrameRate->clear();
        ui->lab_VideoCodec->clear();
        ui->lab_VideoSize->clear();
        ui->lab_VodecBitrate->clear();
        return;
    }
    ui->lab_FrameRate->setText(original(*row, TargetFrameRateRole) + QStringLiteral("fps"));
    ui->lab_VideoCodec->setText(original(*row, TargetVideoCodecRole));
    ui->lab_VideoSize->setText(original(*row, TargetSizeRole));
    ui->lab_VodecBitrate->setText(original(*row, TargetVideoBitrateRole) + QStringLiteral("kbps"));
}
void MainWindow::setEditControlsEnabled(bool) {}

QString MainWindow::byteToPercent(const QString &value)
{
    return value;
}

QString MainWindow::factorToPercent(const QString &value)
{
    return value;
}

QString MainWindow::percentToByte(const QString &value)
{
    return value;
}

QString MainWindow::percentToFactor(const QString &value)
{
    return value;
}
