#include "settings/settingdialog_rules.h"

#include <QRegularExpression>

namespace settingdialogrules {

const ComboIndexElement settingsOrder[9] = {VcodecIndex,   VSizeIndex,       VBitrateIndex,
                                            VframeRateIndex, VaspectIndex,   AcodecIndex,
                                            ASamplerateIndex, ABitrateIndex, AChannelsIndex};

int storedIndex(const QStringList &indexes, int element)
{
    bool isNumber = false;
    const int index = indexes.value(element).toInt(&isNumber, 10);
    return isNumber && index >= 0 ? index : -1;
}

QVector<ReplayStep> replaySteps(const QStringList &indexes)
{
    QVector<ReplayStep> steps;
    const auto add = [&](ComboIndexElement element) {
        const int index = storedIndex(indexes, element);
        const ReplayKind kind = element == VSizeIndex || element == VBitrateIndex
                                    ? ReplayKind::ByText
                                    : ReplayKind::ByIndex;
        if (kind == ReplayKind::ByText || index >= 0)
            steps.push_back({element, kind, index});
    };
    add(ProfileDeviceIndex);
    add(ProfileDetailsIndex);
    for (ComboIndexElement element : settingsOrder)
        add(element);
    return steps;
}

QString acceptedText(const QString &typed, TypedValue rule)
{
    static const QRegularExpression frameSize(QStringLiteral("^[0-9]+x[0-9]+$"));
    static const QRegularExpression bitrate(QStringLiteral("^([0-9]+)K?$"));
    if (rule == TypedValue::FrameSize)
        return frameSize.match(typed).hasMatch() ? typed : QString();
    const QRegularExpressionMatch match = bitrate.match(typed);
    return match.hasMatch() ? match.captured(1) + QLatin1Char('K') : QString();
}

TextChoice chooseByText(const QStringList &items, const QString &shownText,
                        const QString &previousValue, TypedValue rule)
{
    const auto choose = [&](const QString &text) {
        TextChoice choice;
        if (text.isEmpty())
            return choice;
        if (const int at = items.indexOf(text); at >= 0)
            return TextChoice{TextChoice::Select, at, text};
        const QString accepted = acceptedText(text, rule);
        if (accepted.isEmpty())
            return choice;
        if (const int at = items.indexOf(accepted); at >= 0)
            return TextChoice{TextChoice::Select, at, accepted};
        return TextChoice{TextChoice::Append, int(items.size()), accepted};
    };
    const TextChoice shown = choose(shownText);
    // A list without items (a format without sizes) has no value to keep.
    if (shown.kind != TextChoice::Skip || items.isEmpty())
        return shown;
    return choose(previousValue);
}

QStringList missingItems(const QStringList &shown, const QStringList &stored)
{
    QStringList missing;
    for (const QString &item : stored) {
        if (!shown.contains(item) && !missing.contains(item))
            missing << item;
    }
    return missing;
}

QString optionValue(const QStringList &args, const QString &option)
{
    const int at = args.indexOf(option);
    return at >= 0 ? args.value(at + 1) : QString();
}

} // namespace settingdialogrules
