/*
 * Writes the result of an accepted edit in a fixed order: the watermark picture is saved through
 * QSaveFile, or a leftover picture is removed, and only after that succeeds is the answer line
 * written to the descriptor. A reader that sees the answer therefore finds the picture already in
 * place.
 */
#include "helpers/tiroMsg/answerwriter.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <unistd.h>

#include "helpers/tiroMsg/picture.h"

namespace tiromsg {

namespace {

// One write may take fewer bytes than asked, so the loop moves on by n until the whole line is
// out. An interrupted call is retried. Zero or any other error gives false, and part of the line
// may already have gone out.
bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

bool finishEdit(const QString &body, const Watermark &watermark, const QSize &frameSize,
                const QString &imagePath, int fd, QString &error)
{
    if (!watermark.text.isEmpty()) {
        if (imagePath.isEmpty()) {
            error = QStringLiteral("no path for the watermark picture");
            return false;
        }
        // QSaveFile replaces imagePath only on commit, so a failed render or save leaves any
        // earlier file as it was.
        QSaveFile file(imagePath);
        if (!file.open(QIODevice::WriteOnly)
            || !renderWatermark(watermark, frameSize).save(&file, "PNG") || !file.commit()) {
            error = QStringLiteral("cannot write the watermark picture %1").arg(imagePath);
            return false;
        }
    } else if (!imagePath.isEmpty() && QFile::exists(imagePath) && !QFile::remove(imagePath)) {
        error = QStringLiteral("cannot remove the watermark picture %1").arg(imagePath);
        return false;
    }
    // Trimming drops leading and trailing blanks and line feeds, so the line ends with exactly one
    // line feed.
    const QByteArray line = (answerPrefix() + body.trimmed() + QLatin1Char('\n')).toLocal8Bit();
    if (!writeAll(fd, line)) {
        error = QStringLiteral("cannot write the answer");
        return false;
    }
    return true;
}

} // namespace tiromsg
