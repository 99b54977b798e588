// What a player may change about play beyond the window and the sound: the
// play keys, the game's speed and the assists. Kept in settings.txt and in
// a demo, so that a replay runs with the options it was recorded with. At
// the start-up values the game is exactly as it was before there were any.
#pragma once
#include <cstdint>

// The play keys, in the order settings.txt and a demo list them.
enum PlayAction : int32_t {
    ACTION_LEFT,
    ACTION_RIGHT,
    ACTION_UP,
    ACTION_DOWN,
    ACTION_CAST,
    ACTION_BOOK_1,
    ACTION_BOOK_2,
    ACTION_BOOK_3,
    ACTION_BOOK_4,
    ACTION_BOOK_5,
    ACTION_PAUSE,
    ACTION_COUNT,
    ACTION_NONE = -1,
};
const int KEYS_PER_ACTION = 2;
const int32_t NO_KEY = 0;

// SDL key numbers of each action; a second key of NO_KEY is none. The first
// key is never NO_KEY.
struct KeyBindings {
    int32_t keys[ACTION_COUNT][KEYS_PER_ACTION];
};

// The game speeds offered, in percent of the frames on which the world
// advances, fastest first.
const int32_t SPEED_STEPS[] = {100, 90, 80, 70, 60, 50};
const int32_t FULL_SPEED = 100;

// The game's own keys: the arrows, z, 1 to 5 and p.
KeyBindings default_key_bindings(void);

struct PlayOptions {
    KeyBindings keys = default_key_bindings();
    int32_t speed = FULL_SPEED;
    // A continue raises health to HALF_HEALTH when it is lower.
    bool half_health_continue = false;
    // The player takes no harm.
    bool no_harm = false;
};

const float HALF_HEALTH = 0.5f;

// The action key is bound to, or ACTION_NONE.
PlayAction action_of_key(const KeyBindings &keys, int32_t key);
// Whether every action has a first key and every key is bound at most once
// and is none the game keeps for itself.
bool bindings_are_sound(const KeyBindings &keys);
bool is_speed_step(int32_t speed);
// Whether the play differs from the game's own: a speed below full or an
// assist; the status strip then shows a mark.
bool options_change_play(const PlayOptions &options);
// Whether the world advances this frame at speed percent. credit carries
// the share of a frame left over from the frames before, so that over 100
// frames the world advances on exactly `speed` of them, evenly spread.
bool world_advances(int32_t &credit, int32_t speed);
// What a key the game keeps for itself does ("sound" for m), or nullptr for
// a key a play action may take.
const char *reserved_key_use(int32_t key);
