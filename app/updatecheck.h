#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

class DetachedStarter;

// The automatic update check and the start of the updater. The program does not
// update itself: the updater stands beside it and is only ever started.
namespace updatecheck {

inline constexpr int dailyCycle = 0;
inline constexpr int weeklyCycle = 1;
inline constexpr int monthlyCycle = 2;

// A stored cycle (0 every day, 1 every week, 2 every month), or -1 when the value
// is absent or is not one of those three.
int storedCycle(const QVariant &value);

// Days between two checks: 1, 7, or the number of days of today's month.
int cycleDays(int cycle, const QDate &today);

// Whether a check is due. The days are days of the year without a year, compared
// as they are: after New Year the difference is negative and the check waits
// until today's number exceeds the stored one by the gap again. When the stored
// day plus the gap lies beyond day 365 (so the difference could never reach the
// gap), the check is due once today's number has wrapped to that sum minus 365.
bool isDue(int todayDayOfYear, int lastCheckDay, int gapDays);

// The decision made once per run on the settings file at settingsPath: reads the
// switch, the cycle and the last day; writes 0 for an absent (or unusable) cycle,
// today for an absent (or unusable) last day, and today when a check is due.
// With the check switched off it reads nothing else and writes nothing.
struct Decision
{
    bool enabled = true; // the stored switch of the automatic check
    bool due = false;    // start the updater now
};
Decision decideOnFile(const QString &settingsPath, const QDate &today);

// The updater's download folder, inside the program folder.
inline constexpr char downloadFolderName[] = "ruvoruRez";

// The updater's absolute path and its download folder (with a trailing "/"), both
// in the program folder; the download folder is the one removed at start.
QString updaterProgram(const QString &programFolder);
QString downloadFolder(const QString &programFolder);

// The updater's command line: the update information address, the download
// address, the download folder and the running version, each after its switch.
QStringList updaterArguments(const QString &programFolder);

// Creates the download folder and starts the updater detached; nothing is waited for.
bool startUpdater(DetachedStarter &starter, const QString &programFolder);

} // namespace updatecheck
