/*
 * Turns a probe description into ProbeFields by running the program's own parser and copying each
 * of its fields one to one, so the tests check exactly what that parser reads.
 */
#include "probe_cuts.h"

#include "queue/probedescription.h"

ProbeFields cutProbeText(const QString &t)
{
    const ProbeFacts facts = parseProbeDescription(t);
    ProbeFields f;
    f.hasVideo = facts.hasVideo;
    f.hasAudio = facts.hasAudio;
    f.durationText = facts.durationText;
    f.durationExact = facts.durationExact;
    f.durationSeconds = facts.durationSeconds;
    f.totalBitrate = facts.totalBitrate;
    f.videoCodec = facts.videoCodec;
    f.frameSize = facts.frameSize;
    f.displayRatio = facts.displayRatio;
    f.frameRate = facts.frameRate;
    f.audioCodec = facts.audioCodec;
    f.audioBitrate = facts.audioBitrate;
    return f;
}
