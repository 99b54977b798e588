// The title menu: the turning ring, its latches, and what Return starts.
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <string>

#include "app/events.h"
#include "app/start_and_frame.h"
#include "core/session.h"
#include "core/world.h"
#include "game/build_world.h"
#include "game/play_update.h"
#include "media/video.h"
#include "objects/default_world.h"
#include "objects/save_file.h"
#include "rooms/room.h"
#include "rooms/transition.h"
#include "screens/fallen_screen.h"
#include "screens/menu.h"
#include "sim/sim_fixture.h"

namespace {

// A quarter of a full circle in radians, the angle between two neighbouring entries of the
// four-entry ring. Turning right lowers the angle by this much and turning left raises it.
const float QUARTER = 1.5707964f;

// Compares with a tolerance because the angle is built up from float steps, so an exact match with
// the target is not something to rely on.
bool ring_at_rest()
{
    return std::fabs(menu_angle - menu_target) < 0.00001f;
}

// For frames that must succeed. ASSERT_EQ leaves this helper but not the test that called it, so
// tests expecting -1 call menu_update() directly.
void run_menu_frames(int n)
{
    for (int i = 0; i < n; i++)
        ASSERT_EQ(menu_update(), 0);
}

// Presses an arrow for one frame, releases it and lets the ring come to rest.
void turn(bool *key)
{
    *key = true;
    // This frame takes the press and sets the new target without moving the ring, so the loop
    // below runs at least one frame with the key up, which also clears the latch.
    run_menu_frames(1);
    *key = false;
    // A quarter turn needs 16 frames. The cap of 100 keeps a ring that never settles from hanging
    // the test; the caller's checks then fail instead.
    for (int i = 0; i < 100 && !ring_at_rest(); i++)
        run_menu_frames(1);
}

// A room file whose every cell says which room it is, with doors left open.
Room marked_room(int32_t x, int32_t y, uint8_t mark)
{
    Room r;
    // Zeroes every byte, so the fields not set below have known values in the room file and in the
    // memcmp checks. It also leaves every cell but the first walkable.
    memset(&r, 0, sizeof r);
    for (int i = 0; i < ROOM_CELLS; i++) {
        // The two layers get different values, so mark 5 gives ground 5 and decor 6 and a mix-up
        // between them would show.
        r.ground[i] = mark;
        r.decor[i] = (uint8_t)(mark + 1);
    }
    r.solid[0] = 1;
    r.x = x;
    r.y = y;
    return r;
}

void write_room_file(const Room &r)
{
    // The room's coordinates become part of the name, minus sign included: room (-2, 0) is
    // maps/room-2_0.bin. The content is the raw bytes of the struct.
    char name[64];
    snprintf(name, sizeof name, "maps/room%d_%d.bin", (int)r.x, (int)r.y);
    write_file(name, std::string((const char *)&r, sizeof r));
}

// A save of the default world with the player moved to (x, y).
void write_save_with_player_at(int32_t x, int32_t y)
{
    // Uses the global objects list as scratch space and empties it again at the end, so a test
    // that checks the list afterwards sees what the menu loaded and not leftovers from here.
    objects.clear();
    build_default_objects();
    objects[0].x = x;
    objects[0].y = y;
    write_file(SAVE_FILE_NAME,
               std::string((const char *)objects.data(), objects.size() * sizeof(ObjectRecord)));
    objects.clear();
}

using MenuRingTest = SimTest;

// The ring moves 0.1 radian a frame. After 15 moving frames it stands at -1.5, and the 16th covers
// the remaining 0.07 or so and stops on the target instead of overshooting.
TEST_F(MenuRingTest, AQuarterTurnTakesSixteenFramesAndMovesTheSelection)
{
    input.key_right = true;
    run_menu_frames(1);
    EXPECT_EQ(menu_target, -QUARTER);
    EXPECT_EQ(menu_angle, 0.0f) << "the press only sets the target";
    // The selection changes in the frame of the press, before the ring has moved at all.
    EXPECT_EQ(menu_selection, 1);
    EXPECT_TRUE(menu_right_latch);
    input.key_right = false;
    run_menu_frames(15);
    EXPECT_FALSE(ring_at_rest()) << "still turning after 15 frames";
    EXPECT_NEAR(menu_angle, -1.5f, 1e-5f);
    run_menu_frames(1);
    EXPECT_TRUE(ring_at_rest()) << "a quarter turn is 16 frames";
}

// Four left turns run through 3, 2, 1, 0 and four right turns go back. After the first four the
// angle is a full circle, about 6.28, and not 0, because only the selection wraps.
TEST_F(MenuRingTest, SelectionFollowsTheEntryBroughtToTheTop)
{
    struct Step {
        bool left;
        int32_t selection;
    };
    // Left brings "new game" (3) to the top; the ring wraps both ways.
    const Step steps[] = {{true, 3}, {true, 2}, {true, 1}, {true, 0}, {false, 1},
                          {false, 2}, {false, 3}, {false, 0}, {true, 3}};
    float angle = 0.0f;
    for (const Step &s : steps) {
        turn(s.left ? &input.key_left : &input.key_right);
        angle += s.left ? QUARTER : -QUARTER;
        EXPECT_EQ(menu_selection, s.selection);
        EXPECT_NEAR(menu_angle, angle, 1e-4f) << "the angle is never reduced";
    }
}

// In 100 frames the ring could make six quarter turns of 16 frames, so a selection still at 1
// shows that the latch blocks repeats. One frame with the key up clears it.
TEST_F(MenuRingTest, HoldingAnArrowTurnsOnceUntilReleased)
{
    input.key_right = true;
    run_menu_frames(100);
    EXPECT_EQ(menu_selection, 1);
    EXPECT_EQ(menu_target, -QUARTER);
    EXPECT_TRUE(ring_at_rest());
    input.key_right = false;
    run_menu_frames(1);
    EXPECT_FALSE(menu_right_latch);
    input.key_right = true;
    run_menu_frames(1);
    EXPECT_EQ(menu_selection, 2);
}

// Deliberately unlike a plain visit to the menu: after a death the arrow the
// player was walking with waits for its release before it turns the ring.
TEST_F(MenuRingTest, AnArrowHeldThroughAGameOverWaitsForItsRelease)
{
    for (bool *key : {&input.key_left, &input.key_right}) {
        // Gives the second arrow a clean start, since the first pass leaves the ring turned.
        reset_game_globals();
        screen_mode = MODE_PLAY;
        place_player(320.0f, 200.0f);
        player.health = 0.0f;
        *key = true;
        // Zero health ends the game in this update, and the fallen screen then runs its full time
        // before handing over to the menu, with the arrow down throughout.
        play_update();
        for (int i = 0; i < FALLEN_FRAMES; i++)
            fallen_update();
        ASSERT_EQ(screen_mode, MODE_MENU);
        run_menu_frames(50);
        EXPECT_EQ(menu_selection, 0) << "the held arrow turned the ring";
        EXPECT_TRUE(ring_at_rest());
        *key = false;
        run_menu_frames(1);
        *key = true;
        run_menu_frames(1);
        // The expected entry depends on the arrow: left leads to 3 and right to 1, so the check is
        // just that it has left 0.
        EXPECT_NE(menu_selection, 0) << "a fresh press turns it";
        *key = false;
    }
}

// A press that loses sets no latch. The right latch stays clear here, which shows that the right
// arrow was not taken in this frame.
TEST_F(MenuRingTest, BothArrowsHeldAtRestLeftWins)
{
    input.key_left = true;
    input.key_right = true;
    run_menu_frames(1);
    EXPECT_EQ(menu_selection, 3);
    EXPECT_EQ(menu_target, QUARTER);
    EXPECT_TRUE(menu_left_latch);
    EXPECT_FALSE(menu_right_latch);
}

TEST_F(MenuRingTest, ArrowTappedDuringTheTurnIsLostButAHeldOneTurnsAtRest)
{
    input.key_right = true;
    run_menu_frames(1);
    input.key_right = false;
    run_menu_frames(3);
    input.key_left = true;  // tapped while turning
    run_menu_frames(1);
    input.key_left = false;
    // Four frames of the turn have passed, so 20 more are enough to finish its 16 and would leave
    // time for the lost tap to show if it had been remembered.
    run_menu_frames(20);
    EXPECT_TRUE(ring_at_rest());
    EXPECT_EQ(menu_selection, 1) << "the tap during the turn was lost";
    EXPECT_EQ(menu_target, -QUARTER);

    // Pressed during the turn and still held when the ring stops: turns again.
    input.key_right = true;
    run_menu_frames(1);
    input.key_right = false;
    run_menu_frames(3);
    input.key_left = true;
    // The right turn goes from entry 1 to 2 and needs 13 more of these 20 frames. The held left
    // arrow is then taken at rest, which puts the selection back to 1 and the target back to one
    // quarter.
    run_menu_frames(20);
    EXPECT_EQ(menu_selection, 1);
    EXPECT_NEAR(menu_target, -QUARTER, 1e-5f) << "left turned back once the ring stopped";
    EXPECT_TRUE(menu_left_latch);
}

TEST_F(MenuRingTest, ReturnWhileTurningActsOnTheNewSelectionAndSnapsBack)
{
    input.key_right = true;  // "instructions" comes to the top
    run_menu_frames(1);
    input.key_right = false;
    run_menu_frames(4);
    ASSERT_FALSE(ring_at_rest());
    input.key_enter = true;
    run_menu_frames(1);
    EXPECT_EQ(screen_mode, MODE_INSTRUCTIONS);
    EXPECT_EQ(menu_angle, 0.0f);
    EXPECT_EQ(menu_target, 0.0f);
    EXPECT_EQ(menu_selection, 0);
    EXPECT_TRUE(running);
}

// Both ways out clear the running flag while menu_update() still returns 0, as run_menu_frames()
// checks. The return value -1 is for failures.
TEST_F(MenuRingTest, QuitEntryAndEscapeEndTheProgram)
{
    turn(&input.key_right);
    turn(&input.key_right);
    ASSERT_EQ(menu_selection, 2);
    input.key_enter = true;
    run_menu_frames(1);
    EXPECT_FALSE(running);
    EXPECT_EQ(menu_selection, 0);

    reset_game_globals();
    input.key_escape = true;
    run_menu_frames(1);
    EXPECT_FALSE(running);
    EXPECT_EQ(screen_mode, MODE_MENU);
}

// Return has no release to wait for here, unlike the arrows after a game over. Leaving the menu
// put the selection back to 0, so the held key acts on "start game" and not on "instructions"
// again.
TEST_F(MenuRingTest, ReturnHeldAcrossAScreenChangeActsOnStartGame)
{
    // A living game to resume, so "start game" loads nothing.
    game_started = true;
    player.health = 1.0f;
    turn(&input.key_right);
    input.key_enter = true;
    run_menu_frames(1);
    ASSERT_EQ(screen_mode, MODE_INSTRUCTIONS);
    // Back in the menu with Return still held: it acts at once on "start game".
    screen_mode = MODE_MENU;
    testing::internal::CaptureStdout();
    run_menu_frames(1);
    // Loading prints its progress, so empty output shows that the running game was resumed and not
    // reloaded.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(screen_mode, MODE_PLAY);
}

TEST_F(MenuRingTest, ResumingALivingGameChangesNothing)
{
    game_started = true;
    // Health below full and an odd position are values a freshly loaded world would not have:
    // loading gives health 1.0.
    player.health = 0.25f;
    player.x = 1000.5f;
    Enemy e = Enemy();
    e.x = 5.0f;
    enemies.push_back(e);
    current_room = marked_room(1, 0, 7);
    // A transition left running when Escape was pressed goes on afterwards.
    transition_active = true;
    transition_progress = 0.5f;
    transition_dx = 1;
    // Copied after the setup, so the memcmp below catches a change to any part of the room.
    Room before = current_room;

    input.key_enter = true;
    testing::internal::CaptureStdout();
    run_menu_frames(1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(screen_mode, MODE_PLAY);
    EXPECT_EQ(player.health, 0.25f);
    EXPECT_EQ(player.x, 1000.5f);
    EXPECT_EQ(enemies.size(), 1u);
    EXPECT_TRUE(objects.empty());
    EXPECT_EQ(memcmp(&current_room, &before, sizeof before), 0);
    EXPECT_TRUE(transition_active);
    EXPECT_EQ(transition_progress, 0.5f);
}

using MenuStartTest = SimFileTest;

// With no save file, "start game" falls back to the default world. The objects come first and the
// map second, since the player's position decides which room to load.
TEST_F(MenuStartTest, StartGameAtFirstLaunchBuildsTheDefaultWorld)
{
    write_room_file(marked_room(0, 0, 5));
    input.key_enter = true;
    testing::internal::CaptureStdout();
    EXPECT_EQ(menu_update(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Loading default objects (no save game found)\n"
              "Loaded objects\n"
              "Loaded map\n");
    EXPECT_EQ(screen_mode, MODE_PLAY);
    EXPECT_TRUE(game_started);
    EXPECT_EQ(objects.size(), DEFAULT_WORLD_RECORDS);
    // Every default record except the single ones becomes an enemy.
    EXPECT_EQ(enemies.size(), DEFAULT_WORLD_RECORDS - DEFAULT_SINGLE_RECORDS);
    EXPECT_EQ(player.x, 320.0f);
    EXPECT_EQ(current_room.x, 0);
    EXPECT_EQ(current_room.y, 0);
    EXPECT_EQ(current_room.ground[5], 5);
    // The north door of room (0, 0) stays shut while its enemies live.
    EXPECT_EQ(current_room.ground[10], 8);
    EXPECT_EQ(current_room.solid[11], 1);
    EXPECT_FALSE(file_exists(SAVE_FILE_NAME)) << "starting writes no save";
}

// Zero health is what separates this from resuming: game_started is true in both cases. The player
// saved at x 700 belongs to room 1, whose mark 9 can't be confused with the old rooms' 3 and 4.
TEST_F(MenuStartTest, StartGameAfterDeathReloadsTheLastSave)
{
    write_save_with_player_at(700, 100);
    write_room_file(marked_room(1, 0, 9));
    // The state a game over leaves: an empty world and health exactly 0.
    game_started = true;
    player.health = 0.0f;
    current_room = marked_room(0, 0, 3);
    transition_active = true;
    transition_progress = 0.4f;
    transition_dx = -1;
    next_room = marked_room(-1, 0, 4);

    input.key_enter = true;
    testing::internal::CaptureStdout();
    EXPECT_EQ(menu_update(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Loading objects from savegame objects.bin\n"
              "Loaded objects\n"
              "Loaded map\n");
    EXPECT_EQ(screen_mode, MODE_PLAY);
    EXPECT_EQ(player.x, 700.0f);
    EXPECT_EQ(player.health, 1.0f);
    EXPECT_EQ(current_room.x, 1);
    EXPECT_EQ(current_room.ground[0], 9);
    EXPECT_FALSE(transition_active) << "the dead game's transition is forgotten";
    EXPECT_EQ(transition_progress, 0.0f);
}

// A missing room is not fatal when a save is loaded: the error goes to stderr, "Loaded map" is not
// printed and play starts in a zeroed room that keeps its coordinates. Since x 700 lies in room 1
// and x -700 in room -2, room numbers round down below zero.
TEST_F(MenuStartTest, SavedRoomWithoutAFileIsEnteredEmpty)
{
    write_save_with_player_at(-700, 100);
    input.key_enter = true;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(menu_update(), 0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Failed to load map: maps/room-2_0.bin\n");
    EXPECT_EQ(out,
              "Loading objects from savegame objects.bin\n"
              "Loaded objects\n");
    EXPECT_EQ(screen_mode, MODE_PLAY);
    EXPECT_TRUE(game_started);
    Room empty;
    memset(&empty, 0, sizeof empty);
    empty.x = -2;
    empty.y = 0;
    EXPECT_EQ(memcmp(&current_room, &empty, sizeof empty), 0);
}

TEST_F(MenuStartTest, UnusableSaveEndsTheProgram)
{
    // A directory under the save's name exists but can't be read as a file, so this is a failed
    // load and not a first launch. It must not fall back to the defaults.
    ASSERT_EQ(mkdir(SAVE_FILE_NAME, 0755), 0);
    write_room_file(marked_room(0, 0, 5));
    input.key_enter = true;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(menu_update(), -1);
    // Ends the capture and drops the text; what was written to stderr is not part of this check.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to load objects\n");
    EXPECT_FALSE(game_started);
    EXPECT_EQ(screen_mode, MODE_MENU);
}

// The save puts the player at x 700 and the defaults at 320, so the position tells which world was
// built. The three enemies and the shot must be gone too, or the counts below would be off.
TEST_F(MenuStartTest, NewGameRebuildsTheDefaultsWithoutTouchingTheSave)
{
    write_room_file(marked_room(0, 0, 5));
    write_save_with_player_at(700, 100);
    std::string save = read_file(SAVE_FILE_NAME);
    // A game in progress, in the middle of a transition.
    game_started = true;
    player.health = 0.5f;
    Enemy e = Enemy();
    for (int i = 0; i < 3; i++)
        enemies.push_back(e);
    shots.push_back(Shot());
    transition_active = true;
    transition_progress = 0.6f;
    transition_dy = -1;

    turn(&input.key_left);
    ASSERT_EQ(menu_selection, 3);
    // Over the save it asks first; Return again starts.
    input.key_enter = true;
    run_menu_frames(1);
    ASSERT_EQ(screen_mode, MODE_MENU);
    // The question needs Return to be seen released for a frame; a key simply held on does not
    // answer yes.
    input.key_enter = false;
    run_menu_frames(1);
    input.key_enter = true;
    testing::internal::CaptureStdout();
    EXPECT_EQ(menu_update(), 0);
    // The defaults are built without the object messages that "start game" prints.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Loaded map\n");
    EXPECT_EQ(screen_mode, MODE_PLAY);
    EXPECT_EQ(objects.size(), DEFAULT_WORLD_RECORDS);
    EXPECT_EQ(enemies.size(), DEFAULT_WORLD_RECORDS - DEFAULT_SINGLE_RECORDS);
    EXPECT_TRUE(shots.empty());
    EXPECT_EQ(player.health, 1.0f);
    EXPECT_EQ(player.x, 320.0f);
    EXPECT_EQ(current_room.ground[5], 5);
    EXPECT_FALSE(transition_active);
    EXPECT_EQ(menu_selection, 0);
    EXPECT_EQ(menu_angle, 0.0f);
    EXPECT_EQ(read_file(SAVE_FILE_NAME), save);
}

// With no save there is no question, so the first Return starts at once. Here the missing room is
// fatal, unlike a missing room reached through a save.
TEST_F(MenuStartTest, NewGameWithoutItsFirstRoomEndsTheProgram)
{
    turn(&input.key_left);
    input.key_enter = true;
    testing::internal::CaptureStderr();
    EXPECT_EQ(menu_update(), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Failed to load map: maps/room0_0.bin\n");
    EXPECT_FALSE(game_started);
}

}  // namespace
