/*
 * Turns a MediaReading into the line record described in the header and parses it back. On the way
 * out, text fields pass through word, which makes each one space-free token that >> can read back,
 * or through rest when the text ends a line. On the way in, the record's shape is checked line by
 * line.
 */
#include "helpers/zumo-08/media_wire.h"

#include <cstdio>
#include <sstream>

namespace zumo {

namespace {

// One word of the record: no white space, never empty.
std::string word(const std::string &s)
{
    std::string w;
    for (char c : s)
        w += (c == ' ' || c == '\t' || c == '\n' || c == '\r') ? '_' : c;
    // An empty field becomes "none", so a missing codec name still fills its place and the count
    // of fields per line stays fixed.
    return w.empty() ? std::string("none") : w;
}

// The rest of a line: no line breaks.
std::string rest(const std::string &s)
{
    std::string r = s;
    for (char &c : r)
        if (c == '\n' || c == '\r')
            c = ' ';
    return r;
}

std::string exactNumber(double v)
{
    char buf[40];
    // Seventeen significant digits give back the same double when read with >>.
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// The text after the first `fields` words of a line, without the one space before it.
std::string tail(std::istringstream &in)
{
    std::string r;
    std::getline(in, r);
    if (!r.empty() && r[0] == ' ')
        r.erase(0, 1);
    return r;
}

} // namespace

std::string encodeMediaRecord(const MediaReading &reading)
{
    std::ostringstream out;
    if (!reading.ok) {
        // A reason holding line breaks would end the record early, so rest flattens them to
        // spaces.
        out << "failed " << rest(reading.reason) << "\nend\n";
        return out.str();
    }
    const MediaFacts &f = reading.facts;
    out << "ok\nformat " << f.durationUs << ' ' << f.startUs << ' ' << f.bitRate << '\n';
    for (const StreamFacts &s : f.streams) {
        if (s.kind == StreamFacts::Kind::Video)
            out << "video " << s.index << ' ' << word(s.codec) << ' ' << word(s.pixelFormat) << ' ' << s.width
                << ' ' << s.height << ' ' << s.sarNum << ' ' << s.sarDen << ' ' << exactNumber(s.frameRate) << ' '
                << s.bitRate << '\n';
        else
            out << "audio " << s.index << ' ' << word(s.codec) << ' ' << s.sampleRate << ' '
                << word(s.sampleFormat) << ' ' << s.bitRate << ' ' << rest(s.channelLayout) << '\n';
    }
    out << "end\n";
    return out.str();
}

bool decodeMediaRecord(const std::string &lines, MediaReading &reading)
{
    reading = MediaReading();
    std::istringstream in(lines);
    std::string line;
    if (!std::getline(in, line))
        return false;
    // "failed" must stand alone or be followed by a space, so a line such as "failedx" is no
    // failure record; the reason starts after that space.
    if (line.rfind("failed", 0) == 0 && (line.size() == 6 || line[6] == ' ')) {
        reading.reason = line.size() > 7 ? line.substr(7) : std::string();
        // True only when nothing follows the failed line; ok stays false either way.
        return !std::getline(in, line);
    }
    if (line != "ok")
        return false;
    bool sawFormat = false;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        // The format line must come before any stream line and only once: a second one falls to
        // the final branch and rejects the record.
        if (kind == "format" && !sawFormat) {
            MediaFacts &f = reading.facts;
            if (!(fields >> f.durationUs >> f.startUs >> f.bitRate))
                return false;
            sawFormat = true;
        } else if (kind == "video" && sawFormat) {
            StreamFacts s;
            s.kind = StreamFacts::Kind::Video;
            if (!(fields >> s.index >> s.codec >> s.pixelFormat >> s.width >> s.height >> s.sarNum >> s.sarDen
                         >> s.frameRate >> s.bitRate))
                return false;
            reading.facts.streams.push_back(s);
        } else if (kind == "audio" && sawFormat) {
            StreamFacts s;
            s.kind = StreamFacts::Kind::Audio;
            if (!(fields >> s.index >> s.codec >> s.sampleRate >> s.sampleFormat >> s.bitRate))
                return false;
            // The layout is the whole rest of the line; an empty layout was written as a trailing
            // space and reads back as an empty string.
            s.channelLayout = tail(fields);
            reading.facts.streams.push_back(s);
        } else {
            return false;
        }
    }
    // An "ok" line with no format line is no record.
    reading.ok = sawFormat;
    return sawFormat;
}

} // namespace zumo
