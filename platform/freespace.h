#pragma once

#include <QString>
#include <QtGlobal>

// The free space of the volume that holds a folder.
class FreeSpace
{
public:
    virtual ~FreeSpace() = default;
    // Bytes available to this user on the folder's volume; -1 when unknown.
    virtual qint64 bytesAvailable(const QString &folder) const = 0;
};
