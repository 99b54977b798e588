// Shared by the fuzz targets and the reliability tests: steering the game
// with one byte of input per frame, and checking after a frame that every
// collection is within its bounds and every stored index names what it
// should. Plain functions only, so that it builds both with and without
// GoogleTest.
#pragma once
#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "actors/shots.h"
#include "app/demo.h"
#include "app/events.h"
#include "app/start_and_frame.h"
#include "core/session.h"
#include "core/world.h"
#include "media/sounds.h"
#include "media/video.h"
#include "objects/save_file.h"
#include "rooms/editor.h"
#include "rooms/room.h"
#include "rooms/transition.h"
#include "screens/menu.h"

// Generous ceilings for collections that have no hard cap of their own; a
// collection past them is growing without end.
const size_t SANE_SHOTS = 4000;
const size_t SANE_BOSS_SHOTS = 400;
const size_t SANE_DAMAGE_NUMBERS = 20000;
// A burning shot whose oil blob has gone is dropped by the next shot pass
// that visits it. A shot moved into a freed slot is not visited in that
// pass, and in a pass where many shots end the tail of the list drains into
// the freed slots, so a stale shot may go unvisited for a while; it must
// still be gone well within the longest life of a burning shot.
const int STALE_SHOT_FRAMES = 1500;

// Every global back to what a fresh launch has.
static inline void reset_all_globals(void)
{
    world = World();
    session = Session();
    demo_stop();
}

const int MENU_START_GAME = 0;
const int MENU_NEW_GAME = 3;

// Chooses an entry of the title menu with Return, as the user does: the
// ring at rest with that entry on top, no other key held.
static inline int choose_menu_entry(int entry)
{
    clear_key_flags();
    input.mouse_left = input.mouse_middle = input.mouse_right = false;
    menu_angle = 0.0f;
    menu_target = 0.0f;
    menu_selection = entry;
    input.key_enter = true;
    int result = menu_update();
    // Over a save "new game" asks first: Return let go and pressed again.
    if (result == 0 && menu_question_frames > 0) {
        input.key_enter = false;
        menu_update();
        input.key_enter = true;
        result = menu_update();
    }
    input.key_enter = false;
    return result;
}

// One frame of input from one byte:
//   bits 0-3  left, right, up, down held
//   bit 4     z (cast) held
//   bits 5-7  4: select the book slot (low bits % 5); 5: F3; 6: a mouse
//             button goes down at a place that follows the frame number;
//             7: F6 (save the room and the game); 0-3: nothing more.
// Keys go through key_pressed/key_released, as the event loop sends them.
static inline void apply_input_byte(uint8_t b, uint32_t frame)
{
    static const SDLKey held_keys[5] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_z};
    const bool *flags[5] = {&input.key_left, &input.key_right, &input.key_up, &input.key_down,
                            &input.key_cast};
    for (int k = 0; k < 5; k++) {
        bool want = (b >> k) & 1;
        if (want && !*flags[k])
            key_pressed(held_keys[k]);
        else if (!want && *flags[k])
            key_released(held_keys[k]);
    }
    int action = b >> 5;
    SDL_MouseButtonEvent mouse = SDL_MouseButtonEvent();
    mouse.x = (Uint16)((frame * 53u) % 640u);
    mouse.y = (Uint16)((frame * 29u) % 480u);
    if (action != 6) {
        input.mouse_left = input.mouse_middle = input.mouse_right = false;
    }
    switch (action) {
    case 4:
        key_pressed((SDLKey)(SDLK_1 + (b & 0x1f) % 5));
        break;
    case 5:
        key_pressed(SDLK_F3);
        break;
    case 6: {
        static const Uint8 buttons[5] = {SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT,
                                         SDL_BUTTON_WHEELUP, SDL_BUTTON_WHEELDOWN};
        mouse.button = buttons[(b & 0x1f) % 5];
        mouse_pressed(mouse);
        break;
    }
    case 7:
        key_pressed(SDLK_F6);
        break;
    default:
        break;
    }
}

// Burning shots whose oil_index has gone past the end of oil_blobs, as seen
// after a frame. A burning shot never moves sideways and keeps its index, so
// (x, index) tells it apart from the rest; its life changes only when the
// shot pass visits it.
struct StaleShot {
    float x;
    int32_t oil_index;
    float life;
    size_t blobs;  // oil_blobs.size() after that frame
    int frames;    // frames in a row it has been seen stale
};

static inline bool is_type(int32_t index, int32_t type)
{
    return object_index_valid(index) && objects[(size_t)index].type == type;
}

static inline bool finite2(float a, float b)
{
    return std::isfinite(a) && std::isfinite(b);
}

