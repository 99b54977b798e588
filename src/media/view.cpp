#include "media/view.h"

#include <SDL.h>
#include <GL/gl.h>
#include <algorithm>

#include "media/frame_check.h"
#include "media/offscreen.h"
#include "media/texel_program.h"
#include "media/textures.h"
#include "media/game_window.h"

// The frame is drawn at 640 x 480 exactly as at scale 1 and shown from a
// texture, enlarged or reduced, with nearest sampling. Drawing the game
// itself at a larger viewport would not do: its textures are sampled
// linearly and its lines are one pixel wide at any scale, so the picture
// would differ from the doubled scale-1 one.
//
// Whenever the picture is not shown in place, it is drawn into the
// off-screen picture (media/offscreen.h), whose pixels come out as the
// window's would, and shown straight from its texture. The plain way
// (media/frame_check.h), and a driver without that picture, draw the frame
// in the top-left of the back buffer and copy it into enlarge_texture: the
// top-left, because there the frame lies in llvmpipe's memory as at scale 1
// (rows top first), and comes out the same; in the bottom-left a few pixels
// of many frames took another level.
static constexpr uint32_t &enlarge_texture = game_window.made.enlarge_texture;
static constexpr bool &drawing_offscreen = game_window.drawing_offscreen;

int fit_scale(int w, int h)
{
    int scale = 1;
    while (scale < MAX_SCALE && GAME_WIDTH * (scale + 1) <= w && GAME_HEIGHT * (scale + 1) <= h)
        scale++;
    return scale;
}

// The largest size of the picture's shape that fits in w x h, at least 1 x 1.
static void reduced_size(int w, int h, int &shown_w, int &shown_h)
{
    if (w * GAME_HEIGHT <= h * GAME_WIDTH) {
        shown_w = w;
        shown_h = w * GAME_HEIGHT / GAME_WIDTH;
    } else {
        shown_h = h;
        shown_w = h * GAME_WIDTH / GAME_HEIGHT;
    }
    shown_w = shown_w < 1 ? 1 : shown_w;
    shown_h = shown_h < 1 ? 1 : shown_h;
}

static void centre(ViewLayout &layout)
{
    layout.left = (layout.window_w - layout.shown_w) / 2;
    layout.top = (layout.window_h - layout.shown_h) / 2;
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
    layout.shown_w = GAME_WIDTH * scale;
    layout.shown_h = GAME_HEIGHT * scale;
    if (window_w < GAME_WIDTH || window_h < GAME_HEIGHT)
        reduced_size(window_w, window_h, layout.shown_w, layout.shown_h);
    centre(layout);
    return layout;
}

static int floor_div(int a, int b)
{
    int q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The window pixel's centre, (2 w + 1) / 2, scaled into the picture: the
// game pixel that nearest sampling shows there, at any size.
static int32_t to_game(int w, int shown, int game)
{
    return floor_div((2 * w + 1) * game, 2 * shown);
}

void window_to_game(const ViewLayout &layout, int wx, int wy, int32_t &gx, int32_t &gy)
{
    gx = to_game(wx - layout.left, layout.shown_w, GAME_WIDTH);
    gy = to_game(wy - layout.top, layout.shown_h, GAME_HEIGHT);
}

static bool reduced(const ViewLayout &layout)
{
    return layout.shown_w < GAME_WIDTH || layout.shown_h < GAME_HEIGHT;
}

// The GL window coordinates of the picture's bottom-left corner.
static int picture_bottom(const ViewLayout &layout)
{
    return layout.window_h - layout.top - layout.shown_h;
}

// Where the game's own 640 x 480 drawing lands: in place at scale 1, in the
// top-left corner of the back buffer or at the off-screen picture's origin
// when it is to be shown at another size.
static void drawing_origin(int &x, int &y)
{
    x = 0;
    y = 0;
    if (drawing_offscreen)
        return;
    if (view.scale == 1) {
        x = view.left;
        y = picture_bottom(view);
    } else {
        y = view.window_h - GAME_HEIGHT;
    }
}

// Copies the frame drawn in the back buffer into the enlargement's texture.
static void copy_frame(void)
{
    glBindTexture(GL_TEXTURE_2D, enlarge_texture);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, view.window_h - GAME_HEIGHT, GAME_WIDTH, GAME_HEIGHT);
}

bool shown_from_offscreen(const ViewLayout &layout)
{
    return reduced(layout) || (layout.scale > 1 && !plain_drawing);
}

// Whether the next frame goes to the off-screen picture: whenever it is
// shown from there, and at scale 1 in a window without a depth buffer.
static bool wants_offscreen(void)
{
    return shown_from_offscreen(view) || (!game_window.has_depth && !plain_drawing);
}

// Chooses where the next frame is drawn and sends the drawing there.
static void draw_into_picture(void)
{
    drawing_offscreen = wants_offscreen() && offscreen_ready();
    draw_offscreen(drawing_offscreen);
    int x = 0, y = 0;
    drawing_origin(x, y);
    glViewport(x, y, GAME_WIDTH, GAME_HEIGHT);
}

