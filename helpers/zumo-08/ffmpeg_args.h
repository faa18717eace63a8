#pragma once
// The whole ffmpeg command line of one conversion. Pure.
#include "helpers/zumo-08/dialect.h"
#include "helpers/zumo-08/script.h"

#include <functional>
#include <string>
#include <vector>

namespace zumo {

struct SourceStreams
{
    bool video = false;   // a video stream that is no cover picture
    bool audio = false;
    bool known = true;    // false: the source could not be read
};

struct FfmpegCommand
{
    bool ok = false;
    std::string error;
    std::vector<std::string> args;    // without the program name
};

// progressTarget: where ffmpeg writes its progress ("pipe:3").
// plan: the interpreted script when the input is one (nullptr otherwise).
// streams: what a script's source file holds (asked only for the sources of a plan).
FfmpegCommand buildFfmpegCommand(const DialectRequest &request, const ScriptPlan *plan,
                                 const std::function<SourceStreams(const std::string &)> &streams,
                                 const std::function<bool(const std::string &)> &fileExists,
                                 const std::string &progressTarget);

} // namespace zumo
