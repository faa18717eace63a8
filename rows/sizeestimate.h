#pragma once

#include <QString>

// The one rule for a row's estimated output size.
namespace sizeestimate {

// Megabytes = seconds x (video kbit/s + audio kbit/s) / 8192, with exactly three
// decimals ("82.617"). Each input is read as a number; a text that is not a number
// ("Auto", "") counts as 0.
QString megabytesText(const QString &durationSeconds, const QString &videoKbps,
                      const QString &audioKbps);

// The size column's text for a megabytes text: tenths truncated, "82.6MB" below
// 1000 MB, otherwise tenths of GB truncated ("0.9GB", "7GB").
QString columnText(const QString &megabytes);

// The text before the first occurrence of marker (the whole text when it holds none):
// "1500K" -> "1500" for marker "K", "25fps" -> "25" for "f".
QString textBefore(const QString &text, const QString &marker);

} // namespace sizeestimate
