#pragma once

#include <QString>
#include <QStringList>

// Shows a folder in the desktop's file browser.
class FolderOpener
{
public:
    virtual ~FolderOpener() = default;
    // Returns false when the folder does not exist or no browser took it.
    virtual bool openFolder(const QString &folder) = 0;
};

// Opens existing folders through the desktop's URL handler.
class DesktopFolderOpener final : public FolderOpener
{
public:
    bool openFolder(const QString &folder) override;
};

// Remembers every folder it was asked to open; opens nothing.
class RecordingFolderOpener final : public FolderOpener
{
public:
    bool openFolder(const QString &folder) override
    {
        opened << folder;
        return result;
    }
    QStringList opened;
    bool result = true;
};
