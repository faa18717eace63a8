#pragma once
// The program's encoder option dialect: parsing the argument list of a row and
// translating it into options of Debian's ffmpeg 5.1. Pure functions.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zumo {

struct CropRect
{
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct DialectRequest
{
    std::string input;            // -i
    std::string output;           // the last argument
    bool overwrite = false;       // -y
    bool noVideo = false;         // -vn
    std::string start;            // -ss (seconds)
    std::string length;           // -t (seconds)
    std::optional<CropRect> crop; // the four crop options
    std::string size;             // -s
    std::string videoBitrate;     // -b
    std::string frameRate;        // -r
    std::string aspect;           // -aspect
    std::string videoCodec;       // -vcodec, already the ffmpeg encoder name
    std::string presetFile;       // -fpre
    std::string threads;          // -threads
    std::string audioCodec;       // -acodec, already the ffmpeg encoder name ("" with AMR)
    std::string sampleRate;       // -ar
    std::string audioBitrate;     // -ab
    std::string channels;         // -ac
    bool amr = false;             // AMR-NB: ffmpeg decodes, the helper encodes
};

struct DialectResult
{
    bool ok = false;
    std::string error;            // why the list was refused
    DialectRequest request;
};

// Tells whether ffmpeg has an encoder of that name for video (true) or audio (false).
using EncoderLookup = std::function<bool(const std::string &name, bool video)>;

// Parses by fixed arity: every option takes one value, except "-y" and "-vn";
// the last argument is the output; a repeated option: the last one wins.
DialectResult parseDialect(const std::vector<std::string> &args, const EncoderLookup &hasEncoder);

// The ffmpeg options that follow the inputs and filters, up to (not including) the output.
// fileExists tells whether the preset file can be read.
std::vector<std::string> ffmpegOutputOptions(const DialectRequest &request,
                                             const std::function<bool(const std::string &)> &fileExists);

// The crop filter for the four crop options ("" when the request has none).
std::string cropFilter(const CropRect &crop);

// AMR-NB mode (0 = 4.75 kbit/s ... 7 = 12.2 kbit/s) for a "-ab" value; 12.2 when unset.
int amrModeForBitrate(const std::string &bitrate);

} // namespace zumo
