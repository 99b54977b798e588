#include "app/events.h"

#include <cstring>
#include <string>

#include "app/demo.h"
#include "app/platform.h"
#include "app/settings.h"
#include "app/window_keys.h"
#include "core/books.h"
#include "core/session.h"
#include "core/world.h"
#include "media/sounds.h"
#include "media/textures.h"
#include "objects/save_file.h"
#include "rooms/editor.h"
#include "rooms/room.h"
#include "screens/menu.h"
#include "screens/options_screen.h"
#include "screens/pause_screen.h"

// F6: the room, then the game. A room that could not be saved is what the
// message line goes on telling, not the game's "game saved" after it.
static void save_room_and_game(void)
{
    if (save_room() == 0) {
        save_game();
        return;
    }
    std::string room_failed = message_text;
    save_game();
    show_message(room_failed.c_str());
}

static void start_casting(void)
{
    input.key_cast = true;
    sound_flame_if_casting();
}

static void stop_casting(void)
{
    input.key_cast = false;
    silence_flame();
}

// The play keys are the player's own (settings.txt, the options screen).
static void act_on_play_key(PlayAction action)
{
    switch (action) {
    case ACTION_LEFT: input.key_left = true; break;
    case ACTION_RIGHT: input.key_right = true; break;
    case ACTION_UP: input.key_up = true; break;
    case ACTION_DOWN: input.key_down = true; break;
    case ACTION_CAST: start_casting(); break;
    case ACTION_BOOK_1:
    case ACTION_BOOK_2:
    case ACTION_BOOK_3:
    case ACTION_BOOK_4:
    case ACTION_BOOK_5: player.slot = action - ACTION_BOOK_1; break;
    default: break;
    }
}

static void let_go_of_play_key(PlayAction action)
{
    switch (action) {
    case ACTION_LEFT: input.key_left = false; break;
    case ACTION_RIGHT: input.key_right = false; break;
    case ACTION_UP: input.key_up = false; break;
    case ACTION_DOWN: input.key_down = false; break;
    case ACTION_CAST: stop_casting(); break;
    default: break;
    }
}

// The options screen takes every key but the desktop's; what it changed is
// kept, and what it asks of the desktop runs as that key would.
static int pass_to_options_screen(SDLKey key)
{
    OptionsOutcome outcome = options_key_pressed(key);
    if (outcome.changed)
        save_settings();
    if (outcome.desktop_key == 0)
        return 0;
    SDL_Event e;
    memset(&e, 0, sizeof e);
    e.type = e.key.type = SDL_KEYDOWN;
    e.key.keysym.sym = (SDLKey)outcome.desktop_key;
    return window_key_event(e) < 0 ? -1 : 0;
}

int key_pressed(SDLKey key)
{
    if (screen_mode == MODE_OPTIONS)
        return pass_to_options_screen(key);
    switch (key) {
    case SDLK_RETURN: input.key_enter = true; return 0;
    case SDLK_ESCAPE: input.key_escape = true; return 0;
    case SDLK_F3: editor_on = !editor_on; return 0;
    case SDLK_F5: load_textures(); return 0;
    case SDLK_F6: save_room_and_game(); return 0;
    case SDLK_o:
        if (screen_mode == MODE_MENU)
            open_options();
        return 0;
    default: break;
    }
    act_on_play_key(action_of_key(play_options.keys, key));
    return 0;
}

int key_released(SDLKey key)
{
    switch (key) {
    case SDLK_RETURN: input.key_enter = false; break;
    case SDLK_ESCAPE: input.key_escape = false; break;
    default: let_go_of_play_key(action_of_key(play_options.keys, key)); break;
    }
    return 0;
}

void release_held_keys(void)
{
    stop_casting();
    clear_key_flags();
}

// The wheel never takes the tile below 0; there is no upper bound.
static void step_editor_tile(int step)
{
    int32_t next = editor_tile + step;
    editor_tile = next > 0 ? next : 0;
}

int mouse_pressed(const SDL_MouseButtonEvent &event)
{
    input.mouse_x = event.x;
    input.mouse_y = event.y;
    switch (event.button) {
    case SDL_BUTTON_LEFT: input.mouse_left = true; break;
    case SDL_BUTTON_MIDDLE: input.mouse_middle = true; break;
    case SDL_BUTTON_RIGHT: input.mouse_right = true; break;
    case SDL_BUTTON_WHEELUP: step_editor_tile(1); break;
    case SDL_BUTTON_WHEELDOWN: step_editor_tile(-1); break;
    default: break;
    }
    return 0;
}

static void mouse_released(const SDL_MouseButtonEvent &event)
{
    input.mouse_x = event.x;
    input.mouse_y = event.y;
    switch (event.button) {
    case SDL_BUTTON_LEFT: input.mouse_left = false; break;
    case SDL_BUTTON_MIDDLE: input.mouse_middle = false; break;
    case SDL_BUTTON_RIGHT: input.mouse_right = false; break;
    default: break;
    }
}

// During the beat after a death every key falls on nothing, and while the
// title asks before a new game any key but Return answers no.
static bool key_falls_on_nothing(const SDL_Event &event)
{
    if (event.type != SDL_KEYDOWN)
        return false;
    if (screen_mode == MODE_FALLEN)
        return true;
    if (screen_mode == MODE_MENU && menu_question_frames > 0 && event.key.keysym.sym != SDLK_RETURN) {
        cancel_new_game_question();
        return true;
    }
    return false;
}

// Pausing and resuming. While paused only the resume keys and Escape act;
// a key let go is still let go, so that no flag outlives its key.
static bool pause_takes_event(const SDL_Event &event)
{
    if (window_focus_lost(event)) {
        if (screen_mode == MODE_PLAY)
            pause_play();
        return true;
    }
    if (event.type != SDL_KEYDOWN)
        return false;
    SDLKey key = event.key.keysym.sym;
    bool pause_key = action_of_key(play_options.keys, key) == ACTION_PAUSE;
    if (screen_mode == MODE_PLAY && pause_key) {
        pause_play();
        return true;
    }
    if (screen_mode != MODE_PAUSED)
        return false;
    if (pause_key || key == SDLK_RETURN)
        resume_play();
    return key != SDLK_ESCAPE;
}

int handle_events(void)
{
    SDL_Event event;
    // From the live queue, or from a demo while one plays.
    while (demo_poll_event(&event) == 1) {
        if (key_falls_on_nothing(event))
            continue;
        // A key the options screen waits for is its own, even m or F11: it
        // is refused there with a line rather than acted on.
        bool for_options = event.type == SDL_KEYDOWN && options_wait_for_key();
        int result = for_options ? 0 : window_key_event(event);
        if (result != 0) {
            if (result < 0)
                return -1;
            continue;
        }
        if (pause_takes_event(event))
            continue;
        switch (event.type) {
        case SDL_KEYDOWN: result = key_pressed(event.key.keysym.sym); break;
        case SDL_KEYUP: result = key_released(event.key.keysym.sym); break;
        case SDL_MOUSEMOTION:
            input.mouse_x = event.motion.x;
            input.mouse_y = event.motion.y;
            break;
        case SDL_MOUSEBUTTONDOWN: result = mouse_pressed(event.button); break;
        case SDL_MOUSEBUTTONUP: mouse_released(event.button); break;
        case SDL_QUIT: running = false; break;
        default: break;
        }
        if (result < 0)
            return -1;
    }
    return 0;
}
