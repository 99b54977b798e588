// Keyboard and mouse events turned into held flags and immediate actions.
#pragma once
#include <SDL.h>

int handle_events(void);
int key_pressed(SDLKey key);
int key_released(SDLKey key);
int mouse_pressed(const SDL_MouseButtonEvent &event);
