// Scrolling from room to room: the exit test, the 31-call timing and the
// rooms read and written on the way.
#include <cstring>
#include <string>

#include "actors/player.h"
#include "app/events.h"
#include "core/session.h"
#include "core/world.h"
#include "rooms/room.h"
#include "rooms/transition.h"
#include "sim/sim_fixture.h"

namespace {

// The fence is zero at start-up, at the origin: keep it out of the way.
class TransitionTest : public SimTest {
protected:
    void SetUp() override
    {
        SimTest::SetUp();
        fence.x = 1.0e6f;
    }
};
class TransitionFileTest : public SimFileTest {
protected:
    void SetUp() override
    {
        SimFileTest::SetUp();
        fence.x = 1.0e6f;
    }
};

struct ExitCase {
    const char *what;
    float x, y;  // relative to the room's top-left corner
    bool exits;
    int32_t dx, dy;
};

const ExitCase exit_cases[] = {
    {"inside", 100.0f, 100.0f, false, 0, 0},
    {"x on the west edge is inside", 0.0f, 100.0f, false, 0, 0},
    {"just past the west edge", -0.5f, 100.0f, true, -1, 0},
    {"right side on the east edge exits", 608.0f, 100.0f, true, 1, 0},
    {"right side just inside", 607.5f, 100.0f, false, 0, 0},
    {"y on the north edge is inside", 100.0f, 0.0f, false, 0, 0},
    {"just past the north edge", 100.0f, -0.5f, true, 0, -1},
    {"bottom on the south edge exits", 100.0f, 384.0f, true, 0, 1},
    {"bottom just inside", 100.0f, 383.5f, false, 0, 0},
    {"west beats north", -1.0f, -1.0f, true, -1, 0},
    {"east beats south", 620.0f, 400.0f, true, 1, 0},
};

TEST_F(TransitionTest, ExitIsFoundAtTheRoomEdgesInTestOrder)
{
    for (const ExitCase &k : exit_cases) {
        SCOPED_TRACE(k.what);
        reset_game_globals();
        current_room.x = 1;
        current_room.y = -2;
        place_player(640.0f + k.x, -832.0f + k.y);
        detect_room_exit();
        EXPECT_EQ(transition_active, k.exits);
        EXPECT_EQ(transition_dx, k.dx);
        EXPECT_EQ(transition_dy, k.dy);
        EXPECT_EQ(transition_progress, 0.0f);
    }
}

TEST_F(TransitionTest, ExitDuringARunningTransitionKeepsItsProgress)
{
    place_player(630.0f, 100.0f);
    transition_active = true;
    transition_dx = 1;
    transition_progress = 10.0f * TRANSITION_STEP;
    detect_room_exit();
    EXPECT_TRUE(transition_active);
    EXPECT_EQ(transition_dx, 1);
    EXPECT_EQ(transition_progress, 10.0f * TRANSITION_STEP);
}

// The frames of a transition as the play update runs them: advance, then the
// player; the exit test at the end of frame 0 started it.
TEST_F(TransitionFileTest, LastsThirtyOneCallsAndWalksFortyFivePixels)
{
    game_started = true;
    place_player(620.0f, 200.0f);
    input.key_left = true;  // ignored while carried along
    detect_room_exit();
    ASSERT_TRUE(transition_active);

    int calls = 0;
    float progress_at_30 = -1.0f;
    float x_at_30 = 0.0f;
    while (transition_active && calls < 100) {
        advance_transition();
        calls++;
        if (transition_active)
            update_player();
        if (calls == 30) {
            progress_at_30 = transition_progress;
            x_at_30 = player.x;
        }
    }
    EXPECT_EQ(calls, 31);
    EXPECT_EQ(progress_at_30, 0.99999952f);
    EXPECT_LT(progress_at_30, 1.0f);
    EXPECT_EQ(x_at_30, 665.0f);  // 620 + 30 x 1.5
    EXPECT_EQ(transition_progress, 0.0f);
    EXPECT_EQ(current_room.x, 1);
    EXPECT_EQ(current_room.y, 0);
    // 45 pixels in, clear of both edges: no new exit.
    detect_room_exit();
    EXPECT_FALSE(transition_active);
}

TEST_F(TransitionFileTest, MissingRoomIsEnteredEmptyAndWrittenWhenLeft)
{
    // Room (0, 0) has walls; (0, -1) has no file yet.
    game_started = true;
    current_room.x = 0;
    current_room.y = 0;
    memset(current_room.solid, 1, sizeof current_room.solid);
    place_player(300.0f, -1.0f);
    detect_room_exit();
    testing::internal::CaptureStderr();
    for (int i = 0; i < 31; i++)
        advance_transition();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("maps/room0_-1.bin"), std::string::npos) << err;
    ASSERT_FALSE(transition_active);

    EXPECT_EQ(current_room.x, 0);
    EXPECT_EQ(current_room.y, -1);
    Room empty;
    memset(&empty, 0, sizeof empty);
    EXPECT_EQ(memcmp(current_room.ground, empty.ground, sizeof empty.ground), 0);
    EXPECT_EQ(memcmp(current_room.decor, empty.decor, sizeof empty.decor), 0);
    EXPECT_EQ(memcmp(current_room.solid, empty.solid, sizeof empty.solid), 0);
    // The room left behind reached its file.
    std::string left_behind = read_file("maps/room0_0.bin");
    ASSERT_EQ(left_behind.size(), 788u);
    EXPECT_EQ((uint8_t)left_behind[520], 1);

    // Leave the new room to the west: it is written as a file of its own.
    EXPECT_FALSE(file_exists("maps/room0_-1.bin"));
    place_player(-5.0f, -300.0f);
    detect_room_exit();
    testing::internal::CaptureStderr();
    for (int i = 0; i < 31; i++)
        advance_transition();
    testing::internal::GetCapturedStderr();
    std::string made = read_file("maps/room0_-1.bin");
    ASSERT_EQ(made.size(), 788u);
    EXPECT_EQ(get_i32(made, 780), 0);
    EXPECT_EQ(get_i32(made, 784), -1);
    EXPECT_EQ(made.substr(0, 780), std::string(780, '\0'));
    EXPECT_EQ(current_room.x, -1);
    EXPECT_EQ(current_room.y, -1);
}

TEST_F(TransitionFileTest, NextRoomIsReadOnlyInTheFirstFrame)
{
    game_started = true;
    Room before;
    memset(&before, 0, sizeof before);
    before.ground[5] = 3;
    before.x = 2;
    before.y = 5;
    write_file("maps/room2_5.bin", std::string((const char *)&before, sizeof before));

    current_room.x = 1;
    current_room.y = 5;
    place_player(1279.0f, 5 * 416.0f + 100.0f);
    detect_room_exit();
    ASSERT_EQ(transition_dx, 1);
    advance_transition();

    Room after = before;
    after.ground[5] = 9;
    after.solid[7] = 1;
    write_file("maps/room2_5.bin", std::string((const char *)&after, sizeof after));
    for (int i = 1; i < 31; i++)
        advance_transition();
    ASSERT_FALSE(transition_active);
    EXPECT_EQ(current_room.x, 2);
    EXPECT_EQ(current_room.y, 5);
    EXPECT_EQ(current_room.ground[5], 3);
    EXPECT_EQ(current_room.solid[7], 0);
}

}  // namespace
