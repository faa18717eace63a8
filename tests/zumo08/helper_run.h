#pragma once
// Runs the built helper, ffmpeg and ffprobe from the tests.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/types.h>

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

// A process as /proc tells it, looked up by its id.
struct ProcStat
{
    bool exists = false;
    char state = '?';
    pid_t ppid = 0, pgrp = 0;
};
ProcStat procStat(pid_t pid);
// A child of the process (0 when it has none).
pid_t childOf(pid_t parent);
// The process has ended (no longer there, or a zombie).
bool gone(pid_t pid);
