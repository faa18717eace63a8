#pragma once

#include "platform/detachedstart.h"
#include "platform/folderopener.h"
#include "platform/urlopener.h"

// The desktop facilities the main window uses, handed to it at construction.
// A null pointer means "use the real one"; tests pass recording fakes.
struct ShellServices
{
    FolderOpener *folderOpener = nullptr;
    UrlOpener *urlOpener = nullptr;
    DetachedStarter *detachedStarter = nullptr;
};
