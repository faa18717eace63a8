#pragma once

#include <QString>

// The program folder: where the program's executable and its helpers live and
// where the temporary scripts go. It is the executable's own folder; a test runs
// its windows against a folder of its own instead.
namespace programfolder {

// The program folder, without a trailing "/".
QString path();

// Makes `folder` the program folder for the rest of the process (an empty text
// returns to the executable's folder).
void setPath(const QString &folder);

} // namespace programfolder
