/*
 * Finds a key's action by walking one table; an unlisted key gives ACTION_NONE.
 */
#include "app/play_keys.h"

static const struct {
    SDLKey key;
    PlayAction action;
} PLAY_KEYS[] = {
    {SDLK_p, ACTION_PAUSE},
};

PlayAction play_action(SDLKey key)
{
    for (const auto &k : PLAY_KEYS)
        if (k.key == key)
            return k.action;
    return ACTION_NONE;
}
