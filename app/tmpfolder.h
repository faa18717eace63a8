#pragma once

#include <QString>

// The folder of temporary scripts ("tmp" in the program folder) holds the scripts
// the program writes ("avsifileN.avs") and the watermark pictures beside them
// ("avsifileN.png"), but it is also an ordinary folder that a user may pick as
// the destination of conversions. Clean-up therefore removes only the program's
// own files: regular files directly in the folder whose names follow that pattern.
// Anything else (other files, subfolders, links, pipes, sockets, devices, hidden
// entries) stays, and so does the folder when it still holds any of it.

// Whether a file name is one the program gives its scripts and watermark pictures.
bool isOwnScriptFileName(const QString &fileName);

// Removes the program's own files from the folder and keeps the folder itself.
// Returns false when the folder is not an existing directory (a link to one counts
// as none: nothing is followed out of it).
bool removeOwnScriptFiles(const QString &folder);

// Removes the program's own files, then the folder when nothing else is left in it.
// No parent folder is removed. Returns true when the folder is gone.
bool removeScriptFolder(const QString &folder);
