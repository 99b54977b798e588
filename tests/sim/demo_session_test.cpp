// Demos from start to end as the game runs them: a recording saves to its
// folder like any game and keeps the files it started from; playing runs on
// those files in memory, in any folder, and leaves that folder as it was,
// also after Escape hands the game to the player.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <map>
#include <string>

#include "app/demo.h"
#include "app/shell.h"
#include "core/memory_files.h"
#include "core/object_record.h"
#include "core/session.h"
#include "core/world.h"
#include "objects/default_world.h"
#include "objects/save_file.h"
#include "sim_fixture.h"
#include "world/room.h"

namespace {

std::string room_bytes(int32_t x, int32_t y, uint8_t solid)
{
    Room r;
    clear_room(r, x, y);
    memset(r.ground, 1, sizeof r.ground);
    memset(r.solid, solid, sizeof r.solid);
    return std::string((const char *)&r, sizeof r);
}

// One frame of the game's loop, as main runs it.
void frame(void)
{
    demo_frame_begin();
    ASSERT_EQ(run_frame_unseen(), 0);
    demo_frame_end();
}

void tap(SDLKey sym)
{
    SimEventTest::push_key(SDL_KEYDOWN, sym);
    frame();
    SimEventTest::push_key(SDL_KEYUP, sym);
    frame();
}

class DemoSession : public SimEventTest {
protected:
    void TearDown() override
    {
        demo_stop();
        running = true;
    }

    // In the working directory, open rooms (0, 0) and (1, 0) and the save
    // that is there, if any: "start game", a walk east into room (1, 0)
    // (the room left is saved), F6 (which says `saved`), Escape to the menu
    // and Escape to quit, recorded into path.
    void record_a_game(const std::string &path, const char *saved = "game saved")
    {
        write_file("maps/room0_0.bin", room_bytes(0, 0, 0));
        write_file("maps/room1_0.bin", room_bytes(1, 0, 0));
        const char *args[] = {"quarnel", "--record", path.c_str()};
        ASSERT_EQ(demo_options(3, (char **)args), 0);
        ASSERT_EQ(demo_begin(), 0);
        testing::internal::CaptureStdout();
        tap(SDLK_RETURN);
        ASSERT_EQ(screen_mode, MODE_PLAY);
        push_key(SDL_KEYDOWN, SDLK_RIGHT);
        for (int i = 0; i < 300 && current_room.x == 0; i++)
            frame();
        push_key(SDL_KEYUP, SDLK_RIGHT);
        frame();
        EXPECT_EQ(current_room.x, 1) << "never reached room (1, 0)";
        tap(SDLK_F6);
        EXPECT_STREQ(message_text, saved);
        tap(SDLK_ESCAPE);
        push_key(SDL_KEYDOWN, SDLK_ESCAPE);  // quits: the game's last frame
        frame();
        EXPECT_FALSE(running);
        ASSERT_EQ(demo_end(), 0);
        testing::internal::GetCapturedStdout();
        frames = demo_frames_done();
        demo_stop();
        running = true;
        reset_game_globals();
    }

