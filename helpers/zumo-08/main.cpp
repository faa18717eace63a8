// zumo-08: the encoder helper.
//   zumo-08 -i FILE           describes FILE on standard error in one write
//   zumo-08 OPTIONS... OUTPUT converts with ffmpeg, reporting progress on standard error
#include "helpers/zumo-08/dialect.h"
#include "helpers/zumo-08/encoder_run.h"
#include "helpers/zumo-08/ffmpeg_args.h"
#include "helpers/zumo-08/media_reader.h"
#include "helpers/zumo-08/output_guard.h"
#include "helpers/zumo-08/probe_layout.h"
#include "helpers/zumo-08/progress.h"
#include "helpers/zumo-08/script.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

using namespace zumo;

namespace {

int probe(const std::string &path)
{
    MediaFacts facts;
    std::string reason;
    if (!readMediaFacts(path, facts, reason)) {
        emit("Cannot read the input: " + reason + "\n");
        return 1;
    }
    emit(describeMedia(facts));
    return 0;
}

bool hasEncoder(const std::string &name, bool video)
{
    const AVCodec *codec = avcodec_find_encoder_by_name(name.c_str());
    return codec && codec->type == (video ? AVMEDIA_TYPE_VIDEO : AVMEDIA_TYPE_AUDIO);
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

int convert(const std::vector<std::string> &args)
{
    const DialectResult parsed = parseDialect(args, hasEncoder);
    if (!parsed.ok)
        return fail(parsed.error);
    const DialectRequest &req = parsed.request;

    std::map<std::string, MediaFacts> known;
    auto facts = [&](const std::string &path) -> const MediaFacts * {
        auto it = known.find(path);
        if (it == known.end()) {
            MediaFacts f;
            std::string reason;
            if (!readMediaFacts(path, f, reason))
                return nullptr;
            it = known.emplace(path, f).first;
        }
        return &it->second;
    };

    ScriptPlan plan;
    bool script = false;
    std::vector<std::string> inputs = {req.input};
    if (isScript(req.input)) {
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

    if (req.crop && !req.noVideo) {
        const MediaFacts *f = script ? nullptr : facts(req.input);
        if (f && f->firstVideo()) {
            const StreamFacts &v = *f->firstVideo();
            if (v.width > 0 && v.height > 0
                && (req.crop->left + req.crop->right >= v.width || req.crop->top + req.crop->bottom >= v.height))
                return fail("the crop leaves an empty picture");
        }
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
    const FfmpegCommand cmd = buildFfmpegCommand(req, script ? &plan : nullptr, streams, readable, "pipe:3");
    if (!cmd.ok)
        return fail(cmd.error);

    EncoderRun run;
    run.ffmpegArgs = cmd.args;
    run.output = req.output;
    run.amr = req.amr;
    run.amrMode = amrModeForBitrate(req.audioBitrate);
    run.overwrite = req.overwrite;
    return runEncoder(run);
}

} // namespace

int main(int argc, char **argv)
{
    becomeGroupLeader();
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "-i")
        return probe(args[1]);
    if (args.empty()) {
        emit("usage: zumo-08 -i FILE | zumo-08 OPTIONS... OUTPUT\n");
        return 2;
    }
    return convert(args);
}
