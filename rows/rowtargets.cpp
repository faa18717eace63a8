/*
 * Turns settings-list texts into a row's target values and keeps its size estimate in step. All
 * values live in OriginalColumn roles. stampFormatTargets reads the source roles, writes the
 * target roles through the four converters, then calls refreshSizeEstimate. That function passes
 * the duration and target bit rates to sizeestimate and writes both the estimate role and the size
 * column.
 */
#include "rows/rowtargets.h"

#include "rows/jobrow.h"
#include "rows/sizeestimate.h"

#include <QTreeWidget>

namespace rowtargets {

namespace {
// Only this exact text means the source's own value; "auto" or "Auto " go through like any other
// text.
const QString autoText = QStringLiteral("Auto");

QString original(const QTreeWidgetItem &row, OriginalColumnRole role)
{
    return row.data(OriginalColumn, role).toString();
}

void setOriginal(QTreeWidgetItem &row, OriginalColumnRole role, const QString &value)
{
    row.setData(OriginalColumn, role, value);
}
} // namespace

QString frameRate(const QString &frameRateText, const QString &sourceFrameRate)
{
    // A text without "fps" comes back whole: "30" stays "30".
    return frameRateText == autoText ? sourceFrameRate
                                     : sizeestimate::textBefore(frameRateText, QStringLiteral("fps"));
}

QString frameSize(const QString &sizeText, const QString &sourceFrameSize)
{
    return sizeText == autoText ? sourceFrameSize : sizeText;
}

QString videoBitrate(const QString &bitrateText, const QString &sourceBitrate)
{
    return bitrateText == autoText ? sourceBitrate
                                   : sizeestimate::textBefore(bitrateText, QStringLiteral("K"));
}

QString audioBitrate(const QString &bitrateText)
{
    // Unlike the video values, "Auto" takes no source value here: it is stamped as 64.
    return bitrateText == autoText ? QStringLiteral("64")
                                   : sizeestimate::textBefore(bitrateText, QStringLiteral("K"));
}

void stampFormatTargets(QTreeWidgetItem &row, const FormatTargets &targets)
{
    setOriginal(row, FormatLabelRole, targets.formatLabel);
    setOriginal(row, TargetVideoCodecRole, targets.vcodecText);
    setOriginal(row, TargetAudioCodecRole, targets.acodecText);
    setOriginal(row, TargetFrameRateRole,
                frameRate(targets.frameRateText, original(row, SourceFrameRateRole)));
    setOriginal(row, TargetSizeRole, frameSize(targets.sizeText, original(row, SourceFrameSizeRole)));
    setOriginal(row, TargetVideoBitrateRole,
                videoBitrate(targets.videoBitrateText, original(row, SourceBitrateRole)));
    setOriginal(row, TargetAudioBitrateRole,
                audioBitrate(targets.audioBitrateText));
    // Must come last, since it reads the bit rate roles written above; example: 600 seconds at
    // 1000 and 128 kbit/s gives "82.617" and "82.6MB".
    refreshSizeEstimate(row);
}

void refreshSizeEstimate(QTreeWidgetItem &row)
{
    const QString megabytes = sizeestimate::megabytesText(original(row, DurationSecondsRole),
                                                          original(row, TargetVideoBitrateRole),
                                                          original(row, TargetAudioBitrateRole));
    setOriginal(row, EstimatedSizeRole, megabytes);
    row.setText(SizeColumn, sizeestimate::columnText(megabytes));
}

QTreeWidgetItem *currentRow(const QTreeWidget &list)
{
    const QModelIndex current = list.currentIndex();
    if (!current.isValid())
        return nullptr;
    // The index's row number is used as a top-level position, so the result is always a top-level
    // row.
    return list.topLevelItem(current.row());
}

} // namespace rowtargets
