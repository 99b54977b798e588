#include "media/view.h"

#include <SDL.h>
#include <GL/gl.h>

#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif

ViewLayout view = {GAME_WIDTH, GAME_HEIGHT, 1, 0, 0};

// Above scale 1 the frame is drawn exactly as at scale 1, into the
// bottom-left 640 x 480 of the back buffer, then copied into this texture and
// drawn enlarged with nearest sampling. Drawing the game itself at a larger
// viewport would not do: its textures are sampled linearly and its lines are
// one pixel wide at any scale, so the picture would differ from the doubled
// scale-1 one. A power-of-two texture, as OpenGL 1.1 wants.
static GLuint enlarge_texture;
const int ENLARGE_TEXTURE_W = 1024;
const int ENLARGE_TEXTURE_H = 512;

int fit_scale(int w, int h)
{
    int scale = 1;
    while (scale < MAX_SCALE && GAME_WIDTH * (scale + 1) <= w && GAME_HEIGHT * (scale + 1) <= h)
        scale++;
    return scale;
}

ViewLayout layout_view(int window_w, int window_h, int wanted_scale)
{
    int scale = wanted_scale < 1 ? 1 : wanted_scale;
    int fit = fit_scale(window_w, window_h);
    if (scale > fit)
        scale = fit;
    ViewLayout layout;
    layout.window_w = window_w;
    layout.window_h = window_h;
    layout.scale = scale;
    // A window smaller than the picture shows its middle.
    layout.left = (window_w - GAME_WIDTH * scale) / 2;
    layout.top = (window_h - GAME_HEIGHT * scale) / 2;
    return layout;
}

static int floor_div(int a, int b)
{
    int q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

void window_to_game(const ViewLayout &layout, int wx, int wy, int32_t &gx, int32_t &gy)
{
    gx = floor_div(wx - layout.left, layout.scale);
    gy = floor_div(wy - layout.top, layout.scale);
}

// The GL window coordinates of the picture's bottom-left corner.
static int picture_bottom(const ViewLayout &layout)
{
    return layout.window_h - layout.top - GAME_HEIGHT * layout.scale;
}

// Where the game's own 640 x 480 drawing lands: in place at scale 1, in the
// bottom-left corner when it is to be enlarged.
static void drawing_origin(int &x, int &y)
{
    if (view.scale == 1) {
        x = view.left;
        y = picture_bottom(view);
    } else {
        x = 0;
        y = 0;
    }
}

void apply_view(const ViewLayout &layout)
{
    view = layout;
    int x = 0, y = 0;
    drawing_origin(x, y);
    glViewport(x, y, GAME_WIDTH, GAME_HEIGHT);
    if (view.scale > 1 && (enlarge_texture == 0 || !glIsTexture(enlarge_texture))) {
        glGenTextures(1, &enlarge_texture);
        glBindTexture(GL_TEXTURE_2D, enlarge_texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, ENLARGE_TEXTURE_W, ENLARGE_TEXTURE_H, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, NULL);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
}

void forget_view_texture(void)
{
    enlarge_texture = 0;
}

void scissor_game_rect(int x, int y, int w, int h)
{
    int ox = 0, oy = 0;
    drawing_origin(ox, oy);
    glScissor(x + ox, y + oy, w, h);
}

// Clears the parts of the window around the picture (GL coordinates).
static void clear_bars(void)
{
    int x0 = view.left, y0 = picture_bottom(view);
    int x1 = x0 + GAME_WIDTH * view.scale, y1 = y0 + GAME_HEIGHT * view.scale;
    int w = view.window_w, h = view.window_h;
    const int bars[4][4] = {
        {0, 0, x0, h},              // left
        {x1, 0, w - x1, h},         // right
        {x0, 0, x1 - x0, y0},       // below
        {x0, y1, x1 - x0, h - y1},  // above
    };
    glPushAttrib(GL_SCISSOR_BIT | GL_ENABLE_BIT);
    glEnable(GL_SCISSOR_TEST);
    for (const auto &bar : bars) {
        if (bar[2] <= 0 || bar[3] <= 0)
            continue;
        glScissor(bar[0], bar[1], bar[2], bar[3]);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glPopAttrib();
}

static void enlarge_picture(void)
{
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Window pixels, origin at the bottom-left, as glViewport counts them.
    glOrtho(0.0, (double)view.window_w, 0.0, (double)view.window_h, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    glBindTexture(GL_TEXTURE_2D, enlarge_texture);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, GAME_WIDTH, GAME_HEIGHT);
    glViewport(0, 0, view.window_w, view.window_h);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // Whole window pixels and whole-scale texels: every window pixel's centre
    // falls strictly inside one texel, so nearest sampling repeats each game
    // pixel scale x scale times, with nothing blended.
    float s = (float)GAME_WIDTH / (float)ENLARGE_TEXTURE_W;
    float t = (float)GAME_HEIGHT / (float)ENLARGE_TEXTURE_H;
    float x0 = (float)view.left, y0 = (float)picture_bottom(view);
    float x1 = x0 + (float)(GAME_WIDTH * view.scale), y1 = y0 + (float)(GAME_HEIGHT * view.scale);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(x0, y0);
    glTexCoord2f(s, 0.0f);
    glVertex2f(x1, y0);
    glTexCoord2f(s, t);
    glVertex2f(x1, y1);
    glTexCoord2f(0.0f, t);
    glVertex2f(x0, y1);
    glEnd();

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
    // The game drew into the bottom-left corner, which may lie outside the
    // enlarged picture: the bars are cleared after it.
    clear_bars();
}

void present_frame(void)
{
    if (view.scale > 1)
        enlarge_picture();
    else if (view.left != 0 || view.top != 0 || view.window_w != GAME_WIDTH ||
             view.window_h != GAME_HEIGHT)
        clear_bars();
    SDL_GL_SwapBuffers();
}
