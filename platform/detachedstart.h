#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Starts a program that outlives this one. The program is given by its absolute
// path and an argument list; no shell is involved.
class DetachedStarter
{
public:
    virtual ~DetachedStarter() = default;
    virtual bool startDetached(const QString &program, const QStringList &arguments) = 0;
};

class ProcessDetachedStarter final : public DetachedStarter
{
public:
    bool startDetached(const QString &program, const QStringList &arguments) override;
};

// Remembers every start it was asked for; starts nothing.
class RecordingDetachedStarter final : public DetachedStarter
{
public:
    struct Start
    {
        QString program;
        QStringList arguments;
    };
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        starts.append({program, arguments});
        return result;
    }
    QList<Start> starts;
    bool result = true;
};
