/*
 * Formats MediaFacts as ffmpeg-style description text: a duration line, then all video stream
 * lines, then all audio stream lines. formatClock and formatFrameRate shape the numbers, field
 * strips separators from text values, and videoLine keeps its tbr part within reach of the
 * program's search.
 */
#include "helpers/zumo-08/probe_layout.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace zumo {

bool MediaFacts::hasVideo() const { return firstVideo() != nullptr; }

bool MediaFacts::hasAudio() const
{
    for (const StreamFacts &s : streams)
        if (s.kind == StreamFacts::Kind::Audio)
            return true;
    return false;
}

const StreamFacts *MediaFacts::firstVideo() const
{
    for (const StreamFacts &s : streams)
        if (s.kind == StreamFacts::Kind::Video)
            return &s;
    return nullptr;
}

std::string formatClock(int64_t us)
{
    if (us < 0)
        us = 0;
    // Rounding to hundredths first lets the rounding carry into the seconds: 3725996000 µs gives
    // 372600 hundredths, 3726 s, "01:02:06.00".
    const int64_t centis = (us + 5000) / 10000;
    const int64_t secs = centis / 100;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02" PRId64 ":%02d:%02d.%02d", secs / 3600,
                  int(secs / 60 % 60), int(secs % 60), int(centis % 100));
    return buf;
}

std::string formatFrameRate(double fps)
{
    if (!(fps > 0) || !std::isfinite(fps))
        return "N/A";
    // 25.0 gives 2500 hundredths and prints "25"; 29.97003 gives 2997 and prints "29.97"; 23.999
    // rounds to 2400 and prints "24".
    const long long hundredths = std::llround(fps * 100);
    char buf[64];
    if (hundredths % 100 == 0)
        std::snprintf(buf, sizeof buf, "%lld", hundredths / 100);
    else
        std::snprintf(buf, sizeof buf, "%.2f", hundredths / 100.0);
    return buf;
}

namespace {

// Text fields must not carry the separators the program cuts at.
std::string field(std::string text, const char *fallback)
{
    std::string out;
    for (char c : text)
        if (c != ',' && c != '[' && c != ']' && c != ':' && c != '\n' && c != '\r')
            out += c;
    // Removing every separator can leave nothing; the fallback then fills the field.
    return out.empty() ? fallback : out;
}

std::string kbps(int64_t bitsPerSecond)
{
    // Integer division truncates: 127999 bit/s shows as 127 kb/s.
    return std::to_string(bitsPerSecond / 1000) + " kb/s";
}

std::string videoLine(const StreamFacts &s)
{
    std::string line = "    Stream #0." + std::to_string(s.index) + ": Video: " + field(s.codec, "none")
        + ", " + field(s.pixelFormat, "none") + ", " + std::to_string(s.width) + "x"
        + std::to_string(s.height);
    // Both ratios are reduced: width 720, height 576 and PAR 16:15 give DAR 11520:8640, which
    // reduces by 2880 to 4:3.
    if (s.sarNum > 0 && s.sarDen > 0 && s.width > 0 && s.height > 0) {
        int64_t darNum = int64_t(s.width) * s.sarNum;
        int64_t darDen = int64_t(s.height) * s.sarDen;
        const int64_t g = std::gcd(darNum, darDen);
        const int sg = std::gcd(s.sarNum, s.sarDen);
        line += " [PAR " + std::to_string(s.sarNum / sg) + ":" + std::to_string(s.sarDen / sg)
            + " DAR " + std::to_string(darNum / g) + ":" + std::to_string(darDen / g) + "]";
    }
    const std::string rate = formatFrameRate(s.frameRate);
    std::string extras;
    if (s.bitRate > 0)
        extras += ", " + kbps(s.bitRate);
    if (s.frameRate > 0)
        extras += ", " + rate + " fps";
    // The program looks for "tbr" within the first 130 characters from "Video:".
    const size_t video = line.find("Video:");
    // The 6 counts the ", " and " tbr" around the rate. When the whole tail would reach past 128
    // characters after "Video:", the bit rate and fps parts are dropped and only the tbr part
    // stays.
    if (line.size() + extras.size() + rate.size() + 6 - video > 128)
        extras.clear();
    return line + extras + ", " + rate + " tbr\n";
}

std::string audioLine(const StreamFacts &s)
{
    std::string line = "    Stream #0." + std::to_string(s.index) + ": Audio: " + field(s.codec, "none")
        + ", " + std::to_string(s.sampleRate) + " Hz, " + field(s.channelLayout, "unknown")
        + ", " + field(s.sampleFormat, "none");
    if (s.bitRate > 0)
        line += ", " + kbps(s.bitRate);
    return line + "\n";
}

} // namespace

std::string describeMedia(const MediaFacts &facts)
{
    std::string text = "  Duration: ";
    // A negative duration means unknown and shows as N/A.
    text += facts.durationUs >= 0 ? formatClock(facts.durationUs) : std::string("N/A");
    char start[64];
    const int64_t st = facts.startUs;
    const long long ast = std::llabs((long long)st);
    // Sign and magnitude are written apart, so a start of -23000 µs reads "-0.023000" with six
    // digits of fraction.
    std::snprintf(start, sizeof start, ", start: %s%lld.%06d", st < 0 ? "-" : "", ast / 1000000,
                  int(ast % 1000000));
    text += start;
    // An unknown rate still carries its unit so that every cut on it reads "N/A".
    text += ", bitrate: " + (facts.bitRate > 0 ? kbps(facts.bitRate) : std::string("N/A kb/s")) + "\n";
    // Video lines first, audio lines last: the program reads an audio bit rate from
    // the audio line up to the end of the text.
    for (const StreamFacts &s : facts.streams)
        if (s.kind == StreamFacts::Kind::Video)
            text += videoLine(s);
    for (const StreamFacts &s : facts.streams)
        if (s.kind == StreamFacts::Kind::Audio)
            text += audioLine(s);
    return text;
}

} // namespace zumo
