// The window's own keys and changes: its scale and fullscreen (F9-F11),
// resizing, mute (M), the gamepad, and the settings file that remembers them.
#pragma once
#include <SDL.h>

#include "app/options.h"

// Before start-up: reads settings.txt and puts the options over it.
void prepare_window(const Options &options);

// The events the game's keyboard table does not know: M, F9, F10, F11, the
// window being resized, the gamepad. 1 when the event was one of these, 0
// when it is the keyboard table's, -1 when no video mode could be set.
int window_key_event(const SDL_Event &event);
// Mouse events come in window pixels; this puts them in game pixels, as the
// game and a demo keep them. A position left of or above an enlarged picture
// becomes 65535, far off it, so that it never lands on a cell.
void event_to_game_pixels(SDL_Event &event);
