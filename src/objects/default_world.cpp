#include "objects/default_world.h"

#include <cstring>

#include "core/world.h"

const size_t DEFAULT_WORLD_RECORDS = 337;

static void add_record(int32_t type, int32_t x, int32_t y, uint8_t extra0)
{
    ObjectRecord r;
    memset(&r, 0, sizeof r);
    r.type = type;
    r.x = x;
    r.y = y;
    r.health = 1.0f;
    r.alive = 1;
    r.extra[0] = extra0;
    objects.push_back(r);
}

static void add_enemy(int32_t x, int32_t y) { add_record(OBJECT_ENEMY, x, y, 0); }

// The order below is the identity of every record: saved games are read back
// by index, so nothing may be inserted or reordered here.
void build_default_objects(void)
{
    objects.reserve(objects.size() + DEFAULT_WORLD_RECORDS);

    add_record(OBJECT_PLAYER, 320, 320, 0);
    add_record(OBJECT_PROGRESS, 320, 320, 1); // the fire book is owned from the start
    add_record(OBJECT_BOSS1, -576, -272, 0);
    add_record(OBJECT_BOSS4, -1216, -1936, 0);
    add_record(OBJECT_BOSS2, 896, -784, 0);
    add_record(OBJECT_FENCE, 880, -832, 0);

    // Room (0, 0): two staggered columns.
    for (int r = 50; r <= 330; r += 40) {
        add_enemy(30, r - 10);
        add_enemy(60, r);
    }

    // Room (0, -1): west column, top row, east column. The first two of them
    // stand on the same spot.
    for (int k = 40; k <= 320; k += 40)
        add_enemy(30, k - 416);
    for (int x = 30; x <= 550; x += 40)
        add_enemy(x, -376);
    for (int k = 40; k <= 320; k += 40)
        add_enemy(600, k - 416);

    // Room (1, -1): nine rows filled from the east.
    for (int k = 40; k <= 360; k += 40)
        for (int x = 1265; x >= 1090; x -= 25)
            add_enemy(x, k - 416);

    // Room (1, -3): fifteen columns.
    for (int c = 40; c <= 600; c += 40)
        for (int y = -1198; y <= -1048; y += 25)
            add_enemy(640 + c, y);

    // Room (0, -3): nine rows filled from the west.
    for (int k = 40; k <= 360; k += 40)
        for (int x = 25; x <= 300; x += 25)
            add_enemy(x, k - 1248);
}
