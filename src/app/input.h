// Keyboard and mouse events turned into held flags and immediate actions.
#pragma once
#include <SDL.h>
#include <cstdint>

struct InputState {
    bool key_left;
    bool key_right;
    bool key_up;
    bool key_down;
    bool key_cast;
    bool key_enter;
    bool key_escape;
    int32_t mouse_x, mouse_y;
    bool mouse_left, mouse_right, mouse_middle;
};

extern InputState input;

void clear_key_flags(void);
int handle_events(void);
int key_pressed(SDLKey key);
int key_released(SDLKey key);
int mouse_pressed(const SDL_MouseButtonEvent &event);
