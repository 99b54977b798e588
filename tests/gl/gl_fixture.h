// Shared set-up for tests that draw with real OpenGL: the game's own window
// and GL state, the real textures, and read-back of what was drawn.
//
// Suites built on GlTest must have names starting with "Gl" so that CTest
// gives them the gl label. They need an X display (scripts/test.sh starts
// Xvfb); without one they fail rather than skip, so a missing display never
// hides a broken tier.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sim/sim_fixture.h"

struct Rgba {
    uint8_t r, g, b, a;
    bool operator==(const Rgba &o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Rgba &o) const { return !(*this == o); }
};
void PrintTo(const Rgba &c, std::ostream *os);

// A rectangle in window pixels, y down: x0 <= x < x1, y0 <= y < y1.
struct PixelRect {
    int x0, y0, x1, y1;
};

// An RGBA picture with its first row at the top: a PNG file, a window
// screenshot or the read-back framebuffer.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, row by row from the top

    Rgba at(int x, int y) const;
    // Pixels inside rect (clipped to the picture) within tolerance of colour
    // in every channel; alpha is ignored unless check_alpha.
    int count(const PixelRect &rect, Rgba colour, int tolerance = 0, bool check_alpha = false) const;
    // Pixels inside rect that are not pure black (alpha ignored).
    int count_lit(const PixelRect &rect) const;
    // Pixels inside rect (clipped to both pictures), or anywhere both cover,
    // whose colour differs from other's at the same place (alpha ignored).
    int count_differing(const Picture &other, const PixelRect &rect) const;
    int count_differing(const Picture &other) const
    {
        return count_differing(other, PixelRect{0, 0, width, height});
    }
    // What GL_LINEAR with GL_CLAMP_TO_EDGE returns for texture coordinates
    // (s, t), t = 0 at the top row; channels as floats 0..255.
    void sample_linear(float s, float t, float out[4]) const;
};

// Loads any PNG through SDL_image (as the game does) into RGBA; a colour-keyed
// pixel gets alpha 0. False, with the reason in error, when it cannot.
bool load_picture(const std::string &path, Picture &picture, std::string *error = nullptr);

// A texture of our own with nearest filtering, so a test knows exactly which
// texel a pixel shows (texels top row first, RGBA).
uint32_t make_texture(int w, int h, const std::vector<Rgba> &texels);
uint32_t solid_texture(Rgba c);

// Each test runs in the repository's folder (its res/ and maps/), whatever
// folder the tests were started from; a fixture's ScratchDir member moves it
// elsewhere for the test, and the folder before comes back after.
class GlTest : public ::testing::Test {
protected:
    // Opens the window and loads the textures on the first call in this
    // process; then puts the window back to the plain 640 x 480 one with
    // the frame checks off (as QUARNEL_PLAIN_DRAW asks), every game global
    // back to start-up, clears the frame and puts back the start-up GL
    // state that draw calls may change (modelview identity, no scissor).
    void SetUp() override;

    // Clears the back buffer to the start-up clear colour (black).
    static void clear_frame();
    // The whole 640 x 480 back buffer as it is now, top row first.
    static Picture read_frame();
    // One pixel of the back buffer at window coordinates (y down).
    static Rgba pixel_at(int x, int y);
    // Pixels of colour (within tolerance, alpha ignored) inside rect, read now.
    static int count_colour(const PixelRect &rect, Rgba colour, int tolerance = 0);
    // Closes the game's window and makes it anew for window_scale, as the
    // game does at start-up, in a new GL context. SDL keeps a window's depth
    // buffer through every later change of mode; this is how to change it.
    static void remake_window();
    // The bits of the window's depth buffer; 0 when it has none.
    static int window_depth_bits();

    static const int WINDOW_W = 640;
    static const int WINDOW_H = 480;

private:
    WorkingFolder repository_{QUARNEL_SOURCE_DIR};
};
