#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// Output file names of the file list's rows.
namespace outputnames {

// The output file name for a format: the file name of `path` (the part after its
// last "/") with the part after its last "." replaced by the lower-case format
// label, or with "." and the label appended when the file name has no ".". Dots
// in folder names are never taken for a suffix.
QString withFormat(const QString &path, const QString &formatLabel);

// The name with the decimal number inserted just before its last "." (at the end
// when it has none): a.mp4, 3 -> a3.mp4.
QString withNumber(const QString &name, int number);

// Names within what a file system takes: the size of a name counts its bytes in the
// file system's encoding.
bool fits(const QString &name, int maxBytes);
// The name, its stem (the part before its last ".") shortened by whole characters until
// the name takes at most maxBytes bytes; the name as it is when it fits already, or when
// not even one character of its stem would stay.
QString fitted(const QString &name, int maxBytes);
// withNumber within the same limit: the stem is shortened before the number.
QString withNumber(const QString &name, int number, int maxBytes);
// The longest file name in bytes that the folder's file system takes (pathconf of the
// folder or of its nearest existing parent; 255 when none answers).
int fileNameLimit(const QString &folder);

// The output name of a probed source: withFormat of its name. When that equals
// the source name (the source already has the target extension), rowCount is
// inserted before the last ".".
QString forSource(const QString &sourceName, const QString &formatLabel, int rowCount);

// Whether anything is at this path on disk: a file, a folder, a link (also one
// whose target is missing), a pipe or a socket.
bool existsOnDisk(const QString &path);

// Keeps output paths unique while names are made: an output never equals the
// output path of a listed row, nor any listed source path, nor anything that
// exists at that path, so a conversion can overwrite neither an earlier output,
// a source, nor a file the user keeps there. Every name it gives fits in its
// folder's file system, but one whose extension alone leaves the stem no room,
// which stays as asked. Build it once per operation from the list's rows, then
// claim each name; the list's part of a claim costs the same however long the
// list is.
class UniqueOutputNames
{
public:
    using ExistsTest = std::function<bool(const QString &path)>;
    using NameLimit = std::function<int(const QString &folder)>;

    UniqueOutputNames(const QStringList &rowOutputPaths, const QStringList &rowSourcePaths,
                      ExistsTest exists = existsOnDisk, NameLimit nameLimit = fileNameLimit);

    // The name to use for a row with this source, output folder (ending in "/")
    // and wanted name: the name itself when its path is free, else the name with
    // a number, counting up from firstNumber until the path is free; either one
    // shortened (fitted) to the folder's limit. The row's output and source paths
    // count as taken from then on. Claims of one wanted name go on counting where
    // the last one stopped, so a thousand files of one name cost a thousand steps,
    // not half a million.
    QString claim(const QString &wantedName, const QString &outputFolder, const QString &sourcePath,
                  int firstNumber);

    // A row gives up its output path (it is about to claim a name anew): the path
    // no longer counts as taken by that row. Another row's output there, a listed
    // source or something on disk still holds it.
    void release(const QString &outputPath);

private:
    bool isTaken(const QString &path) const;
    int limitOf(const QString &folder);

    QHash<QString, int> outputs; // output paths and how many rows hold each
    QSet<QString> sources;
    ExistsTest exists;
    NameLimit nameLimit;
    QHash<QString, int> limits;     // per folder
    QHash<QString, int> nextNumber; // per folder, wanted name and first number
};

} // namespace outputnames
