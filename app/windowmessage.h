#pragma once

#include <QString>

// Shows a message above the program's windows without waiting for it to be read:
// the box closes and deletes itself when the user dismisses it.
void showWindowMessage(const QString &text);
