/*
 * Moves a loaded profile's setting lists into eight combo boxes. loadProfileInto reads the file
 * and hands the result to applyProfile, which empties every box first and refills them only when
 * the profile loaded.
 */
#include "profiles/profile_combos.h"

#include <QComboBox>

namespace profiles {
namespace {

void fill(QComboBox *combo, const SettingList &list)
{
    combo->addItems(list.items);
    // The current item is set only after the items exist, so the index refers to the new list.
    combo->setCurrentIndex(list.current);
}

} // namespace

void applyProfile(const LoadedProfile &profile, const ProfileCombos &combos,
                  int &videoEntryIndex, int &audioEntryIndex)
{
    // Clearing comes before the loaded check, so a failed load leaves empty boxes rather than the
    // previous profile's items.
    for (QComboBox *combo : {combos.vcodec, combos.vsize, combos.vbitrate, combos.vframeRate,
                             combos.acodec, combos.abitrate, combos.asampleRate, combos.achannels})
        combo->clear();
    if (!profile.loaded)
        return;

    fill(combos.vcodec, profile.vcodec);
    // The entry indices are written only here, for a loaded profile.
    videoEntryIndex = profile.videoEntryIndex;
    fill(combos.vsize, profile.vsize);
    fill(combos.vbitrate, profile.vbitrate);
    fill(combos.vframeRate, profile.vframeRate);

    fill(combos.acodec, profile.acodec);
    audioEntryIndex = profile.audioEntryIndex;
    fill(combos.asampleRate, profile.asampleRate);
    fill(combos.abitrate, profile.abitrate);
    fill(combos.achannels, profile.achannels);
}

QStringList itemTexts(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

void loadProfileInto(const QString &fileName, const ProfileCombos &combos,
                     int &videoEntryIndex, int &audioEntryIndex)
{
    applyProfile(readProfileFile(profilePath(fileName)), combos, videoEntryIndex, audioEntryIndex);
}

} // namespace profiles
