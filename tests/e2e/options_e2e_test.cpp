// The options as a player meets them in the real binary: the options screen
// worked with real keys, a remapped cast key, a slower game and the two
// assists with their mark in the status strip. Each game is recorded
// (--record) and its demo replayed here in step with the binary's own
// checkpoints, so what the world did frame by frame can be asserted.
#include <algorithm>
#include <functional>
#include <string>

#include "app/demo.h"
#include "app/start_and_frame.h"
#include "core/object_record.h"
#include "core/session.h"
#include "core/world.h"
#include "e2e/harness.h"
#include "objects/default_world.h"
#include "sim/sim_fixture.h"  // reset_game_globals

namespace {

using E2eOptions = E2eTest;

// The mark's gold text in the strip's left box.
const PixelRect MARK_BOX{0, 428, 190, 456};
const Rgba MARK_GOLD{255, 217, 76, 255};

// Plays the recorded demo here, frame by frame, calling watch after each;
// fails on a frame that is not in step with the recording.
void replay(const std::string &path, const std::function<void(const DemoEvent *, size_t)> &watch)
{
    reset_game_globals();
    Demo demo;
    ASSERT_EQ(read_demo(path.c_str(), demo), 0);
    demo_start_playback(demo, DEMO_PLAY);
    testing::internal::CaptureStdout();
    for (uint32_t f = 0; f < demo.frames() && running; f++) {
        ASSERT_EQ(run_frame_unseen(), 0);
        demo_frame_end();
        watch(demo.events.data() + demo.first_event[f], demo.first_event[f + 1] - demo.first_event[f]);
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(demo_desync_frame(), 0u);
    demo_stop();
    running = true;
    reset_game_globals();
}

// Whether key went down (1), up (0) among a frame's events, or neither (-1).
int key_change(const DemoEvent *events, size_t n, uint16_t key)
{
    int change = -1;
    for (size_t i = 0; i < n; i++)
        if ((events[i].type == DEMO_KEY_DOWN || events[i].type == DEMO_KEY_UP) && events[i].sym == key)
            change = events[i].type == DEMO_KEY_DOWN;
    return change;
}

void hold(E2eTest &t, const std::string &key, int ms)
{
    t.key_down(key);
    E2eTest::pause_ms(ms);
    t.key_up(key);
    E2eTest::pause_ms(300);
}

// From the title, "new game" or "start game", into play.
void start_playing(E2eTest &t, bool new_game)
{
    if (new_game) {
        t.tap("Left");
        E2eTest::pause_ms(500);
    }
    t.tap("Return");
    ASSERT_TRUE(t.wait_for_stdout("Loaded map\n"));
    E2eTest::pause_ms(300);
}

// o from the title, down to the cast row, Return, x, Return (x alone), and
// back: in play x casts and z does nothing.
TEST_F(E2eOptions, ACastKeyRemappedOnTheScreenCastsAndTheOldKeyDoesNothing)
{
    launch({"--record", "game.demo"});
    ASSERT_TRUE(wait_for_window());
    tap("o");
    for (int i = 0; i < ACTION_CAST; i++)
        tap("Down");
    tap("Return");
    tap("x");
    tap("Return");
    tap("Escape");
    EXPECT_NE(read_file("settings.txt").find("\nkey_cast = 120\n"), std::string::npos);
    start_playing(*this, true);
    hold(*this, "z", 700);
    hold(*this, "x", 700);
    EXPECT_EQ(quit_from_play(), 0);
    EXPECT_EQ(stderr_text(), "");

    bool z_held = false, x_held = false;
    size_t shots_while_z = 0, shots_while_x = 0;
    replay(path("game.demo"), [&](const DemoEvent *events, size_t n) {
        int z = key_change(events, n, SDLK_z), x = key_change(events, n, SDLK_x);
        z_held = z < 0 ? z_held : z == 1;
        x_held = x < 0 ? x_held : x == 1;
        if (z_held)
            shots_while_z = std::max(shots_while_z, shots.size());
        if (x_held)
            shots_while_x = std::max(shots_while_x, shots.size());
    });
    EXPECT_EQ(shots_while_z, 0u) << "z cast";
    EXPECT_GT(shots_while_x, 0u) << "x did not cast";
}

// At half speed the world advances on every other frame: walking up moves
// the player on half the frames the key is held, and the strip says so.
TEST_F(E2eOptions, AtHalfSpeedTheWorldAdvancesOnHalfTheFrames)
{
    write_file("settings.txt", "speed = 50\n");
    launch({"--record", "game.demo"});
    ASSERT_TRUE(wait_for_window());
    start_playing(*this, true);
    Picture play;
    ASSERT_TRUE(screenshot(play, "play"));
    EXPECT_GT(play.count(MARK_BOX, MARK_GOLD, 40), 20) << "no mark in the strip";
    hold(*this, "Up", 600);
    EXPECT_EQ(quit_from_play(), 0);

    bool up_held = false;
    int held_frames = 0, moved_frames = 0;
    float y = 0.0f;
    replay(path("game.demo"), [&](const DemoEvent *events, size_t n) {
        int up = key_change(events, n, key_to_file(SDLK_UP));
        bool counted = up_held && screen_mode == MODE_PLAY;
        up_held = up < 0 ? up_held : up == 1;
        if (counted) {
            held_frames++;
            moved_frames += player.y != y;
        }
        y = player.y;
    });
    EXPECT_GT(held_frames, 10);
    EXPECT_NEAR(moved_frames * 2, held_frames, 2) << moved_frames << " of " << held_frames;
}

// Each assist does what it says, in a continued game, and shows its mark:
// a save at 0.3 health continues at a half; among the garden's enemies the
// player is hit and keeps every bit of health.
TEST_F(E2eOptions, EachAssistDoesWhatItSaysAndShowsItsMark)
{
    struct Case {
        const char *setting;
        float saved_health;
        int32_t x, y;  // where the save puts the player
        float lowest, highest;  // the player's health in the replay
        bool hit;
    } cases[] = {
        {"assist_half_health = 1\n", 0.3f, 320, 320, 0.5f, 0.5f, false},
        {"assist_no_harm = 1\n", 1.0f, 100, 150, 1.0f, 1.0f, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.setting);
        reset_game_globals();
        build_default_objects();
        objects[0].x = c.x;
        objects[0].y = c.y;
        objects[0].health = c.saved_health;
        write_file("objects.bin", std::string((const char *)objects.data(), objects.size() * OBJECT_RECORD_SIZE));
        reset_game_globals();
        write_file("settings.txt", c.setting);
        if (exists("game.demo"))
            remove_file("game.demo");
        launch({"--record", "game.demo"});
        ASSERT_TRUE(wait_for_window());
        start_playing(*this, false);
        pause_ms(1500);
        Picture play;
        ASSERT_TRUE(screenshot(play, "play"));
        EXPECT_GT(play.count(MARK_BOX, MARK_GOLD, 40), 20) << "no mark in the strip";
        EXPECT_EQ(quit_from_play(), 0);

        float lowest = 2.0f, highest = -1.0f;
        bool hit = false;
        replay(path("game.demo"), [&](const DemoEvent *, size_t) {
            if (screen_mode != MODE_PLAY)
                return;
            lowest = std::min(lowest, player.health);
            highest = std::max(highest, player.health);
            hit = hit || player.hurt_timer > 0.0f;
        });
        EXPECT_EQ(lowest, c.lowest);
        EXPECT_EQ(highest, c.highest);
        EXPECT_EQ(hit, c.hit);
    }
}

} // namespace
