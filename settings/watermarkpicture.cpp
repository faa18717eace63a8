#include "settings/watermarkpicture.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace watermarkpicture {

namespace {

bool isThere(const QFileInfo &info)
{
    return info.exists() || info.isSymLink(); // a dangling link is there too
}

} // namespace

bool isPicture(const QString &path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && !info.isSymLink() && info.isFile() && info.size() > 0;
}

Kept keep(const QString &path)
{
    Kept kept;
    kept.path = path;
    if (!isPicture(path))
        return kept;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return kept;
    kept.bytes = file.readAll();
    kept.present = file.error() == QFileDevice::NoError;
    return kept;
}

bool restore(const Kept &kept)
{
    if (kept.path.isEmpty())
        return true;
    if (!kept.present)
        return remove(kept.path);
    // A regular file is replaced in one step; anything else is taken away first, so
    // that the picture is never written through a link.
    const QFileInfo info(kept.path);
    if ((info.isSymLink() || (info.exists() && !info.isFile())) && !remove(kept.path))
        return false;
    QSaveFile file(kept.path);
    return file.open(QIODevice::WriteOnly) && file.write(kept.bytes) == kept.bytes.size() && file.commit();
}

bool remove(const QString &path)
{
    QFile::remove(path);
    return !isThere(QFileInfo(path));
}

} // namespace watermarkpicture
