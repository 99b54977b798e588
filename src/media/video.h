// The window and the fixed OpenGL state every picture is drawn with.
#pragma once
#include <SDL.h>

extern SDL_Surface *screen;

// What init_video opens: a window at window_scale times 640 x 480 (0: the
// largest scale that fits the desktop, less room for its panels), or, with
// fullscreen set, the whole screen with the picture at fullscreen_scale (0:
// the largest that fits). The defaults give the plain 640 x 480 window.
extern int window_scale;
// Set when window_scale is only remembered (settings.txt): it is then lowered
// to what fits this desktop, which may be smaller than the one it was chosen on.
extern bool window_scale_fits_desktop;
extern bool fullscreen;
extern int fullscreen_scale;
// Counts the GL contexts that replaced the first one. Each time, the
// textures are loaded again under new names: copies kept elsewhere must be
// refreshed.
extern int gl_context_serial;
// The desktop's size as it was before the game opened its window.
extern int desktop_w, desktop_h;

// Room left on the desktop for panels and the window's frame when the game
// chooses its own window scale.
const int DESKTOP_MARGIN_W = 64;
const int DESKTOP_MARGIN_H = 96;
// The window scale chosen for a desktop of this size: 1 to MAX_SCALE.
int auto_window_scale(int desk_w, int desk_h);
// The window scale opened for a wish (0: choose), as described above.
int window_scale_for(int wanted, bool fit_desktop, int desk_w, int desk_h);

// Opens the window as asked above and sets the GL state; -1 after its own line.
int init_video(void);
// Sets the video mode again after window_scale, fullscreen or
// fullscreen_scale changed, and the GL state with it. 0, or -1 after its own
// line when that mode could not be set: the mode before is set again, and
// screen is null when even that failed.
int reset_video_mode(void);
// The player resized the window to w x h: the picture is shown at the
// largest whole scale that fits. Results as reset_video_mode.
int resize_window(int w, int h);
