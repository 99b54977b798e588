#include "game/build_world.h"

#include "actors/boss.h"
#include "core/object_record.h"
#include "core/world.h"

// A boss saved dead whose book was never picked up (the game ended with the
// book on the floor) goes back to its living state at health 0, so its next
// update drops the book again instead of it being lost for good.
static void revive_for_drop(int kind)
{
    Boss &b = bosses[kind];
    if (b.object_index >= 0 && b.health == 0.0f && b.state == boss_kinds[kind].dead_state &&
        !boss_books_owned(kind))
        b.state = 0;
}

void build_world(void)
{
    // Indices from an earlier list mean nothing in this one; a record type the
    // list lacks leaves its index at -1 and saving skips it.
    player.object_index = -1;
    progress_index = -1;
    for (Boss &b : bosses)
        b.object_index = -1;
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
            player.slot = SLOT_FIRE;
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
        default: {
            int kind = boss_kind_of_type(r.type);
            if (kind >= 0)
                build_boss(kind, r, i);
            break;
        }
        }
    }

    for (int k = 0; k < BOSS_KIND_COUNT; k++)
        revive_for_drop(k);
}
