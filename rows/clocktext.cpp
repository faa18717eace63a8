/*
 * Converts between whole seconds and clock text. For example, 3725 gives hours 1, minutes 2 and
 * seconds 5, so "01:02:05".
 */
#include "rows/clocktext.h"

QString secondsToClock(int seconds)
{
    if (seconds < 0)
        return QStringLiteral("00:00:00");
    const int hours = seconds / 3600;
    const int minutes = seconds % 3600 / 60;
    return QStringLiteral("%1:%2:%3")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

int clockToSeconds(const QString &clock)
{
    // h before the first ":", m before the next one, s the rest.
    const int hourEnd = clock.indexOf(QLatin1Char(':'));
    const int hours = clock.left(hourEnd).toInt();
    // Text without ":" counts wholly as hours: "2" gives 7200.
    if (hourEnd < 0)
        return hours * 3600;
    const QString rest = clock.mid(hourEnd + 1);
    const int minuteEnd = rest.indexOf(QLatin1Char(':'));
    const int minutes = rest.left(minuteEnd).toInt();
    // Without a second ":" the rest is minutes: "1:30" gives (60 + 30) * 60 = 5400.
    const int secs = minuteEnd < 0 ? 0 : rest.mid(minuteEnd + 1).toInt();
    return (hours * 60 + minutes) * 60 + secs;
}
