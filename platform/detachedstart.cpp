/*
 * Starts the program detached through QProcess and reports whether it started.
 */
#include "platform/detachedstart.h"

#include <QProcess>

bool ProcessDetachedStarter::startDetached(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}
