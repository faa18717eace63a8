/*
 * A QApplication built around a SingleInstanceChannel that re-emits the channel's messages as its
 * own signal. Only the first instance, once it holds the segment, polls for messages: a timer
 * parented to the application runs every pollIntervalMs.
 */
#include "app/singleapplication.h"

#include <QTimer>

SingleApplication::SingleApplication(int &argc, char **argv, const QString &key)
    : QApplication(argc, argv)
    , channel(key)
    , running(channel.isRunning())
{
    connect(&channel, &SingleInstanceChannel::messageAvailable, this,
            &SingleApplication::messageAvailable);
    // A later start only sends, and a start that could not create the segment has nothing to poll.
    if (running || !channel.isAttached())
        return;
    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &SingleApplication::checkForMessage);
    timer->start(pollIntervalMs);
}

bool SingleApplication::sendMessage(const QString &message)
{
    return channel.sendMessage(message);
}

void SingleApplication::checkForMessage()
{
    channel.checkForMessage();
}
