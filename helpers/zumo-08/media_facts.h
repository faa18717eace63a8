#pragma once
// What the probe learns about one media file, before it is put into words.
#include <cstdint>
#include <string>
#include <vector>

namespace zumo {

struct StreamFacts
{
    enum class Kind { Video, Audio };
    Kind kind = Kind::Video;
    int index = 0;                // stream number inside the file
    std::string codec;            // short codec name ("h264", "mp3")
    // video
    std::string pixelFormat;      // "yuv420p"; "none" when unknown
    int width = 0;
    int height = 0;
    int sarNum = 0, sarDen = 0;   // sample aspect ratio; 0 when unknown
    double frameRate = 0;         // the stream's base frame rate; 0 when unknown
    // audio
    int sampleRate = 0;
    std::string channelLayout;    // "stereo", "mono", "5.1"
    std::string sampleFormat;     // "fltp", "s16"
    int64_t bitRate = 0;          // bits per second; 0 when unknown
};

struct MediaFacts
{
    int64_t durationUs = -1;      // -1 when unknown
    int64_t startUs = 0;
    int64_t bitRate = 0;          // overall bits per second; 0 when unknown
    std::vector<StreamFacts> streams;   // cover pictures are not among them

    bool hasVideo() const;
    bool hasAudio() const;
    const StreamFacts *firstVideo() const;
};

} // namespace zumo
