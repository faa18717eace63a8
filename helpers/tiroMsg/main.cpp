// The edit helper: shows a frame of a media file and lets the user crop, trim,
// adjust and watermark it. The program reads its answer from standard error.
#include <QApplication>
#include <QTextStream>

#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>

extern "C" {
#include <libavutil/log.h>
}

#include "helpers/tiroMsg/answerwriter.h"
#include "helpers/tiroMsg/editdialog.h"
#include "helpers/tiroMsg/editrequest.h"
#include "helpers/tiroMsg/framesource.h"

namespace {

// Every message but the answer goes to standard output.
void messageToStdout(QtMsgType, const QMessageLogContext &, const QString &message)
{
    const QByteArray line = message.toLocal8Bit() + '\n';
    fwrite(line.constData(), 1, size_t(line.size()), stdout);
    fflush(stdout);
}

int report(const QString &message, int code)
{
    QTextStream(stdout) << "tiroMsg: " << message << '\n';
    fflush(stdout);
    return code;
}

// How long the source may take to open before the helper gives up: 20 s, less than
// the program waits for the window; tests set it through the environment.
int openLimitMs()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("ZAVIZOV_EDIT_OPEN_LIMIT_MS", &ok);
    return ok && ms > 0 ? ms : 20000;
}

// Ends the process at once, without the destructors of the window, its threads or
// the application, any of which may wait for a thread blocked in the system.
[[noreturn]] void endNow(int code)
{
    fflush(stdout);
    _exit(code);
}

struct SourceFacts
{
    QSize frameSize;
    double duration = 0;
};

// Opens the source on a thread of its own and waits for it at most `limitMs`: a
// source that does not answer (a pipe nobody writes, a stalled network folder)
// blocks inside the system, where nothing can interrupt it. Such a thread is left
// behind; the caller ends the process without waiting for it.
bool openWithin(const QString &path, int limitMs, SourceFacts &facts, QString &error)
{
    struct Shared
    {
        std::mutex mutex;
        std::condition_variable changed;
        bool done = false;
        bool ok = false;
        QString error;
        SourceFacts facts;
    };
    auto shared = std::make_shared<Shared>();
    std::thread([shared, path] {
        tiromsg::FrameSource source;
        QString e;
        const bool ok = source.open(path, e);
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->done = true;
        shared->ok = ok;
        shared->error = e;
        if (ok)
            shared->facts = {source.frameSize(), source.duration()};
        shared->changed.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(shared->mutex);
    if (!shared->changed.wait_for(lock, std::chrono::milliseconds(limitMs), [&] { return shared->done; })) {
        error = QStringLiteral("%1 did not answer within %2 s").arg(path).arg((limitMs + 999) / 1000);
        return false;
    }
    facts = shared->facts;
    error = shared->error;
    return shared->ok;
}

} // namespace

int main(int argc, char **argv)
{
    // Standard error carries the answer alone: keep it aside and send whatever
    // else the libraries write there to standard output.
    const int answerFd = dup(STDERR_FILENO);
    fflush(stderr);
    dup2(STDOUT_FILENO, STDERR_FILENO);
    qInstallMessageHandler(messageToStdout);
    av_log_set_level(AV_LOG_QUIET);

    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    tiromsg::Request request;
    QString error;
    if (answerFd < 0)
        return report(QStringLiteral("no standard error to answer on"), 2);
    if (!tiromsg::parseArguments(args, request, error))
        return report(error, 2);
    tiromsg::dropStaleWatermark(request);

    // Tests make real edits without a person: the window shows and answers the given text.
    const QByteArray given = qgetenv("ZAVIZOV_EDIT_ANSWER");
    if (!given.isEmpty() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tiroMsg"));

    SourceFacts source;
    if (!openWithin(request.sourcePath, openLimitMs(), source, error)) {
        // The opening thread may still hang in the system: end without waiting for it.
        endNow(report(error, 3));
    }

    // The window stays until the process ends: its frame reader may be blocked in the
    // system, and nothing may wait for it once the user has answered.
    auto *dialog = new tiromsg::EditDialog(request, source.frameSize, source.duration);
    dialog->resize(760, 640);
    // The program waits for this line to know that the window shows.
    QTimer::singleShot(0, dialog, [dialog, given] {
        report(QStringLiteral("window shown"), 0);
        // Tests answer without a person: OK with the given answer, or "cancel".
        if (!given.isEmpty())
            dialog->done(given.trimmed() == "cancel" ? QDialog::Rejected : QDialog::Accepted);
    });
    const bool accepted = dialog->exec() == QDialog::Accepted;
    // The program gives a helper whose window has closed only a short time to end.
    report(QStringLiteral("window closed"), 0);
    if (!accepted)
        endNow(1);

    QString body;
    tiromsg::Watermark watermark;
    if (!given.isEmpty()) {
        body = QString::fromLocal8Bit(given).trimmed();
        watermark = tiromsg::watermarkOfAnswer(body);
    } else {
        const tiromsg::Answer answer = dialog->answer();
        body = tiromsg::formatAnswer(answer);
        watermark = answer.watermark;
    }
    if (!tiromsg::finishEdit(body, watermark, source.frameSize, request.watermarkImagePath, answerFd, error))
        endNow(report(error, 4));
    endNow(0);
}
