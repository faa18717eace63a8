#pragma once

#include <QByteArray>
#include <QString>

// A row's watermark picture ("avsifileN.png" beside its script). A row converts
// with a watermark when its picture is there, so the picture must be the one the
// row's last accepted edit left: the edit helper writes or removes it before it
// answers, and an edit that is not accepted puts back what was there before.
namespace watermarkpicture {

// Whether a row has a picture at `path`: a regular file that is not empty, never a
// link. The helper writes nothing else there; anything else (nothing, an empty file,
// a link, a pipe, a folder) is no picture an edit made, and counts as none.
bool isPicture(const QString &path);

// The picture at a path as it was before an edit: its bytes, or none.
struct Kept
{
    QString path;
    bool present = false;
    QByteArray bytes;
};
Kept keep(const QString &path);

// Puts the kept picture back: its bytes written anew as a regular file, or, when
// there was none, whatever is at the path removed. False when that cannot be done.
bool restore(const Kept &kept);

// Removes whatever is at `path` that a file removal can take, a link itself and
// never what it points to. True when nothing is left there.
bool remove(const QString &path);

} // namespace watermarkpicture
