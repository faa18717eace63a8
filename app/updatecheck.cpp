/*
 * Decides once per run whether the automatic update check is due, and builds the updater's command
 * line. decideOnFile reads the switch, then the cycle and the last check day, and replaces the
 * values that storedCycle or storedDay reject. isDue then compares day-of-year numbers against the
 * gap that cycleDays gives, and a due check stores today as the new last day. startUpdater creates
 * the download folder and starts the updater detached.
 */
#include "app/updatecheck.h"

#include "app/settingsfile.h"
#include "app/version.h"
#include "platform/detachedstart.h"

#include <QDir>

namespace updatecheck {

namespace {
const char updateInfoAddress[] = "https://zavizov.example.org/update/latest.xml";
const char downloadAddress[] = "https://zavizov.example.org/download/Zavizov";
constexpr int absent = -1;
constexpr int firstDayOfYear = 1;
constexpr int lastDayOfYear = 366;
constexpr int daysInYear = 365;

int storedDay(const QVariant &value)
{
    bool isNumber = false;
    const int day = value.toInt(&isNumber);
    // Day 366 is accepted because leap years have one; zero, negative and non-numeric values count
    // as absent.
    if (!isNumber || day < firstDayOfYear || day > lastDayOfYear)
        return absent;
    return day;
}
} // namespace

int storedCycle(const QVariant &value)
{
    bool isNumber = false;
    const int cycle = value.toInt(&isNumber);
    if (!isNumber || cycle < dailyCycle || cycle > monthlyCycle)
        return absent;
    return cycle;
}

int cycleDays(int cycle, const QDate &today)
{
    switch (cycle) {
    case weeklyCycle:
        return 7;
    case monthlyCycle:
        // A monthly gap follows today's month, from 28 to 31 days.
        return today.daysInMonth();
    default:
        return 1;
    }
}

bool isDue(int todayDayOfYear, int lastCheckDay, int gapDays)
{
    // Example: last day 10, weekly gap 7, today 17 gives a difference of 7 and is due; today 16 is
    // not.
    if (todayDayOfYear - lastCheckDay >= gapDays)
        return true;
    // A gap that ends beyond the year's last day is never reached by the difference
    // alone: such a check is due once the day number has wrapped past the rest.
    const int gapEnd = lastCheckDay + gapDays;
    // Example: last day 362 with gap 7 ends at 369; today 3 is below 362 but not at least 369 -
    // 365 = 4, so it is not due, while today 4 is due.
    return gapEnd > daysInYear && todayDayOfYear < lastCheckDay
           && todayDayOfYear >= gapEnd - daysInYear;
}

Decision decideOnFile(const QString &settingsPath, const QDate &today)
{
    settingsfile::Access settings(settingsPath);
    Decision decision;
    decision.enabled = settings.value(QLatin1String(settingsfile::updateCheckKey), true).toBool();
    if (!decision.enabled)
        return decision;

    const QString cycleKey = QLatin1String(settingsfile::updateCycleKey);
    int cycle = storedCycle(settings.value(cycleKey));
    if (cycle == absent) {
        cycle = dailyCycle;
        // The replacement is written back, so the next run finds a valid cycle.
        settings.setValue(cycleKey, cycle);
    }

    const QString dayKey = QLatin1String(settingsfile::lastCheckDayKey);
    const int todayNumber = today.dayOfYear();
    int lastDay = storedDay(settings.value(dayKey));
    if (lastDay == absent) {
        // A missing day starts the count today, so the run that writes it is never due, since
        // every gap is at least one day.
        lastDay = todayNumber;
        settings.setValue(dayKey, lastDay);
    }

    decision.due = isDue(todayNumber, lastDay, cycleDays(cycle, today));
    if (decision.due)
        settings.setValue(dayKey, todayNumber);
    return decision;
}

QString updaterProgram(const QString &programFolder)
{
    return programFolder + QStringLiteral("/upDates");
}

QString downloadFolder(const QString &programFolder)
{
    return programFolder + QLatin1Char('/') + QLatin1String(downloadFolderName) + QLatin1Char('/');
}

QStringList updaterArguments(const QString &programFolder)
{
    return {QStringLiteral("-p1"), QLatin1String(updateInfoAddress),
            QStringLiteral("-p2"), QLatin1String(downloadAddress),
            QStringLiteral("-p3"), downloadFolder(programFolder),
            QStringLiteral("-v"),  QLatin1String(programVersion)};
}

bool startUpdater(DetachedStarter &starter, const QString &programFolder)
{
    // The result of mkdir is not used, so a folder that already exists does not stop the updater
    // from starting.
    QDir().mkdir(downloadFolder(programFolder));
    return starter.startDetached(updaterProgram(programFolder), updaterArguments(programFolder));
}

} // namespace updatecheck
