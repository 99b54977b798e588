#include "media/video.h"

#include <GL/gl.h>
#include <cstdio>

#include "media/frame_check.h"
#include "media/textures.h"
#include "media/view.h"

GameWindow game_window;

int auto_window_scale(int desk_w, int desk_h)
{
    return fit_scale(desk_w - DESKTOP_MARGIN_W, desk_h - DESKTOP_MARGIN_H);
}

int window_scale_for(int wanted, bool fit_desktop, int desk_w, int desk_h)
{
    int fit = auto_window_scale(desk_w, desk_h);
    if (wanted <= 0 || (fit_desktop && wanted > fit))
        return fit;
    return wanted;
}

// Before the first mode is set SDL reports the desktop's own mode; later it
// reports the game's, so it is read once.
static void read_desktop_size(void)
{
    if (game_window.desktop_known)
        return;
    game_window.desktop_known = true;
    const SDL_VideoInfo *info = SDL_GetVideoInfo();
    if (info != NULL && info->current_w > 0 && info->current_h > 0) {
        desktop_w = info->current_w;
        desktop_h = info->current_h;
    }
}

static void set_fixed_gl_state(void)
{
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Only where skip_transparent_texels turns the test on.
    glAlphaFunc(GL_GREATER, 0.0f);
    // One unit per game pixel, origin at the top-left, y growing downwards,
    // whatever the window's size: apply_view places and scales the picture.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, (double)GAME_WIDTH, (double)GAME_HEIGHT, 0.0, 0.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

static Uint32 mode_flags(bool full)
{
    Uint32 flags = SDL_HWSURFACE | SDL_OPENGL | SDL_DOUBLEBUF;
    return flags | (full ? SDL_FULLSCREEN : SDL_RESIZABLE);
}

static WindowMode asked_mode(void)
{
    WindowMode m;
    m.full = fullscreen;
    if (fullscreen) {
        m.w = desktop_w;
        m.h = desktop_h;
        m.scale = fullscreen_scale > 0 ? fullscreen_scale : MAX_SCALE;
        // The window is then only the picture, which SDL centres on a black
        // screen: the bars cost nothing per frame, where the whole screen's
        // window had llvmpipe clear them and the X server copy them in every
        // frame. The plain way keeps the whole screen, to compare with.
        int fit = fit_scale(desktop_w, desktop_h);
        m.scale = m.scale < fit ? m.scale : fit;
        if (!plain_drawing && GAME_WIDTH * m.scale <= desktop_w && GAME_HEIGHT * m.scale <= desktop_h) {
            m.w = GAME_WIDTH * m.scale;
            m.h = GAME_HEIGHT * m.scale;
        }
    } else {
        m.scale = window_scale_for(window_scale, window_scale_fits_desktop, desktop_w, desktop_h);
        m.w = GAME_WIDTH * m.scale;
        m.h = GAME_HEIGHT * m.scale;
    }
    return m;
}

// 0, or -1 when SDL could not set the mode.
static int set_mode(const WindowMode &m)
{
    // Some systems make a new GL context with every mode; its textures are
    // then gone, and the ones loaded before must be loaded again.
    bool had_textures = tex_font != 0;
    // A window made to show the off-screen picture has no depth buffer, and
    // llvmpipe then copies the picture in by its fast path. The game's own
    // drawing has one wherever it lands, for its pixels (media/view.cpp).
    bool only_shows = shown_from_offscreen(layout_view(m.w, m.h, m.scale));
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, only_shows ? 0 : 16);
    SDL_Surface *surface = SDL_SetVideoMode(m.w, m.h, 32, mode_flags(m.full));
    if (surface == NULL) {
        fprintf(stderr, "Failed to set video mode: %s\n", SDL_GetError());
        return -1;
    }
    screen = surface;
    game_window.mode = m;
    bool new_context = had_textures && !glIsTexture(tex_font);
    set_fixed_gl_state();
    if (new_context) {
        gl_context_serial++;
        game_window.made = MadeInContext();
        // A picture that fails now keeps the name it had, which draws
        // nothing in the new context; the game goes on, as after F5.
        load_textures();
    }
    apply_view(layout_view(screen->w, screen->h, m.scale));
    return 0;
}

int init_video(void)
{
    SDL_WM_SetCaption("Quarnel", "");
    SDL_ShowCursor(SDL_DISABLE);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    read_desktop_size();
    return set_mode(asked_mode());
}

// A mode that cannot be set (a fullscreen size the screen refuses, say)
// falls back to the one before it, so the game goes on as it was.
static int change_mode(const WindowMode &m)
{
    WindowMode before = game_window.mode;
    if (set_mode(m) == 0) {
        // The GL driver learns the window's new size at a buffer swap; a frame
        // drawn before that one lands in buffers of the old size and is lost.
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapBuffers();
        return 0;
    }
    if (before.w == 0 || set_mode(before) < 0)
        screen = NULL;
    return -1;
}

int reset_video_mode(void)
{
    return change_mode(asked_mode());
}

int resize_window(int w, int h)
{
    if (fullscreen || w <= 0 || h <= 0 || (w == game_window.mode.w && h == game_window.mode.h))
        return 0;
    WindowMode m = {w, h, false, MAX_SCALE};
    return change_mode(m);
}
