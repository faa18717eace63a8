/* The FFmpeg components the media reader links in.
 *
 * FFmpeg's own lists of decoders, demuxers and protocols (allcodecs.o, allformats.o,
 * protocols.o in its static archives) name every component of Debian's build, and with
 * them every library those components wrap: linked in, the reader would load the same
 * hundred-odd shared objects as the shared libraries. These definitions take the lists'
 * place, so the linker takes only what they name: FFmpeg's own decoders and demuxers
 * (media_components.sh lists them, in FFmpeg's order) and the file and pipe protocols.
 * The functions behave like FFmpeg's own. */
#include <stdint.h>
#include <string.h>

#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avstring.h>
#include <libavutil/mem.h>

#include "media_components.h"

/* The components are only pointed to here; their types are FFmpeg's own. */
struct zv_component;
#define ZV_DECLARE(sym) extern const struct zv_component sym;
ZV_DECODERS(ZV_DECLARE)
ZV_DEMUXERS(ZV_DECLARE)
extern const struct zv_component ff_file_protocol;
extern const struct zv_component ff_pipe_protocol;

#define ZV_ENTRY(sym) &sym,
static const struct zv_component *const codec_list[] = {ZV_DECODERS(ZV_ENTRY) NULL};
static const struct zv_component *const demuxer_list[] = {ZV_DEMUXERS(ZV_ENTRY) NULL};
static const struct zv_component *const protocol_list[] = {&ff_file_protocol, &ff_pipe_protocol, NULL};

/* Codecs. Each entry starts with its AVCodec. FFmpeg's iteration also runs a codec's
 * static initialisation; none of its own decoders has one. */
const AVCodec *av_codec_iterate(void **opaque)
{
    uintptr_t i = (uintptr_t)*opaque;
    const AVCodec *c = (const AVCodec *)codec_list[i];
    if (c)
        *opaque = (void *)(i + 1);
    return c;
}

static const AVCodec *find_codec(enum AVCodecID id, int (*is_kind)(const AVCodec *))
{
    const AVCodec *p, *experimental = NULL;
    void *i = 0;
    while ((p = av_codec_iterate(&i))) {
        if (!is_kind(p) || p->id != id)
            continue;
        if ((p->capabilities & AV_CODEC_CAP_EXPERIMENTAL) && !experimental)
            experimental = p;
        else
            return p;
    }
    return experimental;
}

static const AVCodec *find_codec_by_name(const char *name, int (*is_kind)(const AVCodec *))
{
    const AVCodec *p;
    void *i = 0;
    if (!name)
        return NULL;
    while ((p = av_codec_iterate(&i)))
        if (is_kind(p) && !strcmp(name, p->name))
            return p;
    return NULL;
}

const AVCodec *avcodec_find_decoder(enum AVCodecID id) { return find_codec(id, av_codec_is_decoder); }
const AVCodec *avcodec_find_encoder(enum AVCodecID id) { return find_codec(id, av_codec_is_encoder); }
const AVCodec *avcodec_find_decoder_by_name(const char *name) { return find_codec_by_name(name, av_codec_is_decoder); }
const AVCodec *avcodec_find_encoder_by_name(const char *name) { return find_codec_by_name(name, av_codec_is_encoder); }

/* Formats: demuxers only. */
const AVInputFormat *av_demuxer_iterate(void **opaque)
{
    uintptr_t i = (uintptr_t)*opaque;
    const AVInputFormat *f = (const AVInputFormat *)demuxer_list[i];
    if (f)
        *opaque = (void *)(i + 1);
    return f;
}

const AVOutputFormat *av_muxer_iterate(void **opaque)
{
    (void)opaque;
    return NULL;
}

/* Protocols. A protocol's first member is its name, all that choosing one needs. */
struct zv_protocol
{
    const char *name;
};

const struct zv_protocol **ffurl_get_protocols(const char *whitelist, const char *blacklist);
const struct zv_protocol **ffurl_get_protocols(const char *whitelist, const char *blacklist)
{
    const struct zv_protocol **ret = av_calloc(sizeof protocol_list / sizeof protocol_list[0], sizeof *ret);
    int n = 0;
    if (!ret)
        return NULL;
    for (int i = 0; protocol_list[i]; i++) {
        const struct zv_protocol *p = (const struct zv_protocol *)protocol_list[i];
        if (whitelist && *whitelist && !av_match_name(p->name, whitelist))
            continue;
        if (blacklist && *blacklist && av_match_name(p->name, blacklist))
            continue;
        ret[n++] = p;
    }
    return ret;
}

/* The options of a protocol's private data are not searched through its context. */
const AVClass *ff_urlcontext_child_class_iterate(void **iter);
const AVClass *ff_urlcontext_child_class_iterate(void **iter)
{
    (void)iter;
    return NULL;
}

/* No network: the set-up of the TLS library is not needed. */
void ff_gnutls_init(void);
void ff_gnutls_deinit(void);
void ff_gnutls_init(void) {}
void ff_gnutls_deinit(void) {}
