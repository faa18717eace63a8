// The edit helper: shows a frame of a media file and lets the user crop, trim,
// adjust and watermark it. The program reads its answer from standard error.
#include <QApplication>
#include <QMessageBox>
#include <QTextStream>

#include <cstdio>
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
    return code;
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

    // Tests make real edits without a person: the answer is given, no window shows.
    const QByteArray given = qgetenv("ZAVIZOV_EDIT_ANSWER");
    if (!given.isEmpty() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tiroMsg"));

    tiromsg::FrameSource source;
    if (!source.open(request.sourcePath, error)) {
        if (given.isEmpty())
            QMessageBox::critical(nullptr, QStringLiteral("Edit"),
                                  QStringLiteral("The file cannot be edited: %1").arg(error));
        return report(error, 3);
    }

    QString body;
    tiromsg::Watermark watermark;
    if (!given.isEmpty()) {
        body = QString::fromLocal8Bit(given).trimmed();
        watermark = tiromsg::watermarkOfAnswer(body);
    } else {
        tiromsg::EditDialog dialog(request, source.frameSize(), source.duration());
        dialog.resize(760, 640);
        if (dialog.exec() != QDialog::Accepted)
            return 1;
        const tiromsg::Answer answer = dialog.answer();
        body = tiromsg::formatAnswer(answer);
        watermark = answer.watermark;
    }
    if (!tiromsg::finishEdit(body, watermark, source.frameSize(), request.watermarkImagePath, answerFd, error))
        return report(error, 4);
    return 0;
}
