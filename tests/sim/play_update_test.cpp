// One play frame: the order of its steps and who is updated when.
#include <cmath>
#include <cstring>
#include <string>

#include "app/events.h"
#include "app/start_and_frame.h"
#include "core/session.h"
#include "core/world.h"
#include "game/play_update.h"
#include "media/video.h"
#include "objects/default_world.h"
#include "objects/save_file.h"
#include "rooms/collision.h"
#include "rooms/editor.h"
#include "rooms/room.h"
#include "rooms/transition.h"
#include "screens/fallen_screen.h"
#include "screens/menu.h"
#include "sim/sim_fixture.h"

namespace {

// A living boss whose timers are running.
Boss make_boss(float x, float y)
{
    Boss b;
    place_boss(b, x, y);
    // Non-zero timers give a frame something to count down, so a boss that was updated differs
    // from its earlier copy even if it did not move, and a frozen one can be told from one whose
    // timers had run out.
    b.state_timer = 1.0f;
    b.number_timer = 1.0f;
    return b;
}

bool same_boss(const Boss &a, const Boss &b)
{
    // Exact comparison without tolerance, because the question is whether a frame touched the boss
    // at all, not whether it is still close to where it was.
    return a.object_index == b.object_index && a.x == b.x && a.y == b.y && a.w == b.w &&
           a.h == b.h && a.dir_x == b.dir_x && a.dir_y == b.dir_y && a.health == b.health &&
           a.state == b.state && a.state_timer == b.state_timer &&
           a.attack_timer == b.attack_timer && a.number_timer == b.number_timer &&
           a.shown_health == b.shown_health && a.lightning == b.lightning;
}

// Builds the progress by repeated addition, not as frames * TRANSITION_STEP, since float addition
// rounds at every step and the two results can differ in the last bits. Zero frames give 0.
float progress_after(int frames)
{
    float p = 0.0f;
    for (int i = 0; i < frames; i++)
        p += TRANSITION_STEP;
    return p;
}

using PlayUpdateTest = SimTest;

TEST_F(PlayUpdateTest, SameRoomComparesTruncatedCorners)
{
    place_player(10.0f, 10.0f);
    // The player's room is (0, 0), 640 by 416 pixels. Coordinates lose their fraction toward zero
    // before the room is found: 639.9 becomes 639 and stays inside, -0.5 becomes 0 and still
    // counts as inside, while -1.0 stays -1 and falls in the neighbouring room.
    struct Case {
        float x, y;
        bool same;
    } cases[] = {
        {639.9f, 415.9f, true}, {640.0f, 0.0f, false},  {0.0f, 416.0f, false},
        {-0.5f, -0.9f, true},   {-1.0f, 0.0f, false},   {0.0f, -1.0f, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(in_player_room(c.x, c.y), c.same) << c.x << ", " << c.y;
    place_player(-1.0f, 0.0f);  // room (-1, 0)
    // Room (-1, 0) starts at x = -640, which belongs to it. -0.5 truncates to 0 and so lies in
    // room (0, 0), although it is left of the origin.
    EXPECT_TRUE(in_player_room(-640.0f, 415.0f));
    EXPECT_FALSE(in_player_room(-0.5f, 0.0f));
}

TEST_F(PlayUpdateTest, MessageTimerCountsDownToExactlyZero)
{
    // An ordinary step, a step larger than the time left, which must stop at 0 and not go
    // negative, and a timer already at rest.
    struct Case {
        float before, after;
    } cases[] = {{5.0f, 5.0f - FRAME_DT}, {0.01f, 0.0f}, {0.0f, 0.0f}};
    for (const Case &c : cases) {
        // play_update changes many globals, so every case starts from a full reset.
        reset_game_globals();
        screen_mode = MODE_PLAY;
        place_player(320.0f, 200.0f);
        message_timer = c.before;
        // Runs in transitions and with the editor on too.
        editor_on = true;
        transition_active = true;
        transition_progress = 0.5f;
        transition_dx = 1;
        next_room.x = 1;
        play_update();
        EXPECT_EQ(message_timer, c.after) << "from " << c.before;
    }
}

TEST_F(PlayUpdateTest, BossesAndEnemiesActOnlyInThePlayersRoomWhileNotScrolling)
{
    // The four combinations of the two conditions; acting needs both no scrolling and the player's
    // room.
    struct Case {
        bool scrolling;
        bool in_room;
        bool acts;
    } cases[] = {{false, true, true}, {true, true, false}, {false, false, false}, {true, false, false}};
    for (const Case &c : cases) {
        reset_game_globals();
        screen_mode = MODE_PLAY;
        place_player(320.0f, 200.0f);
        // Rooms are 640 wide, so this shift moves everything one room east: 32 becomes 672 and 500
        // becomes 1140, both within 640 to 1279.
        float off = c.in_room ? 0.0f : 640.0f;  // room (1, 0) otherwise
        boss1 = make_boss(off + 32.0f, 32.0f);
        boss2 = make_boss(off + 32.0f, 240.0f);
        boss4 = make_boss(off + 470.0f, 32.0f);
        enemies.push_back(make_enemy(off + 100.0f, 300.0f));
        enemies.push_back(make_enemy(off + 500.0f, 300.0f));
        if (c.scrolling) {
            transition_active = true;
            transition_progress = 0.5f;
            // The scroll goes up, so the east room used by the out-of-room cases is neither the
            // room being left nor the one being entered.
            transition_dx = 0;
            transition_dy = -1;
            next_room.y = -1;
        }
        // Copies taken just before the frame are what the checks below compare against.
        const Boss b1 = boss1, b2 = boss2, b4 = boss4;
        const Enemy e0 = enemies[0], e1 = enemies[1];
        play_update();
        SCOPED_TRACE(testing::Message() << "scrolling " << c.scrolling << ", in room " << c.in_room);
        // Stops the test here if an enemy vanished, because the checks below index the vector.
        ASSERT_EQ(enemies.size(), 2u);
        // Frozen means every field kept, velocity and timers included.
        EXPECT_EQ(!same_boss(boss1, b1), c.acts);
        EXPECT_EQ(!same_boss(boss2, b2), c.acts);
        EXPECT_EQ(!same_boss(boss4, b4), c.acts);
        // An acting enemy has to move along x; a change in a timer alone would not satisfy this.
        EXPECT_EQ(enemies[0].x != e0.x, c.acts);
        EXPECT_EQ(enemies[1].x != e1.x, c.acts);
        // The byte comparison covers the remaining fields, so a frozen enemy cannot pass with,
        // say, a changed timer.
        EXPECT_EQ(memcmp(&enemies[0], &e0, sizeof e0) != 0, c.acts);
        EXPECT_EQ(memcmp(&enemies[1], &e1, sizeof e1) != 0, c.acts);
    }
}

TEST_F(PlayUpdateTest, DeadEnemiesAreRemovedWhereverAndWheneverTheyAre)
{
    screen_mode = MODE_PLAY;
    place_player(320.0f, 200.0f);
    // Three living enemy records, of which the dead enemy refers to the last. Record 1 serves as
    // the control that must stay alive.
    objects.assign(3, ObjectRecord());
    for (ObjectRecord &r : objects) {
        r.type = OBJECT_ENEMY;
        r.alive = 1;
    }
    // Position (2000, 2000) is in room (3, 4), so the enemy is outside the player's room as well
    // as in a scrolling frame. Either condition would stop it from acting, yet neither may delay
    // its removal.
    Enemy far = make_enemy(2000.0f, 2000.0f);
    far.dead = 1;
    far.object_index = 2;
    enemies.push_back(far);
    transition_active = true;
    transition_progress = 0.5f;
    transition_dx = 1;
    next_room.x = 1;
    play_update();
    EXPECT_TRUE(enemies.empty());
    // Removal also writes the death back to the record named by object_index, and to no neighbour.
    EXPECT_EQ(objects[2].alive, 0);
    EXPECT_EQ(objects[1].alive, 1);
}

TEST_F(PlayUpdateTest, EditorLetsThePlayerThroughWallsButNotEnemies)
{
    // Both passes use the same layout, so the editor flag alone accounts for the different
    // outcome.
    for (bool editing : {false, true}) {
        reset_game_globals();
        screen_mode = MODE_PLAY;
        editor_on = editing;
        // The player's box lies exactly on the solid border cell (19, 6) and
        // touches the east edge; pushed out it is back inside the room.
        place_player(608.0f, 192.0f);
        current_room.solid[6 * ROOM_COLS + 19] = 1;
        // An enemy sunk 8 pixels into the solid cell (3, 9).
        current_room.solid[9 * ROOM_COLS + 3] = 1;
        // The enemy spans x 120 to 152 and the cell 96 to 128, which gives the overlap of 8. Walls
        // must push it out in both passes.
        enemies.push_back(make_enemy(120.0f, 288.0f));
        play_update();
        SCOPED_TRACE(editing ? "editor on" : "editor off");
        EXPECT_FALSE(box_hits_solid(enemies[0].x, enemies[0].y, 32.0f, 32.0f));
        if (editing) {
            EXPECT_EQ(player.x, 608.0f);
            // The edge test sees the position the walls left: here, outside.
            EXPECT_TRUE(transition_active);
            EXPECT_EQ(transition_dx, 1);
        } else {
            // Pushed left by one full cell, 608 - 32 = 576, the player's right edge is at 608 and
            // no longer at 640. Walls therefore have to be resolved before the edge test, or this
            // player would start a transition.
            EXPECT_EQ(player.x, 576.0f);
            EXPECT_FALSE(transition_active);
        }
    }
}

using PlayUpdateFileTest = SimFileTest;

TEST_F(PlayUpdateFileTest, PaintingLandsInTheRoomTheTransitionStepLeft)
{
    game_started = true;
    screen_mode = MODE_PLAY;
    // Last scrolling frame done: this frame's transition step ends it.
    current_room.x = 0;
    transition_active = true;
    // Thirty steps are already behind it, so the single step taken by play_update completes the
    // scroll.
    transition_progress = progress_after(30);
    transition_dx = 1;
    memset(&next_room, 0, sizeof next_room);
    next_room.x = 1;
    // A marker that shows later whether next_room really became the current room.
    next_room.ground[0] = 9;
    place_player(700.0f, 200.0f);
    editor_on = true;
    editor_tile = 5;
    input.mouse_left = true;
    // Pixel (40, 40) is in cell (1, 1), since 40 / 32 truncates to 1.
    input.mouse_x = 40;
    input.mouse_y = 40;
    play_update();
    EXPECT_FALSE(transition_active);
    EXPECT_EQ(current_room.x, 1);
    EXPECT_EQ(current_room.ground[0], 9);
    EXPECT_EQ(current_room.ground[1 * ROOM_COLS + 1], 5);
    std::string left = read_file("maps/room0_0.bin");
    ASSERT_EQ(left.size(), (size_t)ROOM_FILE_SIZE);
    // Painting before the transition step would have put tile 5 into the old room, and its saved
    // file would show it at this offset.
    EXPECT_EQ(left[1 * ROOM_COLS + 1], 0) << "the room left was saved before the paint";
}

TEST_F(PlayUpdateTest, GameOverEmptiesTheWorldAndLeavesHealthExactlyZero)
{
    // Health can land on zero or overshoot it; both must end as the same dead state.
    for (float health : {0.0f, -0.3f}) {
        reset_game_globals();
        screen_mode = MODE_PLAY;
        place_player(320.0f, 200.0f);
        player.health = health;
        build_default_objects();
        // Everything far from the player, in another room.
        enemies.push_back(make_enemy(3000.0f, 3000.0f));
        Pickup p = Pickup();
        p.x = 3000.0f;
        p.y = 3000.0f;
        pickups.push_back(p);
        Shot s = Shot();
        s.x = 3000.0f;
        // The lives given here are far longer than one frame, so these objects cannot disappear by
        // expiring. Empty lists afterwards are the work of the game over.
        s.life = 1.0f;
        shots.push_back(s);
        OilBlob o = OilBlob();
        o.x = 3000.0f;
        o.life = 10.0f;
        o.flight = 1.0f;
        oil_blobs.push_back(o);
        BossShot bs = BossShot();
        bs.x = 3000.0f;
        bs.life = 1.0f;
        boss_shots.push_back(bs);
        add_damage_number(3000.0f, 3000.0f, 5);
        play_update();
        SCOPED_TRACE(testing::Message() << "health " << health);
        EXPECT_EQ(player.health, 0.0f);
        // -0.0 compares equal to 0.0, so the check above would let a negative zero pass; the sign
        // bit tells them apart.
        EXPECT_FALSE(std::signbit(player.health));
        EXPECT_EQ(screen_mode, MODE_FALLEN) << "the beat before the title";
        EXPECT_EQ(fallen_frames, FALLEN_FRAMES);
        EXPECT_TRUE(objects.empty());
        EXPECT_TRUE(enemies.empty());
        EXPECT_TRUE(pickups.empty());
        EXPECT_TRUE(shots.empty());
        EXPECT_TRUE(oil_blobs.empty());
        EXPECT_TRUE(boss_shots.empty());
        EXPECT_TRUE(damage_numbers.empty());
    }
}

// The death wins: the beat is shown, and the spent press does not end the
// program from the title after it.
TEST_F(PlayUpdateTest, EscapeInTheDeathFrameDoesNotEndTheProgram)
{
    screen_mode = MODE_PLAY;
    place_player(320.0f, 200.0f);
    player.health = 0.0f;
    input.key_escape = true;
    play_update();
    EXPECT_EQ(screen_mode, MODE_FALLEN);
    EXPECT_FALSE(input.key_escape) << "the press is consumed";
    // Runs the whole beat, after which the menu must be showing. A press still pending would then
    // reach menu_update.
    for (int i = 0; i < FALLEN_FRAMES; i++)
        fallen_update();
    ASSERT_EQ(screen_mode, MODE_MENU);
    EXPECT_EQ(menu_update(), 0);
    EXPECT_TRUE(running);
}

TEST_F(PlayUpdateTest, EscapeLeavesTheWorldToBeResumed)
{
    screen_mode = MODE_PLAY;
    place_player(320.0f, 200.0f);
    build_default_objects();
    enemies.push_back(make_enemy(3000.0f, 3000.0f));
    input.key_escape = true;
    play_update();
    EXPECT_EQ(screen_mode, MODE_MENU);
    EXPECT_FALSE(input.key_escape);
    // Leaving by escape is unlike dying: health, object records and live enemies are kept, and the
    // screen goes straight to the menu without the fallen beat.
    EXPECT_EQ(player.health, 1.0f);
    EXPECT_EQ(objects.size(), DEFAULT_WORLD_RECORDS);
    EXPECT_EQ(enemies.size(), 1u);
}

}  // namespace
