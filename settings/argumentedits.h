#pragma once

#include <QString>
#include <QStringList>

// Edits of a row's encoder argument list when one settings list changes. The list
// always ends with the output path; nothing is ever inserted after it.
namespace argumentedits {

// Inserts option and value at `at`; an anchor that is missing (negative) or past
// the output path inserts nothing.
void insertOption(QStringList &args, int at, const QString &option, const QString &value);

// Replaces the value after `option`, or, when the option is absent and
// `insertWhenAbsent` holds, inserts the pair right after the first "-y".
void setOption(QStringList &args, const QString &option, const QString &value,
               bool insertWhenAbsent = true);

// Exchanges the codec arguments after "-vcodec": the whole H.264 block up to
// "-acodec", otherwise the one codec name. A "-vcodec" directly followed by
// "-acodec" has no codec arguments to remove. Of `codecArgs` only H.264 inserts
// more than the codec name. Returns false, changing nothing, without "-vcodec".
bool replaceVideoCodec(QStringList &args, const QStringList &codecArgs);

// Removes the option and the value after it, when the option is present.
void removeOption(QStringList &args, const QString &option);

// Values beyond this are no pixel count or second of any file.
constexpr qint64 largestOptionNumber = 1000000000000;

// The value after `option` as a whole number; 0 when the option is absent, its value
// is no whole number or lies beyond largestOptionNumber either way, so that sums and
// products of such values stay within 64 bits.
qint64 optionNumber(const QStringList &args, const QString &option);

// Sets the "-ab" value; an absent "-ab" goes right after the "-acodec" pair, and
// without "-acodec" nothing is inserted.
void setAudioBitrate(QStringList &args, const QString &bitrate);

} // namespace argumentedits
