#pragma once

#include <QString>

struct ProbeRecord;

// What the encoder's description of an input file ("-i FILE" alone) says about it.
// The description holds a duration line and one line per stream, for example
//   Duration: 00:01:23.45, start: 0.000000, bitrate: 1234 kb/s
//     Stream #0.0: Video: h264, yuv420p, 1280x720 [PAR 1:1 DAR 16:9], 25 fps, 25 tbr, ...
//     Stream #0.1: Audio: mp3, 44100 Hz, stereo, s16, 128 kb/s
struct ProbeFacts
{
    bool hasDuration = false; // without a duration the file is not usable
    bool hasVideo = false;
    bool hasAudio = false;
    QString durationText;     // "HH:MM:SS"
    QString durationSeconds;  // whole seconds ("83")
    QString durationExact;    // seconds with tenths ("83.4")
    QString totalBitrate;     // kb/s from the duration line
    QString videoCodec;
    QString frameSize;        // "WxH"
    QString displayRatio;     // three decimals
    QString frameRate;        // the number before "tbr"
    QString audioCodec;
    QString audioBitrate;     // kb/s of the audio stream, else the total bit rate
};

// Parses one complete description (all standard error of one probe).
ProbeFacts parseProbeDescription(const QString &text);

// Replaces every fact field of the record by the parsed facts: fields that the
// description does not give become empty, so nothing of an earlier file remains.
// The estimate and target fields are emptied as well, but the target audio bit rate,
// which every new row sets afresh; the file's name, folders,
// extension, output name and format label stay.
void applyProbeFacts(const ProbeFacts &facts, ProbeRecord &record);
