#pragma once

#include "profiles/profile_loader.h"

class QComboBox;

// Putting a loaded profile into the eight settings lists of a window (the main
// window's hidden lists or the settings dialog's lists).
namespace profiles {

struct ProfileCombos
{
    QComboBox *vcodec = nullptr;
    QComboBox *vsize = nullptr;
    QComboBox *vbitrate = nullptr;
    QComboBox *vframeRate = nullptr;
    QComboBox *acodec = nullptr;
    QComboBox *asampleRate = nullptr;
    QComboBox *abitrate = nullptr;
    QComboBox *achannels = nullptr;
};

// Empties the eight lists, then, for a loaded profile, fills them with its items,
// makes its defaults current and stores its entry indices. An unloaded profile
// leaves the lists empty and the entry indices as they were. Emits no `activated`.
void applyProfile(const LoadedProfile &profile, const ProfileCombos &combos,
                  int &videoEntryIndex, int &audioEntryIndex);

// The item texts of a list, in list order.
QStringList itemTexts(const QComboBox *combo);

// Loads "profile/NAME" (relative to the working directory) into the lists.
void loadProfileInto(const QString &fileName, const ProfileCombos &combos,
                     int &videoEntryIndex, int &audioEntryIndex);

} // namespace profiles
