#pragma once

#include "queue/probeset.h"

#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTimer>

#include <memory>

// Has the encoder helper describe files, one after another, without ever
// waiting: up to maxFilesPerRun files go to one run ("-i A -i B ..."), whose
// framed answer is read block by block as it arrives; a single file goes alone
// ("-i A"). Each file is reported in order: probing() when its description
// begins, probed() when it is complete. A file whose description takes longer
// than the time limit is refused (its run is ended and the files after it go
// to a new run); so is every file the helper cannot be started for. A helper
// that answers several files without the framing has them described one by one.
class FileProber : public QObject
{
    Q_OBJECT
public:
    static constexpr int maxFilesPerRun = 32;
    static constexpr int defaultTimeoutMs = 30000;

    explicit FileProber(QObject *parent = nullptr);
    ~FileProber() override;

    void setEncoderProgram(const QString &path);
    // The longest a single file's description may take.
    void setTimeoutMs(int ms);

    // Starts describing the files; ignored while an earlier call is busy.
    void probe(const QStringList &paths);
    bool isBusy() const { return busy; }

signals:
    // The file at index (of the paths given to probe()) is being described.
    void probing(int index, const QString &path);
    // Its description: the helper's standard error for that file alone.
    // answered is false when there is none (the helper could not be started, or
    // the file took longer than the time limit): the file is to be refused.
    void probed(int index, const QString &path, const QByteArray &description, bool answered);
    // Every file has been reported.
    void finished();

private:
    void startRun();
    void readOutput();
    void runEnded();
    void timedOut();
    void takeEvents(const QVector<ProbeSetParser::Event> &events);
    void report(int index, const QByteArray &description, bool answered);

    QString program;
    int timeoutMs = defaultTimeoutMs;
    QStringList files;
    int done = 0;        // files reported
    int runFirst = 0;    // index of the run's first file
    int runCount = 0;
    bool framed = false; // the run has several files and answers framed
    bool framingUnsupported = false;
    bool runTimedOut = false;
    bool busy = false;
    std::unique_ptr<QProcess> run;
    ProbeSetParser parser;
    QByteArray singleText;
    QTimer limit;
};
