#pragma once
// Reading media through the reader program "zumo-08-media" beside this executable.
// FFmpeg's shared libraries pull in well over a hundred shared objects, which costs more
// time than a probe's own work; the reader links FFmpeg's demuxers and decoders in
// itself, and only the probe and the sources of a script need it: a plain conversion
// never starts it.
#include "helpers/zumo-08/media_wire.h"

#include <functional>
#include <string>
#include <vector>

namespace zumo {

// Reads each path in order with one reader run and calls `each(k, reading)` as soon as
// path k has been read; `each` returns false to stop. A file the reader dies on fails
// with its own reason and the rest are read by a new run. Every path gets its call
// (until `each` stops), failed when the reader cannot run.
void readMedia(const std::vector<std::string> &paths,
               const std::function<bool(size_t, const MediaReading &)> &each);

// One file's reading.
MediaReading readMedia(const std::string &path);

// The reader beside this executable ("zumo-08-media").
std::string mediaReaderPath();

} // namespace zumo
