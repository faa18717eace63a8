#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class QProcess;

// One run of the edit helper at a time, driven by the process's signals: the
// helper's standard error is collected until it ends, then ended() reports once,
// whatever happened (an answer, a cancel, a crash or a failed start).
class EditHelperRun : public QObject
{
    Q_OBJECT
public:
    struct Result
    {
        QString rowKey;           // what start() was given to find the row again
        QByteArray standardError; // everything the helper wrote there
        QString failure;          // empty when the helper ended with exit code 0
    };

    explicit EditHelperRun(QProcess &process, QObject *parent = nullptr);

    // Starts the helper; false (and nothing started) while a run is outstanding.
    bool start(const QString &program, const QStringList &arguments, const QString &rowKey);
    bool isRunning() const { return running; }
    // The outcome of the last run that ended.
    const Result &result() const { return last; }

signals:
    void ended();

private:
    void finish(const QString &failure);

    QProcess &process;
    bool running = false;
    QString rowKey;
    QByteArray collected;
    Result last;
};
