#pragma once
// Shared helpers of the engine tests: SDL set-up, media made with ffmpeg at test time, and a
// bounded event loop like the window's.

#include "player/engine/preview.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

namespace enginefixture {

// SDL with the dummy (or environment-chosen) drivers and a preview-sized screen.
bool initPlayer();

// Runs ffmpeg with `arguments` (output last: `fileName` in the working folder) unless the file
// exists. The path, or an empty string when ffmpeg failed.
QString makeMedia(const QString &fileName, const QStringList &arguments);

// Pumps the player's events and Qt's until `done` says so, the loop ends or timeoutMs passes.
// Returns the last loop status.
PreviewLoopStatus pumpUntil(const std::function<bool()> &done, int timeoutMs);
// Pumps for `ms` regardless.
PreviewLoopStatus pumpFor(int ms);

// Closes the current preview and clears the stop, the end and the posted messages.
void resetPlayer();

// This test program run again as a child, with `variables` added to its environment.
struct ChildRun {
    bool finished = false; // within a minute
    bool exitedNormally = false;
    int exitCode = -1;
    QByteArray output;
};
ChildRun runChild(const QList<QPair<QString, QString>> &variables);

// Grey level at the centre of the frame image, -1 when there is none.
int frameImageGrey();

// The messages the player posted since the last clear.
QStringList &postedMessages();
void watchMessages();

// The frame number a grey level shows in the clips made by greyClip().
double frameForGrey(int grey);
// A clip whose frame n has luma 20 + 2n; `extra` adds audio or more streams.
QStringList greyClipArguments(double seconds, const QStringList &extraInputs, const QStringList &codecs);

} // namespace enginefixture
