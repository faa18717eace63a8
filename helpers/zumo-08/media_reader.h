#pragma once
// Reads a media file's facts with libavformat, in this process.
#include "helpers/zumo-08/media_facts.h"

#include <string>

namespace zumo {

// False with a reason when the file cannot be opened or understood.
bool readMediaFacts(const std::string &path, MediaFacts &facts, std::string &reason);

} // namespace zumo
