#pragma once

#include <QString>

// The facts of the file being added: filled by probing it with the encoder,
// completed by the adder, then copied into the new row's columns and roles.
// Lives as long as the main window and is reused from file to file.
struct ProbeRecord
{
    QString fileName;           // source file name without its folder
    QString durationText;       // "HH:MM:SS" (more hour digits from 100 hours on)
    QString fileExt;            // source extension, lower case; "" outside an adding operation
    QString sourceFolder;       // source folder with its trailing "/"
    QString frameSize;          // "WxH"
    QString displayRatio;       // display aspect ratio, three decimals
    QString videoCodec;         // source video codec word
    QString audioCodec;         // source audio codec word
    QString audioBitrate;       // source audio bit rate, kb/s
    QString frameRate;          // the number before "tbr"
    QString fileSizeMB;         // source file size in MB, three decimals
    QString totalBitrate;       // overall source bit rate, kb/s
    QString outputName;         // output file name: source name, format extension, made unique
    QString formatLabel;        // label of the current output format ("MP4", "AVI", ...)
    QString outputFolder;       // output folder with its trailing "/"
    QString targetSize;         // target frame size
    QString targetVideoCodec;   // target video codec text
    QString targetAudioCodec;   // target audio codec text
    QString targetAudioBitrate; // target audio bit rate, kbit/s
    QString targetFrameRate;    // target frame rate
    QString estimatedSizeMB;    // estimated output size in MB
    QString targetVideoBitrate; // target video bit rate, kbit/s
    QString durationSeconds;    // source duration in whole seconds
    QString durationExact;      // source duration in seconds with tenths
};
