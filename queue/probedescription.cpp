#include "queue/probedescription.h"

#include "queue/textcuts.h"
#include "rows/proberecord.h"

#include <QRegularExpression>

#include <cmath>

using namespace textcuts;

namespace {

const QString durationMarker = QStringLiteral("Duration:");
const QString bitrateMarker = QStringLiteral("bitrate:");
const QString videoMarker = QStringLiteral("Video:");
const QString audioMarker = QStringLiteral("Audio:");
const QString kbpsMarker = QStringLiteral("kb/s");

// Hours (any number of digits), minutes, seconds and the optional first decimal.
const QRegularExpression clockPattern(QStringLiteral("^\\s*(\\d+):(\\d\\d):(\\d\\d)(?:\\.(\\d))?"));
enum ClockCapture { HoursCapture = 1, MinutesCapture, SecondsCapture, TenthsCapture };

// The duration field after "Duration:", read up to its first ":" for the hours so
// that durations of 100 hours and more keep all hour digits.
void parseDuration(const QString &fromDuration, ProbeFacts &facts)
{
    const QString field = fromDuration.mid(durationMarker.size());
    const QRegularExpressionMatch clock = clockPattern.match(field);
    if (!clock.hasMatch()) {
        // "N/A" and other texts that are no clock: no length known.
        facts.durationText = beforeFirst(field, QStringLiteral(",")).simplified();
        facts.durationSeconds = QStringLiteral("0");
        facts.durationExact = QStringLiteral("0");
        return;
    }
    const QString hours = clock.captured(HoursCapture);
    const QString minutes = clock.captured(MinutesCapture);
    const QString seconds = clock.captured(SecondsCapture);
    const int tenths = clock.captured(TenthsCapture).toInt();
    facts.durationText = hours + QLatin1Char(':') + minutes + QLatin1Char(':') + seconds;
    const qint64 whole = (hours.toLongLong() * 60 + minutes.toInt()) * 60 + seconds.toInt();
    facts.durationSeconds = QString::number(whole);
    // Seconds with one decimal, without a trailing ".0" ("83.4", "83", "442800.5").
    facts.durationExact = QString::number(whole);
    if (tenths != 0)
        facts.durationExact += QLatin1Char('.') + QString::number(tenths);
}

double ratioOf(const QString &text, const QString &separator)
{
    return beforeFirst(text, separator).toDouble() / afterFirst(text, separator).toDouble();
}

bool isUsableRatio(double ratio)
{
    return std::isfinite(ratio) && ratio > 0.0;
}

// The text after the first "," that ends a field: a comma inside parentheses, as
// in "yuv420p(tv, bt709)", belongs to its field.
QString afterFieldComma(const QString &s)
{
    int depth = 0;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')') && depth > 0)
            --depth;
        else if (c == QLatin1Char(',') && depth == 0)
            return s.mid(i + 1);
    }
    return afterFirst(s, QStringLiteral(","));
}

void parseVideo(const QString &fromVideo, ProbeFacts &facts)
{
    // Frame rate: the number just before the last "tbr" of the stream's first 130 characters.
    QString rate = first(fromVideo, 130);
    rate = beforeLast(rate, QStringLiteral("tbr"));
    rate = first(last(rate, 7), 6);
    if (rate.contains(QLatin1Char(',')))
        rate = afterFirst(rate, QStringLiteral(","));
    facts.frameRate = rate.simplified();

    // Codec: the first field after "Video:" (whose "o:" ends the marker).
    const QString afterMarker = afterFirst(fromVideo, QStringLiteral("o:"));
    facts.videoCodec = beforeFirst(afterMarker, QStringLiteral(",")).simplified();

    // Frame size: the third field; the display ratio from "DAR a:b" when a "[" follows.
    QString size = afterFieldComma(afterFieldComma(afterMarker));
    double ratio = 0.0;
    if (size.contains(QLatin1Char('['))) {
        QString dar = afterLast(size, QStringLiteral("DAR"));
        dar = beforeFirst(dar, QStringLiteral(","));
        dar.remove(QLatin1Char(']'));
        ratio = ratioOf(dar, QStringLiteral(":"));
        size = beforeFirst(size, QStringLiteral("["));
    } else {
        size = beforeFirst(size, QStringLiteral(","));
    }
    facts.frameSize = size.simplified();
    // A missing or zero DAR falls back to the frame's own proportions.
    if (!isUsableRatio(ratio))
        ratio = ratioOf(facts.frameSize, QStringLiteral("x"));
    facts.displayRatio = isUsableRatio(ratio) ? QString::number(ratio, 'f', 3) : QString();
}

// Codec and bit rate of an audio stream; a stream line without "kb/s" takes the
// total bit rate of the duration line.
void parseAudio(const QString &fromAudio, const QString &text, ProbeFacts &facts)
{
    facts.hasAudio = true;
    facts.audioCodec = afterFirst(beforeFirst(fromAudio, QStringLiteral(",")), QStringLiteral(":"))
                           .simplified();
    QString rate;
    if (fromAudio.contains(kbpsMarker)) {
        rate = afterLast(beforeFirst(fromAudio, kbpsMarker), QStringLiteral(","));
    } else {
        rate = afterLast(beforeFirst(text, kbpsMarker), QStringLiteral("bitrate: "));
    }
    facts.audioBitrate = rate.simplified();
}

} // namespace

ProbeFacts parseProbeDescription(const QString &text)
{
    ProbeFacts facts;
    const int durationAt = text.lastIndexOf(durationMarker);
    if (durationAt < 0)
        return facts;
    facts.hasDuration = true;
    const QString fromDuration = fromIndex(text, durationAt);
    parseDuration(fromDuration, facts);

    // Total bit rate: the number between "bitrate:" and "kb/s" of the duration line.
    QString fromBitrate = fromDuration;
    const int bitrateAt = text.indexOf(bitrateMarker);
    if (bitrateAt >= 0) {
        fromBitrate = fromIndex(text, bitrateAt);
        // The cut stays on the duration line, so "bitrate: N/A" reads as "N/A".
        QString cut = beforeFirst(first(fromBitrate, 20), QStringLiteral("\n"));
        cut = beforeFirst(afterFirst(cut, QStringLiteral(":")), kbpsMarker);
        facts.totalBitrate = cut.simplified();
    }

    const int videoAt = text.lastIndexOf(videoMarker);
    if (videoAt >= 0) {
        facts.hasVideo = true;
        parseVideo(fromIndex(text, videoAt), facts);
        const int audioAt = text.lastIndexOf(audioMarker);
        if (audioAt >= 0)
            parseAudio(fromIndex(text, audioAt), text, facts);
    } else if (text.contains(audioMarker)) {
        parseAudio(fromFirst(fromBitrate, audioMarker), text, facts);
    }
    return facts;
}

void applyProbeFacts(const ProbeFacts &facts, ProbeRecord &record)
{
    record.durationText = facts.durationText;
    record.durationSeconds = facts.durationSeconds;
    record.durationExact = facts.durationExact;
    record.totalBitrate = facts.totalBitrate;
    record.videoCodec = facts.videoCodec;
    record.frameSize = facts.frameSize;
    record.displayRatio = facts.displayRatio;
    record.frameRate = facts.frameRate;
    record.audioCodec = facts.audioCodec;
    record.audioBitrate = facts.audioBitrate;
    record.fileSizeMB.clear();
    record.estimatedSizeMB.clear();
    record.targetAudioCodec.clear();
    record.targetVideoCodec.clear();
    record.targetFrameRate.clear();
    record.targetSize.clear();
    record.targetVideoBitrate.clear();
}
