// The gamepad and the window keys through handle_events, with events pushed
// on SDL's windowless dummy driver: what a pad's d-pad, stick and buttons
// hold, and what M does.
#include <cstdlib>
#include <vector>

#include "app/demo.h"
#include "app/demo_file.h"
#include "app/events.h"
#include "app/gamepad.h"
#include "app/settings.h"
#include "core/session.h"
#include "core/world.h"
#include "media/sounds.h"
#include "media/game_window.h"
#include "sim_fixture.h"

namespace {

class Gamepad : public SimEventTest {
protected:
    void SetUp() override
    {
        SimEventTest::SetUp();
        reset_gamepad();
        settings = default_settings();
    }
    void TearDown() override
    {
        view = layout_view(GAME_WIDTH, GAME_HEIGHT, 1);
        set_sound_muted(false);
    }

    static void hat(Uint8 value, Uint8 which = 0)
    {
        SDL_Event e = {};
        e.type = e.jhat.type = SDL_JOYHATMOTION;
        e.jhat.which = which;
        e.jhat.value = value;
        push(e);
    }
    static void axis(Uint8 number, Sint16 value)
    {
        SDL_Event e = {};
        e.type = e.jaxis.type = SDL_JOYAXISMOTION;
        e.jaxis.axis = number;
        e.jaxis.value = value;
        push(e);
    }
    static void button(Uint8 number, bool down, Uint8 which = 0)
    {
        SDL_Event e = {};
        e.type = e.jbutton.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
        e.jbutton.which = which;
        e.jbutton.button = number;
        e.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        push(e);
    }
    // left, right, up, down as a string such as "L.U." for checking at a glance
    static std::string arrows()
    {
        std::string s;
        s += input.key_left ? 'L' : '.';
        s += input.key_right ? 'R' : '.';
        s += input.key_up ? 'U' : '.';
        s += input.key_down ? 'D' : '.';
        return s;
    }
};

TEST_F(Gamepad, HatAndLeftStickHoldTheArrows)
{
    // Each step is pushed and handled alone; the arrows it leaves held.
    struct Step {
        const char *what;
        void (*push)();
        const char *held;
    } steps[] = {
        {"hat up", [] { hat(SDL_HAT_UP); }, "..U."},
        {"hat up-right", [] { hat(SDL_HAT_RIGHTUP); }, ".RU."},
        {"hat centred", [] { hat(SDL_HAT_CENTERED); }, "...."},
        {"hat left-down", [] { hat(SDL_HAT_LEFTDOWN); }, "L..D"},
        {"hat of a second pad", [] { hat(SDL_HAT_CENTERED, 1); }, "L..D"},
        {"hat centred", [] { hat(SDL_HAT_CENTERED); }, "...."},
        {"stick left, past the dead zone", [] { axis(0, -STICK_DEAD_ZONE - 1); }, "L..."},
        {"stick back inside the dead zone", [] { axis(0, -STICK_DEAD_ZONE); }, "...."},
        {"stick right to the end", [] { axis(0, 32767); }, ".R.."},
        {"stick down as well", [] { axis(1, 20000); }, ".R.D"},
        {"stick up at the far end", [] { axis(1, -32768); }, ".RU."},
        {"the second stick leans: not used", [] { axis(3, -32768); }, ".RU."},
        {"stick centred", [] { axis(0, 0); axis(1, 0); }, "...."},
        // The d-pad and the stick hold left together: letting one go keeps it.
        {"hat left", [] { hat(SDL_HAT_LEFT); }, "L..."},
        {"and stick left", [] { axis(0, -30000); }, "L..."},
        {"hat let go", [] { hat(SDL_HAT_CENTERED); }, "L..."},
        {"stick let go", [] { axis(0, 0); }, "...."},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.push();
        ASSERT_EQ(handle_events(), 0);
        EXPECT_EQ(arrows(), step.held);
    }
}

TEST_F(Gamepad, ButtonsCastChooseGoBackAndStepThroughTheBooks)
{
    const PadButtons b = default_settings().pad;
    button(b.cast, true);
    button(b.start, true);
    button(b.back, true);
    ASSERT_EQ(handle_events(), 0);
    EXPECT_TRUE(input.key_cast);
    EXPECT_TRUE(input.key_enter);
    EXPECT_TRUE(input.key_escape);
    button(b.cast, false);
    button(b.start, false);
    button(b.back, false);
    ASSERT_EQ(handle_events(), 0);
    EXPECT_FALSE(input.key_cast);
    EXPECT_FALSE(input.key_enter);
    EXPECT_FALSE(input.key_escape);

    // The shoulders wrap round the five slots, one step per press.
    std::vector<int> slots;
    for (Uint8 shoulder : {b.prev_book, b.prev_book, b.next_book, b.next_book, b.next_book}) {
        button(shoulder, true);
        button(shoulder, false);
        ASSERT_EQ(handle_events(), 0);
        slots.push_back(player.slot);
    }
    EXPECT_EQ(slots, (std::vector<int>{4, 3, 4, 0, 1}));

    // A second pad's buttons do nothing.
    button(b.start, true, 1);
    ASSERT_EQ(handle_events(), 0);
    EXPECT_FALSE(input.key_enter);
}

TEST_F(Gamepad, ButtonsFollowTheSettings)
{
    settings.pad.cast = 2;
    settings.pad.next_book = 0;
    button(0, true);  // the default cast button now steps the book
    ASSERT_EQ(handle_events(), 0);
    EXPECT_FALSE(input.key_cast);
    EXPECT_EQ(player.slot, 1);
    button(2, true);
    ASSERT_EQ(handle_events(), 0);
    EXPECT_TRUE(input.key_cast);
}

TEST_F(Gamepad, MouseEventsArriveInGamePixels)
{
    // Fullscreen 1920 x 1200 at scale 2: the picture starts at (320, 120).
    view = layout_view(1920, 1200, 2);
    SDL_Event motion = {};
    motion.type = motion.motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 320 + 2 * 100 + 1;
    motion.motion.y = 120 + 2 * 50;
    push(motion);
    ASSERT_EQ(handle_events(), 0);
    EXPECT_EQ(input.mouse_x, 100);
    EXPECT_EQ(input.mouse_y, 50);

    SDL_Event press = {};
    press.type = press.button.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 10;  // in the black bar left of the picture
    press.button.y = 120;
    push(press);
    ASSERT_EQ(handle_events(), 0);
    EXPECT_TRUE(input.mouse_left);
    EXPECT_EQ(input.mouse_x, 65535) << "far off the picture, never on column 0";
    EXPECT_EQ(input.mouse_y, 0);
}

class GamepadFiles : public Gamepad {
protected:
    ScratchDir dir;
};

TEST_F(GamepadFiles, MuteTogglesTheSoundSaysSoInPlayAndIsRemembered)
{
    // The file's own values are written back, not this run's options.
    write_file("settings.txt", "scale = 3\npad_cast = 9\n");
    load_settings();
    screen_mode = MODE_PLAY;
    push_key(SDL_KEYDOWN, SDLK_m);
    ASSERT_EQ(handle_events(), 0);
    EXPECT_TRUE(sound_muted);
    EXPECT_STREQ(message_text, "sound off");
    EXPECT_GT(message_timer, 0.0f);
    std::string saved = read_file("settings.txt");
    EXPECT_NE(saved.find("\nmute = 1\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\nscale = 3\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\npad_cast = 9\n"), std::string::npos) << saved;

    // In the menu there is no message line to show it on.
    screen_mode = MODE_MENU;
    message_text[0] = '\0';
    message_timer = 0.0f;
    push_key(SDL_KEYDOWN, SDLK_m);
    ASSERT_EQ(handle_events(), 0);
    EXPECT_FALSE(sound_muted);
    EXPECT_STREQ(message_text, "");
    EXPECT_NE(read_file("settings.txt").find("\nmute = 0\n"), std::string::npos);
    // M is no game key: nothing else moved.
    EXPECT_EQ(player.slot, 0);
    EXPECT_FALSE(input.key_cast);
}

TEST_F(GamepadFiles, ADemoKeepsThePadAsKeysAndThePointerInGamePixels)
{
    std::string demo_path = dir.path() + "/pad.demo";
    const char *args[] = {"quarnel", "--record", demo_path.c_str()};
    ASSERT_EQ(demo_options(3, (char **)args), 0);
    ASSERT_EQ(demo_begin(), 0);
    view = layout_view(1280, 960, 2);
    demo_frame_begin();
    hat(SDL_HAT_UP);
    button(default_settings().pad.start, true);
    SDL_Event motion = {};
    motion.type = motion.motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 2 * 100 + 1;
    motion.motion.y = 2 * 50;
    push(motion);
    ASSERT_EQ(handle_events(), 0);
    demo_frame_end();
    ASSERT_EQ(demo_end(), 0);
    demo_stop();

    Demo recorded;
    ASSERT_EQ(read_demo(demo_path.c_str(), recorded), 0);
    ASSERT_EQ(recorded.events.size(), 3u);
    EXPECT_EQ(recorded.events[0].type, SDL_MOUSEMOTION);  // queued before the pad's keys
    EXPECT_EQ(recorded.events[0].x, 100);
    EXPECT_EQ(recorded.events[0].y, 50);
    EXPECT_EQ(recorded.events[1].type, SDL_KEYDOWN);
    EXPECT_EQ(recorded.events[1].sym, SDLK_UP);
    EXPECT_EQ(recorded.events[2].type, SDL_KEYDOWN);
    EXPECT_EQ(recorded.events[2].sym, SDLK_RETURN);
}

}  // namespace
