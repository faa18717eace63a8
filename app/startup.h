#pragma once

#include <QDir>
#include <QString>
#include <QVector>

#include <functional>

class QApplication;

// One entry of the start-up check, relative to the working directory.
struct RequiredItem
{
    enum Kind { Folder, File };
    Kind kind;
    QString name;
};

// The folders and files the program needs beside it, in the order they are checked.
QVector<RequiredItem> requiredItems();

// Whether one item is there: a folder item needs a directory, a file item any entry.
bool requiredItemExists(const RequiredItem &item, const QDir &base);

inline constexpr char missingFilesTitle[] = "Error";
inline constexpr char missingFilesText[] =
    "The software missing file(s),please visit the official website.";

// How the check shows itself; tests replace the warning box and the pacing.
struct StartupCheckUi
{
    int pacingMs = 20; // the splash shows each item at least this long
    // Shows the warning about a missing item (a modal box by default).
    std::function<void(const QString &title, const QString &text)> warn;
    // Called with every splash message, for observers.
    std::function<void(const QString &message)> onMessage;
};

// Runs the check behind the splash: 0 when every item exists, -1 at the first
// missing one (after the warning was shown; later items are not checked).
int checkRequiredFiles(const QVector<RequiredItem> &items = requiredItems(),
                       const StartupCheckUi &checkUi = {});

// Keeps the GUI responsive while pacing the check.
void waitWithEvents(int ms);

// Joins the style sheet's lines with no separator, as the program loads it.
QString joinStyleSheetLines(const QString &text);

// Applies the style sheet at path to the application (style "Windows" first);
// false, with a debug message, when the file is missing or cannot be read.
bool setSkin(QApplication &app, const QString &path);

// Sets the forms' default font and maps their Windows font names onto fonts Debian has.
void substituteFormFonts();

// Removes what the updater leaves behind: its downloaded file, then its folder
// when empty. Both live in the program folder.
void removeUpdaterLeftovers(const QString &programFolder);
