/*
 * Looks up the codec names that the profiles show in two fixed tables: a video table whose entries
 * hold the arguments that follow "-vcodec", and an audio table whose entries hold the encoder's
 * codec name. Each lookup walks its table in order with an exact, case-sensitive comparison. The
 * first matching entry wins, and an unknown name gives an empty result.
 */
#include "settings/codectables.h"

namespace codectables {

namespace {

struct VideoEntry
{
    const char *text;
    QStringList arguments;
};

// The table is a function-local static, so its QStringList entries are built once, on the first
// lookup, and every later call reuses them.
const QVector<VideoEntry> &videoTable()
{
    static const QVector<VideoEntry> table{
        {"H.264/MPEG-4 AVC", {"libx264", "-fpre", "x264/libx264-veryfast.ffpreset", "-threads", "0"}},
        {"MPEG-4", {"mpeg4"}},
        {"Microsoft MPEG-4", {"msmpeg4"}},
        {"Microsoft MPEG-4 v1", {"msmpeg4v1"}},
        {"Microsoft MPEG-4 v2", {"msmpeg4v2"}},
        {"MPEG-1", {"mpeg1video"}},
        {"MPEG-2", {"mpeg2video"}},
        {"wmv1", {"wmv1"}},
        {"wmv2", {"wmv2"}},
        {"wmv3", {"wmv2"}},
        {"H.263", {"h263"}},
        {"H.263P", {"h263p"}},
        {"Motion JPEG", {"mjpeg"}},
        {"Xvid", {"libxvid", "-threads", "8"}},
        {"FLV", {"flv"}},
    };
    return table;
}

struct AudioEntry
{
    const char *text;
    const char *name;
};

// Comparison is case-sensitive, so each spelling that a profile may show needs its own entry; for
// example, "mp3" and "MP3" both lead to "libmp3lame".
constexpr AudioEntry audioTable[] = {
    {"mp3", "libmp3lame"},
    {"MP3", "libmp3lame"},
    {"MPEG-4 AAC", "libfaac"},
    {"libfaac", "libfaac"},
    {"mpeg4aac", "libfaac"},
    {"AAC", "libfaac"},
    {"mp2", "mp2"},
    {"ac3", "ac3"},
    {"pcm_s16le", "pcm_s16le"},
    {"pcm_s16be", "pcm_s16be"},
    {"pcm_alaw", "pcm_alaw"},
    {"pcm_mulaw", "pcm_mulaw"},
    {"pcm_s8", "pcm_s8"},
    {"pcm_u8", "pcm_u8"},
    {"adpcm_ms", "adpcm_ms"},
    {"adpcm_ima_wav", "adpcm_ima_wav"},
    {"Windows Media Audio V7", "wmav1"},
    {"Windows Media Audio V8", "wmav2"},
    {"libamr_nb", "libopencore_amrnb"},
    {"flac", "flac"},
    {"AMR", "libopencore_amrnb"},
    {"amr", "libopencore_amrnb"},
};

} // namespace

QStringList videoCodecArguments(const QString &vcodecText)
{
    for (const VideoEntry &entry : videoTable()) {
        // Example: "Xvid" gives {"libxvid", "-threads", "8"}, but "xvid" matches no entry and
        // gives an empty list.
        if (vcodecText == QLatin1String(entry.text))
            return entry.arguments;
    }
    return {};
}

bool videoCodecForcesFourThree(const QString &vcodecText)
{
    return vcodecText == QLatin1String("Xvid");
}

QString audioCodecName(const QString &acodecText)
{
    // A plain array of string literals is enough here because each entry gives a single name,
    // which is converted only when it matches.
    for (const AudioEntry &entry : audioTable) {
        if (acodecText == QLatin1String(entry.text))
            return QString::fromLatin1(entry.name);
    }
    return QStringLiteral("");
}

} // namespace codectables
