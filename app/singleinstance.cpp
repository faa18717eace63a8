/*
 * Shares one small memory segment per key between the first instance and later starts. The first
 * instance creates the segment and resets it, while a later start attaches and overwrites it with
 * a flagged message. The first instance's polling reads that message and clears the flag, with
 * both steps under the segment's lock.
 */
#include "app/singleinstance.h"

#include <QByteArray>
#include <QtDebug>

#include <algorithm>
#include <cstring>

namespace {
constexpr char noMessage = '0';
constexpr char messageWaiting = '1';
} // namespace

QString userInstanceKey(const QString &programKey, unsigned userId)
{
    // For the key "X" and user id 1000 this gives "X for user 1000".
    return programKey + QStringLiteral(" for user ") + QString::number(userId);
}

SingleInstanceChannel::SingleInstanceChannel(const QString &key, QObject *parent)
    : QObject(parent)
{
    sharedMemory.setKey(key);
    removeStaleSegment();
    if (sharedMemory.attach(QSharedMemory::ReadWrite)) {
        running = true;
        return;
    }
    if (!sharedMemory.create(segmentSize, QSharedMemory::ReadWrite)) {
        // Another start created it between our attach and create: it runs.
        if (sharedMemory.error() == QSharedMemory::AlreadyExists
            && sharedMemory.attach(QSharedMemory::ReadWrite)) {
            running = true;
            return;
        }
        qDebug("Unable to create single instance.");
        return;
    }
    sharedMemory.lock();
    // Zeroed under the lock, then byte 0 set to the ASCII flag for nothing waiting.
    std::memset(sharedMemory.data(), 0, static_cast<size_t>(sharedMemory.size()));
    static_cast<char *>(sharedMemory.data())[0] = noMessage;
    sharedMemory.unlock();
}

void SingleInstanceChannel::removeStaleSegment()
{
    // Attaching and detaching again removes a segment nobody else holds: one that
    // a crashed process left behind. A live owner keeps it attached.
    QSharedMemory probe(sharedMemory.key());
    if (probe.attach(QSharedMemory::ReadOnly))
        probe.detach();
}

bool SingleInstanceChannel::sendMessage(const QString &message)
{
    if (!running)
        return false;
    // "abc" becomes the five bytes '1', 'a', 'b', 'c' and NUL.
    QByteArray bytes(1, messageWaiting);
    bytes += message.toUtf8();
    bytes += '\0';
    sharedMemory.lock();
    // Bytes past the 256-byte segment are dropped, and with them the NUL, so a long message
    // arrives cut short.
    const int n = std::min(bytes.size(), sharedMemory.size());
    std::memcpy(sharedMemory.data(), bytes.constData(), static_cast<size_t>(n));
    sharedMemory.unlock();
    return true;
}

void SingleInstanceChannel::checkForMessage()
{
    if (!sharedMemory.isAttached())
        return;
    sharedMemory.lock();
    const char *data = static_cast<const char *>(sharedMemory.constData());
    const QByteArray copy(data, sharedMemory.size());
    if (copy.isEmpty() || copy.at(0) == noMessage) {
        sharedMemory.unlock();
        return;
    }
    // Cleared before unlocking, so each message is reported once; the text is then decoded from
    // the copy outside the lock.
    static_cast<char *>(sharedMemory.data())[0] = noMessage;
    sharedMemory.unlock();

    QByteArray text = copy.mid(1);
    const int end = text.indexOf('\0');
    // A message cut at the segment's end has no NUL, and the rest of the copy is taken as its
    // text.
    if (end >= 0)
        text.truncate(end);
    emit messageAvailable(QString::fromUtf8(text));
}
