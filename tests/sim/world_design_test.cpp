// The shipped rooms held to what they are built for: a new game left
// alone, the great hall's way in, the storehouse's whole pack, the
// wanderer's fight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/books.h"
#include "core/session.h"
#include "core/object_record.h"
#include "core/world.h"
#include "game/play_update.h"
#include "human_bot.h"
#include "sim_fixture.h"
#include "world/room.h"

namespace {

class WorldDesignTest : public SimNewGameTest {
protected:
    // Puts the player at a local place of a room, as if it had walked in.
    void enter(int rx, int ry, float x, float y)
    {
        place_player((float)(rx * ROOM_WIDTH) + x, (float)(ry * ROOM_HEIGHT) + y);
        ASSERT_EQ(read_room(current_room, rx, ry), 0);
    }

    void frames(int n)
    {
        for (int i = 0; i < n && screen_mode == MODE_PLAY; i++)
            play_update();
    }
};

} // namespace

// Someone who starts a new game and reads the screen for ten seconds before
// touching a key is still alive: the courtyard's pack is held behind the
// garden hedge.
TEST_F(WorldDesignTest, ANewGameLeftAloneForTenSecondsIsStillAlive)
{
    frames(10 * 60);
    EXPECT_EQ(screen_mode, MODE_PLAY);
    EXPECT_GT(player.health, 0.0f);
    printf("[world] after ten seconds without a key: health %.2f\n", player.health);
}

// Someone who walks into the great hall, looks about for a few seconds and
// then casts north from the doorway, as the courtyard taught, is covered:
// those who come down the middle meanwhile press against the row of plants
// and burn there, and none reaches the player.
TEST_F(WorldDesignTest, TheGreatHallsDoorwayIsCovered)
{
    const int FIRST = 22, LAST = 51;  // the hall's records
    const float SPOTS[][2] = {{336.0f, 370.0f}, {320.0f, 340.0f}};
    for (const auto &spot : SPOTS) {
        SCOPED_TRACE("standing at local " + std::to_string((int)spot[0]) + ", " + std::to_string((int)spot[1]));
        start_new_game_in_play();
        enter(0, -1, spot[0], spot[1]);
        frames(4 * 60);
        input.key_cast = true;
        frames(26 * 60);
        ASSERT_EQ(screen_mode, MODE_PLAY);
        int left = 0;
        for (const Enemy &e : enemies)
            if (e.object_index >= FIRST && e.object_index <= LAST)
                left++;
        EXPECT_EQ(player.health, 1.0f);
        EXPECT_LE(left, 20) << "the middle's enemies did not come to the fire";
        printf("[world] the hall's doorway at %.0f, %.0f: health %.2f, %d of 30 left\n", spot[0], spot[1],
               player.health, left);
    }
}

// The storehouse's seventy-two stand in its east half, the easternmost
// column reaching past the room's edge; its east side lies open to the
// loading yard, so no wall pushes any of them out. Watched from inside the
// west door behind the shield for ten seconds, every one of them stays in
// the storehouse and comes west toward the player.
TEST_F(WorldDesignTest, TheWholeStorehousePackStaysInItsRoomAndComesToTheFight)
{
    const int FIRST = 52, LAST = 123;  // the storehouse's records
    std::vector<float> start_x(objects.size(), 0.0f);
    for (int i = FIRST; i <= LAST; i++) {
        ASSERT_EQ(objects[(size_t)i].type, OBJECT_ENEMY);
        ASSERT_TRUE(room_of((float)objects[(size_t)i].x, (float)objects[(size_t)i].y) == (RoomCoord{1, -1}));
        start_x[(size_t)i] = (float)objects[(size_t)i].x;
    }
    inventory.books[3].owned = 1;
    player.slot = 3;
    input.key_cast = true;
    enter(1, -1, 16.0f, 176.0f);
    frames(10 * 60);
    ASSERT_EQ(screen_mode, MODE_PLAY);
    int seen = 0;
    float least_walk = 1e9f;
    for (const Enemy &e : enemies) {
        if (e.object_index < FIRST || e.object_index > LAST)
            continue;
        seen++;
        EXPECT_TRUE(room_of(e.x, e.y) == (RoomCoord{1, -1}))
            << "record " << e.object_index << " left the storehouse for (" << room_of(e.x, e.y).x << ", "
            << room_of(e.x, e.y).y << ")";
        least_walk = std::min(least_walk, start_x[(size_t)e.object_index] - e.x);
    }
    EXPECT_EQ(seen, LAST - FIRST + 1);
    EXPECT_GT(least_walk, 96.0f) << "some stood still";
    printf("[world] storehouse after ten seconds: %d of 72 in the room, each at least %.0f px west of its start\n",
           seen, least_walk);
}

