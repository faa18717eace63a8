#pragma once

#include <QString>

// Removes the folder of temporary scripts and pictures with what the program
// made in it: regular files and folders. Links (to files, folders or nowhere),
// pipes, sockets and devices are left alone, and so is every folder that holds
// one; nothing outside the folder is touched, and no parent folder is removed.
// Hidden entries are left alone as well. Returns false when the folder is not an
// existing directory.
bool removeScriptFolder(const QString &folder);

// Empties a folder tree the same way but keeps the folder itself.
bool emptyFolderTree(const QString &folder);
