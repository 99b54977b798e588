// Pausing play: by the pause key or a lost focus, resumed by the pause key
// or Return; nothing advances meanwhile, and a demo pauses where its
// recording did.
#include <algorithm>
#include <string>
#include <vector>

#include "app/demo.h"
#include "app/events.h"
#include "core/session.h"
#include "core/world.h"
#include "sim_fixture.h"

namespace {

using Pause = SimEventPlayTest;

// Runs all six pairs of a way to pause and a key to resume. Events are only queued by the push
// functions and take effect in the next frame, which is why a frame follows each of them before
// anything is checked.
TEST_F(Pause, EveryWayOfPausingStopsTheWorldUntilEveryWayOfResuming)
{
    const struct {
        const char *how;
        void (*pause)(void);
    } pauses[] = {
        {"p", [] { push_key(SDL_KEYDOWN, SDLK_p); }},
        {"the keyboard's focus lost", [] { push_focus(0, SDL_APPINPUTFOCUS); }},
        {"the window hidden", [] { push_focus(0, SDL_APPACTIVE); }},
    };
    for (const auto &p : pauses) {
        for (SDLKey resume : {SDLK_p, SDLK_RETURN}) {
            SCOPED_TRACE(testing::Message() << p.how << ", resumed by key " << (int)resume);
            start_in_play();
            // Held before the pause begins, so the test can see its release being noticed while
            // the game is paused.
            push_key(SDL_KEYDOWN, SDLK_RIGHT);
            frames(30);
            p.pause();
            frames(1);
            ASSERT_EQ(screen_mode, MODE_PAUSED);
            // A hash of the world stands for its whole state: if anything moved during the 120
            // frames below, the two values would differ.
            uint64_t paused = world_hash();
            // Keys pressed while paused do nothing, nor does the focus
            // coming back; a key let go is let go.
            for (SDLKey k : {SDLK_z, SDLK_3, SDLK_F3, SDLK_LEFT, SDLK_F6})
                push_key(SDL_KEYDOWN, k);
            // The focus coming back does not resume play by itself; the player has to press a key.
            push_focus(1, SDL_APPINPUTFOCUS);
            frames(120);
            EXPECT_EQ(world_hash(), paused);
            EXPECT_EQ(screen_mode, MODE_PAUSED);
            push_key(SDL_KEYUP, SDLK_RIGHT);
            frames(1);
            EXPECT_FALSE(input.key_right);
            float x = player.x;
            // The order matters: the resuming key comes first in the queue, so the game is already
            // in play when the press of right is read. The other way round it would be a key
            // pressed while paused and would be ignored.
            push_key(SDL_KEYDOWN, resume);
            push_key(SDL_KEYDOWN, SDLK_RIGHT);
            frames(1);
            EXPECT_EQ(screen_mode, MODE_PLAY);
            EXPECT_GT(player.x, x) << "play goes on from the resuming frame";
            // Pausing and resuming does not save the game.
            EXPECT_FALSE(file_exists("objects.bin"));
        }
    }
}

// Losing the mouse focus alone means only that the pointer left the window, so play goes on. In
// the other modes neither the lost focus nor the pause key may change the mode.
TEST_F(Pause, OnlyPlayPausesAndThePointerLeavingDoesNot)
{
    push_focus(0, SDL_APPMOUSEFOCUS);
    frames(1);
    EXPECT_EQ(screen_mode, MODE_PLAY);
    for (int32_t mode : {MODE_MENU, MODE_INSTRUCTIONS, MODE_FALLEN}) {
        screen_mode = mode;
        fallen_frames = 10;
        push_focus(0, SDL_APPINPUTFOCUS);
        push_key(SDL_KEYDOWN, SDLK_p);
        // Only the events are handled, without a whole frame, so nothing but they could change the
        // mode.
        ASSERT_EQ(handle_events(), 0);
        EXPECT_EQ(screen_mode, mode);
    }
}

// Leaving by Escape keeps the world in memory. Return on the title then goes on with it and does
// not build it anew, as the same position and number of enemies show.
TEST_F(Pause, EscapeWhilePausedLeavesForTheTitleAndStartGameResumes)
{
    frames(20);
    push_key(SDL_KEYDOWN, SDLK_p);
    frames(1);
    float x = player.x;
    size_t enemies_before = enemies.size();
    push_key(SDL_KEYDOWN, SDLK_ESCAPE);
    frames(1);
    // Queued here and read in the next frame, together with the Return that follows.
    push_key(SDL_KEYUP, SDLK_ESCAPE);
    ASSERT_EQ(screen_mode, MODE_MENU);
    EXPECT_TRUE(running);
    push_key(SDL_KEYDOWN, SDLK_RETURN);
    frames(1);
    EXPECT_EQ(screen_mode, MODE_PLAY);
    EXPECT_EQ(player.x, x);
    EXPECT_EQ(enemies.size(), enemies_before);
}

// A recording paused once by a lost focus and once by the pause key: the
// replay pauses on the same frames by itself and stays in step, and a timed
// run leaves the paused frames out of its times.
TEST_F(Pause, ADemoPausesWhereItsRecordingDid)
{
    // The recording starts from reset globals, and so does each replay below; otherwise the two
    // would not begin alike.
    reset_game_globals();
    const std::string demo = dir.path() + "/paused.demo";
    const char *record[] = {"quarnel", "--record", demo.c_str()};
    ASSERT_EQ(demo_options(3, (char **)record), 0);
    ASSERT_EQ(demo_begin(), 0);
    testing::internal::CaptureStdout();
    push_key(SDL_KEYDOWN, SDLK_RETURN);
    frames(1);
    ASSERT_EQ(screen_mode, MODE_PLAY);
    push_key(SDL_KEYUP, SDLK_RETURN);
    push_key(SDL_KEYDOWN, SDLK_UP);
    // With the frame that started the game this makes 41 frames before the flags are kept. The
    // replay skips the same 41.
    frames(40);
    std::vector<bool> paused;
    // Runs n frames and notes after each whether the game is paused, giving one flag per frame to
    // compare with the replay.
    auto run = [&](int n) {
        for (int i = 0; i < n; i++) {
            frames(1);
            paused.push_back(screen_mode == MODE_PAUSED);
        }
    };
    // The flags become 50 paused, 30 in play, 25 paused and 40 in play: 75 paused frames out of
    // 145.
    push_focus(0, SDL_APPINPUTFOCUS);
    run(50);
    push_key(SDL_KEYDOWN, SDLK_RETURN);
    push_key(SDL_KEYUP, SDLK_RETURN);
    run(30);
    push_key(SDL_KEYDOWN, SDLK_p);
    run(25);
    push_key(SDL_KEYDOWN, SDLK_p);
    run(40);
    // Ends the recording with a quit, run outside the lambda so that it adds no flag.
    push(SDL_Event{SDL_QUIT});
    frames(1);
    ASSERT_EQ(demo_end(), 0);
    testing::internal::GetCapturedStdout();
    demo_stop();
    ASSERT_EQ(std::count(paused.begin(), paused.end(), true), 75);

    // Both ways of replaying must pause on the same frames; only the timed one reports how many it
    // left out.
    for (const char *how : {"--play", "--timedemo"}) {
        SCOPED_TRACE(how);
        reset_game_globals();
        const char *play[] = {"quarnel", how, demo.c_str()};
        ASSERT_EQ(demo_options(3, (char **)play), 0);
        ASSERT_EQ(demo_begin(), 0);
        testing::internal::CaptureStdout();
        std::vector<bool> replayed;
        frames(41);
        // No event is pushed here: the pauses and the quit that ends this loop come from the demo.
        while (running) {
            frames(1);
            replayed.push_back(screen_mode == MODE_PAUSED);
        }
        bool timed = std::string(how) == "--timedemo";
        EXPECT_EQ(demo_end(), 0);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(demo_desync_frame(), 0u) << out;
        replayed.pop_back();  // the quit's frame
        EXPECT_EQ(replayed, paused);
        if (timed) {
            EXPECT_NE(out.find("timedemo: 75 paused frames skipped"), std::string::npos) << out;
        }
        demo_stop();
        // The replayed quit cleared it; it is set again so that the next pass can run.
        running = true;
    }
}

}  // namespace
