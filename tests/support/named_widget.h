#pragma once
// The child widget of a window with the given objectName and type; a missing one
// ends the test run at once, since every later step would act on nothing.
#include <QObject>
#include <QString>
#include <QtGlobal>

template<typename T>
T *namedWidget(const QObject &owner, const char *name)
{
    auto *found = owner.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no widget %s", name);
    return found;
}
