// The player's own options: play keys, game speed and assists, as
// settings.txt keeps them, as the options screen changes them, as play
// obeys them and as a demo records and replays them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/player.h"
#include "app/demo.h"
#include "app/events.h"
#include "app/settings.h"
#include "app/shell.h"
#include "core/session.h"
#include "core/world.h"
#include "game/start_game.h"
#include "objects/default_world.h"
#include "objects/save_file.h"
#include "screens/options_screen.h"
#include "sim_fixture.h"

namespace {

TEST(PlayOptionsFile, OptionsReadBackAsWrittenAndBadOnesFallBackToTheDefault)
{
    Settings s = default_settings();
    std::vector<std::string> complaints;
    parse_settings("speed = 60\nassist_half_health = 1\nassist_no_harm = yes\n"
                   "key_cast = 120 32\nkey_left = 97\nkey_pause = 281\npad_options = 9\n",
                   s, complaints);
    EXPECT_EQ(complaints, std::vector<std::string>{});
    EXPECT_EQ(s.play.speed, 60);
    EXPECT_TRUE(s.play.half_health_continue);
    EXPECT_TRUE(s.play.no_harm);
    EXPECT_EQ(s.play.keys.keys[ACTION_CAST][0], SDLK_x);
    EXPECT_EQ(s.play.keys.keys[ACTION_CAST][1], SDLK_SPACE);
    EXPECT_EQ(s.play.keys.keys[ACTION_LEFT][0], SDLK_a);
    EXPECT_EQ(s.play.keys.keys[ACTION_LEFT][1], NO_KEY);
    EXPECT_EQ(s.play.keys.keys[ACTION_PAUSE][0], SDLK_PAGEDOWN);
    EXPECT_EQ(s.pad.options, 9);
    Settings again = default_settings();
    parse_settings(format_settings(s), again, complaints);
    EXPECT_EQ(complaints, std::vector<std::string>{});
    EXPECT_EQ(format_settings(again), format_settings(s));

    const PlayOptions d;
    struct Case {
        const char *line;
        const char *complaint;
    } cases[] = {
        {"speed = 55", "cannot read \"speed = 55\""},
        {"speed = 0", "cannot read \"speed = 0\""},
        {"speed = 110", "cannot read \"speed = 110\""},
        {"assist_no_harm = 2", "cannot read \"assist_no_harm = 2\""},
        {"key_cast = 13", "cannot read \"key_cast = 13\""},        // Return is the menu's
        {"key_cast = 109", "cannot read \"key_cast = 109\""},      // m is the sound's
        {"key_cast = 120 120", "cannot read \"key_cast = 120 120\""},
        {"key_cast = 1 2 3", "cannot read \"key_cast = 1 2 3\""},
        {"key_cast = 323", "cannot read \"key_cast = 323\""},
        {"key_cast =", "cannot read \"key_cast =\""},
        {"key_cast = 276", "one key is given to two actions, using the default keys"},  // the left arrow
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        Settings bad = default_settings();
        std::vector<std::string> said;
        parse_settings(std::string("assist_half_health = 1\n") + c.line + "\n", bad, said);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find(c.complaint), std::string::npos) << said[0];
        EXPECT_EQ(bad.play.speed, d.speed);
        EXPECT_EQ(bad.play.no_harm, d.no_harm);
        EXPECT_TRUE(bad.play.half_health_continue) << "a good line is kept";
        EXPECT_EQ(format_settings(bad).find("key_cast = 122\n") != std::string::npos, true);
    }
}

TEST(GameSpeed, TheWorldAdvancesOnItsShareOfFramesEvenlySpread)
{
    for (int32_t speed : SPEED_STEPS) {
        SCOPED_TRACE(speed);
        int32_t credit = 0;
        int advanced = 0, longest_still = 0, still = 0;
        for (int frame = 0; frame < 1000; frame++) {
            if (world_advances(credit, speed)) {
                advanced++;
                still = 0;
            } else {
                longest_still = std::max(longest_still, ++still);
            }
            if (frame == 99) {
                EXPECT_EQ(advanced, speed) << "in the first 100 frames";
            }
        }
        EXPECT_EQ(advanced, speed * 10);
        EXPECT_LE(longest_still, 1) << "never two frames in a row without the world";
    }
}

using PlayKeys = SimEventTest;

