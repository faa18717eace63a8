#include "app/tmpfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool emptyFolderTree(const QString &folder)
{
    const QFileInfo top(folder);
    if (top.isSymLink() || !top.isDir())
        return false;
    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(
        QDir::Dirs | QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::DirsFirst);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink()) {
            QFile::remove(entry.filePath()); // the link only, never its target
        } else if (entry.isDir()) {
            emptyFolderTree(entry.filePath());
            dir.rmdir(entry.fileName());
        } else {
            QFile::remove(entry.filePath());
        }
    }
    return true;
}

bool removeScriptFolder(const QString &folder)
{
    if (!emptyFolderTree(folder))
        return false;
    const QFileInfo info(folder);
    return info.dir().rmdir(info.fileName());
}
