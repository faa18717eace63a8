#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Reading an output profile: an XML file whose `vcodec` and `acodec` elements list
// the codecs of a format, each codec entry carrying the item lists and default
// values of its settings. The result holds, for each of the eight settings lists,
// the item texts and the index of the item that the profile makes current.
namespace profiles {

struct SettingList
{
    QStringList items;
    int current = -1; // -1: the list is empty and has no current item
};

struct LoadedProfile
{
    bool loaded = false; // false: the file could not be read or is not well-formed
    QString error;       // why it was not loaded

    SettingList vcodec, vsize, vbitrate, vframeRate;
    SettingList acodec, asampleRate, abitrate, achannels;

    // Position, among the codec entries of `vcodec` / `acodec`, of the entry whose
    // values fill the value lists (the current index of the codec list).
    int videoEntryIndex = -1;
    int audioEntryIndex = -1;
};

// Where a catalogue profile lives, relative to the program folder: "profile/NAME".
QString profilePath(const QString &fileName);

// Parses profile text. Pure: reads nothing but its argument.
LoadedProfile parseProfile(const QByteArray &xml);

// Reads and parses the profile file at `path` (relative paths resolve against the
// working directory, which is never changed). A file that cannot be read or parsed
// gives an unloaded result and a warning on standard error naming file and error.
LoadedProfile readProfileFile(const QString &path);

} // namespace profiles
