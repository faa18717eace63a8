#pragma once

#include <QString>
#include <QStringList>

// The fixed catalogue of output targets: fifteen device categories, each with an
// ordered list of formats. A format is addressed by its key,
// detail index + 100 * category index; it names one XML profile in the profile
// folder and one format label, whose lower-case form is the output extension.
namespace catalogue {

constexpr int categoryCount = 15;
constexpr int generalVideoCategory = 0;
constexpr int audioOnlyCategory = 1; // "General Audio"

struct Format
{
    int key;
    const char *itemText;    // shown in the format list
    const char *profileFile; // file name inside the profile folder
    const char *label;       // "AVI", "MP4", ...; lower case = output extension
};

// The fifteen category names in list order ("General Video" first).
const QStringList &categoryNames();

// Index of a category name (exact comparison), -1 for any other text.
int categoryIndex(const QString &name);

// The item texts of a category's formats in list order; empty for an unknown category.
QStringList formatItemTexts(int category);

// The format with this key, or nullptr when the catalogue has none.
const Format *findFormat(int key);

inline int formatKey(int category, int detailIndex) { return detailIndex + 100 * category; }

// Every format of the catalogue in key order.
const Format *formatsBegin();
const Format *formatsEnd();

// The device picture (relative to the program folder) of a category; for "iPod" the
// picture follows the current format index of the format list (-1 when none).
QString devicePicture(int category, int currentDetailIndex);

} // namespace catalogue
