// handle_events with a real SDL event queue, on SDL's windowless dummy
// video driver so that this stays in the simulation tier.
#include <cstdlib>

#include "app/events.h"
#include "app/start_and_frame.h"
#include "core/session.h"
#include "core/world.h"
#include "media/video.h"
#include "rooms/editor.h"
#include "sim_fixture.h"

class Events : public SimEventTest {
protected:
    static void push_button(Uint8 type, Uint8 which, Uint16 x, Uint16 y)
    {
        SDL_Event e = {};
        e.type = type;
        e.button.type = type;
        e.button.button = which;
        e.button.x = x;
        e.button.y = y;
        push(e);
    }
};

TEST_F(Events, AllEventsOfAFrameApplyInQueueOrder)
{
    push_key(SDL_KEYDOWN, SDLK_ESCAPE);
    push_key(SDL_KEYUP, SDLK_ESCAPE);  // press and release in one frame: lost
    push_key(SDL_KEYDOWN, SDLK_F3);
    push_key(SDL_KEYDOWN, SDLK_F3);  // twice: the editor is as it was
    push_key(SDL_KEYDOWN, SDLK_LEFT);
    push_key(SDL_KEYDOWN, SDLK_3);
    EXPECT_EQ(handle_events(), 0);
    EXPECT_FALSE(input.key_escape);
    EXPECT_FALSE(editor_on);
    EXPECT_TRUE(input.key_left);
    EXPECT_EQ(player.slot, 2);
}

TEST_F(Events, MouseMotionAndButtonsTrackThePointer)
{
    SDL_Event motion = {};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 50;
    motion.motion.y = 60;
    ASSERT_EQ(SDL_PushEvent(&motion), 0);
    push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 70, 80);
    EXPECT_EQ(handle_events(), 0);
    EXPECT_TRUE(input.mouse_right);
    EXPECT_EQ(input.mouse_x, 70);
    EXPECT_EQ(input.mouse_y, 80);

    push_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 90, 100);
    push_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_WHEELUP, 91, 101);  // changes nothing else
    EXPECT_EQ(handle_events(), 0);
    EXPECT_FALSE(input.mouse_right);
    EXPECT_EQ(input.mouse_x, 91);
    EXPECT_EQ(editor_tile, 1);
}

TEST_F(Events, QuitClearsRunning)
{
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 0);
    EXPECT_EQ(handle_events(), 0);
    EXPECT_FALSE(running);
}
