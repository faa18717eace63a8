/*
 * Converts between the row's stored edit state and the edit helper's command line and answer.
 * helperArguments reads the trim, the crop and the effects out of the argument and edit lists.
 * parseAnswer splits the helper's reply into an Answer, and fitAnswer checks it against the limits
 * that fileLimits reads from the row. Only an answer that passed both is meant to be written back,
 * through withAnswerArguments and withAnswerEditList. The percent converters link the two scales.
 */
#include "settings/editanswer.h"

#include <cmath>

#include "settings/argumentedits.h"
#include "settings/avisynthscript.h"

namespace edits {

namespace {

// Six significant digits with the 'g' format: for example, 100/3 becomes "33.3333", and whole
// values have no decimal point.
QString number(double v)
{
    return QString::number(v, 'g', 6);
}

// The value after an option, or `fallback` when the list has no such option.
QString valueAfter(const QStringList &args, const QString &option, const QString &fallback)
{
    // When the option is the last element, value() gives an empty string rather than the fallback.
    const int at = args.indexOf(option);
    return at < 0 ? fallback : args.value(at + 1);
}

// Sets the value after `option`, or inserts the pair at `insertAt`.
void placeOption(QStringList &args, const QString &option, const QString &value, int insertAt)
{
    // There are three cases: the option has a value, which is replaced in place; the option ends
    // the list, so the value is appended after it; or the option is absent, so the pair is
    // inserted.
    const int at = args.indexOf(option);
    if (at >= 0 && at + 1 < args.size()) {
        args[at + 1] = value;
    } else if (at >= 0) {
        args.append(value);
    } else {
        // The insert position is clamped so that a position past the end appends and a negative
        // one prepends.
        insertAt = qBound(0, insertAt, args.size());
        // Both inserts go to the same index, so inserting the value first leaves the option in
        // front of it.
        args.insert(insertAt, value);
        args.insert(insertAt, option);
    }
}

bool isWholeNumber(const QString &text)
{
    bool ok = false;
    // Negative numbers parse successfully, so they are rejected by the sign test that follows.
    const long v = text.toLong(&ok, 10);
    return ok && v >= 0;
}

bool isPercent(const QString &text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok && std::isfinite(v) && v >= -100 && v <= 100;
}

} // namespace

QString byteToPercent(const QString &value)
{
    // Example: a stored brightness of "51" becomes 51 / 255 * 100 = "20".
    return number(value.toDouble() / 255 * 100);
}

QString factorToPercent(const QString &value)
{
    const double v = value.toDouble();
    // Values below 1 map linearly onto -100 .. 0, and the rest onto 0 .. 100 over 1 .. 10.
    // Examples: "0.5" gives -50, "1" gives 0, "5.5" gives 50 and "10" gives 100.
    return number(v < 1 ? v * 100 - 100 : (v - 1) * 100 / 9);
}

QString percentToByte(const QString &value)
{
    return number(value.toDouble() / 100 * 255);
}

QString percentToFactor(const QString &value)
{
    const double v = value.toDouble();
    // This is the inverse of factorToPercent: "-50" gives 0.5, "0" gives 1 and "50" gives 5.5.
    return number(v < 0 ? (v + 100) / 100 : v * 9 / 100 + 1);
}

QString modeArgument(Mode mode)
{
    return QString::number(int(mode));
}

QStringList helperArguments(const QStringList &args, const QStringList &editList,
                            const QString &watermarkText, Mode mode)
{
    const QString zero = QStringLiteral("0");
    QString trimStart = zero;
    QString trimEnd = QStringLiteral("-1");
    // Example: with "-ss 10 -t 30" the helper gets a start of "10" (the raw text) and an end of
    // "40" (the sum). Without "-ss" it gets "0" and "-1".
    if (args.contains(QStringLiteral("-ss"))) {
        trimStart = valueAfter(args, QStringLiteral("-ss"), zero);
        // Bounded, so that the sum of the two never wraps round.
        const qint64 start = argumentedits::optionNumber(args, QStringLiteral("-ss"));
        const qint64 length = argumentedits::optionNumber(args, QStringLiteral("-t"));
        trimEnd = QString::number(start + length);
    }
    QStringList out{QStringLiteral("-fileNa"),
                    editList.value(3),
                    valueAfter(args, QStringLiteral("-cropleft"), zero),
                    valueAfter(args, QStringLiteral("-croptop"), zero),
                    valueAfter(args, QStringLiteral("-cropright"), zero),
                    valueAfter(args, QStringLiteral("-cropbottom"), zero),
                    factorToPercent(editList.value(0)),
                    byteToPercent(editList.value(1)),
                    factorToPercent(editList.value(2)),
                    trimStart,
                    trimEnd,
                    QStringLiteral("20"),
                    modeArgument(mode),
                    editList.value(5),
                    QStringLiteral("-1")};
    // A text that is too long is left off entirely rather than cut short.
    if (!watermarkText.isEmpty() && watermarkText.size() <= longestWatermarkText)
        out << watermarkText;
    return out;
}

bool parseAnswer(const QString &text, Answer &answer, QString &error)
{
    const int begin = text.indexOf(QLatin1String("-ss"));
    if (begin < 0) {
        error = QStringLiteral("no answer in the helper's output");
        return false;
    }
    // The answer must follow some other output of the helper, so an "-ss" at position 0 counts as
    // no answer.
    if (begin == 0) {
        error = QStringLiteral("the helper's answer has no prefix");
        return false;
    }
    // simplified() turns every run of white space into one space, so a keyword stands alone when
    // it has a space, or the text's start or end, on each side.
    const QString s = text.mid(begin).simplified();
    static const char *const keywords[] = {"-ss",         "-t",          "-cropleft",  "-croptop",
                                           "-cropright",  "-cropbottom", "-saturation", "-brightness",
                                           "-contrast",   "-drop"};
    constexpr int count = int(sizeof keywords / sizeof *keywords);
    int positions[count];
    for (int i = 0; i < count; ++i) {
        // Each keyword stands alone, after the previous one.
        const QString word = QLatin1String(keywords[i]);
        // Each search begins just past the previous keyword's position, which makes the order a
        // requirement: an "-ss" that comes after "-t" is never found.
        int at = i == 0 ? 0 : positions[i - 1] + 1;
        for (;;) {
            at = s.indexOf(word, at);
            if (at < 0 || ((at == 0 || s.at(at - 1) == QLatin1Char(' '))
                           && (at + word.size() == s.size() || s.at(at + word.size()) == QLatin1Char(' '))))
                break;
            // A partial match, such as "-t" at the start of a longer word, is skipped by searching
            // again one character further on.
            ++at;
        }
        if (at < 0) {
            error = QStringLiteral("the helper's answer lacks %1 or has it out of order: %2").arg(word, s);
            return false;
        }
        positions[i] = at;
    }
    QStringList values;
    // A value runs from one character past its keyword up to the space before the next keyword.
    // Example: in "-ss 5 -t 10", "-t" stands at 6, so the value starts at 0 + 3 + 1 = 4 and is 6 -
    // 4 - 1 = 1 character long: "5". Only nine values are cut here; the value after "-drop" is
    // read further down.
    for (int i = 0; i + 1 < count; ++i) {
        const int from = positions[i] + int(qstrlen(keywords[i])) + 1;
        values << s.mid(from, positions[i + 1] - from - 1);
    }
    Answer a;
    a.start = values.at(0);
    a.length = values.at(1);
    a.cropLeft = values.at(2);
    a.cropTop = values.at(3);
    a.cropRight = values.at(4);
    a.cropBottom = values.at(5);
    a.saturation = values.at(6);
    a.brightness = values.at(7);
    a.contrast = values.at(8);
    // The first six values are seconds and pixels and must be whole numbers of at least 0. The
    // last three are effect percents within -100 .. 100.
    for (int i = 0; i < 6; ++i)
        if (!isWholeNumber(values.at(i))) {
            error = QStringLiteral("the helper's answer has no whole number after %1: %2")
                        .arg(QLatin1String(keywords[i]), s);
            return false;
        }
    for (int i = 6; i < 9; ++i)
        if (!isPercent(values.at(i))) {
            error = QStringLiteral("the helper's answer has no percent after %1: %2")
                        .arg(QLatin1String(keywords[i]), s);
            return false;
        }
    // The search starts at "-drop", so a "-watermark" that appears earlier in the text is not
    // taken. The kept text begins with the keyword "-watermark" itself.
    const int watermark = s.indexOf(QLatin1String("-watermark"), positions[count - 1]);
    if (watermark >= 0) {
        a.withWatermark = true;
        a.watermarkText = s.mid(watermark).remove(QLatin1Char('"'));
    }
    const int dropFrom = positions[count - 1] + int(qstrlen(keywords[count - 1])) + 1;
    // The "-drop" value ends at "-watermark" or at the end of the text, and only the exact word
    // "whole" marks the whole file.
    a.wholeFile = s.mid(dropFrom, watermark < 0 ? -1 : watermark - dropFrom).trimmed() == QLatin1String("whole");
    answer = a;
    return true;
}

FileLimits fileLimits(const QString &frameSize, const QString &durationExact)
{
    FileLimits file;
    const int x = frameSize.indexOf(QLatin1Char('x'));
    // x > 0 requires a width before the 'x'. Example: "1920x1080" gives 1920 and 1080, while
    // "x1080", "0x480" or a side above 1000000 leaves both sides at 0.
    if (x > 0) {
        bool wOk = false, hOk = false;
        const qint64 w = frameSize.left(x).toLongLong(&wOk, 10);
        const qint64 h = frameSize.mid(x + 1).toLongLong(&hOk, 10);
        if (wOk && hOk && w > 0 && h > 0 && w <= 1000000 && h <= 1000000) {
            file.width = w;
            file.height = h;
        }
    }
    bool ok = false;
    const double seconds = durationExact.toDouble(&ok);
    // A length that is not positive, or that is at least longestUnknownTrim, stays 0, which means
    // unknown.
    if (ok && std::isfinite(seconds) && seconds > 0 && seconds < double(longestUnknownTrim))
        file.seconds = seconds;
    return file;
}

bool fitAnswer(Answer &a, const FileLimits &file, QString &error)
{
    // parseAnswer has made sure these are whole numbers of at least 0; each one is
    // held to its bound before any two are added.
    const auto value = [](const QString &text) { return text.toLongLong(nullptr, 10); };
    const qint64 left = value(a.cropLeft), top = value(a.cropTop), right = value(a.cropRight),
                 bottom = value(a.cropBottom);
    // An all-zero crop needs no picture size, so a file of unknown size still passes.
    if (left != 0 || top != 0 || right != 0 || bottom != 0) {
        if (file.width <= 0 || file.height <= 0) {
            error = QStringLiteral("the picture size of the file is unknown, so it cannot be cropped");
            return false;
        }
        // Each side is compared with its dimension before the two sides are subtracted, so the
        // subtraction stays small. Example: on 640 x 480, crops of 300 and 300 leave 40 and pass,
        // but 320 and 320 leave 0 and fail.
        if (left > file.width || right > file.width || top > file.height || bottom > file.height
            || file.width - left - right < smallestCroppedSide
            || file.height - top - bottom < smallestCroppedSide) {
            error = QStringLiteral("the crop of %1, %2, %3 and %4 pixels leaves less than %5 x %5 pixels "
                                   "of the %6 x %7 picture")
                        .arg(a.cropLeft, a.cropTop, a.cropRight, a.cropBottom)
                        .arg(smallestCroppedSide)
                        .arg(file.width)
                        .arg(file.height);
            return false;
        }
    }
    if (!a.wholeFile) {
        const qint64 start = value(a.start), length = value(a.length);
        // The length is rounded up, so a file of 59.3 s allows a trim to end at 60.
        const qint64 end = file.seconds > 0 ? qint64(std::ceil(file.seconds)) : longestUnknownTrim;
        if (length < 1) {
            error = QStringLiteral("the trim lasts no time");
            return false;
        }
        // Each term is bounded by end first, so start + length cannot overflow.
        if (start > end || length > end || start + length > end) {
            error = file.seconds > 0
                        ? QStringLiteral("the trim from %1 s for %2 s runs past the end of the file (%3 s)")
                              .arg(a.start, a.length)
                              .arg(end)
                        : QStringLiteral("the trim from %1 s for %2 s is longer than %3 s")
                              .arg(a.start, a.length)
                              .arg(longestUnknownTrim);
            return false;
        }
        // Example: for a 59.3 s file, a start of 0 with a length of 60 covers the whole file and
        // is treated as no trim.
        if (file.seconds > 0 && start == 0 && length == end)
            a.wholeFile = true;
    }
    if (a.withWatermark && a.watermarkText.size() > longestWatermarkText) {
        error = QStringLiteral("the watermark text is longer than %1 characters").arg(longestWatermarkText);
        return false;
    }
    return true;
}

QStringList withAnswerArguments(QStringList args, const Answer &a)
{
    // Without the option, the position falls before the last element, which this code takes to be
    // the output path.
    const auto before = [&args](const char *option) {
        const int at = args.indexOf(QLatin1String(option));
        return at < 0 ? args.size() - 1 : at; // without it: before the output path
    };
    // Each crop pair that is already present keeps its place and has only its value replaced.
    placeOption(args, QStringLiteral("-cropleft"), a.cropLeft, before("-y"));
    placeOption(args, QStringLiteral("-croptop"), a.cropTop, before("-y"));
    placeOption(args, QStringLiteral("-cropright"), a.cropRight, before("-y"));
    placeOption(args, QStringLiteral("-cropbottom"), a.cropBottom, before("-y"));
    if (a.wholeFile) {
        argumentedits::removeOption(args, QStringLiteral("-ss"));
        argumentedits::removeOption(args, QStringLiteral("-t"));
        return args;
    }
    const int input = args.indexOf(QStringLiteral("-i"));
    // "-ss" is placed at the index of "-i", which puts it in front of the input pair.
    placeOption(args, QStringLiteral("-ss"), a.start, input < 0 ? 0 : input);
    // This looks up the "-ss" that was just placed, so "-t" lands directly after the "-ss" pair.
    placeOption(args, QStringLiteral("-t"), a.length, args.indexOf(QStringLiteral("-ss")) + 2);
    return args;
}

QStringList withAnswerEditList(QStringList editList, const Answer &a)
{
    // The list is padded to three elements so that the effect slots 0 .. 2 can be assigned even in
    // a short list.
    while (editList.size() < 3)
        editList << QString();
    editList[0] = percentToFactor(a.saturation);
    editList[1] = percentToByte(a.brightness);
    editList[2] = percentToFactor(a.contrast);
    return editList;
}

QString unsafeEditPath(const QStringList &editList)
{
    // Elements 3, 4 and 5 are the source, script and watermark paths, and the first failing one is
    // returned.
    for (int i : {3, 4, 5})
        if (!avisynthscript::isSafePath(editList.value(i)))
            return editList.value(i);
    return QString();
}

} // namespace edits
