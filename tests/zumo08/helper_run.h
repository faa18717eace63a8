#pragma once
// Runs the built helper, ffmpeg and ffprobe from the tests.
#include <QByteArray>
#include <QString>
#include <QStringList>

struct RunResult
{
    int exitCode = -1;
    bool crashed = false;
    QByteArray out;
    QByteArray err;
};

QString helperPath();
RunResult runProgram(const QString &program, const QStringList &args, int timeoutMs = 60000);
RunResult runHelper(const QStringList &args, int timeoutMs = 60000);
// Makes media with ffmpeg; fails the calling test when ffmpeg does.
bool makeMedia(const QStringList &ffmpegArgs);
// One frame of a file as 160x120 RGB bytes.
QByteArray frameAt(const QString &file, const QString &seconds);
