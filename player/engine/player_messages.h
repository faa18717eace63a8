#pragma once
// Messages that the player's threads raise for the user. A thread never shows a dialog: it
// posts the text, and the GUI thread shows it through the notifier's queued signal.

#include <QObject>
#include <QString>

struct PlayerState;

class PlayerNotifier final : public QObject
{
    Q_OBJECT
signals:
    // Connect a slot on the GUI thread; the signal reaches it queued from the player's threads.
    void messageRaised(const QString &text);
    // A new frame image exists (queued from the video thread; at most one on its way).
    void frameImageChanged();
};

// The one notifier; the first call must come from the GUI thread (the preview start makes it).
PlayerNotifier *playerNotifier();

// Tells the GUI thread that a new frame image exists, unless it has not yet taken the last
// such notice (one repaint shows the newest image). The writer of the image has already
// counted it in frameImageSerial under frameImageMutex.
void announceFrameImage();
// The GUI thread has taken the notice: the next new image sends another.
void frameImageNoticeTaken();

// Posts `text` unless this preview has raised it already or has been left to its threads.
// Never blocks on the user.
void raisePlayerMessage(PlayerState *state, const QString &text);
