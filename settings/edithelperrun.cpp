/*
 * Runs the edit helper as a QProcess through its signals. start() arms the show timer. The
 * helper's own standard output lines stop that timer, start the close timer, or record its last
 * reason. Standard error is collected as the answer. Every way a run can end goes through
 * finish(), which clears `running`, stores the Result and emits ended() once. Each handler first
 * checks `running`, so a signal that comes after finish, such as the process's end after a kill,
 * changes nothing.
 */
#include "settings/edithelperrun.h"

#include <QProcess>

namespace {

// The helper's own lines on standard output start with its name.
const QByteArray helperPrefix = "tiroMsg: ";

} // namespace

QString EditHelperRun::shownLine()
{
    return QString::fromLatin1(helperPrefix + "window shown");
}

QString EditHelperRun::closedLine()
{
    return QString::fromLatin1(helperPrefix + "window closed");
}

EditHelperRun::EditHelperRun(QProcess &process, QObject *parent)
    : QObject(parent)
    , process(process)
{
    showTimer.setSingleShot(true);
    showTimer.setInterval(30000);
    connect(&showTimer, &QTimer::timeout, this, [this] {
        if (!running)
            return;
        // The limit is rounded up to whole seconds for the message: 1500 ms is shown as 2 s.
        const int seconds = (showTimer.interval() + 999) / 1000;
        this->process.kill();
        // Ended here: the process's own end, after the kill, no longer counts.
        finish(QStringLiteral("the edit helper did not show its window within %1 s%2")
                   .arg(seconds)
                   .arg(reason.isEmpty() ? QString() : QStringLiteral(": ") + reason));
    });
    closeTimer.setSingleShot(true);
    closeTimer.setInterval(5000);
    connect(&closeTimer, &QTimer::timeout, this, &EditHelperRun::giveUpAfterClose);
    connect(&process, &QProcess::readyReadStandardError, this,
            [this] { collected += this->process.readAllStandardError(); });
    connect(&process, &QProcess::readyReadStandardOutput, this, &EditHelperRun::readOutput);
    connect(&process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Only a failed start ends the run here. A crash or a normal end is judged in the finished
        // handler.
        if (error == QProcess::FailedToStart && running)
            finish(QStringLiteral("the edit helper cannot be started: %1").arg(this->process.errorString()));
    });
    connect(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            [this](int code, QProcess::ExitStatus status) {
                if (!running)
                    return;
                // Anything still buffered is drained first, so the answer and the last reason are
                // complete before the outcome is decided.
                collected += this->process.readAllStandardError();
                readOutput();
                const QString why = reason.isEmpty() ? QString() : QStringLiteral(": ") + reason;
                if (status == QProcess::CrashExit)
                    finish(QStringLiteral("the edit helper crashed") + why);
                else if (code != 0)
                    finish(QStringLiteral("the edit helper ended without an answer (exit code %1)").arg(code) + why,
                           code == 1);
                else
                    finish(QString());
            });
}

void EditHelperRun::setShowLimit(int milliseconds)
{
    showTimer.setInterval(qMax(1, milliseconds));
}

void EditHelperRun::setCloseLimit(int milliseconds)
{
    closeTimer.setInterval(qMax(1, milliseconds));
}

void EditHelperRun::giveUpAfterClose()
{
    if (!running)
        return;
    collected += process.readAllStandardError();
    readOutput();
    process.kill();
    // The answer is one line, written after everything else the edit needs.
    if (collected.endsWith('\n')) {
        finish(QString());
        return;
    }
    const int seconds = (closeTimer.interval() + 999) / 1000;
    finish(QStringLiteral("the edit helper did not end within %1 s of closing its window%2")
               .arg(seconds)
               .arg(reason.isEmpty() ? QString() : QStringLiteral(": ") + reason));
}

bool EditHelperRun::start(const QString &program, const QStringList &arguments, const QString &key)
{
    // The run is refused while the process has not yet reached NotRunning, even after finish(),
    // for example while a killed helper is still ending.
    if (running || process.state() != QProcess::NotRunning)
        return false;
    running = true;
    rowKey = key;
    collected.clear();
    outputLine.clear();
    reason.clear();
    showTimer.start();
    process.start(program, arguments, QIODevice::ReadWrite);
    return true;
}

void EditHelperRun::readOutput()
{
    // Messages of the libraries share the stream; only whole lines of the helper's own count.
    outputLine += process.readAllStandardOutput();
    int end;
    // Only complete lines are handled, and a partial line waits in outputLine for more data.
    while ((end = outputLine.indexOf('\n')) >= 0) {
        const QString line = QString::fromLocal8Bit(outputLine.left(end)).trimmed();
        outputLine.remove(0, end + 1);
        // Lines that arrive after the run ended are still taken out of the buffer, so it does not
        // grow, but they change nothing.
        if (!running)
            continue;
        if (line == shownLine()) {
            showTimer.stop();
        } else if (line == closedLine()) {
            showTimer.stop();
            // Only the first "closed" line starts the close timer, so repeated lines cannot push
            // the deadline back.
            if (!closeTimer.isActive())
                closeTimer.start();
        } else if (line.startsWith(QString::fromLatin1(helperPrefix))) {
            // Any other line with the prefix is kept as the reason that failure messages append.
            reason = line.mid(helperPrefix.size());
        }
    }
    if (outputLine.size() > 65536)
        outputLine.clear(); // a line without end: not one of the helper's own
}

void EditHelperRun::finish(const QString &failure, bool cancelled)
{
    showTimer.stop();
    closeTimer.stop();
    running = false;
    // The collected error output moves into the Result, and the buffer is emptied for the next
    // run.
    last = Result{rowKey, collected, failure, cancelled};
    collected.clear();
    emit ended();
}
