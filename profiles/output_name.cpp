/*
 * Swaps an output path's suffix for a format label: "/a.b/clip.avi" with "MP4" gives "clip.mp4".
 */
#include "profiles/output_name.h"

namespace profiles {

QString outputNameForFormat(const QString &outputPath, const QString &label)
{
    QString name = outputPath.mid(outputPath.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return name + QLatin1Char('.') + label.toLower();
}

} // namespace profiles
