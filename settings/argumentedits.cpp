/*
 * Edits an encoder argument list in place as option and value pairs, each found by the first
 * occurrence of the option text. New pairs go through insertOption, whose bounds check keeps the
 * output path last.
 */
#include "settings/argumentedits.h"

namespace argumentedits {

void insertOption(QStringList &args, int at, const QString &option, const QString &value)
{
    if (at < 0 || at >= args.size())
        return;
    // Value first, then option at the same index, so the pair reads option, value ahead of the
    // former element at `at`.
    args.insert(at, value);
    args.insert(at, option);
}

void setOption(QStringList &args, const QString &option, const QString &value,
               bool insertWhenAbsent)
{
    const int at = args.indexOf(option);
    if (at >= 0) {
        // An option that is the last element has no value to replace; the list stays as it is.
        if (at + 1 < args.size())
            args[at + 1] = value;
        return;
    }
    if (insertWhenAbsent) {
        const int y = args.indexOf(QStringLiteral("-y"));
        // A "-y" that is the last element puts y + 1 past the end, so nothing is inserted.
        insertOption(args, y < 0 ? -1 : y + 1, option, value);
    }
}

bool replaceVideoCodec(QStringList &args, const QStringList &codecArgs)
{
    const int vcodec = args.indexOf(QStringLiteral("-vcodec"));
    if (vcodec < 0)
        return false;
    const int first = vcodec + 1;
    const int acodec = args.indexOf(QStringLiteral("-acodec"), first);
    const int output = args.size() - 1;
    // A codec value that is the output path itself is never removed.
    if (first < output && first != acodec) {
        // Example: "-vcodec libx264 -preset fast -acodec aac out" with codecArgs "mpeg4" drops
        // "libx264 -preset fast" and puts "mpeg4" in its place.
        if (args.at(first) == QLatin1String("libx264") && acodec > first)
            args.erase(args.begin() + first, args.begin() + acodec);
        else
            args.removeAt(first);
    }
    const bool h264 = !codecArgs.isEmpty() && codecArgs.first() == QLatin1String("libx264");
    const QStringList inserted = h264 ? codecArgs : QStringList(codecArgs.mid(0, 1));
    for (int i = 0; i < inserted.size(); ++i)
        args.insert(first + i, inserted.at(i));
    return true;
}

void removeOption(QStringList &args, const QString &option)
{
    const int at = args.indexOf(option);
    if (at < 0)
        return;
    args.removeAt(at);
    // After the first removal the value has moved to `at`; an option that was last removes only
    // itself.
    if (at < args.size())
        args.removeAt(at);
}

qint64 optionNumber(const QStringList &args, const QString &option)
{
    const int at = args.indexOf(option);
    if (at < 0)
        return 0;
    bool ok = false;
    const qint64 v = args.value(at + 1).toLongLong(&ok, 10);
    return ok && v >= -largestOptionNumber && v <= largestOptionNumber ? v : 0;
}

void setAudioBitrate(QStringList &args, const QString &bitrate)
{
    if (args.contains(QStringLiteral("-ab"))) {
        setOption(args, QStringLiteral("-ab"), bitrate);
        return;
    }
    const int acodec = args.indexOf(QStringLiteral("-acodec"));
    insertOption(args, acodec < 0 ? -1 : acodec + 2, QStringLiteral("-ab"), bitrate);
}

} // namespace argumentedits
