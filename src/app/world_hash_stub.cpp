// Stand-in until game/world_snapshot lands: a few fields only.
#include <cstdint>

#include "app/demo_file.h"
#include "core/screen_mode.h"
#include "core/world_state.h"

uint64_t world_hash(void);
uint64_t world_hash(void)
{
    // Each call goes on from the hash before it, so the order of the fields is part of the result.
    uint64_t h = fnv1a64(&player.x, sizeof player.x);
    h = fnv1a64(&player.y, sizeof player.y, h);
    h = fnv1a64(&player.health, sizeof player.health, h);
    h = fnv1a64(&random_state, sizeof random_state, h);
    h = fnv1a64(&screen_mode, sizeof screen_mode, h);
    // Only the number of enemies counts here, not their state.
    size_t n = enemies.size();
    return fnv1a64(&n, sizeof n, h);
}
