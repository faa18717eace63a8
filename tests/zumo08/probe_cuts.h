#pragma once
// The program's cuts of a probe description, step by step as the program applies
// them (kept here until the program's own parser can be shared).
#include <QString>

struct ProbeFields
{
    bool hasVideo = false;
    bool hasAudio = false;
    QString durationText, durationExact, durationSeconds, totalBitrate;
    QString videoCodec, frameSize, displayRatio, frameRate;
    QString audioCodec, audioBitrate;
};

ProbeFields cutProbeText(const QString &t);
