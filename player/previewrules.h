#pragma once
// Pure rules of the preview area of the main window: where the frame image is
// drawn, what the position poll shows, where a slider drag seeks to and how
// snapshot files are named.

#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>

namespace previewrules {

// The preview box of the main window, in window coordinates.
inline const QRectF previewBox(542, 139, 297, 237);
// The same 297 x 237 pixels as an update region.
inline const QRect previewUpdateRect(QPoint(542, 139), QPoint(838, 375));

// Where an image of `imageSize` is drawn: fitted to the box's width (centred
// vertically) when it is wider than the box, otherwise stretched over the box.
QRectF paintTarget(QSize imageSize);

// The shown position in seconds: whole seconds of a start time of at least one
// second are taken off; an unset, negative or shorter start time takes nothing.
double shownPosition(double playbackSeconds, int64_t startTimeMicros);

// The duration in whole seconds; 0 for an unknown or negative duration.
int wholeSeconds(int64_t durationMicros);

// The slider's value for a position: position / duration x 100 truncated and
// clamped to 0..100; 0 when the duration is 0.
int sliderValue(double positionSeconds, int durationSeconds);

// The time label: "position / duration", the position capped at the duration.
QString timeLabel(double positionSeconds, int durationSeconds);

// The seek target of slider value 0..100 in microseconds; -1 when the duration
// is unknown or not positive (nothing is to be posted).
int64_t seekTarget(int sliderValue, int64_t durationMicros);

// The snapshot folder with the separator a file name is appended after: "/" unless
// the folder is empty (the working folder) or ends with "/" already. A "\" is a
// character of a name here, not a separator.
QString snapshotFolderPrefix(const QString &folder);

// The first free "pic<N><ext>" (N = 0, 1, ...) after `prefix`, as tested by `exists`.
QString nextSnapshotPath(const QString &prefix, const QString &ext,
                         const std::function<bool(const QString &)> &exists);

} // namespace previewrules
