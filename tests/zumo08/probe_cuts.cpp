#include "probe_cuts.h"

namespace {

// "The text from X on", "the text after X", "the part before X" with their rules
// for an absent X (index -1 enters the arithmetic unchanged).
QString fromOn(const QString &s, int i) { return s.right(s.size() - i); }
QString after(const QString &s, const QString &x, int i) { return s.right(s.size() - i - x.size()); }
QString afterFirst(const QString &s, const QString &x) { return after(s, x, s.indexOf(x)); }
QString afterLast(const QString &s, const QString &x) { return after(s, x, s.lastIndexOf(x)); }
QString beforeFirst(const QString &s, const QString &x) { return s.left(s.indexOf(x)); }
QString beforeLast(const QString &s, const QString &x) { return s.left(s.lastIndexOf(x)); }

void cutAudio(const QString &t, const QString &a, ProbeFields &f)
{
    QString r = a;
    f.audioCodec = afterFirst(beforeFirst(a, ","), ":").simplified();
    if (r.contains("kb/s")) {
        r = afterLast(beforeFirst(r, "kb/s"), ",");
        f.audioBitrate = r.simplified();
    } else {
        r = afterLast(beforeFirst(t, "kb/s"), "bitrate: ");
        f.audioBitrate = r.simplified();
    }
}

} // namespace

ProbeFields cutProbeText(const QString &t)
{
    ProbeFields f;
    const int d = t.lastIndexOf("Duration:");
    if (d < 0)
        return f;
    QString dur = fromOn(t, d).left(20).right(10);
    f.durationText = dur.contains('.') ? beforeLast(dur, ".") : dur;
    const int hours = dur.left(2).toInt();
    dur = dur.right(7);
    const int minutes = dur.left(2).toInt();
    dur = dur.right(4);
    const int seconds = dur.left(2).toInt();
    const int tenths = dur.right(1).toInt();
    const int whole = (hours * 60 + minutes) * 60 + seconds;
    f.durationExact = QString::number(whole + tenths / 10.0);
    f.durationSeconds = QString::number(whole);

    QString b;
    const int bi = t.indexOf("bitrate:");
    if (bi >= 0) {
        b = fromOn(t, bi);
        QString c = b.left(20);
        c = afterFirst(c, ":");
        c = beforeFirst(c, "kb/s");
        f.totalBitrate = c.simplified();
    } else {
        b = fromOn(t, d);
    }

    const int v = t.lastIndexOf("Video:");
    if (v >= 0) {
        f.hasVideo = true;
        const QString vt = fromOn(t, v);
        QString w = beforeLast(vt.left(130), "tbr").right(7).left(6);
        if (w.contains(','))
            w = afterFirst(w, ",");
        f.frameRate = w.simplified();
        f.videoCodec = beforeFirst(afterFirst(vt, "o:"), ",").simplified();
        QString x = afterFirst(afterFirst(afterFirst(vt, "o:"), ","), ",");
        if (x.contains('[')) {
            QString y = beforeFirst(afterLast(x, "DAR"), ",");
            y.remove(']');
            f.displayRatio = QString::number(beforeFirst(y, ":").toDouble() / afterFirst(y, ":").toDouble(), 'f', 3);
            x = beforeFirst(x, "[");
        } else {
            const QString y = beforeFirst(x, ",");
            f.displayRatio = QString::number(beforeFirst(y, "x").toDouble() / afterFirst(y, "x").toDouble(), 'f', 3);
            x = beforeFirst(x, ",");
        }
        f.frameSize = x.simplified();
        const int a = t.lastIndexOf("Audio:");
        if (a >= 0) {
            f.hasAudio = true;
            cutAudio(t, fromOn(t, a), f);
        }
    } else {
        const int a = t.lastIndexOf("Audio:");
        if (a >= 0) {
            f.hasAudio = true;
            cutAudio(t, fromOn(b, b.indexOf("Audio:")), f);
        }
    }
    return f;
}
