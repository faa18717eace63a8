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
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::DirsFirst);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink())
            continue; // never made by the program
        if (entry.isDir()) {
            emptyFolderTree(entry.filePath());
            dir.rmdir(entry.fileName());
        } else if (entry.isFile()) {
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
