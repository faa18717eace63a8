/*
 * Plain functions of their arguments, with no shared state: where a frame image is drawn in the
 * preview box, what the position poll shows on the slider and in the label, where a slider value
 * seeks to, and how snapshot files are named.
 */
#include "player/previewrules.h"

#include "rows/clocktext.h"

#include <algorithm>
#include <cmath>

namespace previewrules {

QRectF paintTarget(QSize imageSize)
{
    const double w = imageSize.width();
    const double h = imageSize.height();
    if (w <= 0 || h <= 0)
        return previewBox;
    // The width the image would take at the box's height. For 640 x 480 it is 316 > 297, so the
    // image is fitted: its height is 297 / 640 x 480 = 222.75 and y = 139 + (237 - 222) x 0.5 =
    // 146.5.
    const int t = int(w / h * previewBox.height());
    if (t <= previewBox.width())
        return previewBox;
    const double height = previewBox.width() / w * h;
    const double y = previewBox.y() + (previewBox.height() - std::floor(height)) * 0.5;
    return QRectF(previewBox.x(), y, previewBox.width(), height);
}

double shownPosition(double playbackSeconds, int64_t startTimeMicros)
{
    // The integer division drops the fraction: a start of 1500000 µs takes off 1.0 s.
    if (startTimeMicros > 999999)
        return playbackSeconds - double(startTimeMicros / 1000000);
    return playbackSeconds;
}

int wholeSeconds(int64_t durationMicros)
{
    return durationMicros > 0 ? int(durationMicros / 1000000) : 0;
}

int sliderValue(double positionSeconds, int durationSeconds)
{
    if (durationSeconds <= 0 || !std::isfinite(positionSeconds))
        return 0;
    // 59.9 s of 120 s gives 49.9, truncated to 49.
    const double percent = std::trunc(positionSeconds / durationSeconds * 100.0);
    return int(std::clamp(percent, 0.0, 100.0));
}

QString timeLabel(double positionSeconds, int durationSeconds)
{
    const double whole = std::isfinite(positionSeconds) ? std::trunc(positionSeconds) : 0.0;
    // A non-finite position shows as 0; 130 s of 120 s shows as 120.
    const int shown = int(std::min(whole, double(durationSeconds)));
    return secondsToClock(shown) + QStringLiteral(" / ") + secondsToClock(durationSeconds);
}

int64_t seekTarget(int value, int64_t durationMicros)
{
    if (durationMicros <= 0)
        return -1;
    const int percent = std::clamp(value, 0, 100);
    // Value 50 of a 90000000 µs duration gives 45000000.
    return int64_t(double(percent) / 100.0 * double(durationMicros));
}

QString snapshotFolderPrefix(const QString &folder)
{
    // A folder without a trailing "/" always gets one: "/snap" and "snap" name
    // folders here too, not the start of a file name.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        return folder + QLatin1Char('/');
    return folder;
}

QString nextSnapshotPath(const QString &prefix, const QString &ext,
                         const std::function<bool(const QString &)> &exists)
{
    // Counts up from 0 until `exists` rejects a name; there is no upper bound.
    for (int n = 0;; ++n) {
        const QString path = prefix + QStringLiteral("pic%1").arg(n) + ext;
        if (!exists(path))
            return path;
    }
}

} // namespace previewrules
