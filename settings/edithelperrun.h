#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

class QProcess;

// One run of the edit helper at a time, driven by the process's signals: the
// helper's standard error is collected until it ends, then ended() reports once,
// whatever happened (an answer, a cancel, a crash, a failed start, no window
// shown in time, or a helper that does not end soon after its window closed).
class EditHelperRun : public QObject
{
    Q_OBJECT
public:
    struct Result
    {
        QString rowKey;           // what start() was given to find the row again
        QByteArray standardError; // everything the helper wrote there
        QString failure;          // empty when the helper ended with exit code 0
        bool cancelled = false;   // the user closed the helper without an answer
    };

    // The lines the helper writes on its standard output once its window shows and
    // once it has closed (the user has answered).
    static QString shownLine();
    static QString closedLine();

    explicit EditHelperRun(QProcess &process, QObject *parent = nullptr);

    // How long the helper may take to show its window (or to end) before it is
    // stopped and the run ends as failed; 30 s unless set. Set during a run, the
    // time counts from then.
    void setShowLimit(int milliseconds);
    // How long a helper whose window has closed may take to end; 5 s unless set.
    // Then it is stopped, and the run ends with the answer on its standard error
    // when a whole one (ended by a line feed) is there, or as failed otherwise.
    void setCloseLimit(int milliseconds);

    // Starts the helper; false (and nothing started) while a run is outstanding or
    // the previous helper has not ended yet.
    bool start(const QString &program, const QStringList &arguments, const QString &rowKey);
    bool isRunning() const { return running; }
    // The outcome of the last run that ended.
    const Result &result() const { return last; }

signals:
    void ended();

private:
    void readOutput();
    void finish(const QString &failure, bool cancelled = false);
    void giveUpAfterClose();

    QProcess &process;
    QTimer showTimer;
    QTimer closeTimer;
    bool running = false;
    QString rowKey;
    QByteArray collected;
    QByteArray outputLine; // standard output not yet ended by a line feed
    QString reason;        // the helper's last word on standard output
    Result last;
};
