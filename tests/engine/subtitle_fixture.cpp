/*
 * Makes a Matroska file in which video packets copied from another file sit beside a DVD bitmap
 * subtitle stream encoded in process by libavcodec. writeSubtitledClip opens the input and takes
 * stream 0 as the video. It sets up the encoder at that stream's size, then copies the video
 * packets. Before each packet it writes every subtitle due at or before that packet's time, at 0.8
 * s steps. writeSubtitlePacket asks encodeSubtitle for the encoded bytes of one bitmap, wraps them
 * in a packet timed in milliseconds and hands it to the interleaving writer. Packets of other
 * streams are dropped, and every context is freed on the way out whether or not writing succeeded.
 */
#include "subtitle_fixture.h"

#include <QByteArray>
#include <QVector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace enginefixture {
namespace {
constexpr int subtitleWidth = 40, subtitleHeight = 10;

// Encodes one subtitle: a white bar on a transparent background.
QByteArray encodeSubtitle(AVCodecContext *encoder, int64_t ptsMicros)
{
    // Every index is 1, so each pixel of the 40 × 10 bitmap takes palette entry 1, the opaque
    // white.
    QVector<uint8_t> indices(subtitleWidth * subtitleHeight, 1);
    uint32_t palette[4] = {0x00000000u, 0xffffffffu, 0xff000000u, 0xff808080u};
    AVSubtitleRect rect{};
    rect.type = SUBTITLE_BITMAP;
    rect.x = 10;
    rect.y = 30;
    rect.w = subtitleWidth;
    rect.h = subtitleHeight;
    rect.nb_colors = 4;
    rect.data[0] = indices.data();
    rect.linesize[0] = subtitleWidth;
    rect.data[1] = reinterpret_cast<uint8_t *>(palette);
    // The palette row is 16 bytes: four 32-bit colour entries, matching nb_colors.
    rect.linesize[1] = 4 * 4;
    AVSubtitleRect *rects[1] = {&rect};
    AVSubtitle subtitle{};
    subtitle.format = 0;
    subtitle.start_display_time = 0;
    // The display times are in milliseconds relative to pts, so each subtitle shows for 0.5 s.
    subtitle.end_display_time = 500;
    subtitle.num_rects = 1;
    subtitle.rects = rects;
    // AVSubtitle.pts is in AV_TIME_BASE units (microseconds), hence the caller's ms × 1000.
    subtitle.pts = ptsMicros;
    QByteArray buffer(64 * 1024, '\0');
    const int size = avcodec_encode_subtitle(encoder, reinterpret_cast<uint8_t *>(buffer.data()), buffer.size(), &subtitle);
    // The encoder returns the byte count written into the 64 KiB buffer; zero or a negative error
    // yields an empty array, which writeSubtitlePacket treats as failure.
    return size > 0 ? buffer.left(size) : QByteArray();
}

bool writeSubtitlePacket(AVFormatContext *output, AVCodecContext *encoder, int streamIndex, int64_t ms)
{
    const QByteArray data = encodeSubtitle(encoder, ms * 1000);
    if (data.isEmpty())
        return false;
    AVPacket *packet = av_packet_alloc();
    av_new_packet(packet, data.size());
    memcpy(packet->data, data.constData(), size_t(data.size()));
    packet->stream_index = streamIndex;
    // Milliseconds are rescaled into the stream's time base as the muxer left it after writing the
    // header; with 1/1000 a time of 800 stays 800.
    packet->pts = packet->dts = av_rescale_q(ms, {1, 1000}, output->streams[streamIndex]->time_base);
    // The packet duration matches the 500 ms end_display_time.
    packet->duration = av_rescale_q(500, {1, 1000}, output->streams[streamIndex]->time_base);
    const bool written = av_interleaved_write_frame(output, packet) >= 0;
    av_packet_free(&packet);
    return written;
}
} // namespace

bool writeSubtitledClip(const QString &videoPath, const QString &outputPath)
{
    AVFormatContext *input = nullptr;
    if (avformat_open_input(&input, videoPath.toLocal8Bit().constData(), nullptr, nullptr) < 0)
        return false;
    avformat_find_stream_info(input, nullptr);
    AVFormatContext *output = nullptr;
    avformat_alloc_output_context2(&output, nullptr, "matroska", outputPath.toLocal8Bit().constData());
    const AVCodec *codec = avcodec_find_encoder(AV_CODEC_ID_DVD_SUBTITLE);
    AVCodecContext *encoder = codec ? avcodec_alloc_context3(codec) : nullptr;
    bool ok = output && encoder;
    if (ok) {
        encoder->time_base = {1, 1000};
        // The subtitle encoder takes its frame size from input stream 0.
        encoder->width = input->streams[0]->codecpar->width;
        encoder->height = input->streams[0]->codecpar->height;
        ok = avcodec_open2(encoder, codec, nullptr) >= 0;
    }
    AVStream *video = ok ? avformat_new_stream(output, nullptr) : nullptr;
    AVStream *subtitles = ok ? avformat_new_stream(output, nullptr) : nullptr;
    ok = ok && video && subtitles && avcodec_parameters_copy(video->codecpar, input->streams[0]->codecpar) >= 0
        && avcodec_parameters_from_context(subtitles->codecpar, encoder) >= 0;
    if (ok) {
        // A zero codec tag lets the Matroska muxer choose its own tag instead of carrying the
        // input container's tag.
        video->codecpar->codec_tag = 0;
        // The subtitle time base is requested before avformat_write_header, which may replace it.
        subtitles->time_base = {1, 1000};
        ok = avio_open(&output->pb, outputPath.toLocal8Bit().constData(), AVIO_FLAG_WRITE) >= 0
            && avformat_write_header(output, nullptr) >= 0;
    }
    int64_t nextSubtitleMs = 0;
    AVPacket *packet = av_packet_alloc();
    while (ok && av_read_frame(input, packet) >= 0) {
        if (packet->stream_index != 0) {
            av_packet_unref(packet);
            continue;
        }
        // Example: with a 1/25 time base, a dts of 10 becomes 400 ms.
        const int64_t ms = av_rescale_q(packet->dts, input->streams[0]->time_base, {1, 1000});
        // Subtitles are interleaved up to each video time. A clip whose last packet is at 1.96 s
        // gets subtitles at 0, 0.8 and 1.6 s, and none after the last video packet.
        while (ok && nextSubtitleMs <= ms) {
            ok = writeSubtitlePacket(output, encoder, subtitles->index, nextSubtitleMs);
            nextSubtitleMs += 800;
        }
        av_packet_rescale_ts(packet, input->streams[0]->time_base, video->time_base);
        packet->stream_index = video->index;
        ok = ok && av_interleaved_write_frame(output, packet) >= 0;
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    if (ok)
        ok = av_write_trailer(output) >= 0;
    // pb is closed only when avio_open set it; the frees below run on every path once the input is
    // open.
    if (output && output->pb)
        avio_closep(&output->pb);
    avformat_free_context(output);
    avcodec_free_context(&encoder);
    avformat_close_input(&input);
    return ok;
}

} // namespace enginefixture
