#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>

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

// Whether the settings at path may be opened: nothing is there yet, or a regular
// file (a link to one counts). A pipe, a socket, a device or a folder is never
// opened: opening a pipe waits for a writer, so the program would hang.
bool isUsableFile(const QString &path);

// One access to the settings file in INI format: open, read or write, release.
// An entry that is no regular file counts as an absent file and is left alone:
// reads give their defaults and writes are dropped.
class Access
{
public:
    explicit Access(const QString &path = QLatin1String(fileName));
    ~Access();
    Access(const Access &) = delete;
    Access &operator=(const Access &) = delete;

    QVariant value(const QString &key, const QVariant &defaultValue = QVariant()) const;
    void setValue(const QString &key, const QVariant &value);

private:
    std::unique_ptr<QSettings> settings; // none when the entry is no regular file
};

// A snapshot folder as it is stored: with a trailing "/" unless it already ends
// with one; a text without any "/" stays as it is.
QString withTrailingSeparator(const QString &folder);

} // namespace settingsfile
