#include "helper_run.h"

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
