// Starting, saving, leaving and continuing a game with the real binary.
#include <cstring>
#include <string>

#include "core/object_record.h"
#include "e2e/harness.h"
#include "objects/default_world.h"
#include "rooms/room.h"

namespace {

using E2ePlay = E2eTest;

// Room (0, 0): a floor walled all round, with an open doorway where the
// north door lies.
Room room_with_north_doorway()
{
    Room r = walled_room();
    r.ground[10] = r.ground[11] = 1;
    r.solid[10] = r.solid[11] = 0;
    r.decor[3 * ROOM_COLS + 4] = 37;
    return r;
}

TEST_F(E2ePlay, NewGameIsSavedLeftAndContinued)
{
    if (exists("objects.bin"))
        remove_file("objects.bin");
    Room room = room_with_north_doorway();
    write_file("maps/room0_0.bin", bytes_of(room));

    launch();
    ASSERT_TRUE(wait_for_window());
    Picture menu, play, back;
    ASSERT_TRUE(screenshot(menu, "menu"));
    // Left brings "new game" to the top.
    tap("Left");
    pause_ms(500);
    tap("Return");
    ASSERT_TRUE(wait_for_stdout("Loaded map\n"));
    EXPECT_EQ(stdout_text(), START_LINES + "Loaded map\n");
    ASSERT_TRUE(wait_for_change(menu, play));
    pause_ms(300);
    ASSERT_TRUE(screenshot(play, "play"));

    tap("F6");
    ASSERT_TRUE(wait_for_size("objects.bin", DEFAULT_WORLD_RECORDS * OBJECT_RECORD_SIZE))
        << "F6 saves the game";
    // The room goes back byte for byte, its doorway closed while the 16
    // enemies of room (0, 0) live.
    Room expected = room;
    expected.ground[10] = expected.ground[11] = 8;
    expected.solid[10] = expected.solid[11] = 1;
    EXPECT_EQ(read_file("maps/room0_0.bin"), bytes_of(expected));

    tap("Escape");
    ASSERT_TRUE(wait_for_change(play, back));
    pause_ms(300);
    ASSERT_TRUE(screenshot(back, "menu-again"));
    EXPECT_LT(menu.count_differing(back), 50) << "the menu at rest, start game on top";
    EXPECT_TRUE(running()) << "Escape in play only leaves for the menu";
    tap("Escape");
    EXPECT_EQ(wait_for_exit(), 0);
    EXPECT_EQ(stdout_text(), START_LINES + "Loaded map\n");
    EXPECT_EQ(stderr_text(), "");

    // A second run continues the saved game with "start game".
    launch();
    ASSERT_TRUE(wait_for_window());
    tap("Return");
    ASSERT_TRUE(wait_for_stdout("Loaded map\n"));
    EXPECT_EQ(stdout_text(), START_LINES +
                                 "Loading objects from savegame objects.bin\n"
                                 "Loaded objects\n"
                                 "Loaded map\n");
    pause_ms(300);
    EXPECT_EQ(quit_from_play(), 0);
    EXPECT_EQ(stderr_text(), "");
}

TEST_F(E2ePlay, InstructionsAndBackThenQuitFromTheRing)
{
    launch();
    ASSERT_TRUE(wait_for_window());
    Picture menu, instructions, back;
    ASSERT_TRUE(screenshot(menu, "menu"));
    tap("Right");  // "instructions" to the top
    pause_ms(500);
    tap("Return");
    ASSERT_TRUE(wait_for_change(menu, instructions, 640 * 480 / 4));
    tap("Escape");
    ASSERT_TRUE(wait_for_change(instructions, back, 640 * 480 / 4));
    pause_ms(300);
    ASSERT_TRUE(screenshot(back, "menu-again"));
    EXPECT_LT(menu.count_differing(back), 50);
    EXPECT_TRUE(running());
    // Two turns to the right bring "quit" to the top.
    tap("Right");
    pause_ms(500);
    tap("Right");
    pause_ms(500);
    tap("Return");
    EXPECT_EQ(wait_for_exit(), 0);
    EXPECT_EQ(stdout_text(), START_LINES);
}

}  // namespace
