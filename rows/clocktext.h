#pragma once

#include <QString>

// Whole seconds as "HH:MM:SS": hours with at least two digits (three or more from
// 100 hours on), two-digit minutes and seconds; a negative value gives "00:00:00".
QString secondsToClock(int seconds);

// Reads "H:M:S" clock text (any number of hour digits) as whole seconds; missing
// or non-numeric parts count 0.
int clockToSeconds(const QString &clock);
