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
    FrameSize,   // "WxH" in pixels, 2 to 16384 a side, within what ffmpeg can hold as one picture
    VideoBitrate // "N", "NK" or "Nk" in kbit/s, 1 to 2147483647 (the most libx264 takes)
};

// A typed size or bit rate read against what the encoder takes.
struct TypedReading
{
    QString text;    // the list text it stands for ("640x480", "1800K"); empty when refused
    QString refusal; // why it cannot be used, in the user's words; empty when accepted
};
TypedReading readTypedValue(const QString &typed, TypedValue rule);

// Why an editable list's shown text cannot be taken; empty when it can: the text is
// one of the list's items, a typed value the encoder takes, or empty in a list
// without items.
QString refusalOf(const QStringList &items, const QString &shownText, TypedValue rule);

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

// A text that is an item of the list selects it; a typed value the encoder takes
// selects the item it stands for or is added. Any other text, the empty one
// included, skips: the dialog refuses such a text before it is accepted.
TextChoice chooseByText(const QStringList &items, const QString &shownText, TypedValue rule);

// The items of `stored` that `shown` lacks, in their order (a row's typed sizes
// and bit rates that a freshly loaded profile does not offer).
QStringList missingItems(const QStringList &shown, const QStringList &stored);

} // namespace settingdialogrules
