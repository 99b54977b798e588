// With the real binary and real keys: the pause, the beat after a death and
// the question before a new game over a save.
#include <string>

#include "core/object_record.h"
#include "e2e/harness.h"
#include "core/world.h"
#include "objects/default_world.h"

namespace {

// A new game's save, its player record changed.
std::string default_save_with(void (*change)(ObjectRecord &player))
{
    build_default_objects();
    change(objects[0]);
    std::string save((const char *)objects.data(), objects.size() * OBJECT_RECORD_SIZE);
    objects.clear();
    return save;
}

using E2ePause = E2eTest;

TEST_F(E2ePause, PStopsTheWorldAndPOrReturnGoesOn)
{
    if (exists("objects.bin"))
        remove_file("objects.bin");
    launch();
    ASSERT_TRUE(wait_for_window());
    tap("Left");  // "new game" to the top
    pause_ms(500);
    tap("Return");
    ASSERT_TRUE(wait_for_stdout("Loaded map\n"));
    pause_ms(500);
    for (const char *resume : {"p", "Return"}) {
        SCOPED_TRACE(resume);
        tap("p");
        pause_ms(300);
        Picture first, second, moving;
        ASSERT_TRUE(screenshot(first, "paused"));
        pause_ms(1000);
        ASSERT_TRUE(screenshot(second, "still-paused"));
        EXPECT_EQ(first.count_differing(second), 0) << "the enemies of room (0, 0) moved";
        tap(resume);
        EXPECT_TRUE(wait_for_change(second, moving, 1000)) << "play did not go on";
    }
    EXPECT_TRUE(running());
    kill_game();
}

using E2eDeath = E2eTest;

// A save whose player has no health left: "start game" ends it at once.
// The keys pressed in panic during the beat neither quit, nor turn the
// ring, nor start anything; "start game" afterwards loads the save again.
TEST_F(E2eDeath, PanicKeysDuringTheBeatChangeNothing)
{
    const std::string save = default_save_with([](ObjectRecord &p) { p.health = -0.5f; });
    write_file("objects.bin", save);
    const std::string loaded = "Loading objects from savegame objects.bin\nLoaded objects\nLoaded map\n";
    launch();
    ASSERT_TRUE(wait_for_window());
    Picture menu, after;
    ASSERT_TRUE(screenshot(menu, "menu"));
    tap("Return", 80);
    ASSERT_TRUE(wait_for_stdout(loaded));
    for (const char *key : {"Left", "Return", "Escape", "Right", "Return"})
        tap(key, 60);
    pause_ms(2000);
    ASSERT_TRUE(running()) << "Escape in the beat ended the game";
    ASSERT_TRUE(screenshot(after, "title-after"));
    EXPECT_LT(menu.count_differing(after), 50) << "the ring at rest, start game on top";
    EXPECT_EQ(stdout_text(), START_LINES + loaded);
    tap("Return");
    EXPECT_TRUE(wait_for_stdout(loaded + loaded));
    EXPECT_EQ(read_file("objects.bin"), save);
    kill_game();
}

using E2eNewGameQuestion = E2eTest;

TEST_F(E2eNewGameQuestion, OneReturnOverASaveStartsNothingASecondStarts)
{
    const std::string save = default_save_with([](ObjectRecord &p) { p.x += 64; });
    write_file("objects.bin", save);
    launch();
    ASSERT_TRUE(wait_for_window());
    tap("Left");
    pause_ms(500);
    Picture turned, asking;
    ASSERT_TRUE(screenshot(turned, "new-game-on-top"));
    tap("Return");
    ASSERT_TRUE(wait_for_change(turned, asking, 100, 2000)) << "no question shown";
    pause_ms(500);
    EXPECT_EQ(stdout_text(), START_LINES) << "one Return started a game";
    EXPECT_EQ(read_file("objects.bin"), save);
    tap("Return");
    ASSERT_TRUE(wait_for_stdout("Loaded map\n"));
    EXPECT_EQ(stdout_text(), START_LINES + "Loaded map\n");
    EXPECT_EQ(read_file("objects.bin"), save) << "starting writes nothing";
    kill_game();
}

}  // namespace
