// zumo-08: the encoder helper.
//   zumo-08 -i FILE           describes FILE on standard error in one write
//   zumo-08 -i A -i B ...     describes each file in turn (the format: probe_set.h)
//   zumo-08 OPTIONS... OUTPUT converts with ffmpeg, reporting progress on standard error
#include "helpers/zumo-08/dialect.h"
#include "helpers/zumo-08/encoder_run.h"
#include "helpers/zumo-08/ffmpeg_args.h"
#include "helpers/zumo-08/media_process.h"
#include "helpers/zumo-08/name_limit.h"
#include "helpers/zumo-08/output_guard.h"
#include "helpers/zumo-08/part_file.h"
#include "helpers/zumo-08/probe_layout.h"
#include "helpers/zumo-08/probe_set.h"
#include "helpers/zumo-08/progress.h"
#include "helpers/zumo-08/script.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zumo;

namespace {

struct ProbeOutcome
{
    std::string text;   // what goes to standard error
    int status = 0;     // the exit code
};

ProbeOutcome outcome(const MediaReading &reading)
{
    if (!reading.ok)
        return {"Cannot read the input: " + reading.reason + "\n", 1};
    return {describeMedia(reading.facts), 0};
}

int probe(const std::string &path)
{
    const ProbeOutcome o = outcome(readMedia(path));
    emit(o.text);
    return o.status;
}

int probeSet(const std::vector<std::string> &paths)
{
    const std::string token = probeSetToken();
    if (!emit(probeSetHeader(token, paths.size())))
        return 0;
    // Each block goes out as soon as its file is read; a write that fails means no one
    // reads any more.
    readMedia(paths, [&](size_t k, const MediaReading &reading) {
        const ProbeOutcome o = outcome(reading);
        return emit(probeSetBlock(token, k + 1, o.text, o.status));
    });
    return 0;
}

// A probe leaves nothing to clean up: it ends at once when the program that started
// it is gone (its reader ends with it).
void endWithParent()
{
    const pid_t parent = ::getppid();
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent)
        ::_exit(1);
}

bool isProbeSet(const std::vector<std::string> &args)
{
    if (args.size() < 4 || args.size() % 2 != 0)
        return false;
    for (size_t i = 0; i < args.size(); i += 2)
        if (args[i] != "-i")
            return false;
    return true;
}

// Names outside the program's tables go to ffmpeg as they are; it names an encoder it
// does not have, and the helper reports that in its own words.
bool plausibleEncoder(const std::string &name, bool)
{
    if (name.empty() || name.size() > 64)
        return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'))
            return false;
    return true;
}

bool isScript(const std::string &path)
{
    if (path.size() < 4)
        return false;
    std::string ext = path.substr(path.size() - 4);
    for (char &c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".avs";
}

bool readable(const std::string &path) { return ::access(path.c_str(), R_OK) == 0; }

int fail(const std::string &reason)
{
    emit(failureLine(reason));
    return 1;
}

// The file the output finally is: a link to a file names its target. Devices and pipes
// are written directly (writeDirect), everything else through a temporary file.
std::string finalOutput(const std::string &output, bool &writeDirect)
{
    writeDirect = false;
    struct stat st, lst;
    if (::stat(output.c_str(), &st) != 0)
        return output;
    if (!S_ISREG(st.st_mode)) {
        writeDirect = true;
        return output;
    }
    if (::lstat(output.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(output.c_str(), resolved))
            return resolved;
    }
    return output;
}

int convert(const std::vector<std::string> &args)
{
    const DialectResult parsed = parseDialect(args, plausibleEncoder);
    if (!parsed.ok)
        return fail(parsed.error);
    const DialectRequest &req = parsed.request;

    ScriptPlan plan;
    bool script = false;
    std::vector<std::string> inputs = {req.input};
    std::map<std::string, MediaFacts> known;
    auto facts = [&](const std::string &path) -> const MediaFacts * {
        auto it = known.find(path);
        if (it == known.end()) {
            const MediaReading reading = readMedia(path);
            if (!reading.ok)
                return nullptr;
            it = known.emplace(path, reading.facts).first;
        }
        return &it->second;
    };
    if (isScript(req.input)) {
        // A script's sources are read to learn their frame rate and streams: only this
        // kind of conversion runs the media reader.
        std::ifstream in(req.input, std::ios::binary);
        if (!in)
            return fail("cannot read the script " + req.input);
        std::stringstream text;
        text << in.rdbuf();
        // The source's frame rate counts the frames of a Trim before any ConvertFPS.
        double sourceRate = 0;
        {
            const ScriptResult first = interpretScript(text.str(), 0);
            if (first.ok) {
                const MediaFacts *f = facts(first.plan.videoSource);
                if (f && f->firstVideo())
                    sourceRate = f->firstVideo()->frameRate;
            }
        }
        const ScriptResult result = interpretScript(text.str(), sourceRate);
        if (!result.ok)
            return fail(result.error);
        plan = result.plan;
        script = true;
        inputs.push_back(plan.videoSource);
        inputs.push_back(plan.audioSource);
        for (const VideoOp &op : plan.video)
            if (!op.picture.empty())
                inputs.push_back(op.picture);
        for (const std::string &path : inputs)
            if (!readable(path))
                return fail("cannot read " + path);
    }

    const OutputGuard guard(req.output);
    if (guard.overwritesAny(inputs))
        return fail("output would overwrite the source");

    bool writeDirect = false;
    const std::string output = finalOutput(req.output, writeDirect);
    // A name the folder does not take fails now, not after the whole encode.
    const size_t nameMax = fileNameMax(folderOf(output));
    if (output.size() - (output.find_last_of('/') + 1) > nameMax)
        return fail(output + ": " + std::strerror(ENAMETOOLONG));
    DialectRequest target = req;
    std::string part;
    if (!writeDirect) {
        part = partPath(output, ::getpid(), nameMax);
        target.output = part;
        target.overwrite = true;   // the helper has made the file itself
    }

    auto streams = [&](const std::string &path) {
        SourceStreams s;
        if (const MediaFacts *f = facts(path)) {
            s.video = f->hasVideo();
            s.audio = f->hasAudio();
        } else {
            s.known = false;
        }
        return s;
    };
    const FfmpegCommand cmd = buildFfmpegCommand(target, script ? &plan : nullptr, streams, readable, "pipe:3");
    if (!cmd.ok)
        return fail(cmd.error);

    EncoderRun run;
    run.ffmpegArgs = cmd.args;
    run.output = output;
    run.writeTo = part;
    run.amr = req.amr;
    run.amrMode = amrModeForBitrate(req.audioBitrate);
    run.overwrite = req.overwrite;
    run.videoCodec = req.videoCodec;
    run.audioCodec = req.audioCodec;
    stopWithParent();
    return runEncoder(run);
}

} // namespace

int main(int argc, char **argv)
{
    becomeGroupLeader();
    std::vector<std::string> args(argv + 1, argv + argc);
    const bool single = args.size() == 2 && args[0] == "-i";
    if (single || isProbeSet(args))
        endWithParent();
    if (single)
        return probe(args[1]);
    if (isProbeSet(args)) {
        std::vector<std::string> paths;
        for (size_t i = 1; i < args.size(); i += 2)
            paths.push_back(args[i]);
        return probeSet(paths);
    }
    if (args.empty()) {
        emit("usage: zumo-08 -i FILE [-i FILE]... | zumo-08 OPTIONS... OUTPUT\n");
        return 2;
    }
    return convert(args);
}
