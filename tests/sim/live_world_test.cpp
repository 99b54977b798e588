// The live world as one value: reset, capture and restore, and the hash that
// tells two worlds apart.
#include <cmath>

#include "core/screen_mode.h"
#include "core/world_state.h"
#include "game/live_world.h"
#include "sim/sim_fixture.h"
#include "world/editor.h"
#include "world/room.h"
#include "world/transition.h"

namespace {

class LiveWorld : public SimTest {};

// A world with something in every collection and off its start-up value.
void fill_world(void)
{
    place_player(100.0f, 120.0f);
    place_boss(boss1, 300.0f, 40.0f);
    enemies.push_back(make_enemy(200.0f, 200.0f));
    pickups.push_back(Pickup{7, 50.0f, 60.0f, PICKUP_SIZE, PICKUP_SIZE, PICKUP_POTION});
    shots.push_back(burning_shot_at(10.0f, 20.0f));
    oil_blobs.push_back(OilBlob{1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 0.5f, true});
    boss_shots.push_back(BossShot{1.0f, 2.0f, 3.0f, 4.0f, 5.0f});
    add_damage_number(30.0f, 40.0f, 12);
    objects.push_back(ObjectRecord());
    show_message("game saved");
    random15();
    current_room.ground[5] = 3;
    unreadable_rooms.push_back(RoomCoord{2, -3});
    transition_active = true;
    transition_dx = 1;
    editor_on = true;
    game_started = true;
    screen_mode = MODE_PLAY;
}

TEST_F(LiveWorld, ResetGivesStartUpValues)
{
    fill_world();
    reset_world();
    EXPECT_EQ(random15(), 41);  // the generator starts again from 1
    EXPECT_TRUE(enemies.empty() && pickups.empty() && shots.empty() && oil_blobs.empty() &&
                boss_shots.empty() && damage_numbers.empty() && objects.empty());
    EXPECT_EQ(player.x, 0.0f);
    EXPECT_EQ(message_timer, 0.0f);
    EXPECT_EQ(current_room.ground[5], 0);
    EXPECT_TRUE(unreadable_rooms.empty());
    EXPECT_FALSE(transition_active || editor_on || game_started);
    EXPECT_EQ(editor_tile, 1);
    EXPECT_EQ(screen_mode, MODE_MENU);
}

TEST_F(LiveWorld, RestoreGivesBackTheCapturedWorld)
{
    fill_world();
    uint64_t before = world_hash();
    WorldSnapshot saved = capture_world();
    reset_world();
    EXPECT_NE(world_hash(), before);
    restore_world(saved);
    EXPECT_EQ(world_hash(), before);
    EXPECT_EQ(enemies.size(), 1u);
    EXPECT_STREQ(message_text, "game saved");
}

TEST_F(LiveWorld, HashSeesOneUlpInAnyPartOfTheWorld)
{
    fill_world();
    const uint64_t base = world_hash();
    struct Change {
        const char *what;
        float *value;
    } changes[] = {
        {"player speed", &player.speed},
        {"boss1 timer", &boss1.state_timer},
        {"enemy x", &enemies[0].x},
        {"shot life", &shots[0].life},
        {"oil flight", &oil_blobs[0].flight},
        {"boss shot vy", &boss_shots[0].vy},
        {"damage figure alpha", &damage_numbers[0].a},
        {"transition progress", &transition_progress},
        {"message timer", &message_timer},
    };
    for (const Change &c : changes) {
        float old = *c.value;
        *c.value = std::nextafter(old, INFINITY);
        EXPECT_NE(world_hash(), base) << c.what;
        *c.value = old;
        EXPECT_EQ(world_hash(), base) << c.what;
    }
    // Picture names are not play: the same world drawn with other textures.
    pickups[0].texture = 99;
    EXPECT_EQ(world_hash(), base);
    random15();
    EXPECT_NE(world_hash(), base);
}

} // namespace
