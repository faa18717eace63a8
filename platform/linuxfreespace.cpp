/*
 * Walks up from the folder's cleaned absolute path to its nearest existing ancestor and returns
 * that volume's available bytes. It returns -1 for a blank name, for no existing ancestor, or for
 * an invalid or unready volume.
 */
#include "platform/linuxfreespace.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

qint64 LinuxFreeSpace::bytesAvailable(const QString &folder) const
{
    if (folder.trimmed().isEmpty())
        return -1;
    QString existing = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    while (!QFileInfo::exists(existing)) {
        const QString parent = QFileInfo(existing).path();
        if (parent == existing)
            return -1;
        existing = parent;
    }
    const QStorageInfo storage(existing);
    if (!storage.isValid() || !storage.isReady())
        return -1;
    return storage.bytesAvailable();
}
