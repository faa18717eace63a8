#pragma once

#include "platform/freespace.h"

#include <QStringList>

// Answers every folder with the configured number and records the folders asked.
class FakeFreeSpace final : public FreeSpace
{
public:
    qint64 bytes = 1LL << 40;
    mutable QStringList askedFolders;

    qint64 bytesAvailable(const QString &folder) const override
    {
        askedFolders << folder;
        return bytes;
    }
};
