// Demos with the real binary: a game recorded with --record plays back with
// --play and --timedemo in step, the folder left as it was; the committed
// winning demo plays in the real window without desync; damaged demos and
// changed rooms are refused before the window opens.
#include <algorithm>
#include <string>
#include <vector>

#include "app/demo_file.h"
#include "e2e/harness.h"

namespace {

using E2eDemo = E2eTest;

// The first `frames` frames of a demo, ending with the checkpoint of its
// last frame.
Demo first_frames(const Demo &whole, uint32_t frames)
{
    Demo part;
    part.files = whole.files;
    part.first_event.assign(whole.first_event.begin(), whole.first_event.begin() + frames + 1);
    part.events.assign(whole.events.begin(), whole.events.begin() + part.first_event.back());
    for (uint32_t f = DEMO_CHECKPOINT_FRAMES; f <= frames; f += DEMO_CHECKPOINT_FRAMES)
        part.checkpoints.push_back(whole.checkpoints[checkpoint_index(f, whole.frames())]);
    if (frames % DEMO_CHECKPOINT_FRAMES != 0)
        ADD_FAILURE() << "cut the demo at a checkpoint";
    part.checkpoints.push_back(part.checkpoints.back());
    return part;
}

TEST_F(E2eDemo, RecordedGamePlaysBackInStepAndLeavesTheFolderAlone)
{
    std::string room = read_file("maps/room0_0.bin");
    launch({"--record", "game.demo"});
    ASSERT_TRUE(wait_for_window());
    // New game, walk and cast, save with F6, back to the menu, "start game"
    // reads the save back (kept in memory), then quit from the menu.
    tap("Left");
    pause_ms(600);
    tap("Return");
    pause_ms(300);
    key_down("z");
    key_down("Right");
    pause_ms(700);
    key_up("Right");
    key_down("Up");
    pause_ms(500);
    key_up("Up");
    key_up("z");
    tap("F6");
    tap("Escape");
    pause_ms(300);
    tap("Return");
    pause_ms(300);
    tap("Down");
    tap("Escape");
    pause_ms(300);
    tap("Escape");
    ASSERT_EQ(wait_for_exit(), 0) << stderr_text();
    EXPECT_NE(stdout_text().find("demo recorded: "), std::string::npos) << stdout_text();
    EXPECT_TRUE(exists("game.demo"));
    EXPECT_FALSE(exists("game.demo.tmp"));
    EXPECT_FALSE(exists("objects.bin")) << "F6 wrote the save into the folder";
    EXPECT_EQ(read_file("maps/room0_0.bin"), room);
    Demo demo;
    ASSERT_EQ(read_demo(path("game.demo").c_str(), demo), 0);
    EXPECT_GT(demo.frames(), 60u);

    launch({"--play", "game.demo"});
    ASSERT_EQ(wait_for_exit(60000), 0) << stderr_text();
    EXPECT_EQ(stdout_text().find("desync"), std::string::npos) << stdout_text();
    EXPECT_NE(stdout_text().find("Loaded map"), std::string::npos) << "the replay never reached play";
    EXPECT_FALSE(exists("objects.bin"));

    launch({"--timedemo", "game.demo"});
    ASSERT_EQ(wait_for_exit(60000), 0) << stdout_text() << stderr_text();
    std::string out = stdout_text();
    EXPECT_NE(out.find("timedemo: " + std::to_string(demo.frames()) + " frames in "), std::string::npos) << out;
    EXPECT_NE(out.find("p99 "), std::string::npos) << out;
}

TEST_F(E2eDemo, WinningDemoPlaysItsFirst600FramesInTheWindowInStep)
{
    Demo whole;
    std::string source = std::string(QUARNEL_SOURCE_DIR) + "/tests/winning_run.demo";
    ASSERT_EQ(read_demo(source.c_str(), whole), 0);
    ASSERT_GE(whole.frames(), 600u);
    write_file("start.demo", encode_demo(first_frames(whole, 600)));

    launch({"--play", "start.demo"});
    // 600 frames at the normal pace take ten seconds.
    ASSERT_EQ(wait_for_exit(90000), 0) << stderr_text();
    EXPECT_EQ(stdout_text().find("desync"), std::string::npos) << stdout_text();
    EXPECT_NE(stdout_text().find("Loaded map"), std::string::npos) << "the demo never reached play";
}

TEST_F(E2eDemo, AWorldOutOfStepIsReportedOnceAndTheReplayGoesOn)
{
    Demo whole;
    std::string source = std::string(QUARNEL_SOURCE_DIR) + "/tests/winning_run.demo";
    ASSERT_EQ(read_demo(source.c_str(), whole), 0);
    Demo wrong = first_frames(whole, 180);
    wrong.checkpoints[1] ^= 1;  // frame 120
    write_file("wrong.demo", encode_demo(wrong));

    struct Case {
        const char *option;
        int exit_code;
    } cases[] = {{"--play", 0}, {"--timedemo", 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.option);
        launch({c.option, "wrong.demo"});
        ASSERT_EQ(wait_for_exit(60000), c.exit_code) << stderr_text();
        std::string out = stdout_text();
        EXPECT_NE(out.find("demo desync at frame 120\n"), std::string::npos) << out;
        EXPECT_EQ(out.find("desync"), out.rfind("desync")) << "reported more than once: " << out;
    }
    EXPECT_NE(stdout_text().find("timedemo: 180 frames in "), std::string::npos) << "the replay stopped early";
}

TEST_F(E2eDemo, EscapeHandsThePlayedGameToThePlayer)
{
    launch({"--play", std::string(QUARNEL_SOURCE_DIR) + "/tests/winning_run.demo"});
    ASSERT_TRUE(wait_for_window());
    // Into the game: the demo chooses "new game" in its first half second.
    ASSERT_TRUE(wait_for_stdout("Loaded map"));
    pause_ms(500);
    tap("Escape");
    ASSERT_TRUE(wait_for_stdout("demo stopped at frame ")) << stdout_text();
    // The live keys work again: Escape leaves play for the menu, and again
    // quits from the menu, long before the demo would have ended.
    pause_ms(300);
    tap("Escape");
    pause_ms(300);
    tap("Escape");
    ASSERT_EQ(wait_for_exit(20000), 0) << stderr_text();
    EXPECT_EQ(stdout_text().find("desync"), std::string::npos) << stdout_text();
    EXPECT_FALSE(exists("objects.bin"));
}

TEST_F(E2eDemo, DamagedDemosAndChangedFilesAreRefusedWithOneLine)
{
    Demo whole;
    std::string source = std::string(QUARNEL_SOURCE_DIR) + "/tests/winning_run.demo";
    ASSERT_EQ(read_demo(source.c_str(), whole), 0);
    std::string good = encode_demo(first_frames(whole, 120));
    std::string room = read_file("maps/room0_-1.bin");

    struct Case {
        const char *what;
        std::string demo;
        std::string changed_room;  // written over maps/room0_-1.bin when not empty
        const char *line;          // the refusal's text
    } cases[] = {
        {"truncated", good.substr(0, good.size() / 2), "", "truncated"},
        {"wrong magic", "XXXXXXXX" + good.substr(8), "", "not a demo"},
        {"unknown version", good.substr(0, 8) + std::string("\x07\x00\x00\x00", 4) + good.substr(12), "",
         "version 7"},
        {"a room changed", good, room.substr(0, 100) + "x" + room.substr(101), "maps/room0_-1.bin differs"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        write_file("bad.demo", c.demo);
        write_file("maps/room0_-1.bin", c.changed_room.empty() ? room : c.changed_room);
        launch({"--play", "bad.demo"});
        ASSERT_EQ(wait_for_exit(), 2);
        std::string err = stderr_text();
        EXPECT_NE(err.find(c.line), std::string::npos) << err;
        EXPECT_EQ(err.find("bad.demo: "), 0u) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(stdout_text(), "") << "the window was opened";
        EXPECT_FALSE(exists("objects.bin"));
    }
}

} // namespace
