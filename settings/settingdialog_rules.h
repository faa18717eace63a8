#pragma once

#include "rows/jobrow.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The rules of the settings dialog that need no widget: how a row's stored list
// indices are read, in which order an accepted dialog is replayed into the main
// window, and how a size or bit rate typed into the dialog becomes a list item.
namespace settingdialogrules {

// A row's stored index of one list: the element read as a base-10 number; -1 for
// "-1", a missing element and a text that is no number.
int storedIndex(const QStringList &indexes, int element);

// The nine settings lists as binding restores them and as an accepted dialog
// replays them: video codec, size, bit rate, frame rate, aspect, audio codec,
// sample rate, audio bit rate, channels.
extern const ComboIndexElement settingsOrder[9];

// How a main-window list takes its part of an accepted dialog.
enum class ReplayKind {
    ByIndex, // the stored index becomes the list's current index
    ByText,  // the text the dialog showed at OK is looked up or added (size, bit rate)
};

struct ReplayStep
{
    ComboIndexElement element;
    ReplayKind kind;
    int index; // the stored index (-1 only for a by-text step)
};

// The replay of a row's eleven stored indices: category, format, then the nine
// settings lists in `settingsOrder`. A by-index element that is "-1" (or no
// number) is left out; the size and bit-rate steps are always there.
QVector<ReplayStep> replaySteps(const QStringList &indexes);

// Which text an editable list takes from a typed value.
enum class TypedValue {
    FrameSize,   // "WxH" with digits only, taken as it stands
    VideoBitrate // "N" or "NK" with digits only, taken as "NK"
};

// The list text a typed value stands for; empty when the text has another form.
QString acceptedText(const QString &typed, TypedValue rule);

// What a main-window size or bit-rate list does with the text the dialog showed at OK.
struct TextChoice
{
    enum Kind {
        Skip,   // nothing: the list and the row keep what the rebuild gave them
        Select, // make item `index` current
        Append  // add `text` at the end (it becomes item `index`) and make it current
    } kind = Skip;
    int index = -1;
    QString text;
};

// A text that is an item of the list selects it; a text of an accepted form is
// added; any other text, the empty one included, falls back to `previousValue`
// (the row's value of the option before the dialog) under the same two rules.
// A fallback that is empty or of no accepted form skips, and so does every text
// that is no item of an empty list and of no accepted form.
TextChoice chooseByText(const QStringList &items, const QString &shownText,
                        const QString &previousValue, TypedValue rule);

// The items of `stored` that `shown` lacks, in their order (a row's typed sizes
// and bit rates that a freshly loaded profile does not offer).
QStringList missingItems(const QStringList &shown, const QStringList &stored);

// The value after `option` in an argument list; empty when it is absent.
QString optionValue(const QStringList &args, const QString &option);

} // namespace settingdialogrules
