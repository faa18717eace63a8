/*
 * Carries messages and frame-image notices from the player's threads to the GUI through one
 * notifier that is created once. Message repeats are filtered per preview, and one shared atomic
 * flag coalesces frame notices.
 */
#include "player/engine/player_messages.h"

#include "player/engine/left_states.h"
#include "player/engine/player_state.h"

#include "player/engine/player_globals.h"

#include <QCoreApplication>

#include <atomic>

namespace {
std::atomic<bool> frameNoticePending{false};
} // namespace

PlayerNotifier *playerNotifier()
{
    static PlayerNotifier *notifier = [] {
        auto *created = new PlayerNotifier;
        if (QCoreApplication::instance())
            created->moveToThread(QCoreApplication::instance()->thread());
        return created;
    }();
    return notifier;
}

void raisePlayerMessage(PlayerState *state, const QString &text)
{
    if (state) {
        if (playerStateLeft(state))
            return;
        std::lock_guard<std::mutex> lock(state->messageMutex);
        if (!state->messagesRaised.insert(text.toStdString()).second)
            return;
    }
    emit playerNotifier()->messageRaised(text);
}

void announceFrameImage()
{
    // exchange returns the old flag, so only the call that turns it from false to true emits.
    // Later frames send nothing until frameImageNoticeTaken resets the flag.
    if (!frameNoticePending.exchange(true))
        emit playerNotifier()->frameImageChanged();
}

void frameImageNoticeTaken()
{
    frameNoticePending = false;
}
