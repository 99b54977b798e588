// The window and what lives as long as it: what it is asked to be, the
// desktop it opened on, the mode and the view in use, how frames are made
// and checked, and what the game made in its GL context. One value with one
// instance, as the world and the session; the game's names for its parts
// are references bound once to its members.
#pragma once
#include <SDL.h>
#include <cstdint>

#include "media/offscreen.h"
#include "media/texel_program.h"
#include "media/view.h"

// What init_video opens: a window at window_scale times 640 x 480 (0: the
// largest scale that fits the desktop, less room for its panels), or, with
// fullscreen set, the whole screen with the picture at fullscreen_scale (0:
// the largest that fits). WindowWish() is the plain 640 x 480 window.
struct WindowWish {
    int window_scale = 1;
    // Set when window_scale is only remembered (settings.txt): it is then
    // lowered to what fits this desktop, which may be smaller than the one
    // it was chosen on.
    bool window_scale_fits_desktop = false;
    bool fullscreen = false;
    int fullscreen_scale = 0;

    bool operator==(const WindowWish &o) const
    {
        return window_scale == o.window_scale &&
               window_scale_fits_desktop == o.window_scale_fits_desktop &&
               fullscreen == o.fullscreen && fullscreen_scale == o.fullscreen_scale;
    }
};

// Whether QUARNEL_PLAIN_DRAW asks for plain drawing (media/frame_check.h).
bool plain_drawing_asked(void);

// The switches of media/frame_check.h; FrameChecks() is as at start-up.
struct FrameChecks {
    bool plain_drawing = plain_drawing_asked();
    bool hash_frames = false;
    uint64_t presented_frame_hash = 0;
};

// A mode SDL was asked to set: the window's size, whether it is the whole
// screen, and the picture's wanted scale (lowered to what fits).
struct WindowMode {
    int w = 0, h = 0;
    bool full = false;
    int scale = 0;
};

// What the game makes in a GL context, which a new context loses:
// MadeInContext() is a context where nothing is made yet.
struct MadeInContext {
    // The texture an enlarged picture drawn in the window is copied into.
    uint32_t enlarge_texture = 0;
    OffscreenPicture offscreen;
    TexelProgram texel_program;
};

struct GameWindow {
    WindowWish wish;
    // The desktop's size as it was before the game opened its window: SDL
    // reports it only before the first mode is set, so it is read once.
    bool desktop_known = false;
    int desktop_w = GAME_WIDTH, desktop_h = GAME_HEIGHT;
    // The window SDL made (null when even the mode before a failed change
    // could not be set again), the mode it was set with, and the layout
    // the picture is shown in.
    SDL_Surface *screen = nullptr;
    WindowMode mode;
    ViewLayout view = {GAME_WIDTH, GAME_HEIGHT, 1, 0, 0, GAME_WIDTH, GAME_HEIGHT};
    // Whether the window has a depth buffer for the game's own drawing. SDL
    // keeps a window, and the depth buffer it was made with, through
    // changes of size; a window made to show an enlarged picture has none.
    bool has_depth = true;
    // Whether this frame is drawn into the off-screen picture.
    bool drawing_offscreen = false;
    FrameChecks checks;
    // Counts the GL contexts that replaced the first one. Each time, the
    // textures are loaded again under new names: copies kept elsewhere must
    // be refreshed.
    int gl_context_serial = 0;
    MadeInContext made;
};

extern GameWindow game_window;

inline constexpr SDL_Surface *&screen = game_window.screen;
inline constexpr int &window_scale = game_window.wish.window_scale;
inline constexpr bool &window_scale_fits_desktop = game_window.wish.window_scale_fits_desktop;
inline constexpr bool &fullscreen = game_window.wish.fullscreen;
inline constexpr int &fullscreen_scale = game_window.wish.fullscreen_scale;
inline constexpr int &desktop_w = game_window.desktop_w;
inline constexpr int &desktop_h = game_window.desktop_h;
inline constexpr ViewLayout &view = game_window.view;
inline constexpr int &gl_context_serial = game_window.gl_context_serial;
inline constexpr bool &plain_drawing = game_window.checks.plain_drawing;
inline constexpr bool &hash_frames = game_window.checks.hash_frames;
inline constexpr uint64_t &presented_frame_hash = game_window.checks.presented_frame_hash;
