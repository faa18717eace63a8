/*
 * Cleans the temporary script folder. Only regular, non-link files directly in it whose names
 * match the script pattern are deleted, and the folder is removed afterwards only if rmdir finds
 * it empty.
 */
#include "app/tmpfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

bool isOwnScriptFileName(const QString &fileName)
{
    // The pattern is anchored at both ends: "avsifile12.avs" matches, but "avsifile.avs" and
    // "xavsifile1.png" do not.
    static const QRegularExpression pattern(QStringLiteral("^avsifile[0-9]+\\.(avs|png)$"));
    return pattern.match(fileName).hasMatch();
}

bool removeOwnScriptFiles(const QString &folder)
{
    const QFileInfo top(folder);
    if (top.isSymLink() || !top.isDir())
        return false;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink() || !entry.isFile() || !isOwnScriptFileName(entry.fileName()))
            continue;
        QFile::remove(entry.filePath());
    }
    return true;
}

bool removeScriptFolder(const QString &folder)
{
    if (!removeOwnScriptFiles(folder))
        return false;
    const QFileInfo info(folder);
    return info.dir().rmdir(info.fileName());
}
