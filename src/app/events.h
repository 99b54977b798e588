// Keyboard and mouse events turned into held flags and immediate actions.
#pragma once
#include <SDL.h>

int handle_events(void);
int key_pressed(SDLKey key);
int key_released(SDLKey key);
int mouse_pressed(const SDL_MouseButtonEvent &event);
// Lets go of every held key and stops the flame, as releasing them would.
void release_held_keys(void);
