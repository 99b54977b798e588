#include "game/start_game.h"

#include <cstdio>

#include "core/session.h"
#include "core/world.h"
#include "game/build_world.h"
#include "objects/default_world.h"
#include "objects/save_file.h"
#include "world/room.h"
#include "world/transition.h"

// Reads the room that holds the player into current_room.
static int read_player_room(void)
{
    RoomCoord room = room_of(player.x, player.y);
    return read_room(current_room, room.x, room.y);
}

int start_saved_game(void)
{
    // A living game left with Escape resumes untouched; only a fresh launch
    // or a death (health exactly 0) reloads the last save.
    if (game_started && player.health != 0.0f)
        return 0;
    // A transition of the previous game must not carry its rooms over.
    clear_transition();
    if (load_objects() < 0) {
        printf("Failed to load objects\n");
        return -1;
    }
    printf("Loaded objects\n");
    start_loaded_game();
    if (play_options.half_health_continue && player.health < HALF_HEALTH)
        player.health = HALF_HEALTH;
    return 0;
}

void start_loaded_game(void)
{
    build_world();
    if (read_player_room() < 0) {
        // The save may put the player in a room nobody made yet: play on in
        // an empty room there, as walking into it would.
        RoomCoord room = room_of(player.x, player.y);
        clear_room(current_room, room.x, room.y);
    } else {
        printf("Loaded map\n");
    }
    game_started = true;
}

int start_new_game(void)
{
    clear_transition();
    clear_world();
    build_default_objects();
    build_world();
    if (read_player_room() < 0)
        return -1;
    printf("Loaded map\n");
    game_started = true;
    return 0;
}