// The wanderer can be burned from where the player comes in, out of its
// reach, but only slowly: the dais takes much of the oil thrown north, and
// it seldom crosses what lies west and east of the doorway. Two minutes of
// throwing oil and setting it alight from there leave it well over half its
// health (a player out on its floor, dodging, burns it down in about one
// and a half).
TEST_F(WorldDesignTest, TheWandererIsNotBurnedDownFromTheDoorway)
{
    inventory.books[2].owned = 1;
    enter(1, -2, 336.0f, 370.0f);
    int frame = 0;
    auto hold = [&](bool left, bool right, bool cast, int slot, int n) {
        input.key_left = left;
        input.key_right = right;
        input.key_cast = cast;
        player.slot = slot;
        for (int i = 0; i < n; i++, frame++)
            play_update();
    };
    // The player comes in facing north; after that, west and east in turn,
    // turned by walking into the doorway's sides.
    for (int round = 0; frame < 2 * 60 * 60; round++) {
        if (round > 0)
            hold(round % 2 == 1, round % 2 == 0, false, 0, 12);
        hold(false, false, true, 2, 100);
        hold(false, false, true, 0, 40);
        hold(false, false, false, 0, 300);
        ASSERT_EQ(room_of(player.x, player.y), (RoomCoord{1, -2})) << "left the doorway";
        ASSERT_FALSE(wanderer_can_reach(player.x, player.y)) << "left the doorway";
    }
    EXPECT_EQ(player.health, 1.0f);
    EXPECT_GT(boss2.health, 0.6f);
    printf("[world] the wanderer after two minutes burned from the doorway: health %.2f\n", boss2.health);
}

// Enemies pressed against a player at a door cross the edge first and wait
// there, frozen, for the player to follow them in. Eight of them at the
// cloister's south entrance, around a player coming up from the library:
// the cloister's walk round its garden gives room to turn and burn them,
// and a player with human reactions does.
TEST_F(WorldDesignTest, TheCloisterGivesRoomToFightWhatFollowsFromTheLibrary)
{
    for (int slot : {(int)SLOT_OIL, (int)SLOT_SHIELD})
        inventory.books[slot].owned = 1;
    enemies.clear();
    enter(0, -3, 448.0f, 40.0f);
    const float left = 0.0f, top = -4.0f * ROOM_HEIGHT;
    for (int k = 0; k < 8; k++)
        enemies.push_back(make_enemy(left + 432.0f + (float)(k % 4) * 30.0f, top + 300.0f + (float)(k / 4) * 34.0f));
    HumanBot bot("to the cloister");
    HeldKeys keys;
    float lowest = player.health;
    int frame = 0;
    for (; frame < 60 * 60 && screen_mode == MODE_PLAY; frame++) {
        if (frame % BOT_HOLD_FRAMES == 0)
            keys = bot.decide(look_at_screen(frame));
        press(keys);
        play_update();
        note_motion();
        lowest = std::min(lowest, player.health);
        if (room_of(player.x, player.y) == (RoomCoord{-1, -4}))
            break;
    }
    ASSERT_EQ(screen_mode, MODE_PLAY) << "killed by the followers";
    EXPECT_TRUE(enemies.empty());
    EXPECT_EQ(room_of(player.x, player.y), (RoomCoord{-1, -4})) << bot.doing();
    EXPECT_GT(lowest, 0.5f);
    printf("[world] eight followers in the cloister: beaten in %.1f s, health never below %.2f\n",
           (float)frame / 60.0f, lowest);
}


