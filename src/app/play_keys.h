// The keys of play that act on more than a held flag, looked up in one
// table, so that keys of the player's own choosing can take their place.
#pragma once
#include <SDL.h>

enum PlayAction {
    ACTION_NONE,
    ACTION_PAUSE,
};

PlayAction play_action(SDLKey key);
