#pragma once

#include <QString>
#include <QStringList>

// The per-row script that describes the row's source with its crop, picture
// effects, watermark and trim, read by the encoder helper in place of the source.
namespace avisynthscript {

// The plug-in files named by every script: the first two files of the program's
// "plugins" folder in name order (any case) and the program's "HEADER.avs".
struct PluginPaths
{
    QString loadPlugin;    // second file of "plugins": the LoadPlugin line
    QString importScript;  // first file of "plugins": the first Import line
    QString headerScript;  // <program folder>/HEADER.avs: the second Import line
    QStringList files;     // every plain file of "plugins", in the order used
};
PluginPaths locatePlugins(const QString &programDir);

// What both forms of a script are made of.
struct ScriptInputs
{
    QString sourcePath;      // edit list element 3
    QString sourceFrameSize; // "WxH" of the source
    int channelsIndex = -1;  // current index of the channels list (written as index + 1)
    QString sampleRate;      // current text of the sample-rate list
    QString displayRatio;    // the row's display ratio text
    QString durationExact;   // seconds with tenths
};

// Only for the edit form: the edit list and the argument list holding the trim
// and crop values of the edit answer.
struct EditInputs
{
    QStringList editList;    // saturation, brightness, contrast, source, script, watermark
    QStringList args;        // "-ss", "-t", "-cropleft" ... are read from here
    bool withWatermark = false;
};

// Whether a path can be written into a script literal: no line break, no '"""'
// and no '"' at its end (that would close the literal early).
bool isSafePath(const QString &path);

// The script written when a row is created: crops nothing and keeps the effects neutral.
QString defaultScript(const PluginPaths &plugins, const ScriptInputs &in);
// The script written when an edit answer is applied.
QString editScript(const PluginPaths &plugins, const ScriptInputs &in, const EditInputs &edit);

// A new row's edit list: neutral effects ("1", "0", "1"), its source, its script
// and its watermark picture.
QStringList defaultEditList(const QString &sourcePath, const QString &scriptPath,
                            const QString &watermarkPath);

// The settings part of a script after the settings dialog: the four lines after
// "#User parameters" take the target size ("WxH"; a size without "x" keeps both
// lines), the channel count ("Mono" 1, "Stereo" 2, "5.1" 6; another text keeps
// the line) and the sample rate as an integer.
// Lines without that marker, or with fewer than five lines after it, stay as they are.
QStringList rewriteUserParameters(QStringList lines, const QString &targetSize,
                                  const QString &channelsText, const QString &sampleRateText);
// The same on a script file; false when it cannot be read or written.
bool rewriteUserParametersFile(const QString &path, const QString &targetSize,
                               const QString &channelsText, const QString &sampleRateText);

// Writes a script file through a temporary file renamed into place; false when it
// cannot be written (the old file then stays as it was).
bool writeScript(const QString &path, const QString &text);

// Hands out script numbers: each reserve() creates the next free "avsifileN.avs"
// in the folder with an exclusive create, so no two rows ever share a script.
// Numbers are tried upwards from the last one handed out, never again from 0. A
// number comes without a watermark picture: one left at "avsifileN.png" is
// removed (a link itself, not what it points to), and a number whose picture
// cannot be removed is passed over.
class ScriptNumbers
{
public:
    explicit ScriptNumbers(const QString &folder);

    struct Reservation
    {
        int number = -1;
        QString scriptPath;    // <folder>/avsifileN.avs (created empty when `created`)
        QString watermarkPath; // <folder>/avsifileN.png
        bool created = false;  // false when the folder cannot be written
    };
    Reservation reserve();

private:
    QString folder;
    int next = 0;
};

} // namespace avisynthscript
