#pragma once

#include <QObject>
#include <QSharedMemory>
#include <QString>

// The segment key of one user's instance: the program's key followed by the
// user id, so that each user of a machine runs one instance of their own.
QString userInstanceKey(const QString &programKey, unsigned userId);

// The channel between the running instance and later starts: a shared memory
// segment whose byte 0 is a flag ('0' = nothing waiting) followed by a message
// in UTF-8 ended by a NUL. The first instance creates the segment; later starts
// attach and write. A segment left by a process that died without detaching is
// removed before attaching, so it never blocks a start.
class SingleInstanceChannel : public QObject
{
    Q_OBJECT

public:
    static constexpr int segmentSize = 256;

    explicit SingleInstanceChannel(const QString &key, QObject *parent = nullptr);

    // True when another instance already owns the segment.
    bool isRunning() const { return running; }
    // True when this process holds the segment (as owner or as sender).
    bool isAttached() const { return sharedMemory.isAttached(); }

    // Writes the message for the running instance; false in the first instance.
    bool sendMessage(const QString &message);

public slots:
    // Reads a waiting message and resets the flag in one locked step.
    void checkForMessage();

signals:
    void messageAvailable(QString message);

private:
    void removeStaleSegment();

    bool running = false;
    QSharedMemory sharedMemory;
};
