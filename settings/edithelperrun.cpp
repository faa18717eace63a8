#include "settings/edithelperrun.h"

#include <QProcess>

EditHelperRun::EditHelperRun(QProcess &process, QObject *parent)
    : QObject(parent)
    , process(process)
{
    connect(&process, &QProcess::readyReadStandardError, this,
            [this] { collected += this->process.readAllStandardError(); });
    // The helper's standard output carries only its own messages.
    connect(&process, &QProcess::readyReadStandardOutput, this,
            [this] { this->process.readAllStandardOutput(); });
    connect(&process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart && running)
            finish(QStringLiteral("the edit helper cannot be started: %1").arg(this->process.errorString()));
    });
    connect(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            [this](int code, QProcess::ExitStatus status) {
                if (!running)
                    return;
                collected += this->process.readAllStandardError();
                this->process.readAllStandardOutput();
                if (status == QProcess::CrashExit)
                    finish(QStringLiteral("the edit helper crashed"));
                else if (code != 0)
                    finish(QStringLiteral("the edit helper ended without an answer (exit code %1)").arg(code));
                else
                    finish(QString());
            });
}

bool EditHelperRun::start(const QString &program, const QStringList &arguments, const QString &key)
{
    if (running || process.state() != QProcess::NotRunning)
        return false;
    running = true;
    rowKey = key;
    collected.clear();
    process.start(program, arguments, QIODevice::ReadWrite);
    return true;
}

void EditHelperRun::finish(const QString &failure)
{
    running = false;
    last = Result{rowKey, collected, failure};
    collected.clear();
    emit ended();
}
