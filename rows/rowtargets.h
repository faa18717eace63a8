#pragma once

#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

// A row's target values as the settings lists describe them, and the row's size
// estimate. "Auto" (exact text) stands for the source's own value.
namespace rowtargets {

// "25fps" -> "25"; "Auto" -> the source frame rate.
QString frameRate(const QString &frameRateText, const QString &sourceFrameRate);
// "640x480" as it stands; "Auto" -> the source frame size.
QString frameSize(const QString &sizeText, const QString &sourceFrameSize);
// "1500K" -> "1500"; "Auto" -> the source's overall bit rate.
QString videoBitrate(const QString &bitrateText, const QString &sourceBitrate);
// The audio bit rate a row targets, kbit/s: "128K" -> "128"; "Auto" counts as 64.
QString audioBitrate(const QString &bitrateText);

// The texts of the settings lists that a format change stamps into a row.
struct FormatTargets
{
    QString formatLabel;
    QString vcodecText;
    QString acodecText;
    QString frameRateText;
    QString sizeText;
    QString videoBitrateText;
    QString audioBitrateText;
};

// Writes the row's format label and target values, then its size estimate
// (the audio bit rate is refreshed first, so the estimate is never stale).
void stampFormatTargets(QTreeWidgetItem &row, const FormatTargets &targets);

// Recomputes the row's estimated size and size column text from its duration
// and target bit rates.
void refreshSizeEstimate(QTreeWidgetItem &row);

// The file list's current row: the top-level item at the row of its current
// index; nullptr when there is none.
QTreeWidgetItem *currentRow(const QTreeWidget &list);

} // namespace rowtargets
