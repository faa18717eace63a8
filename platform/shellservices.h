#pragma once

#include "platform/detachedstart.h"
#include "platform/folderopener.h"
#include "platform/urlopener.h"

class FreeSpace;
class ProcessGroupControl;
class SystemShutdown;

// The desktop facilities the main window uses, handed to it at construction.
// A null pointer means "use the real one"; tests pass recording fakes.
struct ShellServices
{
    FolderOpener *folderOpener = nullptr;
    UrlOpener *urlOpener = nullptr;
    DetachedStarter *detachedStarter = nullptr;
    // The batch: pausing and ending the encoder's process group, switching the
    // computer off after the batch, the free space of an output folder.
    ProcessGroupControl *groupControl = nullptr;
    SystemShutdown *systemShutdown = nullptr;
    FreeSpace *freeSpace = nullptr;
};
