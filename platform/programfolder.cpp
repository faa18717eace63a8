/*
 * Holds an optional chosen program folder in a function-local static; path answers with it, or
 * with the executable's folder while none is set.
 */
#include "platform/programfolder.h"

#include <QCoreApplication>

namespace programfolder {

namespace {
QString &chosenFolder()
{
    static QString folder;
    return folder;
}
} // namespace

QString path()
{
    const QString &chosen = chosenFolder();
    return chosen.isEmpty() ? QCoreApplication::applicationDirPath() : chosen;
}

void setPath(const QString &folder)
{
    chosenFolder() = folder;
}

} // namespace programfolder
