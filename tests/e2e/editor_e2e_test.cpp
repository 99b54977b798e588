// The room editor in the real binary: real clicks and wheel turns paint the
// room, F6 and leaving the room write it.
#include <cstring>
#include <string>

#include "e2e/harness.h"
#include "rooms/room.h"

namespace {

using E2eEditor = E2eTest;

// Room (0, 0): a floor walled all round with an opening in the east wall.
Room room_with_east_opening()
{
    Room r = walled_room();
    for (int row = 9; row <= 11; row++) {
        r.ground[row * ROOM_COLS + 19] = ROOM_FLOOR_TILE;
        r.solid[row * ROOM_COLS + 19] = 0;
    }
    return r;
}

Room room_from(const std::string &bytes)
{
    Room r;
    memset(&r, 0, sizeof r);
    memcpy(&r, bytes.data(), std::min(bytes.size(), sizeof r));
    return r;
}

int centre(int cell)
{
    return cell * 32 + 16;
}

// Share of lit pixels in the middle of the room area: the floor of room
// (0, 0) lights it, an empty room leaves it dark.
double lit_share(const Picture &p)
{
    PixelRect middle = {64, 64, 576, 352};
    return (double)p.count_lit(middle) / ((576 - 64) * (352 - 64));
}

// Holds a key until the room area turns dark (dark = true) or lit.
bool walk_until(E2eTest &t, const std::string &key, bool dark, int timeout_ms = 30000)
{
    t.key_down(key);
    bool reached = false;
    for (int waited = 0; waited < timeout_ms && !reached; waited += 100) {
        Picture p;
        if (t.screenshot(p, "walking")) {
            double share = lit_share(p);
            reached = dark ? share < 0.1 : share > 0.9;
        }
        E2eTest::pause_ms(100);
    }
    t.key_up(key);
    return reached;
}

void start_new_game(E2eTest &t)
{
    t.launch();
    ASSERT_TRUE(t.wait_for_window());
    t.tap("Left");
    E2eTest::pause_ms(500);
    t.tap("Return");
    ASSERT_TRUE(t.wait_for_stdout("Loaded map\n"));
    E2eTest::pause_ms(300);
}

TEST_F(E2eEditor, MouseButtonsPaintTheThreeLayersAndF6WritesThem)
{
    if (exists("objects.bin"))
        remove_file("objects.bin");
    Room room = room_with_east_opening();
    write_file("maps/room0_0.bin", bytes_of(room));
    start_new_game(*this);
    if (HasFatalFailure())
        return;

    tap("F3");
    wheel_up(3);
    wheel_down(1);  // tile 3
    mouse_move(centre(5), centre(5));
    click(1);
    mouse_move(centre(6), centre(5));
    click(3);
    mouse_move(centre(7), centre(5));
    click(2);
    // The status strip is not part of the room.
    mouse_move(300, 450);
    click(1);
    pause_ms(200);
    tap("F6");
    for (int waited = 0; waited < 10000 && !exists("objects.bin"); waited += 50)
        pause_ms(50);
    ASSERT_TRUE(exists("objects.bin"));

    Room expected = room;
    expected.ground[10] = expected.ground[11] = 8;  // the north door, closed on reading
    expected.solid[10] = expected.solid[11] = 1;
    expected.ground[5 * ROOM_COLS + 5] = 3;
    expected.decor[5 * ROOM_COLS + 6] = 35;
    expected.solid[5 * ROOM_COLS + 7] = 3;
    std::string written = read_file("maps/room0_0.bin");
    ASSERT_EQ(written.size(), sizeof(Room));
    Room got = room_from(written);
    for (int i = 0; i < ROOM_CELLS; i++) {
        EXPECT_EQ(got.ground[i], expected.ground[i]) << "ground of cell " << i;
        EXPECT_EQ(got.decor[i], expected.decor[i]) << "decor of cell " << i;
        EXPECT_EQ(got.solid[i], expected.solid[i]) << "solid of cell " << i;
    }
    EXPECT_EQ(written, bytes_of(expected));

    EXPECT_EQ(quit_from_play(), 0);
}

TEST_F(E2eEditor, ARoomWithoutAFileIsPaintedAndWrittenWhenLeft)
{
    if (exists("objects.bin"))
        remove_file("objects.bin");
    if (exists("maps/room1_0.bin"))
        remove_file("maps/room1_0.bin");
    write_file("maps/room0_0.bin", bytes_of(room_with_east_opening()));
    start_new_game(*this);
    if (HasFatalFailure())
        return;

    tap("F3");
    mouse_move(600, 450);  // keep the pointer out of the room area
    ASSERT_TRUE(walk_until(*this, "Right", true)) << "never reached the empty room (1, 0)";
    pause_ms(1000);  // let the scrolling end
    EXPECT_FALSE(exists("maps/room1_0.bin")) << "entering writes nothing for the new room";

    wheel_up(4);  // tile 5
    mouse_move(centre(10), centre(6));
    click(1);
    mouse_move(centre(12), centre(2));
    click(2);
    mouse_move(600, 450);
    pause_ms(200);
    ASSERT_TRUE(walk_until(*this, "Left", false)) << "never got back to room (0, 0)";
    ASSERT_TRUE(wait_for_size("maps/room1_0.bin", sizeof(Room), 20000))
        << "leaving writes the new room";

    Room expected;
    memset(&expected, 0, sizeof expected);
    expected.x = 1;
    expected.y = 0;
    expected.ground[6 * ROOM_COLS + 10] = 5;
    expected.solid[2 * ROOM_COLS + 12] = 5;
    EXPECT_EQ(read_file("maps/room1_0.bin"), bytes_of(expected));

    EXPECT_EQ(quit_from_play(), 0);
}

}  // namespace
