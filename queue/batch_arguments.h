#pragma once

#include <QString>
#include <QStringList>

// The copy of a row's encoder argument list that one run of the encoder gets.
// The row's stored list is never changed; these functions work on copies.
namespace batch {

// Whether the row's edits must reach the encoder through its script: saturation
// (edit list element 0) not 1, brightness (1) not 0, contrast (2) not 1, a
// watermark image present, or a trim ("-t" or "-ss" value above 0) in the list.
// Elements missing from the edit list count as unchanged.
bool rowHasEdits(const QStringList &args, const QStringList &editList, bool watermarkPresent);

// The rewritten copy, in this order: "-aspect" "4:3" right after "-y" for a
// "libxvid" list without "4:3"; with edits, the script (edit list element 4)
// replaces the source after "-i" and the crop pairs are dropped; the "-ss" and
// "-t" pairs are always dropped.
QStringList argumentsForRun(const QStringList &args, const QStringList &editList,
                            bool watermarkPresent);

// The watermark image of the edit list (element 5) is there (watermarkpicture::isPicture).
bool watermarkImagePresent(const QStringList &editList);

} // namespace batch
