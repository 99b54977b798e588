// The beat after a death: the last play frame stays a while, every key
// pressed then falls on nothing, and the title comes with the world as the
// death left it.
#include "core/session.h"
#include "core/world.h"
#include "objects/save_file.h"
#include "sim_fixture.h"

namespace {

using DeathBeat = SimEventPlayTest;

TEST_F(DeathBeat, PanicKeysDuringTheBeatChangeNothingAndTheTitleFollows)
{
    uint32_t slot = player.slot;
    push_key(SDL_KEYDOWN, SDLK_LEFT);  // walking when it happens
    frames(5);
    player.health = 0.0f;
    frames(1);
    ASSERT_EQ(screen_mode, MODE_FALLEN);
    // Return, Escape and an arrow in panic, and the keys that would save,
    // change the book, cast, pause, mute or remake the window.
    for (SDLKey k : {SDLK_RETURN, SDLK_ESCAPE, SDLK_RIGHT, SDLK_F6, SDLK_3, SDLK_z, SDLK_p,
                     SDLK_m, SDLK_F3, SDLK_F10})
        push_key(SDL_KEYDOWN, k);
    push_focus(0, SDL_APPINPUTFOCUS);
    frames(FALLEN_FRAMES - 1);
    EXPECT_EQ(screen_mode, MODE_FALLEN) << "the beat lasts its frames";
    frames(1);
    ASSERT_EQ(screen_mode, MODE_MENU);
    EXPECT_TRUE(running);
    EXPECT_FALSE(input.key_enter || input.key_escape || input.key_right || input.key_cast);
    EXPECT_FALSE(editor_on);
    EXPECT_EQ(player.slot, slot);
    EXPECT_EQ(player.health, 0.0f);
    EXPECT_TRUE(objects.empty() && enemies.empty() && pickups.empty() && shots.empty() &&
                oil_blobs.empty() && boss_shots.empty() && damage_numbers.empty());
    EXPECT_FALSE(file_exists(SAVE_FILE_NAME));
    EXPECT_FALSE(file_exists("settings.txt"));
    // The arrow held through it all waits for its release on the title.
    EXPECT_TRUE(menu_left_latch);
    frames(30);
    EXPECT_EQ(menu_selection, 0);
}

// Letting go is no action: a key released during the beat is released.
TEST_F(DeathBeat, AKeyLetGoDuringTheBeatIsLetGo)
{
    push_key(SDL_KEYDOWN, SDLK_LEFT);
    frames(5);
    player.health = 0.0f;
    frames(1);
    push_key(SDL_KEYUP, SDLK_LEFT);
    frames(FALLEN_FRAMES);
    ASSERT_EQ(screen_mode, MODE_MENU);
    EXPECT_FALSE(input.key_left);
    EXPECT_FALSE(menu_left_latch);
    push_key(SDL_KEYDOWN, SDLK_LEFT);
    frames(1);
    EXPECT_EQ(menu_selection, 3) << "a new press turns the ring";
}

}  // namespace
