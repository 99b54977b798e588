/*
 * Holds the rules for key bindings and game speed. Bindings are a table of actions by places,
 * where NO_KEY marks an empty place; a sound table gives each key to one place only, so
 * action_of_key has a single answer. Speed works by credit that the caller keeps between frames.
 */
#include "core/play_options.h"

#include <SDL_keyboard.h>

KeyBindings default_key_bindings(void)
{
    KeyBindings b = {};
    // Listed in the order of PlayAction, because the index is the action; the two must change
    // together.
    const int32_t first[ACTION_COUNT] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_z, SDLK_1,
                                         SDLK_2,    SDLK_3,     SDLK_4,  SDLK_5,    SDLK_p};
    for (int a = 0; a < ACTION_COUNT; a++)
        b.keys[a][0] = first[a];
    return b;
}

PlayAction action_of_key(const KeyBindings &keys, int32_t key)
{
    // Without this, NO_KEY would match the first action that has an empty place.
    if (key == NO_KEY)
        return ACTION_NONE;
    for (int a = 0; a < ACTION_COUNT; a++)
        for (int32_t k : keys.keys[a])
            if (k == key)
                return (PlayAction)a;
    return ACTION_NONE;
}

bool bindings_are_sound(const KeyBindings &keys)
{
    for (int a = 0; a < ACTION_COUNT; a++) {
        // The first place must be filled; the others may stay empty.
        if (keys.keys[a][0] == NO_KEY)
            return false;
        for (int i = 0; i < KEYS_PER_ACTION; i++) {
            int32_t k = keys.keys[a][i];
            if (k == NO_KEY)
                continue;
            if (reserved_key_use(k) != nullptr)
                return false;
            // Skips only the place being checked, so a key given twice to the same action is
            // refused as well.
            for (int b = 0; b < ACTION_COUNT; b++)
                for (int j = 0; j < KEYS_PER_ACTION; j++)
                    if ((b != a || j != i) && keys.keys[b][j] == k)
                        return false;
        }
    }
    return true;
}

bool is_speed_step(int32_t speed)
{
    for (int32_t s : SPEED_STEPS)
        if (s == speed)
            return true;
    return false;
}

bool options_change_play(const PlayOptions &options)
{
    return options.speed != FULL_SPEED || options.half_health_continue || options.no_harm;
}

bool world_advances(int32_t &credit, int32_t speed)
{
    // At half of FULL_SPEED, from credit 0, the first call reaches half and returns false; the
    // second reaches FULL_SPEED, returns true and leaves 0.
    credit += speed;
    if (credit < FULL_SPEED)
        return false;
    // Subtracts rather than resets, so a remainder carries over and uneven speeds keep their
    // average.
    credit -= FULL_SPEED;
    return true;
}

const char *reserved_key_use(int32_t key)
{
    static const struct {
        int32_t key;
        const char *use;
    } kept[] = {{SDLK_RETURN, "choose"}, {SDLK_ESCAPE, "back"}, {SDLK_o, "options"}, {SDLK_m, "sound"}};
    for (const auto &k : kept)
        if (k.key == key)
            return k.use;
    // Two runs: the browser's SDL numbers F13 to F15 apart from F1 to F12,
    // with the arrows between them.
    bool function_key = (key >= SDLK_F1 && key <= SDLK_F12) || (key >= SDLK_F13 && key <= SDLK_F15);
    return function_key ? "tools" : nullptr;
}
