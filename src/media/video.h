// Opening the window and setting its mode, and the fixed OpenGL state every
// picture is drawn with. What it opens and what it holds is the window's
// value (media/game_window.h: screen, window_scale, fullscreen, ...).
#pragma once
#include <SDL.h>

#include "media/game_window.h"

// Room left on the desktop for panels and the window's frame when the game
// chooses its own window scale.
const int DESKTOP_MARGIN_W = 64;
const int DESKTOP_MARGIN_H = 96;
// The window scale chosen for a desktop of this size: 1 to MAX_SCALE.
int auto_window_scale(int desk_w, int desk_h);
// The window scale opened for a wish (0: choose), as described above.
int window_scale_for(int wanted, bool fit_desktop, int desk_w, int desk_h);

// Opens the window as asked (WindowWish) and sets the GL state; -1 after its
// own line.
int init_video(void);
// Sets the video mode again after window_scale, fullscreen or
// fullscreen_scale changed, and the GL state with it. 0, or -1 after its own
// line when that mode could not be set: the mode before is set again, and
// screen is null when even that failed.
int reset_video_mode(void);
// The player resized the window to w x h: the picture is shown at the
// largest whole scale that fits. Results as reset_video_mode.
int resize_window(int w, int h);
