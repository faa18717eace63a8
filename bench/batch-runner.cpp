// Converts files one after another the way the program's batch does: a 100 ms
// tick watches the encoder and starts it for the next row with the row's copy of
// its argument list, after the output check; the encoder's output is read as it
// arrives. Prints the wall time of the whole batch.
// Usage: batch-runner ENCODER OUTPUT_FOLDER SOURCE...
#include "platform/groupleaderprocess.h"
#include "queue/batch_arguments.h"
#include "queue/outputguard.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int tickMs = 100;

QStringList rowArguments(const QString &source, const QString &outputFolder)
{
    const QString output = outputFolder + QLatin1Char('/') + QFileInfo(source).completeBaseName()
                           + QStringLiteral(".mp4");
    return {"-i", source, "-y", "-s", "1280x720", "-b", "2000K", "-r", "25", "-vcodec",
            "libx264", "-fpre", "x264/libx264-veryfast.ffpreset", "-threads", "0",
            "-acodec", "libfaac", "-ar", "44100", "-ab", "128K", "-ac", "2", output};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList words = app.arguments();
    if (words.size() < 4) {
        std::fprintf(stderr, "usage: batch-runner ENCODER OUTPUT_FOLDER SOURCE...\n");
        return 2;
    }
    const QString encoderPath = words.at(1);
    const QString outputFolder = words.at(2);
    const QStringList sources = words.mid(3);
    const QStringList defaultEdits{"1", "0", "1", "", "", ""};

    GroupLeaderProcess encoder;
    QByteArray log;
    QObject::connect(&encoder, &QProcess::readyReadStandardError, [&] {
        log += encoder.readAllStandardError();
        if (log.size() > 1 << 20)
            log = log.right(1 << 16);
    });
    QObject::connect(&encoder, &QProcess::readyReadStandardOutput,
                     [&] { encoder.readAllStandardOutput(); });

    int next = 0;
    int failures = 0;
    QTimer tick;
    tick.setSingleShot(true);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (encoder.state() != QProcess::NotRunning) {
            tick.start(tickMs);
            return;
        }
        if (next > 0 && (encoder.exitStatus() != QProcess::NormalExit || encoder.exitCode() != 0))
            ++failures;
        if (next >= sources.size()) {
            app.quit();
            return;
        }
        const QStringList args = rowArguments(sources.at(next), outputFolder);
        const QString output = args.last();
        if (outputguard::checkOutput(output, sources.at(next), sources).allowed) {
            encoder.start(encoderPath,
                          batch::argumentsForRun(args, defaultEdits, false),
                          QIODevice::ReadWrite);
        } else {
            ++failures;
        }
        ++next;
        tick.start(tickMs);
    });

    QElapsedTimer wall;
    wall.start();
    tick.start(tickMs);
    app.exec();
    std::printf("batch_s=%.3f rows=%d failed=%d\n", wall.elapsed() / 1000.0, int(sources.size()),
                failures);
    return failures == 0 ? 0 : 1;
}
