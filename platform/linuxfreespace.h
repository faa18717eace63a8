#pragma once

#include "platform/freespace.h"

// QStorageInfo of the folder, or of its nearest existing parent when the folder
// itself does not exist (yet).
class LinuxFreeSpace final : public FreeSpace
{
public:
    qint64 bytesAvailable(const QString &folder) const override;
};
