/*
 * Assembles ffmpeg's whole argument list for one conversion from a parsed request and, for a
 * script, its plan. buildFfmpegCommand gathers the input files through inputIndex, which reuses
 * the entry for the same path and kind. It builds the filter graph with videoGraph and the plan's
 * audio filters, then appends the maps, the options from ffmpegOutputOptions and the output
 * target. Without a plan, the single input's first video and audio streams are mapped directly,
 * with an optional "-vf" crop.
 */
#include "helpers/zumo-08/ffmpeg_args.h"

namespace zumo {

namespace {

// ffmpeg reads "name:" at the start of a path as a protocol; "file:" keeps every path a file.
std::string filePath(const std::string &path)
{
    return "file:" + path;
}

// The returned index is the ffmpeg input number, since inputs are emitted in list order. The same
// path used as a picture and as a source becomes two inputs.
int inputIndex(std::vector<std::string> &inputs, const std::string &path, bool picture, std::vector<bool> &pictures)
{
    for (size_t i = 0; i < inputs.size(); ++i)
        if (inputs[i] == path && pictures[i] == picture)
            return int(i);
    inputs.push_back(path);
    pictures.push_back(picture);
    return int(inputs.size() - 1);
}

// Plain filters join one chain. Each picture closes the chain into a label, is scaled to the
// frame's size and overlaid at 0,0. With ops blur, then picture p.png, then a crop, and p.png as
// input 1:
// "[0:v:0]blur[zv0];[1:v:0][zv0]scale2ref=…[zwm1][zbase1];[zbase1][zwm1]overlay=…[zv2];[zv2]crop=…[zvout]".
std::string videoGraph(const ScriptPlan &plan, int source, std::vector<std::string> &inputs,
                       std::vector<bool> &pictures, const std::string &extra)
{
    std::string graph;
    std::string current = "[" + std::to_string(source) + ":v:0]";
    std::string chain;
    int label = 0;
    auto flush = [&]() {
        const std::string out = "[zv" + std::to_string(label++) + "]";
        // An empty chain becomes "null", so every label is produced by a filter.
        graph += current + (chain.empty() ? std::string("null") : chain) + out + ";";
        current = out;
        chain.clear();
    };
    for (const VideoOp &op : plan.video) {
        if (op.picture.empty()) {
            chain += (chain.empty() ? "" : ",") + op.filter;
            continue;
        }
        flush();
        const int pic = inputIndex(inputs, op.picture, true, pictures);
        const std::string n = std::to_string(label++);
        graph += "[" + std::to_string(pic) + ":v:0]" + current + "scale2ref=w=main_w:h=main_h[zwm" + n + "][zbase"
            + n + "];[zbase" + n + "][zwm" + n + "]overlay=x=0:y=0:format=auto";
        current = "[zv" + std::to_string(label++) + "]";
        graph += current + ";";
    }
    // The crop is applied last, after every overlay.
    if (!extra.empty())
        chain += (chain.empty() ? "" : ",") + extra;
    graph += current + (chain.empty() ? std::string("null") : chain) + "[zvout]";
    return graph;
}

} // namespace

FfmpegCommand buildFfmpegCommand(const DialectRequest &r, const ScriptPlan *plan,
                                 const std::function<SourceStreams(const std::string &)> &streams,
                                 const std::function<bool(const std::string &)> &fileExists,
                                 const std::string &progressTarget)
{
    FfmpegCommand cmd;
    std::vector<std::string> &a = cmd.args;
    // "-n" without overwrite makes ffmpeg refuse an existing output rather than ask, since stdin
    // is off.
    a = {"-hide_banner", "-nostdin", "-nostats", "-loglevel", "info", "-progress", progressTarget,
         r.overwrite ? "-y" : "-n"};
    // An AMR run never carries video.
    const bool wantVideo = !r.noVideo && !r.amr;
    const std::string crop = r.crop ? cropFilter(*r.crop) : std::string();

    std::vector<std::string> inputs;
    std::vector<bool> pictures;
    std::vector<std::string> graph;
    std::vector<std::string> maps;
    if (!plan) {
        inputs.push_back(r.input);
        pictures.push_back(false);
    } else {
        // The sources are added before any picture, so the video source is input 0; when audio
        // comes from the same file they share that index.
        const int vsrc = inputIndex(inputs, plan->videoSource, false, pictures);
        const int asrc = inputIndex(inputs, plan->audioSource, false, pictures);
        if (wantVideo && streams(plan->videoSource).video) {
            graph.push_back(videoGraph(*plan, vsrc, inputs, pictures, crop));
            maps.push_back("[zvout]");
        }
        if (streams(plan->audioSource).audio) {
            std::string chain;
            for (const std::string &f : plan->audio)
                chain += (chain.empty() ? "" : ",") + f;
            graph.push_back("[" + std::to_string(asrc) + ":a:0]" + (chain.empty() ? std::string("anull") : chain)
                            + "[zaout]");
            maps.push_back("[zaout]");
        }
        // Refused when the sources hold neither a wanted video stream nor sound.
        if (maps.empty()) {
            cmd.error = "the script's source has nothing to convert";
            return cmd;
        }
    }
    for (size_t i = 0; i < inputs.size(); ++i) {
        // "-ss" and "-t" placed before the first "-i" only limit input 0.
        if (i == 0) {
            if (!r.start.empty())
                a.insert(a.end(), {"-ss", r.start});
            if (!r.length.empty())
                a.insert(a.end(), {"-t", r.length});
        }
        // Every path, inputs and output alike, goes through filePath.
        a.insert(a.end(), {"-i", filePath(inputs[i])});
    }
    if (!graph.empty()) {
        std::string joined;
        for (const std::string &g : graph)
            joined += (joined.empty() ? "" : ";") + g;
        a.insert(a.end(), {"-filter_complex", joined});
        for (const std::string &m : maps)
            a.insert(a.end(), {"-map", m});
    } else if (wantVideo) {
        // The first video stream that is no cover picture ("V"), and the first sound: a
        // song with a cover converts to its sound alone (the MP4 muxer, for one, refuses
        // an encoded cover).
        a.insert(a.end(), {"-map", "0:V:0?", "-map", "0:a:0?"});
        if (!crop.empty())
            a.insert(a.end(), {"-vf", crop});
    }
    const std::vector<std::string> options = ffmpegOutputOptions(r, fileExists);
    a.insert(a.end(), options.begin(), options.end());
    // For AMR, ffmpeg writes PCM to standard output, which runEncoder reads through its PCM pipe.
    a.push_back(r.amr ? std::string("pipe:1") : filePath(r.output));
    cmd.ok = true;
    return cmd;
}

} // namespace zumo
