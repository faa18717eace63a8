#pragma once

#include <QString>

// nowfolder.ini: the program's few persistent settings, all under the group
// "config". Every access opens its own QSettings on the file in INI format.
namespace settingsfile {

inline constexpr char fileName[] = "nowfolder.ini";

inline constexpr char outputKey[] = "/config/Output";
inline constexpr char snapshotKey[] = "/config/Snapshot";
inline constexpr char openFolderKey[] = "/config/folder";
inline constexpr char afterBatchKey[] = "/config/down";
inline constexpr char updateCheckKey[] = "/config/update1";
inline constexpr char updateCycleKey[] = "/config/update2";
inline constexpr char lastCheckDayKey[] = "/config/data";

// Documents/Zavizov, the folder above the default output and snapshot folders.
QString productFolder();
// Documents/Zavizov/output and Documents/Zavizov/snap (no trailing separator).
QString defaultOutputFolder();
QString defaultSnapshotFolder();
// The Desktop folder: where the open-files dialog starts the first time.
QString defaultOpenFolder();

// A snapshot folder as it is stored: with a trailing "/" unless it already ends
// with one; a text without any "/" stays as it is.
QString withTrailingSeparator(const QString &folder);

} // namespace settingsfile