    uint32_t frames = 0;
};

// Recorded in one folder, played in another whose rooms and save would
// send the game elsewhere: the replay stays in step to its last frame, and
// the folder it played in is the same to the byte afterwards.
TEST_F(DemoSession, ADemoPlaysInAnotherFolderOnItsOwnFilesAndLeavesThatFolderAlone)
{
    ScratchDir recorded_in;
    const std::string demo = recorded_in.path() + "/game.demo";
    record_a_game(demo);
    // The recording saved for real, as any game does.
    EXPECT_EQ(read_file(SAVE_FILE_NAME).size(), DEFAULT_WORLD_RECORDS * OBJECT_RECORD_SIZE);

    ScratchDir played_in;
    write_file("maps/room0_0.bin", room_bytes(0, 0, 1));  // walls everywhere
    write_file("maps/room1_0.bin", room_bytes(1, 0, 1));
    build_default_objects();
    objects[0].y += 200;  // a save with the player elsewhere
    write_file(SAVE_FILE_NAME, std::string((const char *)objects.data(), objects.size() * OBJECT_RECORD_SIZE));
    objects.clear();
    const std::map<std::string, std::string> before = folder_contents(".");

    const char *args[] = {"quarnel", "--play", demo.c_str()};
    ASSERT_EQ(demo_options(3, (char **)args), 0);
    ASSERT_EQ(demo_begin(), 0);
    long writes = kept_file_writes();
    testing::internal::CaptureStdout();
    while (running && demo_frames_done() < frames)
        frame();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(demo_frames_done(), frames);
    EXPECT_FALSE(running) << "the replay ends with the demo";
    EXPECT_EQ(demo_desync_frame(), 0u) << out;
    EXPECT_EQ(kept_file_writes(), writes + 3) << "the room left, then F6's room and game";
    demo_stop();
    EXPECT_EQ(folder_contents("."), before);
}

// A recording whose save could not be written (a read-only objects.bin)
// told the player so; its replay, where saves go to memory, fails that save
// again the same way and stays in step.
TEST_F(DemoSession, SavesThatFailedInTheRecordingFailAgainInItsReplay)
{
    ScratchDir recorded_in;
    build_default_objects();
    write_file(SAVE_FILE_NAME, std::string((const char *)objects.data(), objects.size() * OBJECT_RECORD_SIZE));
    objects.clear();
    ASSERT_EQ(chmod(SAVE_FILE_NAME, 0444), 0);
    const std::string demo = recorded_in.path() + "/game.demo";
    testing::internal::CaptureStderr();
    record_a_game(demo, "save failed  read only");
    testing::internal::GetCapturedStderr();
    Demo recorded;
    ASSERT_EQ(read_demo(demo.c_str(), recorded), 0);
    ASSERT_EQ(recorded.failed_writes.size(), 1u);
    EXPECT_EQ(recorded.failed_writes[0].result, WRITE_READ_ONLY);

    ScratchDir played_in(false);
    demo_start_playback(recorded, DEMO_PLAY);
    std::string saved_as;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    while (running && demo_frames_done() < frames) {
        frame();
        if (strncmp(message_text, "save", 4) == 0 && saved_as.empty())
            saved_as = message_text;
    }
    testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(demo_desync_frame(), 0u);
    EXPECT_EQ(demo_frames_done(), frames);
    EXPECT_EQ(saved_as, "save failed  read only");
    EXPECT_NE(err.find("Save game objects.bin is read-only; not saved\n"), std::string::npos) << err;
}

// Escape takes the game over from a demo that plays: it goes on in memory,
// F6 says "not saved  demo" instead of "game saved", M mutes without a
// complaint, and the folder (here one with nothing in it) stays as it was.
TEST_F(DemoSession, AfterEscapeTakesOverTheGameIsSavedInMemoryAndSaysSo)
{
    ScratchDir recorded_in;
    const std::string demo = recorded_in.path() + "/game.demo";
    record_a_game(demo);

    ScratchDir played_in(false);
    const char *args[] = {"quarnel", "--play", demo.c_str()};
    ASSERT_EQ(demo_options(3, (char **)args), 0);
    ASSERT_EQ(demo_begin(), 0);
    testing::internal::CaptureStdout();
    while (screen_mode != MODE_PLAY && demo_frames_done() < frames)
        frame();
    for (int i = 0; i < 30; i++)
        frame();
    ASSERT_EQ(screen_mode, MODE_PLAY);
    tap(SDLK_ESCAPE);
    ASSERT_EQ(demo_mode(), DEMO_OFF);
    EXPECT_EQ(screen_mode, MODE_PLAY) << "the Escape that took over did not also leave play";
    tap(SDLK_F6);
    EXPECT_STREQ(message_text, "not saved  demo");
    // A setting kept in memory is no failure either.
    testing::internal::CaptureStderr();
    tap(SDLK_m);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("demo stopped at frame "), std::string::npos) << out;
    ASSERT_NE(file_in_memory(SAVE_FILE_NAME), nullptr);
    EXPECT_EQ(file_in_memory(SAVE_FILE_NAME)->size(), objects.size() * OBJECT_RECORD_SIZE);
    EXPECT_TRUE(folder_contents(".").empty());
}

} // namespace
