/*
 * Turns a row's stored list indices into an ordered replay for the main window's lists, and checks
 * sizes and bit rates typed into the settings dialog. `storedIndex` reads one index, and
 * `replaySteps` uses it to decide which lists take part in the replay. `readTypedValue` is the one
 * parser of typed text. `refusalOf` (which validates before OK) and `chooseByText` (which acts
 * after OK) both call it, so a text the dialog lets through is always one that `chooseByText` can
 * select or append. `missingItems` finds stored items that a list lacks.
 */
#include "settings/settingdialog_rules.h"

#include <QRegularExpression>

#include <limits>

namespace settingdialogrules {

// The order of this array is the order in which `replaySteps` adds the nine settings steps after
// the two profile steps.
const ComboIndexElement settingsOrder[9] = {VcodecIndex,   VSizeIndex,       VBitrateIndex,
                                            VframeRateIndex, VaspectIndex,   AcodecIndex,
                                            ASamplerateIndex, ABitrateIndex, AChannelsIndex};

int storedIndex(const QStringList &indexes, int element)
{
    bool isNumber = false;
    // An element past the end comes back from `value()` as an empty string, which fails to parse
    // and so gives -1. A parsed negative such as "-5" is also turned into -1.
    const int index = indexes.value(element).toInt(&isNumber, 10);
    return isNumber && index >= 0 ? index : -1;
}

QVector<ReplayStep> replaySteps(const QStringList &indexes)
{
    QVector<ReplayStep> steps;
    const auto add = [&](ComboIndexElement element) {
        const int index = storedIndex(indexes, element);
        // Size and bit rate are replayed by their shown text, because a typed value may not be at
        // any stored index.
        const ReplayKind kind = element == VSizeIndex || element == VBitrateIndex
                                    ? ReplayKind::ByText
                                    : ReplayKind::ByIndex;
        // A by-text step is kept even with index -1. A by-index step with -1 is dropped. For
        // example, a VframeRate of "-1" gives ten steps instead of eleven.
        if (kind == ReplayKind::ByText || index >= 0)
            steps.push_back({element, kind, index});
    };
    add(ProfileDeviceIndex);
    add(ProfileDetailsIndex);
    for (ComboIndexElement element : settingsOrder)
        add(element);
    return steps;
}

namespace {

// A decimal number of at most ten digits within [low, high]; -1 otherwise.
qint64 boundedNumber(const QString &digits, qint64 low, qint64 high)
{
    // The regular expressions already guarantee that only digits reach this point. Capping the
    // count at ten digits (at most 9999999999) keeps `toLongLong` well inside qint64, so a long
    // run of digits cannot overflow before the range check.
    if (digits.size() > 10)
        return -1;
    const qint64 value = digits.toLongLong();
    return value >= low && value <= high ? value : -1;
}

} // namespace

TypedReading readTypedValue(const QString &typed, TypedValue rule)
{
    static const QRegularExpression frameSize(QStringLiteral("^([0-9]+)[xX]([0-9]+)$"));
    static const QRegularExpression bitrate(QStringLiteral("^([0-9]+)[kK]?$"));
    if (rule == TypedValue::FrameSize) {
        const QRegularExpressionMatch match = frameSize.match(typed);
        if (!match.hasMatch())
            return {{}, QStringLiteral("Type the video size as width x height in pixels, for example 640x480.")};
        const qint64 width = boundedNumber(match.captured(1), 2, 16384);
        const qint64 height = boundedNumber(match.captured(2), 2, 16384);
        // Either side outside 2..16384, or longer than ten digits, is refused here before the
        // pixel-count test. For example, 1x480 and 640x20000 both stop at this check.
        if (width < 0 || height < 0)
            return {{}, QStringLiteral("A video size takes 2 to 16384 pixels a side.")};
        // ffmpeg's limit on one picture (its image size check): 16384x16128 still passes.
        if (8 * (width + 128) * (height + 128) >= std::numeric_limits<int>::max())
            return {{}, QStringLiteral("The video size %1x%2 has more pixels than the encoder takes.")
                            .arg(width)
                            .arg(height)};
        // Reached only while 8*(w+128)*(h+128) stays below INT_MAX. For 16384x16384 that product
        // is 2181169152, so it is refused. The text is rebuilt from the numbers, so "0640X480"
        // becomes "640x480".
        return {QStringLiteral("%1x%2").arg(width).arg(height), {}};
    }
    const QRegularExpressionMatch match = bitrate.match(typed);
    if (!match.hasMatch())
        return {{}, QStringLiteral("Type the video bit rate in kbit/s, for example 1800K.")};
    // The upper bound is INT_MAX. An optional k or K is accepted, and the result is normalised, so
    // "01800k" becomes "1800K".
    const qint64 kbps = boundedNumber(match.captured(1), 1, std::numeric_limits<int>::max());
    if (kbps < 0)
        return {{}, QStringLiteral("A video bit rate takes 1K to 2147483647K.")};
    return {QString::number(kbps) + QLatin1Char('K'), {}};
}

QString refusalOf(const QStringList &items, const QString &shownText, TypedValue rule)
{
    // An exact, non-empty item of the list is accepted without being parsed, so an item like
    // "Auto" passes even though it is no number.
    if (items.contains(shownText) && !shownText.isEmpty())
        return {};
    if (shownText.isEmpty()) {
        // An empty text is acceptable only when the list has nothing to choose from. Otherwise the
        // user is asked to pick or type one.
        if (items.isEmpty())
            return {};
        return rule == TypedValue::FrameSize
                   ? QStringLiteral("Choose or type a video size, for example 640x480.")
                   : QStringLiteral("Choose or type a video bit rate, for example 1800K.");
    }
    // Any other text is judged by the same parser that `chooseByText` uses, so the refusal text
    // comes straight from `readTypedValue`.
    return readTypedValue(shownText, rule).refusal;
}

TextChoice chooseByText(const QStringList &items, const QString &shownText, TypedValue rule)
{
    if (shownText.isEmpty())
        return {};
    // The shown text is looked up verbatim first, so list items such as "Auto" are selected
    // without being parsed.
    if (const int at = items.indexOf(shownText); at >= 0)
        return TextChoice{TextChoice::Select, at, shownText};
    const QString accepted = readTypedValue(shownText, rule).text;
    if (accepted.isEmpty())
        return {};
    // The normalised text may already be an item. For example, with items {"Auto","320x240"},
    // typing "320X240" selects index 1 instead of adding a duplicate.
    if (const int at = items.indexOf(accepted); at >= 0)
        return TextChoice{TextChoice::Select, at, accepted};
    // A new value goes at the end. With the two items above, "640x480" becomes item 2.
    return TextChoice{TextChoice::Append, int(items.size()), accepted};
}

QStringList missingItems(const QStringList &shown, const QStringList &stored)
{
    QStringList missing;
    for (const QString &item : stored) {
        // The order of `stored` is kept, and a value repeated in `stored` is reported only once.
        if (!shown.contains(item) && !missing.contains(item))
            missing << item;
    }
    return missing;
}

} // namespace settingdialogrules
