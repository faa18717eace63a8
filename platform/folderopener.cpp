/*
 * Refuses an empty path or one that is not an existing directory, then hands the absolute path to
 * the desktop as a file URL.
 */
#include "platform/folderopener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

bool DesktopFolderOpener::openFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}
