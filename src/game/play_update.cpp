#include "game/play_update.h"

#include "actors/boss.h"
#include "actors/enemies.h"
#include "actors/player.h"
#include "actors/shots.h"
#include "core/session.h"
#include "core/world.h"
#include "game/build_world.h"
#include "rooms/collision.h"
#include "rooms/editor.h"
#include "rooms/transition.h"

bool in_player_room(float x, float y)
{
    return room_of(x, y) == room_of(player.x, player.y);
}

// Bosses and enemies act only in the player's room, and stand still while
// the view scrolls.
static bool may_act(float x, float y, RoomCoord player_room)
{
    return !transition_active && room_of(x, y) == player_room;
}

int play_update(void)
{
    count_down(message_timer);
    advance_transition();
    paint_cell();

    update_player();
    update_shots();
    update_damage_numbers();
    update_oil_blobs();

    // Only update_player moves the player before the wall push-out below, so
    // its room is taken once here rather than once per boss and per enemy.
    RoomCoord room = room_of(player.x, player.y);
    for (int k = 0; k < BOSS_KIND_COUNT; k++)
        if (may_act(bosses[k].x, bosses[k].y, room))
            update_boss(k);
    for (size_t i = 0; i < enemies.size(); i++)
        if (may_act(enemies[i].x, enemies[i].y, room))
            update_enemy(enemies[i]);

    separate_enemies();
    move_enemies();
    // With the editor on the player walks through walls; enemies never do.
    if (!editor_on)
        resolve_walls(player.x, player.y, player.w, player.h);
    push_enemies_out_of_walls();

    detect_room_exit();
    remove_dead_enemies();

    // The menu tells a death from a pause by this exact 0. The title comes
    // after the beat, which shows this frame's picture a while.
    if (player.health <= 0.0f) {
        player.health = 0.0f;
        screen_mode = MODE_FALLEN;
        fallen_frames = FALLEN_FRAMES;
        clear_world();
    }
    // Escape in the frame of a death is spent, and the beat is shown all the same.
    if (input.key_escape) {
        if (screen_mode == MODE_PLAY)
            screen_mode = MODE_MENU;
        input.key_escape = false;
    }
    return 0;
}
