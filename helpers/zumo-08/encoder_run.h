#pragma once
// Runs ffmpeg as this process's child and turns its progress and log into the
// lines the program reads on standard error.
#include <string>
#include <vector>

namespace zumo {

struct EncoderRun
{
    std::vector<std::string> ffmpegArgs;   // without the program name
    std::string output;                    // the final name of the output
    std::string writeTo;                   // the temporary file written instead (see part_file.h);
                                           // empty: the output is written directly (a device)
    bool amr = false;                      // ffmpeg writes PCM on its standard output; the helper encodes
    int amrMode = 7;
    bool overwrite = false;
    std::string videoCodec, audioCodec;    // the encoders asked for, to name a missing one
};

// Writes one text on standard error in one write; false when it could not be written.
bool emit(const std::string &text);

// Makes this process the leader of its own process group and forwards SIGTERM,
// SIGINT and SIGHUP to the running ffmpeg. A closed standard error (the program
// is gone) stops a conversion as SIGTERM does, never SIGPIPE.
void becomeGroupLeader();

// A conversion ends like a stopped one when the process that started it dies.
void stopWithParent();

// Returns the helper's exit code: 0 only when ffmpeg succeeded and the output, holding at
// least one encoded frame or sample, is in place under its final name (or, when someone
// saved a file there during the run, under the next free numbered name: final_name.h).
int runEncoder(const EncoderRun &run);

} // namespace zumo
