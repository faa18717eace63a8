#pragma once
// FFmpeg's libraries pull in well over a hundred shared objects, which costs more time
// than a short conversion's own work. The code that reads media with them is a module
// of its own, "zumo-08-media.so" beside the helper, loaded only by the paths that read
// media: the probe and the sources of a script. A plain conversion never loads it.
#include "helpers/zumo-08/media_facts.h"

#include <string>

namespace zumo {

using ReadMediaFacts = bool (*)(const std::string &path, MediaFacts &facts, std::string &reason);

// The module's reader, loaded on first use; nullptr with a reason when it cannot be loaded.
ReadMediaFacts mediaReader(std::string &error);

} // namespace zumo
