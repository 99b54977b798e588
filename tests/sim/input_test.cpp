/*
 * Feeds the input handlers directly with key symbols and hand-built mouse events, with no window
 * or event queue in between. Each test then reads the globals those handlers write: the flags and
 * mouse position in the input state, the player's slot, the editor's switch and tile, and the
 * flame's sound channel. Presses and releases act on that shared state in the order written, so
 * later expectations build on earlier calls. The pacing test at the end needs no fixture, since it
 * passes frame_delay plain tick counts and checks the wait that comes back.
 */
#include "app/events.h"
#include "app/start_and_frame.h"
#include "core/session.h"
#include "core/world.h"
#include "media/sounds.h"
#include "media/video.h"
#include "rooms/editor.h"
#include "sim_fixture.h"

using Input = SimTest;

TEST_F(Input, KeysSetAndClearTheirFlags)
{
    struct Case {
        SDLKey key;
        bool InputState::*flag;
    } cases[] = {
        {SDLK_LEFT, &InputState::key_left},   {SDLK_RIGHT, &InputState::key_right},
        {SDLK_UP, &InputState::key_up},       {SDLK_DOWN, &InputState::key_down},
        {SDLK_z, &InputState::key_cast},      {SDLK_RETURN, &InputState::key_enter},
        {SDLK_ESCAPE, &InputState::key_escape},
    };
    for (const Case &c : cases) {
        key_pressed(c.key);
        EXPECT_TRUE(input.*c.flag) << c.key;
        key_released(c.key);
        EXPECT_FALSE(input.*c.flag) << c.key;
    }
}

TEST_F(Input, NumberKeysPickTheSlotInAnyMode)
{
    const SDLKey keys[] = {SDLK_1, SDLK_2, SDLK_3, SDLK_4, SDLK_5};
    // Each press after the first must replace the slot left by the one before it, so a key that
    // did nothing would show up.
    for (int i = 4; i >= 0; i--) {
        key_pressed(keys[i]);
        EXPECT_EQ(player.slot, i);
        key_released(keys[i]);
        EXPECT_EQ(player.slot, i);
    }
}

TEST_F(Input, F3TwiceLeavesTheEditorAsItWas)
{
    key_pressed(SDLK_F3);
    EXPECT_TRUE(editor_on);
    key_pressed(SDLK_F3);
    EXPECT_FALSE(editor_on);
}

static SDL_MouseButtonEvent button(Uint8 which, Uint16 x, Uint16 y)
{
    SDL_MouseButtonEvent e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button = which;
    e.x = x;
    e.y = y;
    return e;
}

TEST_F(Input, MouseButtonsAndWheel)
{
    mouse_pressed(button(SDL_BUTTON_LEFT, 100, 200));
    EXPECT_TRUE(input.mouse_left);
    EXPECT_EQ(input.mouse_x, 100);
    EXPECT_EQ(input.mouse_y, 200);
    mouse_pressed(button(SDL_BUTTON_MIDDLE, 1, 2));
    mouse_pressed(button(SDL_BUTTON_RIGHT, 3, 4));
    EXPECT_TRUE(input.mouse_middle);
    EXPECT_TRUE(input.mouse_right);

    // The tile starts at 1, so one notch up gives 2. Five notches down would then reach -3 if
    // nothing stopped the count.
    mouse_pressed(button(SDL_BUTTON_WHEELUP, 0, 0));
    EXPECT_EQ(editor_tile, 2);
    for (int i = 0; i < 5; i++)
        mouse_pressed(button(SDL_BUTTON_WHEELDOWN, 0, 0));
    EXPECT_EQ(editor_tile, 0);  // never below 0
}

// Without the fire book, or with another slot, z starts no flame sound; and
// releasing z with no sound playing halts nothing.
TEST_F(Input, CastKeyStartsNoFlameWithoutTheFireBook)
{
    inventory.books[0].owned = 0;
    key_pressed(SDLK_z);
    EXPECT_TRUE(input.key_cast);
    EXPECT_EQ(flame_channel, -1);
    key_released(SDLK_z);
    EXPECT_EQ(flame_channel, -1);

    inventory.books[0].owned = 1;
    player.slot = 2;
    key_pressed(SDLK_z);
    EXPECT_EQ(flame_channel, -1);
    key_released(SDLK_z);
}

TEST(ShellPacing, DelayFillsSixteenMillisecondsAcrossTickWrap)
{
    EXPECT_EQ(frame_delay(1000, 1005), 11u);
    EXPECT_EQ(frame_delay(1000, 1016), 0u);
    // An overrun has to be caught before subtracting: 16 - 100 in unsigned arithmetic would be a
    // wait of weeks.
    EXPECT_EQ(frame_delay(1000, 1100), 0u);
    EXPECT_EQ(frame_delay(0xFFFFFFFAu, 3u), 7u);  // wrapped: 9 ms elapsed
}
