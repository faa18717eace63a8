/*
 * Computes a row's estimated output size from duration and bit rate texts and formats it for the
 * size column; textBefore strips unit suffixes from settings texts.
 */
#include "rows/sizeestimate.h"

#include <cmath>

namespace sizeestimate {

namespace {
double numberOrZero(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    // A value that parses but is not finite also counts as 0.
    return ok && std::isfinite(value) ? value : 0.0;
}
} // namespace

QString megabytesText(const QString &durationSeconds, const QString &videoKbps,
                      const QString &audioKbps)
{
    const double kbps = numberOrZero(videoKbps) + numberOrZero(audioKbps);
    const double megabytes = numberOrZero(durationSeconds) * kbps / 8192.0;
    return QString::number(megabytes, 'f', 3);
}

QString columnText(const QString &megabytes)
{
    const double tenths = std::trunc(numberOrZero(megabytes) * 10.0);
    if (tenths < 10000.0)
        return QString::number(tenths / 10.0, 'g', 6) + QStringLiteral("MB");
    // 1000 MB gives 10000 tenths; 10000 / 1024 = 9.77, truncated to 9, gives "0.9GB".
    const double gigabyteTenths = std::trunc(tenths / 1024.0);
    return QString::number(gigabyteTenths / 10.0, 'g', 6) + QStringLiteral("GB");
}

QString textBefore(const QString &text, const QString &marker)
{
    const int i = text.indexOf(marker);
    return i < 0 ? text : text.left(i);
}

} // namespace sizeestimate
