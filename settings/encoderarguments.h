#pragma once

#include "settings/settingssnapshot.h"

#include <QString>
#include <QStringList>

class QTreeWidgetItem;

// Everything of a row that its argument list is built from, besides the settings.
struct ArgumentSources
{
    QString sourcePath;      // the value after "-i"
    QString sourceFrameSize; // the row's source "WxH" ("" without video); used for "Auto"
    QString outputPath;      // output folder followed by the output name; always last
    QStringList previousArgs; // the row's list before this build: its trim and crop are kept
};

// A row's freshly built settings: the argument list, the eleven list indices and
// the item lists of ten settings lists, ready to store in the row's roles.
struct BuiltArguments
{
    QStringList args;         // EncoderArgsRole
    QStringList comboIndexes; // ComboIndexesRole, eleven decimal indices
    QStringList vcodecItems, vsizeItems, vbitrateItems, vframeRateItems, vaspectItems;
    QStringList acodecItems, asampleRateItems, abitrateItems, achannelsItems, profileDetailsItems;
    // Xvid sets the aspect choice to its item 1 ("4:3"): the settings list must show
    // this index afterwards (it is already in comboIndexes). -1 = no change.
    int aspectIndexAfter = -1;
};

// Builds a row's whole argument list from the settings:
//   [-ss S -t L] -i SOURCE [crop pairs] -y [-s] [-b] [-r] [-aspect] (-vn | -vcodec ...)
//   -acodec NAME [-ar] [-ab] [-ac] OUTPUT
// Trim ("-ss" start "-t" length at the head) and the crop pairs of the previous
// list are carried over; everything else is rebuilt.
BuiltArguments buildEncoderArguments(const SettingsSnapshot &settings, const ArgumentSources &sources);

// "-ac" value for a channels choice: "1" Mono, "2" Stereo, "6" 5.1, "" otherwise.
QString channelCountFor(const QString &channelsText);

// Stores a build in a row: the argument list, the indices and the ten item lists.
void storeBuiltArguments(QTreeWidgetItem &row, const BuiltArguments &built);
