// Demos with the real binary: a game recorded with --record saves as any
// game does and plays back with --play and --timedemo in step on the files
// it started from, whatever the folder holds by then, leaving the folder as
// it was; the committed winning demo plays in the real window without
// desync, in a folder with no rooms; damaged and older demos are refused
// before the window opens.
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/demo_file.h"
#include "e2e/harness.h"
#include "sim/sim_fixture.h"  // folder_contents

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

TEST_F(E2eDemo, RecordedGameSavesAndPlaysBackInStepOnItsOwnFiles)
{
    launch({"--record", "game.demo"});
    ASSERT_TRUE(wait_for_window());
    // New game, walk and cast, save with F6, back to the menu, "start game"
    // resumes, then quit from the menu.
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
    ASSERT_EQ(quit_from_play(), 0) << stderr_text();
    EXPECT_NE(stdout_text().find("demo recorded: "), std::string::npos) << stdout_text();
    EXPECT_TRUE(exists("game.demo"));
    EXPECT_FALSE(exists("game.demo.tmp"));
    EXPECT_TRUE(exists("objects.bin")) << "F6 in a recording did not save the game";
    Demo demo;
    ASSERT_EQ(read_demo(path("game.demo").c_str(), demo), 0);
    EXPECT_GT(demo.frames(), 60u);

    // The folder changes after the recording: a room walled shut and the
    // save written by the recording. The demo plays on what it began with.
    write_file("maps/room0_0.bin", bytes_of(walled_room()));
    const std::map<std::string, std::string> before = folder_contents(dir);

    launch({"--play", "game.demo"});
    ASSERT_EQ(wait_for_exit(60000), 0) << stderr_text();
    EXPECT_EQ(stdout_text().find("desync"), std::string::npos) << stdout_text();
    EXPECT_NE(stdout_text().find("Loaded map"), std::string::npos) << "the replay never reached play";

    launch({"--timedemo", "game.demo"});
    ASSERT_EQ(wait_for_exit(60000), 0) << stdout_text() << stderr_text();
    std::string out = stdout_text();
    EXPECT_NE(out.find("timedemo: " + std::to_string(demo.frames()) + " frames in "), std::string::npos) << out;
    EXPECT_NE(out.find("p99 "), std::string::npos) << out;
    EXPECT_TRUE(folder_contents(dir) == before) << "playing changed the folder";
}

TEST_F(E2eDemo, WinningDemoPlaysItsFirst600FramesInTheWindowInStep)
{
    Demo whole;
    std::string source = std::string(QUARNEL_SOURCE_DIR) + "/tests/winning_run.demo";
    ASSERT_EQ(read_demo(source.c_str(), whole), 0);
    ASSERT_GE(whole.frames(), 600u);
    write_file("start.demo", encode_demo(first_frames(whole, 600)));
    std::filesystem::remove_all(path("maps"));  // the demo brings its rooms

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
    // The live keys work again: F6 saves in memory only, Escape leaves
    // play for the menu, and again quits from the menu, long before the
    // demo would have ended.
    pause_ms(300);
    tap("F6");
    pause_ms(300);
    ASSERT_EQ(quit_from_play(20000), 0) << stderr_text();
    EXPECT_EQ(stdout_text().find("desync"), std::string::npos) << stdout_text();
    EXPECT_FALSE(exists("objects.bin"));
}

TEST_F(E2eDemo, DamagedAndOlderDemosAreRefusedWithOneLine)
{
    Demo whole;
    std::string source = std::string(QUARNEL_SOURCE_DIR) + "/tests/winning_run.demo";
    ASSERT_EQ(read_demo(source.c_str(), whole), 0);
    std::string good = encode_demo(first_frames(whole, 120));
    auto with_version = [&](char v) { return good.substr(0, 8) + std::string(1, v) + good.substr(9); };

    struct Case {
        const char *what;
        std::string demo;
        const char *line;  // the refusal's text
    } cases[] = {
        {"truncated", good.substr(0, good.size() / 2), "truncated"},
        {"wrong magic", "XXXXXXXX" + good.substr(8), "not a demo"},
        {"an older version", with_version(1), "demo version 1 is from an older game and holds no rooms: record it again"},
        {"unknown version", with_version(7), "version 7"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        write_file("bad.demo", c.demo);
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
