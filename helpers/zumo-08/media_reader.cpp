/*
 * Opens one media file with libavformat, runs stream analysis, and turns the container's duration,
 * start and bit rate, plus each kept video and audio stream, into MediaFacts. readMediaFacts hands
 * each stream to videoFacts or audioFacts, and on failure errorText gives the reason; once the
 * open succeeds, the context is closed on every path.
 */
#include "helpers/zumo-08/media_reader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/pixdesc.h>
#include <libavutil/samplefmt.h>
}

namespace zumo {

namespace {

// The buffer is zeroed and sized by libavutil's own limit, so the returned text always ends inside
// it.
std::string errorText(int code)
{
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof buf);
    return buf;
}

// A rate with a zero or negative part counts as unknown and gives 0, which callers test for.
double rate(AVRational r)
{
    return r.num > 0 && r.den > 0 ? av_q2d(r) : 0.0;
}

StreamFacts videoFacts(const AVStream *st)
{
    const AVCodecParameters *par = st->codecpar;
    StreamFacts s;
    s.kind = StreamFacts::Kind::Video;
    s.index = st->index;
    s.codec = avcodec_get_name(par->codec_id);
    const char *pix = av_get_pix_fmt_name(AVPixelFormat(par->format));
    s.pixelFormat = pix ? pix : "none";
    s.width = par->width;
    s.height = par->height;
    // The stream's own aspect ratio wins when set and the codec's is the fallback; one with a
    // non-positive part leaves the defaults.
    AVRational sar = st->sample_aspect_ratio.num ? st->sample_aspect_ratio : par->sample_aspect_ratio;
    if (sar.num > 0 && sar.den > 0) {
        s.sarNum = sar.num;
        s.sarDen = sar.den;
    }
    // The real base rate is preferred; the average rate is used only when that one is unknown.
    s.frameRate = rate(st->r_frame_rate);
    if (s.frameRate <= 0)
        s.frameRate = rate(st->avg_frame_rate);
    s.bitRate = par->bit_rate;
    return s;
}

StreamFacts audioFacts(const AVStream *st)
{
    const AVCodecParameters *par = st->codecpar;
    StreamFacts s;
    s.kind = StreamFacts::Kind::Audio;
    s.index = st->index;
    s.codec = avcodec_get_name(par->codec_id);
    s.sampleRate = par->sample_rate;
    char layout[128] = {};
    if (par->ch_layout.nb_channels > 0 && av_channel_layout_describe(&par->ch_layout, layout, sizeof layout) > 0)
        s.channelLayout = layout;
    const char *fmt = av_get_sample_fmt_name(AVSampleFormat(par->format));
    s.sampleFormat = fmt ? fmt : "none";
    s.bitRate = par->bit_rate;
    if (s.bitRate <= 0) {
        // Constant-rate codecs (PCM) have a rate that follows from their parameters.
        const int bits = av_get_bits_per_sample(par->codec_id);
        // For example, 16-bit PCM at 48000 Hz in two channels gives 16 × 48000 × 2 = 1536000
        // bit/s; codecs without a fixed sample size give 0 bits and keep the unknown rate.
        if (bits > 0)
            s.bitRate = int64_t(bits) * par->sample_rate * par->ch_layout.nb_channels;
    }
    return s;
}

} // namespace

bool readMediaFacts(const std::string &path, MediaFacts &facts, std::string &reason)
{
    av_log_set_level(AV_LOG_QUIET);
    AVFormatContext *ctx = nullptr;
    // "file:" keeps a name such as "concat:x" or "a:b.mp4" a plain file.
    int ret = avformat_open_input(&ctx, ("file:" + path).c_str(), nullptr, nullptr);
    if (ret < 0) {
        reason = errorText(ret);
        return false;
    }
    ret = avformat_find_stream_info(ctx, nullptr);
    if (ret < 0) {
        reason = errorText(ret);
        avformat_close_input(&ctx);
        return false;
    }
    // Facts are reset only once the file is understood; on failure the caller's facts stay as they
    // were.
    facts = MediaFacts();
    facts.durationUs = ctx->duration == AV_NOPTS_VALUE || ctx->duration < 0 ? -1 : ctx->duration;
    facts.startUs = ctx->start_time == AV_NOPTS_VALUE ? 0 : ctx->start_time;
    facts.bitRate = ctx->bit_rate > 0 ? ctx->bit_rate : 0;
    for (unsigned i = 0; i < ctx->nb_streams; ++i) {
        const AVStream *st = ctx->streams[i];
        // A stream whose coding nobody knows cannot be converted: it is no stream of the file.
        if (st->codecpar->codec_id == AV_CODEC_ID_NONE)
            continue;
        // Video marked as an attached picture, such as cover art, is left out, and streams of any
        // other type are skipped.
        if (st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(st->disposition & AV_DISPOSITION_ATTACHED_PIC))
            facts.streams.push_back(videoFacts(st));
        else if (st->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            facts.streams.push_back(audioFacts(st));
    }
    avformat_close_input(&ctx);
    return true;
}

} // namespace zumo
