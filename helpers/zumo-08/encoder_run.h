#pragma once
// Runs ffmpeg as this process's child and turns its progress and log into the
// lines the program reads on standard error.
#include <string>
#include <vector>

namespace zumo {

struct EncoderRun
{
    std::vector<std::string> ffmpegArgs;   // without the program name
    std::string output;                    // the file the conversion writes
    bool amr = false;                      // ffmpeg writes PCM on its standard output; the helper encodes
    int amrMode = 7;
    bool overwrite = false;
};

// Writes one text on standard error in one write.
void emit(const std::string &text);

// Makes this process the leader of its own process group and forwards SIGTERM,
// SIGINT and SIGHUP to the running ffmpeg.
void becomeGroupLeader();

// Returns the helper's exit code: 0 only when ffmpeg succeeded and the output was written.
int runEncoder(const EncoderRun &run);

} // namespace zumo
