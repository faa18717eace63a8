#include "queue/fileprober.h"

#include <QCoreApplication>

FileProber::FileProber(QObject *parent) : QObject(parent)
{
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, this, &FileProber::timedOut);
}

FileProber::~FileProber()
{
    if (run) {
        run->disconnect(this);
        run->kill(); // a description is short work: killing it ends it at once
    }
}

void FileProber::setEncoderProgram(const QString &path)
{
    program = path;
}

void FileProber::setTimeoutMs(int ms)
{
    timeoutMs = ms;
}

void FileProber::probe(const QStringList &paths)
{
    if (busy)
        return;
    busy = true;
    files = paths;
    done = 0;
    framingUnsupported = false;
    // Even an empty list ends through the event loop, like any other.
    QMetaObject::invokeMethod(this, &FileProber::startRun, Qt::QueuedConnection);
}

void FileProber::startRun()
{
    if (done >= files.size()) {
        limit.stop();
        busy = false;
        emit finished();
        return;
    }
    runFirst = done;
    runCount = qMin(maxFilesPerRun, int(files.size()) - done);
    if (framingUnsupported)
        runCount = 1;
    framed = runCount > 1;
    runTimedOut = false;
    parser = ProbeSetParser();
    singleText.clear();

    QStringList arguments;
    for (int i = runFirst; i < runFirst + runCount; ++i)
        arguments << QStringLiteral("-i") << files.at(i);
    run = std::make_unique<QProcess>();
    QProcess *process = run.get();
    connect(process, &QProcess::readyReadStandardError, this, &FileProber::readOutput);
    connect(process, &QProcess::readyReadStandardOutput, this,
            [process] { process->readAllStandardOutput(); });
    connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &FileProber::runEnded);
    connect(process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            runEnded();
    });
    if (!framed)
        emit probing(runFirst, files.at(runFirst));
    limit.start(timeoutMs);
    process->start(program, arguments, QIODevice::ReadOnly);
}

void FileProber::readOutput()
{
    if (!run)
        return;
    const QByteArray bytes = run->readAllStandardError();
    if (framed)
        takeEvents(parser.feed(bytes));
    else
        singleText += bytes;
}

void FileProber::takeEvents(const QVector<ProbeSetParser::Event> &events)
{
    for (const ProbeSetParser::Event &event : events) {
        const int index = runFirst + event.file - 1;
        // Each file has the full time limit from the moment its description begins.
        limit.start(timeoutMs);
        if (event.kind == ProbeSetParser::Event::Begin)
            emit probing(index, files.at(index));
        else
            report(index, event.text, true);
    }
}

void FileProber::report(int index, const QByteArray &description, bool answered)
{
    done = index + 1;
    emit probed(index, files.at(index), description, answered);
}

void FileProber::timedOut()
{
    if (!run)
        return;
    runTimedOut = true;
    run->kill(); // its end is reported through finished()
}

void FileProber::runEnded()
{
    if (!run)
        return;
    limit.stop();
    QProcess *process = run.release();
    process->disconnect(this);
    const bool started = process->error() != QProcess::FailedToStart;
    const QByteArray rest = started ? process->readAllStandardError() : QByteArray();
    process->deleteLater();

    if (!framed) {
        singleText += rest;
        const bool answered = started && !runTimedOut;
        report(runFirst, answered ? singleText : QByteArray(), answered);
    } else {
        takeEvents(parser.feed(rest));
        takeEvents(parser.finish());
        if (!started) {
            // Nothing can describe these files.
            while (done < runFirst + runCount)
                report(done, QByteArray(), false);
        } else if (!parser.hasHeader() && !runTimedOut) {
            // A helper without the framing: the files are described one by one.
            framingUnsupported = true;
        } else if (done < runFirst + runCount) {
            // The file being described took too long, or the helper ended before
            // it was done: that file is refused, the rest go to a new run.
            report(done, QByteArray(), false);
        }
    }
    startRun();
}
