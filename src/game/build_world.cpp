#include "game/build_world.h"

#include "actors/boss.h"
#include "core/object_record.h"
#include "core/world_state.h"

static void build_boss(Boss &b, const ObjectRecord &r, int32_t i)
{
    b.object_index = i;
    b.x = (float)r.x;
    b.y = (float)r.y;
    b.w = 128.0f;
    b.h = 128.0f;
    b.health = r.health;
    b.state_timer = 0.0f;
    b.number_timer = 0.0f;
    b.shown_health = b.health;
    b.state = r.extra[0];
}

// A boss saved dead whose book was never picked up (the game ended with the
// book on the floor) goes back to its living state at health 0, so its next
// update drops the book again instead of it being lost for good.
static void revive_for_drop(Boss &b, int32_t dead_state, bool book_owned)
{
    if (b.health == 0.0f && b.state == dead_state && !book_owned)
        b.state = 0;
}

void build_world(void)
{
    // Indices from an earlier list mean nothing in this one; a record type the
    // list lacks leaves its index at -1 and saving skips it.
    player.object_index = -1;
    progress_index = -1;
    boss1.object_index = -1;
    boss2.object_index = -1;
    boss4.object_index = -1;
    fence.object_index = -1;
    for (size_t e = 0; e < enemies.size(); e++)
        enemies[e].object_index = -1;

    for (size_t n = 0; n < objects.size(); n++) {
        const ObjectRecord &r = objects[n];
        int32_t i = (int32_t)n;
        switch (r.type) {
        case OBJECT_PLAYER:
            player.frame = 0;
            player.anim_time = 0.0f;
            player.hurt_timer = 0.0f;
            player.speed = 3.0f;
            player.w = 32.0f;
            player.h = 32.0f;
            player.face_x = 0;
            player.face_y = -1;
            player.slot = 0;
            player.shield = false;
            player.x = (float)r.x;
            player.y = (float)r.y;
            player.health = r.health;
            player.object_index = i;
            break;
        case OBJECT_PROGRESS:
            for (int k = 0; k < BOOK_SLOTS; k++)
                inventory.books[k].owned = r.extra[k];
            progress_index = i;
            break;
        case OBJECT_BOSS1:
            build_boss(boss1, r, i);
            break;
        case OBJECT_BOSS4:
            build_boss(boss4, r, i);
            boss4.lightning = false;
            break;
        case OBJECT_BOSS2:
            build_boss(boss2, r, i);
            boss2.dir_x = 1.0f;
            boss2.dir_y = 1.0f;
            break;
        case OBJECT_FENCE:
            fence.object_index = i;
            fence.x = (float)r.x;
            fence.y = (float)r.y;
            fence.w = 128.0f;
            fence.h = 32.0f;
            fence.anim_time = 0.0f;
            break;
        case OBJECT_ENEMY:
            if (r.alive != 0) {
                Enemy e = Enemy();
                e.object_index = i;
                e.x = (float)r.x;
                e.y = (float)r.y;
                e.w = 32.0f;
                e.h = 32.0f;
                e.health = r.health;
                enemies.push_back(e);
            }
            break;
        default:
            break;
        }
    }

    if (boss1.object_index >= 0)
        revive_for_drop(boss1, BOSS1_DEAD, inventory.books[2].owned != 0);
    if (boss2.object_index >= 0)
        revive_for_drop(boss2, BOSS2_DEAD, inventory.books[3].owned != 0);
    if (boss4.object_index >= 0)
        revive_for_drop(boss4, BOSS4_DEAD,
                        inventory.books[1].owned != 0 && inventory.books[4].owned != 0);
}

void clear_world(void)
{
    objects.clear();
    enemies.clear();
    shots.clear();
    damage_numbers.clear();
    pickups.clear();
    oil_blobs.clear();
    boss_shots.clear();
}
