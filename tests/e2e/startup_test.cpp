// Start-up and shut-down of the real game: what it prints, the window it
// opens, and how missing data files end it or do not.
#include <string>

#include "e2e/harness.h"

namespace {

using E2eStartup = E2eTest;

const char *const ALL_START_LINES =
    "Initialized SDL\n"
    "Initialized SDL_Image\n"
    "Initialized video\n"
    "Loaded textures\n"
    "Loaded music\n";

const char *const LINES_BEFORE_TEXTURES =
    "Initialized SDL\n"
    "Initialized SDL_Image\n"
    "Initialized video\n";

// Starts the game, checks the title screen and leaves with Escape.
void start_and_quit_with_escape(E2eTest &t)
{
    t.launch();
    ASSERT_TRUE(t.wait_for_window());

    Picture title;
    ASSERT_TRUE(t.screenshot(title, "title"));
    EXPECT_EQ(title.width, 640);
    EXPECT_EQ(title.height, 480);
    // The title picture fills the window; a black or mostly black window
    // means the menu was not drawn.
    EXPECT_GT(title.count_lit(PixelRect{0, 0, 640, 480}), 640 * 480 / 2);

    t.tap("Escape");
    EXPECT_EQ(t.wait_for_exit(), 0);
    EXPECT_EQ(t.stdout_text(), ALL_START_LINES);
    EXPECT_EQ(t.stderr_text(), "");
}

TEST_F(E2eStartup, PrintsItsLinesShowsTheTitleAndEscapeQuits)
{
    start_and_quit_with_escape(*this);
}

TEST_F(E2eStartup, MissingSoundsDoNotStopStartUp)
{
    // The menu plays snd_menu_blip when the ring turns; with the file gone
    // the turn must be silent, not a crash.
    remove_file("res/snd_book.wav");
    remove_file("res/snd_menu_blip.wav");
    launch();
    ASSERT_TRUE(wait_for_window());
    Picture before, after;
    ASSERT_TRUE(screenshot(before, "before-turn"));
    tap("Right");
    EXPECT_TRUE(wait_for_change(before, after)) << "the ring did not turn on Right";
    tap("Escape");
    EXPECT_EQ(wait_for_exit(), 0);
    EXPECT_EQ(stdout_text(), ALL_START_LINES);
    EXPECT_EQ(stderr_text(), "");
}

TEST_F(E2eStartup, MissingPictureStopsStartUpAtTheFirstOneMissing)
{
    struct Case {
        std::vector<std::string> removed;
        std::string reported;
    } cases[] = {
        {{"spark.png"}, "spark.png"},
        {{"fence.png"}, "fence.png"},   // the first one loaded
        {{"item5.png"}, "item5.png"},   // the last one loaded
        // Loading stops at the first failure: later pictures are not tried.
        {{"item5.png", "spark.png"}, "spark.png"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("missing " + ::testing::PrintToString(c.removed));
        for (const std::string &name : c.removed)
            remove_file("res/" + name);
        launch();
        EXPECT_EQ(wait_for_exit(), 1);
        EXPECT_EQ(stdout_text(), LINES_BEFORE_TEXTURES);
        std::string err = stderr_text();
        std::string expected = "Failed to load image: res/" + c.reported + " with error: ";
        EXPECT_EQ(err.substr(0, expected.size()), expected) << err;
        EXPECT_GT(err.size(), expected.size() + 1) << "no SDL error text";
        EXPECT_EQ(err.find('\n'), err.size() - 1) << "expected exactly one line:\n" << err;
        for (const std::string &name : c.removed)
            restore_file("res/" + name);
    }
}

TEST_F(E2eStartup, ClosingTheWindowEndsTheGameCleanly)
{
    launch();
    ASSERT_TRUE(wait_for_window());
    close_window();
    EXPECT_EQ(wait_for_exit(), 0);
    EXPECT_EQ(stdout_text(), ALL_START_LINES);
    EXPECT_EQ(stderr_text(), "");
}

}  // namespace
