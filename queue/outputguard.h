#pragma once

#include <QString>
#include <QStringList>

// Keeps a conversion from writing over a source file: before a row runs, its
// output path is compared with its own source and with every source of the list.
namespace outputguard {

struct Verdict
{
    bool allowed = true;
    QString reason; // for the log when not allowed
};

// Whether two paths name the same file: equal canonical paths (symbolic links and
// "..", a not yet existing file by its folder's canonical path), or, when both
// exist, the same device and inode (hard links).
bool sameFile(const QString &first, const QString &second);

// The output must be neither the row's own source nor any listed source.
Verdict checkOutput(const QString &outputPath, const QString &ownSource,
                    const QStringList &listedSources);

} // namespace outputguard