// Checks the live world after a frame of play. list_size is the size of
// objects when the game started: records are never added or removed during
// a game. Returns an empty string when all is well, else the first fault.
static inline std::string world_problem(size_t list_size, std::vector<StaleShot> &stale)
{
    char why[400];
#define WORLD_FAULT(...)                                   \
    do {                                                   \
        snprintf(why, sizeof why, __VA_ARGS__);            \
        return why;                                        \
    } while (0)

    if (objects.size() != list_size)
        WORLD_FAULT("objects went from %zu to %zu records", list_size, objects.size());
    if (!is_type(player.object_index, OBJECT_PLAYER))
        WORLD_FAULT("player.object_index %d", (int)player.object_index);
    if (!is_type(progress_index, OBJECT_PROGRESS))
        WORLD_FAULT("progress_index %d", (int)progress_index);
    for (int k = 0; k < BOSS_KIND_COUNT; k++)
        if (!is_type(bosses[k].object_index, BOSS_RECORD_TYPES[k]))
            WORLD_FAULT("%s.object_index %d", object_type_name(BOSS_RECORD_TYPES[k]),
                        (int)bosses[k].object_index);
    if (!is_type(fence.object_index, OBJECT_FENCE))
        WORLD_FAULT("fence.object_index %d", (int)fence.object_index);
    if (player.slot < 0 || player.slot >= BOOK_SLOTS)
        WORLD_FAULT("player.slot %d", (int)player.slot);
    if (!finite2(player.x, player.y) || !std::isfinite(player.health))
        WORLD_FAULT("player at (%g, %g) health %g", player.x, player.y, player.health);

    if (enemies.size() > list_size)
        WORLD_FAULT("%zu enemies from %zu records", enemies.size(), list_size);
    std::vector<bool> seen(list_size, false);
    for (size_t i = 0; i < enemies.size(); i++) {
        const Enemy &e = enemies[i];
        if (!is_type(e.object_index, OBJECT_ENEMY))
            WORLD_FAULT("enemy %zu has object_index %d", i, (int)e.object_index);
        if (seen[(size_t)e.object_index])
            WORLD_FAULT("two enemies share record %d", (int)e.object_index);
        seen[(size_t)e.object_index] = true;
        if (!finite2(e.x, e.y))
            WORLD_FAULT("enemy %zu at (%g, %g)", i, e.x, e.y);
    }

    if (oil_blobs.size() > (size_t)OIL_BLOB_CAP)
        WORLD_FAULT("%zu oil blobs", oil_blobs.size());
    if (shots.size() > SANE_SHOTS)
        WORLD_FAULT("%zu shots", shots.size());
    if (boss_shots.size() > SANE_BOSS_SHOTS)
        WORLD_FAULT("%zu boss shots", boss_shots.size());
    if (damage_numbers.size() > SANE_DAMAGE_NUMBERS)
        WORLD_FAULT("%zu damage numbers", damage_numbers.size());
    if (pickups.size() > list_size + BOOK_SLOTS)
        WORLD_FAULT("%zu pickups", pickups.size());
    for (size_t i = 0; i < pickups.size(); i++) {
        if (pickups[i].kind < 0 || pickups[i].kind > BOOK_SLOTS)
            WORLD_FAULT("pickup %zu of kind %d", i, (int)pickups[i].kind);
    }

    std::vector<StaleShot> still;
    for (size_t i = 0; i < shots.size(); i++) {
        const Shot &s = shots[i];
        if (!s.burning)
            continue;
        if (s.oil_index >= 0 && (size_t)s.oil_index < oil_blobs.size())
            continue;
        if (s.oil_index < 0)
            WORLD_FAULT("burning shot %zu with oil_index %d", i, (int)s.oil_index);
        int frames = 1;
        for (const StaleShot &old : stale) {
            if (old.x != s.x || old.oil_index != s.oil_index)
                continue;
            frames = old.frames + 1;
            // At most one blob is thrown before the shot pass, so an index
            // this far out was past the end when the pass came: a visit
            // (which ages the shot) had to remove it.
            if ((size_t)old.oil_index > old.blobs && s.life != old.life)
                WORLD_FAULT("burning shot %zu kept its gone blob %d past a visit", i,
                            (int)s.oil_index);
        }
        if (frames > STALE_SHOT_FRAMES)
            WORLD_FAULT("burning shot with oil_index %d (of %zu blobs) kept for %d frames",
                        (int)s.oil_index, oil_blobs.size(), frames);
        still.push_back(StaleShot{s.x, s.oil_index, s.life, oil_blobs.size(), frames});
    }
    stale.swap(still);

    // The view follows the player: outside the current room only while the
    // transition to the next one runs.
    RoomCoord here = room_of(player.x, player.y);
    if (!transition_active && (here.x != current_room.x || here.y != current_room.y))
        WORLD_FAULT("player in room (%d, %d) but current_room is (%d, %d) with no transition",
                    (int)here.x, (int)here.y, (int)current_room.x, (int)current_room.y);
#undef WORLD_FAULT
    return std::string();
}