// The keys of the options in force move, cast and choose; the keys they
// replaced do nothing any more.
TEST_F(PlayKeys, RemappedKeysActAndTheKeysTheyReplacedDoNot)
{
    play_options.keys.keys[ACTION_CAST][0] = SDLK_x;
    play_options.keys.keys[ACTION_LEFT][1] = SDLK_a;
    play_options.keys.keys[ACTION_BOOK_3][0] = SDLK_e;
    struct Case {
        SDLKey key;
        bool InputState::*flag;  // set while held, or none
        int32_t slot;            // the slot chosen after, or -1
    } cases[] = {
        {SDLK_x, &InputState::key_cast, -1}, {SDLK_z, nullptr, -1},
        {SDLK_LEFT, &InputState::key_left, -1}, {SDLK_a, &InputState::key_left, -1},
        {SDLK_e, nullptr, SLOT_OIL},         {SDLK_3, nullptr, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.key));
        player.slot = SLOT_FIRE;
        push_key(SDL_KEYDOWN, c.key);
        ASSERT_EQ(handle_events(), 0);
        InputState held = input;
        push_key(SDL_KEYUP, c.key);
        ASSERT_EQ(handle_events(), 0);
        for (bool InputState::*f : {&InputState::key_cast, &InputState::key_left, &InputState::key_right})
            EXPECT_EQ(held.*f, f == c.flag);
        EXPECT_FALSE(input.key_cast || input.key_left) << "let go";
        EXPECT_EQ(player.slot, c.slot < 0 ? SLOT_FIRE : c.slot);
    }
}

// The rows of the options screen: the play keys, then the game speed, the
// two assists, sound, scale, fullscreen, "defaults" and "back".
const int SPEED_ROW = ACTION_COUNT;
const int DEFAULTS_ROW = ACTION_COUNT + 6;

class OptionsScreen : public SimEventTest {
protected:
    void press(SDLKey key)
    {
        push_key(SDL_KEYDOWN, key);
        push_key(SDL_KEYUP, key);
        ASSERT_EQ(run_frame_unseen(), 0);
    }
    void press_down(int times)
    {
        for (int i = 0; i < times; i++)
            press(SDLK_DOWN);
    }
    ScratchDir dir;
};

// o from the title, the cast row, Return: a key in use or kept by the game
// is refused with a line, a free one taken; then Return keeps it alone. The
// change is in settings.txt at once; Escape goes back to the title, where
// it does not quit.
TEST_F(OptionsScreen, AKeyIsTakenOnlyWhenFreeAndKept)
{
    press(SDLK_o);
    ASSERT_EQ(screen_mode, MODE_OPTIONS);
    press_down(ACTION_CAST);
    press(SDLK_RETURN);
    EXPECT_EQ(options_line, "press a key for cast");
    const struct {
        SDLKey key;
        const char *line;
    } refused[] = {{SDLK_RIGHT, "right is in use for walk right"}, {SDLK_m, "m is in use for sound"},
                   {SDLK_o, "o is in use for options"}, {SDLK_F6, "f6 is in use for tools"}};
    for (const auto &r : refused) {
        press(r.key);
        EXPECT_EQ(options_line, r.line);
    }
    EXPECT_FALSE(file_exists(SETTINGS_FILE)) << "nothing was refused into the file";
    press(SDLK_x);
    EXPECT_EQ(options_line, "press a second key or return");
    press(SDLK_RETURN);
    EXPECT_EQ(play_options.keys.keys[ACTION_CAST][0], SDLK_x);
    EXPECT_EQ(play_options.keys.keys[ACTION_CAST][1], NO_KEY);
    EXPECT_NE(read_file(SETTINGS_FILE).find("\nkey_cast = 120\n"), std::string::npos);

    // Two keys, then "defaults" puts z back alone.
    press(SDLK_RETURN);
    press(SDLK_c);
    press(SDLK_z);
    EXPECT_EQ(play_options.keys.keys[ACTION_CAST][0], SDLK_c);
    EXPECT_EQ(play_options.keys.keys[ACTION_CAST][1], SDLK_z);
    press_down(DEFAULTS_ROW - ACTION_CAST);
    press(SDLK_RETURN);
    EXPECT_EQ(play_options.keys.keys[ACTION_CAST][0], SDLK_z);
    EXPECT_EQ(play_options.keys.keys[ACTION_CAST][1], NO_KEY);
    EXPECT_NE(read_file(SETTINGS_FILE).find("\nkey_cast = 122\n"), std::string::npos);

    press(SDLK_ESCAPE);
    EXPECT_EQ(screen_mode, MODE_MENU);
    ASSERT_EQ(run_frame_unseen(), 0);
    EXPECT_TRUE(running);
}

// Right on the speed row slows the game a step at a time, round to full
// speed again; Return on an assist switches it.
TEST_F(OptionsScreen, SpeedStepsRoundAndAssistsSwitch)
{
    press(SDLK_o);
    press_down(SPEED_ROW);
    std::vector<int32_t> seen;
    for (size_t i = 0; i < sizeof SPEED_STEPS / sizeof SPEED_STEPS[0]; i++) {
        press(SDLK_RIGHT);
        seen.push_back(play_options.speed);
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{90, 80, 70, 60, 50, 100}));
    press(SDLK_LEFT);
    EXPECT_EQ(play_options.speed, 50);
    press(SDLK_DOWN);
    press(SDLK_RETURN);
    press(SDLK_DOWN);
    press(SDLK_RETURN);
    EXPECT_TRUE(play_options.half_health_continue);
    EXPECT_TRUE(play_options.no_harm);
    EXPECT_NE(read_file(SETTINGS_FILE).find("speed = 50\nassist_half_health = 1\nassist_no_harm = 1\n"),
              std::string::npos);
}

