#pragma once
// The SDL user events that carry work from the player's threads to the GUI thread. Each
// carries its state in data1 and the state's serial in code, so an event of a closed state
// is recognised and dropped.

#include <SDL/SDL.h>

struct PlayerState;

enum PlayerEventType {
    pictureAllocEvent = SDL_USEREVENT,     // 24: create a picture overlay
    refreshEvent = SDL_USEREVENT + 1,      // 25: refresh the display
    playerQuitEvent = SDL_USEREVENT + 2,   // 26: the input failed; end the preview
};

void pushPlayerEvent(PlayerState *state, int type);
