#include "queue/batch_arguments.h"

#include "settings/argumentedits.h"
#include "settings/watermarkpicture.h"


namespace batch {

namespace {

enum EditListElement { Saturation = 0, Brightness = 1, Contrast = 2, ScriptPath = 4, WatermarkImage = 5 };

const QStringList cropOptions{QStringLiteral("-cropleft"), QStringLiteral("-croptop"),
                              QStringLiteral("-cropright"), QStringLiteral("-cropbottom")};

double editValue(const QStringList &editList, int element, double unchanged)
{
    if (element >= editList.size())
        return unchanged;
    return editList.at(element).toDouble();
}

// The value after an option as a number; 0 when the option or its value is missing
// or not a number. Whole seconds are expected; a fraction still counts as a trim.
double optionValue(const QStringList &args, const QString &option)
{
    const int at = args.indexOf(option);
    if (at < 0 || at + 1 >= args.size())
        return 0;
    return args.at(at + 1).toDouble();
}

} // namespace

bool rowHasEdits(const QStringList &args, const QStringList &editList, bool watermarkPresent)
{
    return editValue(editList, Saturation, 1) != 1 || editValue(editList, Brightness, 0) != 0
           || editValue(editList, Contrast, 1) != 1 || watermarkPresent
           || optionValue(args, QStringLiteral("-t")) > 0
           || optionValue(args, QStringLiteral("-ss")) > 0;
}

QStringList argumentsForRun(const QStringList &args, const QStringList &editList,
                            bool watermarkPresent)
{
    QStringList run = args;

    if (run.contains(QStringLiteral("libxvid")) && !run.contains(QStringLiteral("4:3"))) {
        const int overwrite = run.indexOf(QStringLiteral("-y"));
        // Every built list holds "-y"; without it the pair goes before the output path.
        const int at = overwrite >= 0 ? overwrite + 1 : qMax(0, run.size() - 1);
        run.insert(at, QStringLiteral("4:3"));
        run.insert(at, QStringLiteral("-aspect"));
    }

    if (rowHasEdits(run, editList, watermarkPresent)) {
        const int input = run.indexOf(QStringLiteral("-i"));
        if (input >= 0 && input + 1 < run.size())
            run[input + 1] = editList.value(ScriptPath);
        for (const QString &option : cropOptions)
            argumentedits::removeOption(run, option);
    }

    argumentedits::removeOption(run, QStringLiteral("-ss"));
    argumentedits::removeOption(run, QStringLiteral("-t"));
    return run;
}

bool watermarkImagePresent(const QStringList &editList)
{
    return watermarkpicture::isPicture(editList.value(WatermarkImage));
}

} // namespace batch