static void make_enlarge_texture(void)
{
    if (enlarge_texture != 0 && glIsTexture(enlarge_texture))
        return;
    enlarge_texture = make_blank_texture(GL_RGBA8, GL_RGBA, PICTURE_TEXTURE_W, PICTURE_TEXTURE_H);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void apply_view(const ViewLayout &layout)
{
    view = layout;
    int depth_bits = 0;
    bool asked = SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth_bits) == 0;
    game_window.has_depth = !asked || depth_bits > 0;
    // Without framebuffer objects a small window shows the picture's middle.
    if (reduced(view) && !offscreen_ready()) {
        view.shown_w = GAME_WIDTH;
        view.shown_h = GAME_HEIGHT;
        centre(view);
    }
    if (view.scale > 1)
        make_enlarge_texture();
    draw_into_picture();
}

void begin_frame(void)
{
    draw_into_picture();
    glClear(GL_COLOR_BUFFER_BIT);
}

// The off-screen picture's rows run top first: a rectangle's GL rows there
// are counted from the picture's top.
static int target_row(int y, int h)
{
    return drawing_offscreen ? GAME_HEIGHT - y - h : y;
}

void scissor_game_rect(int x, int y, int w, int h)
{
    int ox = 0, oy = 0;
    drawing_origin(ox, oy);
    glScissor(x + ox, target_row(y, h) + oy, w, h);
}

void read_game_rect(int x, int y, int w, int h, uint8_t *rgba)
{
    int ox = 0, oy = 0;
    drawing_origin(ox, oy);
    glReadPixels(x + ox, target_row(y, h) + oy, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    if (!drawing_offscreen)
        return;
    size_t row = 4 * (size_t)w;
    for (int r = 0; r < h / 2; r++)
        std::swap_ranges(rgba + row * r, rgba + row * (r + 1), rgba + row * (h - 1 - r));
}

bool copy_game_rect(uint32_t texture, int x, int y, int w, int h)
{
    int ox = 0, oy = 0;
    drawing_origin(ox, oy);
    glBindTexture(GL_TEXTURE_2D, texture);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x + ox, target_row(y, h) + oy, w, h);
    return drawing_offscreen;
}

// Whether the picture covers every pixel of the window.
static bool picture_fills_window(void)
{
    return view.left == 0 && view.top == 0 && view.shown_w == view.window_w &&
           view.shown_h == view.window_h;
}

// Clears the parts of the window around the picture (GL coordinates).
static void clear_bars(void)
{
    int x0 = view.left, y0 = picture_bottom(view);
    int x1 = x0 + view.shown_w, y1 = y0 + view.shown_h;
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

// Draws the picture held in the first 640 x 480 texels of texture (its top
// row first, or its bottom row first) over the picture's place in the
// window, with nearest sampling.
static void show_picture(GLuint texture, bool top_row_first)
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

    glBindTexture(GL_TEXTURE_2D, texture);
    glViewport(0, 0, view.window_w, view.window_h);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    if (texel_program_ready())
        use_texel_program(true);
    // Whole window pixels and whole-scale texels: when enlarged, every window
    // pixel's centre falls strictly inside one texel, so nearest sampling
    // repeats each game pixel scale x scale times, with nothing blended.
    float s = (float)GAME_WIDTH / (float)PICTURE_TEXTURE_W;
    float t = (float)GAME_HEIGHT / (float)PICTURE_TEXTURE_H;
    float t_bottom = top_row_first ? t : 0.0f, t_top = top_row_first ? 0.0f : t;
    float x0 = (float)view.left, y0 = (float)picture_bottom(view);
    float x1 = x0 + (float)view.shown_w, y1 = y0 + (float)view.shown_h;
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, t_bottom);
    glVertex2f(x0, y0);
    glTexCoord2f(s, t_bottom);
    glVertex2f(x1, y0);
    glTexCoord2f(s, t_top);
    glVertex2f(x1, y1);
    glTexCoord2f(0.0f, t_top);
    glVertex2f(x0, y1);
    glEnd();
    use_texel_program(false);

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

void present_frame(void)
{
    // Once the picture is out of the window's way, one whole clear, which
    // llvmpipe does without shading a pixel, unlike the bars' scissored ones;
    // none where the picture covers the window (fullscreen, a window at a
    // whole scale), which saves llvmpipe writing every pixel twice.
    if (drawing_offscreen) {
        draw_offscreen(false);
        if (!picture_fills_window())
            glClear(GL_COLOR_BUFFER_BIT);
        show_picture(offscreen_texture(), true);
    } else if (view.scale > 1 && !plain_drawing) {
        copy_frame();
        glClear(GL_COLOR_BUFFER_BIT);
        show_picture(enlarge_texture, false);
    } else {
        if (view.scale > 1) {
            copy_frame();
            show_picture(enlarge_texture, false);
        }
        // An enlarged picture was drawn in the top-left corner, which may
        // lie outside the picture's place: the bars are cleared after it.
        if (view.scale > 1 || view.left != 0 || view.top != 0 || view.window_w != GAME_WIDTH ||
            view.window_h != GAME_HEIGHT)
            clear_bars();
    }
    hash_presented_frame();
    SDL_GL_SwapBuffers();
}
