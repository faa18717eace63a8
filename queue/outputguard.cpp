/*
 * Decides whether a conversion's output path would land on one of its source files. sameFile
 * compares both paths after resolving links and "..", and when those texts differ it falls back to
 * comparing device and inode. checkOutput runs that test against the row's own source first and
 * then each listed source, and reports the first match in the verdict's reason.
 */
#include "queue/outputguard.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

namespace outputguard {

namespace {

QString resolvedPath(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    // A file that does not exist yet has no canonical path, so its folder's canonical path plus
    // the file name is used. A new output reached through a linked folder then still equals the
    // real path.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (!folder.isEmpty())
        return folder + QLatin1Char('/') + info.fileName();
    // When even the folder is missing, canonicalFilePath is empty, and the cleaned absolute path
    // is the only form left to compare.
    return QDir::cleanPath(info.absoluteFilePath());
}

bool sameInode(const QString &first, const QString &second)
{
    struct stat a;
    struct stat b;
    // Both stat calls must succeed, so a path that does not exist never matches by inode.
    return ::stat(QFile::encodeName(first).constData(), &a) == 0
           && ::stat(QFile::encodeName(second).constData(), &b) == 0 && a.st_dev == b.st_dev
           && a.st_ino == b.st_ino;
}

} // namespace

bool sameFile(const QString &first, const QString &second)
{
    // An empty path matches nothing, so a row with no source never blocks its output.
    if (first.isEmpty() || second.isEmpty())
        return false;
    return resolvedPath(first) == resolvedPath(second) || sameInode(first, second);
}

Verdict checkOutput(const QString &outputPath, const QString &ownSource,
                    const QStringList &listedSources)
{
    Verdict verdict;
    QStringList sources{ownSource};
    sources += listedSources;
    for (const QString &source : sources) {
        if (sameFile(outputPath, source)) {
            verdict.allowed = false;
            verdict.reason = QStringLiteral("Not converted: the output file %1 would overwrite the source file %2.")
                                 .arg(QDir::toNativeSeparators(outputPath),
                                      QDir::toNativeSeparators(source));
            // Only the first conflicting source is named in the reason.
            break;
        }
    }
    return verdict;
}

} // namespace outputguard
