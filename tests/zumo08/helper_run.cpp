/*
 * Starts external programs for the tests and reads process state from /proc. runProgram starts a
 * process, waits for it, and gathers its exit code, crash flag and both output streams; runHelper,
 * makeMedia and frameAt all go through it. procStat reads /proc/<pid>/stat, and childOf and gone
 * build on it.
 */
#include "helper_run.h"

#include <QDir>
#include <QFile>
#include <QProcess>

QString helperPath()
{
    return QStringLiteral(ZV_PROGRAM_DIR "/zumo-08");
}

RunResult runProgram(const QString &program, const QStringList &args, int timeoutMs)
{
    RunResult r;
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(10000))
        return r;
    if (!p.waitForFinished(timeoutMs)) {
        // On timeout the process is killed and awaited so it does not outlive the call; like a
        // failed start, this leaves the default exitCode of -1.
        p.kill();
        p.waitForFinished(5000);
        return r;
    }
    r.crashed = p.exitStatus() != QProcess::NormalExit;
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

RunResult runHelper(const QStringList &args, int timeoutMs)
{
    return runProgram(helperPath(), args, timeoutMs);
}

bool makeMedia(const QStringList &ffmpegArgs)
{
    const RunResult r = runProgram("ffmpeg", QStringList{"-hide_banner", "-nostdin", "-v", "error", "-y"} + ffmpegArgs);
    return r.exitCode == 0;
}

QByteArray frameAt(const QString &file, const QString &seconds)
{
    return runProgram("ffmpeg", {"-v", "error", "-ss", seconds, "-i", file, "-frames:v", "1", "-s", "160x120", "-f",
                                 "rawvideo", "-pix_fmt", "rgb24", "-"})
        .out;
}

ProcStat procStat(pid_t pid)
{
    ProcStat st;
    QFile f(QString("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return st;
    const QByteArray text = f.readAll();
    // The name field sits in parentheses and may hold spaces, so fields are counted from two bytes
    // past the last ')': for "7 (a b) S 1 7 ..." the pieces begin S, 1, 7.
    const QList<QByteArray> rest = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (rest.size() < 3)
        return st;
    st.exists = true;
    st.state = rest.at(0).isEmpty() ? '?' : rest.at(0).at(0);
    st.ppid = rest.at(1).toInt();
    st.pgrp = rest.at(2).toInt();
    return st;
}

pid_t childOf(pid_t parent)
{
    for (const QString &name : QDir("/proc").entryList(QDir::Dirs)) {
        bool ok = false;
        const pid_t pid = name.toInt(&ok);
        if (ok && procStat(pid).ppid == parent)
            return pid;
    }
    return 0;
}

bool gone(pid_t pid)
{
    const ProcStat st = procStat(pid);
    return !st.exists || st.state == 'Z' || st.state == 'X';
}
