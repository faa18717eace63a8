#pragma once

#include <QString>
#include <QStringList>

// The state of one settings list at one moment: its current text and index and
// all its item texts. A list without a current item has index -1 and an empty text.
struct ComboState
{
    QString text;
    int index = -1;
    QStringList items;

    bool hasCurrent() const { return index >= 0; }
};

// The main window's settings lists as they stand when a row's arguments are built.
struct SettingsSnapshot
{
    ComboState profileDevice;
    ComboState profileDetails;
    ComboState vcodec;
    ComboState vsize;
    ComboState vbitrate;
    ComboState vframeRate;
    ComboState vaspect;
    ComboState acodec;
    ComboState asampleRate;
    ComboState abitrate;
    ComboState achannels;
};
