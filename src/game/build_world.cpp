#include "game/build_world.h"

#include "actors/boss.h"
#include "core/object_record.h"
#include "core/world.h"

static void build_boss(Boss &b, const ObjectRecord &r, int32_t i)
{
    b.object_index = i;
    b.x = (float)r.x;
    b.y = (float)r.y;
    b.w = BOSS_SIZE;
    b.h = BOSS_SIZE;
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
            player.speed = PLAYER_SPEED;
            player.w = PLAYER_SIZE;
            player.h = PLAYER_SIZE;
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
            fence.w = FENCE_WIDTH;
            fence.h = FENCE_HEIGHT;
            fence.anim_time = 0.0f;
            break;
        case OBJECT_ENEMY:
            if (r.alive != 0) {
                Enemy e = Enemy();
                e.object_index = i;
                e.x = (float)r.x;
                e.y = (float)r.y;
                e.w = ENEMY_SIZE;
                e.h = ENEMY_SIZE;
                e.health = r.health;
                enemies.push_back(e);
            }
            break;
        default:
            break;
        }
    }

    if (boss1.object_index >= 0)
        revive_for_drop(boss1, BOSS1_DEAD, inventory.books[SLOT_OIL].owned != 0);
    if (boss2.object_index >= 0)
        revive_for_drop(boss2, BOSS2_DEAD, inventory.books[SLOT_SHIELD].owned != 0);
    if (boss4.object_index >= 0)
        revive_for_drop(boss4, BOSS4_DEAD,
                        inventory.books[SLOT_SECOND_BOOK].owned != 0 &&
                            inventory.books[SLOT_FIFTH_BOOK].owned != 0);
}
