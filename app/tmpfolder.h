#pragma once

#include <QString>

// Removes the folder of temporary scripts and pictures with everything in it.
// Symbolic links inside are removed as links: nothing outside the folder is
// touched, and no parent folder is removed. Hidden entries are left alone (and
// so is every folder that holds one). Returns false when the folder is not an
// existing directory.
bool removeScriptFolder(const QString &folder);

// Empties a folder tree the same way but keeps the folder itself.
bool emptyFolderTree(const QString &folder);
