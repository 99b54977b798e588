// A frame run without a window (play_draw_unseen in place of play_draw)
// must leave the world exactly as the real draw does: the walking pictures,
// the fence's clock and the random numbers of the lightning. A demo made
// without a window replays in the game only if they agree.
#include "gl/gl_fixture.h"
#include "sim/sim_fixture.h"

#include "actors/boss.h"
#include "core/session.h"
#include "core/world.h"
#include "screens/play_screen.h"
#include "world/room.h"
#include "world/transition.h"

namespace {

using GlDrawUnseen = GlTest;

// Things in the player's room (0, 0) and in the room east of it, walking
// and standing, the fence and boss 4 with its lightning.
void build_scene(void)
{
    place_player(300.0f, 200.0f);
    player.vx = 3.0f;
    player.anim_time = 0.4f;
    Enemy walking = make_enemy(100.0f, 100.0f);
    walking.vx = 1.0f;
    walking.anim_time = 0.7f;
    Enemy standing = make_enemy(150.0f, 300.0f);
    standing.anim_time = 0.5f;
    standing.frame = 2;
    Enemy elsewhere = make_enemy(640.0f + 100.0f, 100.0f);
    elsewhere.anim_time = 0.3f;
    enemies = {walking, standing, elsewhere};
    fence.x = 400.0f;
    fence.y = 50.0f;
    fence.w = 64.0f;
    fence.h = 32.0f;
    fence.anim_time = 0.25f;
    place_boss(boss4, 450.0f, 250.0f);
    boss4.lightning = true;
    random_state = 12345;
    clear_room(current_room, 0, 0);
    clear_room(next_room, 1, 0);
}

TEST_F(GlDrawUnseen, LeavesTheWorldAsPlayDrawDoes)
{
    struct Case {
        const char *what;
        void (*change)(void);
    } cases[] = {
        {"at rest", [] {}},
        {"casting", [] { input.key_cast = true; }},
        {"scrolling east", [] {
             transition_active = true;
             transition_dx = 1;
             transition_progress = 0.3f;
         }},
        {"boss 4 and the fence in the next room", [] {
             boss4.x += 640.0f;
             fence.x += 640.0f;
         }},
        {"no lightning", [] { boss4.lightning = false; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        reset_game_globals();
        build_scene();
        c.change();
        const World before = world;
        ASSERT_EQ(play_draw(), 0);
        uint64_t drawn = world_hash();
        uint32_t drawn_random = random_state;
        world = before;
        play_draw_unseen();
        EXPECT_EQ(random_state, drawn_random);
        EXPECT_EQ(world_hash(), drawn);
    }
}

} // namespace
