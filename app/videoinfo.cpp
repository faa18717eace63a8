/*
 * Shows a row's source and target facts in a skinned dialog. setInfo puts the list's texts into
 * the labels, formatting frame rates with frameRateText and sizes with sizeText, and both close
 * buttons close the dialog.
 */
#include "app/videoinfo.h"

#include "ui_videoinfo.h"

#include <cmath>

namespace {
const char skinPicture[] = "skins/default/videoinfo.png";

// A file without video shows no frame rate, never the one of the row shown before.
QString frameRateText(const QString &rate)
{
    return rate.isEmpty() ? QString() : rate + QStringLiteral("fps");
}
} // namespace

videoInfo::videoInfo(QWidget *parent)
    : SkinnedDialog(WindowKind::FileProperties, QLatin1String(skinPicture), parent)
    , ui(new Ui::videoInfo)
{
    ui->setupUi(this);
    finishSkinnedForm();
}

videoInfo::~videoInfo()
{
    delete ui;
}

void videoInfo::on_closeButton_clicked()
{
    close();
}

void videoInfo::on_closePushButton_clicked()
{
    close();
}

QString videoInfo::sizeText(const QString &megabytes)
{
    bool isNumber = false;
    double value = megabytes.toDouble(&isNumber);
    if (!isNumber || !std::isfinite(value))
        value = 0.0;
    // Example: "1234.567" gives 123456 hundredths, which reaches 100000, so trunc(123456 / 1024) =
    // 120 shows "1.2GB"; "12.345" shows "12.34MB".
    const double hundredths = std::trunc(value * 100.0);
    if (hundredths < 100000.0)
        return QString::number(hundredths / 100.0, 'g', 6) + QStringLiteral("MB");
    const double gigabyteHundredths = std::trunc(hundredths / 1024.0);
    return QString::number(gigabyteHundredths / 100.0, 'g', 6) + QStringLiteral("GB");
}

void videoInfo::setInfo(const QStringList &info)
{
    // value gives an empty string for a missing index, so a short list empties the remaining
    // labels; indexes 5, 12 and those above 13 are not shown.
    ui->labelInputFileFormat->setText(info.value(0));
    ui->labelInputFileResolution->setText(info.value(1));
    ui->labelInputVideoCodec->setText(info.value(2));
    ui->labelInputAudioCodec->setText(info.value(3));
    ui->labelInputVideoFrame->setText(frameRateText(info.value(4)));
    ui->labelInputFileSize->setText(sizeText(info.value(6)));

    ui->labelOutputFileFormat->setText(info.value(7));
    ui->labelOutputFileResolution->setText(info.value(8));
    ui->labelOutputVideoCodec->setText(info.value(9));
    const QString audioCodec = info.value(10);
    // The encoder name libmp3lame is shown as mp3; any other codec text appears unchanged.
    ui->labelOutputAudioCodec->setText(
        audioCodec == QLatin1String("libmp3lame") ? QStringLiteral("mp3") : audioCodec);
    ui->labelOutputVideoFrame->setText(frameRateText(info.value(11)));
    ui->labelOutputFileSize->setText(sizeText(info.value(13)));
}
