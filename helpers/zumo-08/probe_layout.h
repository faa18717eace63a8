#pragma once
// Puts the probe's findings into the description layout the program cuts its
// fields from: a duration line, then one line per video stream and per audio stream.
#include "helpers/zumo-08/media_facts.h"

#include <string>

namespace zumo {

// "HH:MM:SS.cc" (hours at least two digits), rounded to hundredths like ffmpeg.
std::string formatClock(int64_t microseconds);
// Frame rate as written before "tbr": whole numbers plain, others with two decimals.
std::string formatFrameRate(double fps);

std::string describeMedia(const MediaFacts &facts);

} // namespace zumo
