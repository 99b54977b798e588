#include "gl/gl_fixture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <GL/gl.h>
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>

#include "app/start_and_frame.h"
#include "core/session.h"
#include "media/textures.h"
#include "media/video.h"
#include "sim/sim_fixture.h"

void PrintTo(const Rgba &c, std::ostream *os)
{
    *os << "rgba(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

Rgba Picture::at(int x, int y) const
{
    const uint8_t *p = &rgba[((size_t)y * width + x) * 4];
    return Rgba{p[0], p[1], p[2], p[3]};
}

int Picture::count(const PixelRect &rect, Rgba colour, int tolerance, bool check_alpha) const
{
    int n = 0;
    for (int y = std::max(rect.y0, 0); y < std::min(rect.y1, height); y++) {
        for (int x = std::max(rect.x0, 0); x < std::min(rect.x1, width); x++) {
            Rgba c = at(x, y);
            if (std::abs(c.r - colour.r) <= tolerance && std::abs(c.g - colour.g) <= tolerance &&
                std::abs(c.b - colour.b) <= tolerance &&
                (!check_alpha || std::abs(c.a - colour.a) <= tolerance))
                n++;
        }
    }
    return n;
}

int Picture::count_lit(const PixelRect &rect) const
{
    int area = std::max(0, std::min(rect.x1, width) - std::max(rect.x0, 0)) *
               std::max(0, std::min(rect.y1, height) - std::max(rect.y0, 0));
    return area - count(rect, Rgba{0, 0, 0, 0});
}

int Picture::count_differing(const Picture &other, const PixelRect &rect) const
{
    int n = 0;
    for (int y = std::max(rect.y0, 0); y < std::min({rect.y1, height, other.height}); y++) {
        for (int x = std::max(rect.x0, 0); x < std::min({rect.x1, width, other.width}); x++) {
            Rgba a = at(x, y), b = other.at(x, y);
            n += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    }
    return n;
}

void Picture::sample_linear(float s, float t, float out[4]) const
{
    // Texel centres sit at (i + 0.5) / size; the four nearest are blended
    // by distance, and indices past the edge repeat the edge texel.
    float u = s * width - 0.5f, v = t * height - 0.5f;
    int i0 = (int)std::floor(u), j0 = (int)std::floor(v);
    float a = u - i0, b = v - j0;
    auto clamp_x = [&](int i) { return std::min(std::max(i, 0), width - 1); };
    auto clamp_y = [&](int j) { return std::min(std::max(j, 0), height - 1); };
    Rgba c00 = at(clamp_x(i0), clamp_y(j0)), c10 = at(clamp_x(i0 + 1), clamp_y(j0));
    Rgba c01 = at(clamp_x(i0), clamp_y(j0 + 1)), c11 = at(clamp_x(i0 + 1), clamp_y(j0 + 1));
    const uint8_t *p00 = &c00.r, *p10 = &c10.r, *p01 = &c01.r, *p11 = &c11.r;
    for (int k = 0; k < 4; k++)
        out[k] = (1 - a) * (1 - b) * p00[k] + a * (1 - b) * p10[k] + (1 - a) * b * p01[k] +
                 a * b * p11[k];
}

bool load_picture(const std::string &path, Picture &picture, std::string *error)
{
    SDL_Surface *surface = IMG_Load(path.c_str());
    if (surface == NULL) {
        if (error)
            *error = "IMG_Load(" + path + "): " + SDL_GetError();
        return false;
    }
    SDL_LockSurface(surface);
    const SDL_PixelFormat *format = surface->format;
    int bpp = format->BytesPerPixel;
    bool keyed = (surface->flags & SDL_SRCCOLORKEY) != 0;
    picture.width = surface->w;
    picture.height = surface->h;
    picture.rgba.assign((size_t)surface->w * surface->h * 4, 0);
    for (int y = 0; y < surface->h; y++) {
        const uint8_t *row = (const uint8_t *)surface->pixels + (size_t)y * surface->pitch;
        for (int x = 0; x < surface->w; x++) {
            const uint8_t *p = row + (size_t)x * bpp;
            Uint32 value = 0;
            switch (bpp) {
            case 1: value = p[0]; break;
            case 2: value = *(const Uint16 *)p; break;
            case 3: value = p[0] | (p[1] << 8) | (p[2] << 16); break;
            default: value = *(const Uint32 *)p; break;
            }
            uint8_t *out = &picture.rgba[((size_t)y * surface->w + x) * 4];
            SDL_GetRGBA(value, surface->format, &out[0], &out[1], &out[2], &out[3]);
            if (keyed && value == format->colorkey)
                out[3] = 0;
        }
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return true;
}

// Start-up happens once per process; every later test reuses the window.
static bool gl_attempted = false;
static std::string gl_failure;

static std::string open_game_window()
{
    const char *display = getenv("DISPLAY");
    if (display == NULL || display[0] == '\0')
        return "DISPLAY is not set: gl tests need an X server "
               "(bash scripts/test.sh starts its own Xvfb)";
    // Pictures are found relative to the working directory, as in the game.
    WorkingFolder repository(QUARNEL_SOURCE_DIR);
    // Mesa writes its shader cache from a thread of its own, which may still
    // run when LeakSanitizer stops the process at exit; the sanitizer then
    // crashes instead of checking. The software renderer gains little from
    // the cache.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    if (SDL_Init(SDL_INIT_VIDEO) < 0)
        return std::string("SDL_Init(SDL_INIT_VIDEO) failed on DISPLAY=") + display + ": " +
               SDL_GetError();
    init_tables();
    if (init_video() < 0)
        return std::string("init_video failed: ") + SDL_GetError();
    if (load_textures() < 0)
        return "load_textures failed (see the line above)";
    return "";
}

// What a test asked of the window goes back to start-up: the plain 640 x 480
// window, its mode set again if a test changed it, and the frame checks as
// at start-up.
static void put_back_the_plain_window()
{
    game_window.checks = FrameChecks();
    bool plain = view.window_w == GAME_WIDTH && view.window_h == GAME_HEIGHT && view.scale == 1;
    if (game_window.wish == WindowWish() && plain)
        return;
    game_window.wish = WindowWish();
    // Should the mode bring a new GL context, its pictures come from the
    // repository's res/, whatever folder the test moved to.
    WorkingFolder repository(QUARNEL_SOURCE_DIR);
    ASSERT_EQ(reset_video_mode(), 0);
    ASSERT_EQ(view.scale, 1);
    ASSERT_EQ(screen->w, GAME_WIDTH);
}

void GlTest::SetUp()
{
    if (!gl_attempted) {
        gl_attempted = true;
        gl_failure = open_game_window();
    }
    ASSERT_EQ(gl_failure, "") << "cannot open the game's window";
    put_back_the_plain_window();
    reset_game_globals();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_SCISSOR_TEST);
    clear_frame();
}

static int keep_loaded(struct dl_phdr_info *info, size_t, void *)
{
    if (info->dlpi_name != NULL && info->dlpi_name[0] != '\0')
        dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD);
    return 0;
}

// Closing SDL's video unloads the GL driver, whose state kept for the
// process is never freed; LeakSanitizer's suppressions name that state by
// its library, which it could no longer name once unloaded. So every
// library loaded so far stays loaded.
static void keep_libraries_loaded()
{
    dl_iterate_phdr(keep_loaded, nullptr);
}

void GlTest::remake_window()
{
    keep_libraries_loaded();
    // The new context loads the pictures again, from the repository's res/.
    WorkingFolder repository(QUARNEL_SOURCE_DIR);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    EXPECT_EQ(init_video(), 0);
}

int GlTest::window_depth_bits()
{
    int bits = -1;
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &bits);
    return bits;
}

