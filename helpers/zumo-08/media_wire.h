#pragma once
// How the media reader (zumo-08-media) hands what it read to the helper: one record per
// file on its standard output, in the order of its arguments, each ending with a line
// "end". A record is either
//   ok
//   format DURATION_US START_US BIT_RATE
//   video INDEX CODEC PIXEL_FORMAT WIDTH HEIGHT SAR_NUM SAR_DEN FRAME_RATE BIT_RATE
//   audio INDEX CODEC SAMPLE_RATE SAMPLE_FORMAT BIT_RATE CHANNEL_LAYOUT
//   end
// with one video or audio line per stream in the file's order (the channel layout is the
// rest of its line and may hold spaces), or
//   failed REASON
//   end
#include "helpers/zumo-08/media_facts.h"

#include <string>

namespace zumo {

struct MediaReading
{
    bool ok = false;
    MediaFacts facts;      // when ok
    std::string reason;    // when not
};

// The record of one reading, "end" line included.
std::string encodeMediaRecord(const MediaReading &reading);

// Reads a record's lines before its "end" line. False when they are no record.
bool decodeMediaRecord(const std::string &lines, MediaReading &reading);

} // namespace zumo
