/*
 * Parses the program's encoder argument list into a DialectRequest, and turns a request back into
 * ffmpeg output options. parseDialect reads the arguments by fixed arity into a map of option
 * values. It then fills the request's fields, crop sides and codec names from that map, and checks
 * each codec name through the caller's EncoderLookup. ffmpegOutputOptions, cropFilter and
 * amrModeForBitrate each work on a parsed request or one of its values, so parseDialect comes
 * first. Apart from the constant tables, no state is kept between calls.
 */
#include "helpers/zumo-08/dialect.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

namespace zumo {

namespace {

// Options that take the next argument as their value; the function-local static builds the set
// once, on first use.
const std::set<std::string> &valueOptions()
{
    static const std::set<std::string> names = {
        "-i", "-ss", "-t", "-cropleft", "-croptop", "-cropright", "-cropbottom", "-s", "-b", "-r",
        "-aspect", "-vcodec", "-fpre", "-threads", "-acodec", "-ar", "-ab", "-ac"};
    return names;
}

// The only two options that take no value.
bool isFlag(const std::string &a) { return a == "-y" || a == "-vn"; }

// Used to refuse a value that is spelled like a known option, and an output that is one.
bool isOption(const std::string &a) { return isFlag(a) || valueOptions().count(a) > 0; }

// Encoder names of the program's codec tables, as ffmpeg 5.1 spells them.
const std::map<std::string, std::string> &videoEncoders()
{
    // Every key maps to itself, so this table only marks names as known; parseDialect still tries
    // an unknown name as given.
    static const std::map<std::string, std::string> names = {
        {"libx264", "libx264"}, {"mpeg4", "mpeg4"}, {"msmpeg4", "msmpeg4"},
        {"msmpeg4v2", "msmpeg4v2"}, {"mpeg1video", "mpeg1video"}, {"mpeg2video", "mpeg2video"},
        {"wmv1", "wmv1"}, {"wmv2", "wmv2"}, {"h263", "h263"}, {"h263p", "h263p"},
        {"mjpeg", "mjpeg"}, {"libxvid", "libxvid"}, {"flv", "flv"}};
    return names;
}

const std::map<std::string, std::string> &audioEncoders()
{
    // Only "libfaac" is renamed (to "aac"); every other key maps to itself.
    static const std::map<std::string, std::string> names = {
        {"libmp3lame", "libmp3lame"}, {"libfaac", "aac"}, {"mp2", "mp2"}, {"ac3", "ac3"},
        {"pcm_s16le", "pcm_s16le"}, {"pcm_s16be", "pcm_s16be"}, {"pcm_alaw", "pcm_alaw"},
        {"pcm_mulaw", "pcm_mulaw"}, {"pcm_s8", "pcm_s8"}, {"pcm_u8", "pcm_u8"},
        {"adpcm_ms", "adpcm_ms"}, {"adpcm_ima_wav", "adpcm_ima_wav"}, {"wmav1", "wmav1"},
        {"wmav2", "wmav2"}, {"flac", "flac"}, {"aac", "aac"}};
    return names;
}

// Accepts only 1 to 6 ASCII digits: no sign, space or empty text. Six digits keep the value at
// most 999999, well inside int, so atoi cannot overflow.
bool parseCropValue(const std::string &text, int &value)
{
    if (text.empty() || text.size() > 6)
        return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    value = std::atoi(text.c_str());
    return true;
}

// A refused result: ok stays false and request keeps its defaults.
DialectResult fail(std::string why)
{
    DialectResult r;
    r.error = std::move(why);
    return r;
}

} // namespace

// Flags set their boolean, value options store the following argument in a map, and anything else
// is refused at once. For example {"-i","a.avi","-y","b.mp4"} gives input "a.avi", overwrite true
// and output "b.mp4".
DialectResult parseDialect(const std::vector<std::string> &args, const EncoderLookup &hasEncoder)
{
    // An empty or one-item list cannot hold both an input option and an output.
    if (args.size() < 2)
        return fail("no output file given");
    const size_t last = args.size() - 1;
    std::map<std::string, std::string> values;
    DialectRequest req;
    // The last argument is never taken as an option or a value here: it is the output.
    for (size_t i = 0; i < last; ++i) {
        const std::string &a = args[i];
        if (isFlag(a)) {
            (a == "-y" ? req.overwrite : req.noVideo) = true;
            continue;
        }
        // Text starting with '-' is named as an unknown option; anything else is a stray argument.
        if (!valueOptions().count(a))
            return fail(a.size() && a[0] == '-' ? "unknown option " + a : "unexpected argument \"" + a + "\"");
        // The value must come before the output and must not be a known option. In
        // {"-i","-y","out"}, "-i" fails here instead of taking "-y".
        if (i + 1 >= last || isOption(args[i + 1]))
            return fail("option " + a + " has no value");
        // The ++i skips the value just stored; a repeated option overwrites the earlier value.
        values[a] = args[++i];
    }
    req.output = args[last];
    // Catches a list that ends in an option, such as {"-i","a","-y"}, where the loop left "-y" as
    // the output.
    if (req.output.empty() || isOption(req.output))
        return fail("no output file given");

    // A missing option and an option given an empty value both read as "", so the matching string
    // field stays empty.
    auto value = [&](const char *name) {
        auto it = values.find(name);
        return it == values.end() ? std::string() : it->second;
    };
    req.input = value("-i");
    if (req.input.empty())
        return fail("no input file given");
    req.start = value("-ss");
    req.length = value("-t");

    // Crop: present when any of the four options has a value; missing ones count 0.
    bool anyCrop = false;
    CropRect crop;
    // Pairs each option name with the field it fills, so one loop handles all four sides;
    // "-croptop 8" alone gives {0, 8, 0, 0}.
    const std::pair<const char *, int *> sides[] = {{"-cropleft", &crop.left}, {"-croptop", &crop.top},
                                                    {"-cropright", &crop.right}, {"-cropbottom", &crop.bottom}};
    for (const auto &side : sides) {
        const std::string v = value(side.first);
        if (v.empty())
            continue;
        if (!parseCropValue(v, *side.second))
            return fail(std::string("bad crop value ") + side.first + " " + v);
        anyCrop = true;
    }
    if (anyCrop)
        req.crop = crop;

    req.size = value("-s");
    // "Auto" is stored as empty, so ffmpegOutputOptions emits no "-b:v" and ffmpeg chooses.
    req.videoBitrate = value("-b") == "Auto" ? std::string() : value("-b");
    req.frameRate = value("-r");
    req.aspect = value("-aspect");
    req.presetFile = value("-fpre");
    req.threads = value("-threads");
    req.sampleRate = value("-ar");
    req.audioBitrate = value("-ab") == "Auto" ? std::string() : value("-ab");
    req.channels = value("-ac");

    // values.count tells an explicit empty value (refused) from an absent option. A known name is
    // used as its mapped encoder only if hasEncoder confirms it. A known name that the lookup
    // denies is refused without trying the raw name.
    if (values.count("-vcodec")) {
        const std::string name = values["-vcodec"];
        if (name.empty())
            return fail("empty video codec");
        auto it = videoEncoders().find(name);
        if (it != videoEncoders().end() && hasEncoder(it->second, true))
            req.videoCodec = it->second;
        else if (it == videoEncoders().end() && hasEncoder(name, true))
            req.videoCodec = name;
        else
            return fail("no encoder for video codec \"" + name + "\"");
    }
    if (values.count("-acodec")) {
        const std::string name = values["-acodec"];
        if (name.empty())
            return fail("empty audio codec");
        auto it = audioEncoders().find(name);
        // "libopencore_amrnb" is never looked up: it sets amr and leaves audioCodec empty.
        if (name == "libopencore_amrnb")
            req.amr = true;
        else if (it != audioEncoders().end() && hasEncoder(it->second, false))
            req.audioCodec = it->second;
        else if (it == audioEncoders().end() && hasEncoder(name, false))
            req.audioCodec = name;
        else
            return fail("no encoder for audio codec \"" + name + "\"");
    }
    // ok is set only here, after every check has passed.
    DialectResult r;
    r.ok = true;
    r.request = req;
    return r;
}

// Trims each side: width shrinks by left+right, height by top+bottom, origin at (left, top). {10,
// 4, 6, 0} gives "crop=w=iw-16:h=ih-4:x=10:y=4".
std::string cropFilter(const CropRect &c)
{
    return "crop=w=iw-" + std::to_string(c.left + c.right) + ":h=ih-" + std::to_string(c.top + c.bottom)
        + ":x=" + std::to_string(c.left) + ":y=" + std::to_string(c.top);
}

// Order: the video group or "-vn", then threads, then either the fixed AMR block or the audio
// group. add() skips empty values, so unset fields emit nothing.
std::vector<std::string> ffmpegOutputOptions(const DialectRequest &r,
                                             const std::function<bool(const std::string &)> &fileExists)
{
    std::vector<std::string> out;
    auto add = [&](const char *option, const std::string &value) {
        if (!value.empty()) {
            out.push_back(option);
            out.push_back(value);
        }
    };
    // With noVideo no video option is emitted, the preset included.
    if (r.noVideo) {
        out.push_back("-vn");
    } else {
        add("-s", r.size);
        add("-r", r.frameRate);
        add("-aspect", r.aspect);
        add("-c:v", r.videoCodec);
        add("-b:v", r.videoBitrate);
        // A readable preset file goes out as "-fpre". A missing one yields "-preset NAME" only for
        // a file name of the form libx264-NAME.ffpreset; any other missing file emits nothing.
        if (!r.presetFile.empty()) {
            if (fileExists(r.presetFile)) {
                add("-fpre", r.presetFile);
            } else {
                // "x264/libx264-veryfast.ffpreset" names the x264 preset "veryfast".
                std::string name = r.presetFile.substr(r.presetFile.find_last_of('/') + 1);
                // Without a '/', find_last_of returns npos, and npos + 1 wraps to 0, so the whole
                // path is the name.
                const std::string head = "libx264-", tail = ".ffpreset";
                // At least one character must lie between head and tail: "libx264-.ffpreset"
                // yields no preset.
                if (name.size() > head.size() + tail.size() && name.compare(0, head.size(), head) == 0
                    && name.compare(name.size() - tail.size(), tail.size(), tail) == 0)
                    add("-preset", name.substr(head.size(), name.size() - head.size() - tail.size()));
            }
        }
    }
    // Threads are emitted even with "-vn".
    add("-threads", r.threads);
    // The early return means the request's audio codec, rate, bitrate and channels are never
    // emitted for AMR; "-vn" is added only if not already there.
    if (r.amr) {
        // ffmpeg only decodes: raw 16-bit mono PCM at 8000 Hz for the AMR-NB encoder.
        if (!r.noVideo)
            out.push_back("-vn");
        out.insert(out.end(), {"-c:a", "pcm_s16le", "-ar", "8000", "-ac", "1", "-f", "s16le"});
        return out;
    }
    add("-c:a", r.audioCodec);
    add("-ar", r.sampleRate);
    add("-b:a", r.audioBitrate);
    add("-ac", r.channels);
    return out;
}

// Picks the highest mode whose rate does not exceed the value. Unset, unparsable, non-positive or
// unknown-unit values give 7. "7950" becomes 7.95, which gives mode 5; "3k" is below every rate,
// which gives mode 0.
int amrModeForBitrate(const std::string &bitrate)
{
    static const double modes[] = {4.75, 5.15, 5.9, 6.7, 7.4, 7.95, 10.2, 12.2};
    if (bitrate.empty())
        return 7;
    char *end = nullptr;
    double v = std::strtod(bitrate.c_str(), &end);
    if (end == bitrate.c_str() || !std::isfinite(v) || v <= 0)
        return 7;
    // The unit is everything after the number, so "12.2 k" with a space is refused as an unknown
    // unit. A plain number below 1000 is read as kbit/s.
    const std::string unit = end;
    if (unit == "k" || unit == "K")
        ;                       // already kbit/s
    else if (unit.empty() && v >= 1000)
        v /= 1000;              // bits per second
    else if (!unit.empty())
        return 7;
    int mode = 0;
    for (int m = 0; m < 8; ++m)
        if (modes[m] <= v + 1e-9)
            mode = m;
    return mode;
}

} // namespace zumo