void GlTest::clear_frame()
{
    glClear(GL_COLOR_BUFFER_BIT);
}

Picture GlTest::read_frame()
{
    Picture frame;
    frame.width = WINDOW_W;
    frame.height = WINDOW_H;
    std::vector<uint8_t> bottom_up((size_t)WINDOW_W * WINDOW_H * 4);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, WINDOW_W, WINDOW_H, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
    // GL's rows start at the bottom; ours start at the top.
    frame.rgba.resize(bottom_up.size());
    size_t row_bytes = (size_t)WINDOW_W * 4;
    for (int y = 0; y < WINDOW_H; y++)
        std::copy_n(&bottom_up[(size_t)(WINDOW_H - 1 - y) * row_bytes], row_bytes,
                    &frame.rgba[(size_t)y * row_bytes]);
    return frame;
}

Rgba GlTest::pixel_at(int x, int y)
{
    uint8_t p[4] = {0, 0, 0, 0};
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, WINDOW_H - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return Rgba{p[0], p[1], p[2], p[3]};
}

int GlTest::count_colour(const PixelRect &rect, Rgba colour, int tolerance)
{
    return read_frame().count(rect, colour, tolerance);
}

uint32_t make_texture(int w, int h, const std::vector<Rgba> &texels)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return name;
}

uint32_t solid_texture(Rgba c)
{
    return make_texture(1, 1, std::vector<Rgba>(1, c));
}
