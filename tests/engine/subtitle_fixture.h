#pragma once
// A clip with bitmap (DVD) subtitles, made at test time: ffmpeg's command line cannot make
// bitmap subtitles from text, so they are encoded here and muxed beside a video stream.

#include <QString>

namespace enginefixture {

// Copies the video of `videoPath` into `outputPath` (Matroska) with one bitmap subtitle
// every 0.8 s, each shown for 0.5 s. True on success.
bool writeSubtitledClip(const QString &videoPath, const QString &outputPath);

} // namespace enginefixture
