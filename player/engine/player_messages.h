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
};

// The one notifier; the first call must come from the GUI thread (the preview start makes it).
PlayerNotifier *playerNotifier();

// Posts `text` unless this preview has raised it already. Never blocks on the user.
void raisePlayerMessage(PlayerState *state, const QString &text);
