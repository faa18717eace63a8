/*
 * Builds the player-test harness: SDL and a preview screen, cached ffmpeg media, bounded pump
 * loops, a child run of the same test program and readers of the shared frame image. initPlayer
 * must come first: it starts SDL, hooks message collection through watchMessages and opens the
 * screen. The pump helpers then drive pumpPlayerEvents and Qt's queue together until a condition
 * or a time limit ends them. resetPlayer clears the preview and the shared flags and messages
 * between tests. greyClipArguments and frameForGrey are a pair: the first makes clips whose luma
 * rises two steps per frame, and the second turns a grey read back into a frame number.
 */
#include "engine_fixture.h"

#include "player/engine/player_globals.h"
#include "player/engine/player_messages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <SDL/SDL.h>

namespace enginefixture {

bool initPlayer()
{
    // If SDL cannot start, nothing else is set up and the caller gets false.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_NOPARACHUTE) < 0)
        return false;
    windowPainted = 1;
    watchMessages();
    return openPlayerScreen(297, 237);
}

QString makeMedia(const QString &fileName, const QStringList &arguments)
{
    const QString path = QFileInfo(fileName).absoluteFilePath();
    // An existing file is reused as it is, so changing `arguments` has no effect until that file
    // is deleted.
    if (QFileInfo::exists(path))
        return path;
    QProcess ffmpeg;
    QStringList all{"-hide_banner", "-loglevel", "error", "-y"};
    all << arguments << path;
    ffmpeg.start("ffmpeg", all);
    // A start failure, a run past two minutes or a non-zero exit all return an empty string after
    // logging ffmpeg's stderr.
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0) {
        qWarning("ffmpeg failed: %s", ffmpeg.readAllStandardError().constData());
        return QString();
    }
    return path;
}

PreviewLoopStatus pumpUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    PreviewLoopStatus status = PreviewLoopStatus::Running;
    while (timer.elapsed() < timeoutMs) {
        status = pumpPlayerEvents(5);
        QCoreApplication::processEvents();
        // An empty `done` is never called, so only a status other than Running or the timeout ends
        // the loop; with timeoutMs of 0 or less the result stays Running.
        if (status != PreviewLoopStatus::Running || (done && done()))
            break;
    }
    return status;
}

PreviewLoopStatus pumpFor(int ms)
{
    QElapsedTimer timer;
    timer.start();
    PreviewLoopStatus status = PreviewLoopStatus::Running;
    // Unlike pumpUntil, this keeps pumping after the status leaves Running and returns the status
    // of the last pass.
    while (timer.elapsed() < ms) {
        status = pumpPlayerEvents(5);
        QCoreApplication::processEvents();
    }
    return status;
}

void resetPlayer()
{
    closePlayerState();
    previewStopRequested = 0;
    playbackFinished = 0;
    postedMessages().clear();
}

ChildRun runChild(const QList<QPair<QString, QString>> &variables)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto &variable : variables)
        environment.insert(variable.first, variable.second);
    child.setProcessEnvironment(environment);
    // The child is this same executable with no arguments; only its stdout is captured.
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    ChildRun run;
    run.finished = child.waitForFinished(60000);
    run.exitedNormally = child.exitStatus() == QProcess::NormalExit;
    run.exitCode = child.exitCode();
    run.output = child.readAllStandardOutput();
    return run;
}

int frameImageGrey()
{
    // currentFrameImage is read under frameImageMutex, the lock that guards it.
    std::lock_guard<std::mutex> lock(frameImageMutex);
    if (currentFrameImage.isNull())
        return -1;
    // For a grey pixel the green channel equals the grey level.
    return qGreen(currentFrameImage.pixel(currentFrameImage.width() / 2, currentFrameImage.height() / 2));
}

QStringList &postedMessages()
{
    static QStringList messages;
    return messages;
}

void watchMessages()
{
    // The static flag keeps repeated initPlayer calls from connecting twice, which would record
    // every message twice.
    static bool connected = false;
    if (connected)
        return;
    connected = true;
    QObject::connect(playerNotifier(), &PlayerNotifier::messageRaised,
                     [](const QString &text) { postedMessages() << text; });
}

double frameForGrey(int grey)
{
    // Limited-range luma to full-range RGB: grey = (Y - 16) x 255 / 219, Y = 20 + 2n.
    return (grey * 219.0 / 255.0 + 16.0 - 20.0) / 2.0;
}

QStringList greyClipArguments(double seconds, const QStringList &extraInputs, const QStringList &codecs)
{
    QStringList arguments{"-f", "lavfi", "-i",
                          QString("nullsrc=s=64x48:r=25:d=%1,geq=lum=20+2*N:cb=128:cr=128,format=yuv420p").arg(seconds)};
    // The extra inputs follow the lavfi source, so it stays input 0; makeMedia appends the output
    // path after the codecs.
    arguments << extraInputs << "-c:v" << "mpeg4" << "-q:v" << "1" << codecs;
    return arguments;
}

} // namespace enginefixture