using Assists = SimTest;

TEST_F(Assists, NoHarmKeepsHealthAndEveryOtherEffectOfAHit)
{
    for (bool no_harm : {false, true}) {
        SCOPED_TRACE(no_harm);
        play_options.no_harm = no_harm;
        player.health = 0.6f;
        player.hurt_timer = 0.0f;
        harm_player(0.25f, 0.5f);
        EXPECT_EQ(player.health, no_harm ? 0.6f : 0.6f - 0.25f);
        EXPECT_EQ(player.hurt_timer, 0.5f);
    }
}

// A continue (start game after a launch or a death) raises a saved health
// below a half to a half with the assist on, and only then.
TEST_F(Assists, AContinueStartsWithAtLeastHalfHealth)
{
    ScratchDir dir;
    dir.copy_repo_folder("maps");
    struct Case {
        bool assist;
        float saved, continued;
    } cases[] = {{true, 0.3f, 0.5f}, {true, 0.7f, 0.7f}, {false, 0.3f, 0.3f}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.saved);
        reset_game_globals();
        build_default_objects();
        objects[0].health = c.saved;
        write_file(SAVE_FILE_NAME, std::string((const char *)objects.data(), objects.size() * OBJECT_RECORD_SIZE));
        objects.clear();
        play_options.half_health_continue = c.assist;
        testing::internal::CaptureStdout();
        ASSERT_EQ(start_saved_game(), 0);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(player.health, c.continued);
    }
}

// Recorded with the cast key on x, at 60% and with both assists, a game
// replays to its end in step, under whatever settings.txt now says: the
// demo brings its options. x casts in the replay; the world advanced on 60
// of every 100 frames of play.
TEST_F(PlayKeys, ADemoReplaysWithTheOptionsItWasRecordedWith)
{
    ScratchDir dir;
    dir.copy_repo_folder("maps");
    const std::string path = dir.path() + "/options.demo";
    play_options.keys.keys[ACTION_CAST][0] = SDLK_x;
    play_options.speed = 60;
    play_options.half_health_continue = play_options.no_harm = true;
    const PlayOptions recorded = play_options;

    const char *record[] = {"quarnel", "--record", path.c_str()};
    ASSERT_EQ(demo_options(3, (char **)record), 0);
    ASSERT_EQ(demo_begin(), 0);
    auto frame = [] {
        demo_frame_begin();
        ASSERT_EQ(run_frame_unseen(), 0);
        demo_frame_end();
    };
    auto hold = [&](SDLKey key, int frames) {
        push_key(SDL_KEYDOWN, key);
        for (int i = 0; i < frames; i++)
            frame();
        push_key(SDL_KEYUP, key);
        frame();
    };
    testing::internal::CaptureStdout();
    hold(SDLK_LEFT, 20);  // "new game" to the top
    hold(SDLK_RETURN, 1);
    ASSERT_EQ(screen_mode, MODE_PLAY);
    hold(SDLK_x, 100);
    hold(SDLK_UP, 50);  // short of the north wall
    hold(SDLK_ESCAPE, 1);
    push_key(SDL_KEYDOWN, SDLK_ESCAPE);
    frame();
    ASSERT_FALSE(running);
    ASSERT_EQ(demo_end(), 0);
    testing::internal::GetCapturedStdout();
    demo_stop();

    reset_game_globals();
    Demo demo;
    ASSERT_EQ(read_demo(path.c_str(), demo), 0);
    EXPECT_EQ(format_settings(Settings{0, false, false, {}, demo.options}),
              format_settings(Settings{0, false, false, {}, recorded}));
    demo_start_playback(demo, DEMO_PLAY);
    size_t most_shots = 0;
    int play_frames = 0, advanced = 0;
    float y_before;
    testing::internal::CaptureStdout();
    while (running && demo_frames_done() < demo.frames()) {
        bool in_play = screen_mode == MODE_PLAY;
        y_before = player.y;
        ASSERT_EQ(run_frame_unseen(), 0);
        demo_frame_end();
        most_shots = std::max(most_shots, shots.size());
        if (in_play && input.key_up) {
            play_frames++;
            advanced += player.y != y_before;
        }
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(demo_desync_frame(), 0u);
    EXPECT_GT(most_shots, 0u) << "x cast in the replay";
    EXPECT_NEAR(advanced, play_frames * 60 / 100, 1) << "of " << play_frames << " frames walking up";
    demo_stop();
}

} // namespace
