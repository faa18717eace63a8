#pragma once
// The program's reading of a probe description, as the tests compare it.
#include <QString>

struct ProbeFields
{
    bool hasVideo = false;
    bool hasAudio = false;
    QString durationText, durationExact, durationSeconds, totalBitrate;
    QString videoCodec, frameSize, displayRatio, frameRate;
    QString audioCodec, audioBitrate;
};

// Reads the description with the program's own parser (queue/probedescription.h).
ProbeFields cutProbeText(const QString &t);
