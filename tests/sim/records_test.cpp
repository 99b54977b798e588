/*
 * Pins exact results of the small numeric and list helpers the rest of the game builds on, so a
 * change in rounding, saturation or removal order fails here first. The tests work on the global
 * world state and on plain locals: the random and message checks go through globals, while the
 * timer and removal checks drive a helper in a loop as a play update would. The random test needs
 * its state to be 1 on entry and later gets it back by assigning a fresh World.
 */
#include <cmath>
#include <cstring>
#include <vector>

#include "core/world.h"
#include "sim_fixture.h"

using Records = SimTest;

TEST_F(Records, RoomOfTruncatesBeforeFlooring)
{
    // Rooms are 640 by 416. The fraction is dropped first and the division then rounds down: -641
    // / 640 gives -2, but -0.5 becomes 0 and stays in room 0. Infinity saturates to 2147483647,
    // and that over 416 is 5162220.
    struct Case {
        float x, y;
        int rx, ry;
    } cases[] = {
        {-0.5f, -0.9f, 0, 0},      // truncated to 0 first
        {-1.0f, -1.0f, -1, -1},
        {639.9f, 415.9f, 0, 0},
        {640.0f, 416.0f, 1, 1},
        {-640.0f, -416.0f, -1, -1},
        {-641.0f, -417.0f, -2, -2},
        {-1216.0f, -1936.0f, -2, -5},
        {300.0f, -888.0f, 0, -3},
        {NAN, INFINITY, 0, 5162220},  // saturates, never undefined
    };
    for (const Case &c : cases) {
        RoomCoord r = room_of(c.x, c.y);
        EXPECT_EQ(r.x, c.rx) << c.x;
        EXPECT_EQ(r.y, c.ry) << c.y;
    }
}

TEST_F(Records, FloatToIntTruncatesAndSaturates)
{
    EXPECT_EQ(float_to_int(100.75f), 100);
    EXPECT_EQ(float_to_int(-0.5f), 0);
    EXPECT_EQ(float_to_int(-100.75f), -100);
    EXPECT_EQ(float_to_int(3e9f), INT32_MAX);
    EXPECT_EQ(float_to_int(-3e9f), INT32_MIN);
    EXPECT_EQ(float_to_int(-INFINITY), INT32_MIN);
    EXPECT_EQ(float_to_int(NAN), 0);
}

TEST_F(Records, CirclesAtExactlyTheSumOfRadiiDoNotOverlap)
{
    // A 30-40-50 triangle against radii 16 + 34 = 50: touching is not overlap. At 39.9 the
    // distance is about 49.92, so the circles meet.
    EXPECT_FALSE(circles_overlap(0.0f, 0.0f, 16.0f, 30.0f, 40.0f, 34.0f));
    EXPECT_TRUE(circles_overlap(0.0f, 0.0f, 16.0f, 30.0f, 39.9f, 34.0f));
    EXPECT_TRUE(circles_overlap(5.0f, 5.0f, 1.0f, 5.0f, 5.0f, 1.0f));
}

TEST_F(Records, RandomSequenceIsFixedFromStateOne)
{
    // state = state * 214013 + 2531011, value = (state >> 16) & 32767.
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int v : expected)
        EXPECT_EQ(random15(), v);
    world = World();
    EXPECT_EQ(random15(), 41);
}

TEST_F(Records, ShowMessageKeepsAtMost63CharactersTerminated)
{
    std::string long_text(100, 'x');
    show_message(long_text.c_str());
    EXPECT_EQ(strlen(message_text), 63u);
    EXPECT_EQ(message_timer, 5.0f);
    // A shorter text after a long one shows that no leftover x survives behind the terminator.
    show_message("game saved");
    EXPECT_STREQ(message_text, "game saved");
}

TEST_F(Records, TimersStopAtExactlyZero)
{
    float t = 0.4f;
    int updates = 0;
    while (t > 0.0f) {
        count_down(t);
        updates++;
    }
    EXPECT_EQ(t, 0.0f);
    // Rounding leaves a sliver after 24 steps, so harm gets through again
    // only in the 25th update after a 0.4 hit.
    EXPECT_EQ(updates, 25);
    count_down(t);
    EXPECT_EQ(t, 0.0f);
}

TEST_F(Records, RemovalMovesTheLastElementIntoTheGap)
{
    std::vector<int> v = {10, 20, 30, 40};
    // A pass that removes every element it visits, continuing with i + 1.
    std::vector<int> visited;
    for (size_t i = 0; i < v.size(); i++) {
        visited.push_back(v[i]);
        remove_swap_last(v, i);
    }
    // 40 moved into slot 0 and 30 into slot 1 unvisited; they remain.
    EXPECT_EQ(visited, (std::vector<int>{10, 20}));
    EXPECT_EQ(v, (std::vector<int>{40, 30}));

    std::vector<int> one = {7};
    remove_swap_last(one, 0);
    EXPECT_TRUE(one.empty());
}

TEST_F(Records, DamageNumbersRiseRedForHalfASecond)
{
    add_damage_number(10.0f, 100.0f, 40);
    ASSERT_EQ(damage_numbers.size(), 1u);
    const DamageNumber &d = damage_numbers[0];
    EXPECT_EQ(d.vx, 0.0f);
    EXPECT_EQ(d.vy, -2.0f);
    EXPECT_EQ(d.life, 0.5f);
    EXPECT_EQ(d.r, 1.0f);
    EXPECT_EQ(d.g, 0.0f);
    EXPECT_EQ(d.a, 1.0f);
    EXPECT_EQ(d.value, 40);
}
