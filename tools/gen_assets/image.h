// The picture toolkit every drawing file of gen_assets shares: colours and
// pictures (image.cpp), our palette (palette.cpp), fixed-seed noise
// (noise.cpp), shapes (draw.cpp) and text in our font (text.cpp).
//
// Light comes from the upper left everywhere, so pieces drawn by different
// files still look like one game.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The cell of a tile or a sprite sheet, in pixels.
constexpr int CELL = 32;

// ---------------------------------------------------------------------------
// Colours and pictures

struct Col {
    uint8_t r, g, b, a;
};

constexpr Col kClear{0, 0, 0, 0};

constexpr Col hex(uint32_t v, int a = 255)
{
    return Col{static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v),
               static_cast<uint8_t>(a)};
}

float clamp01(float v);
uint8_t to_u8(float v);
Col lerp(Col a, Col b, float t);
Col alpha(Col c, float a);

struct Img {
    int w = 0, h = 0;
    std::vector<Col> px;
    Img() = default;
    Img(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_, kClear) {}
    bool in(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < w && y < h;
    }
    Col get(int x, int y) const
    {
        return in(x, y) ? px[static_cast<size_t>(y) * w + x] : kClear;
    }
    void set(int x, int y, Col c)
    {
        if (in(x, y))
            px[static_cast<size_t>(y) * w + x] = c;
    }
    // Source-over with straight alpha; `k` scales the source's coverage.
    void blend(int x, int y, Col s, float k = 1.0f);
    bool solid(int x, int y) const
    {
        return get(x, y).a >= 128;
    }
    // The bytes to store (image.cpp says how clear pixels are filled).
    std::vector<uint8_t> bytes() const;
};

// ---------------------------------------------------------------------------
// Our palette: every material is a short ramp, dark to light, warm in the
// lights and cool in the shadows.

using Ramp = std::vector<Col>;

extern const Col kInk;
extern const Ramp kStone, kFlag, kDirt, kGrass, kWood, kWater, kLava, kRock, kBrick, kLeaf, kGold,
    kRed, kBlue, kPurple, kSkin, kParch, kIron, kBone, kTeal, kIce, kSlime, kSand;

// Picks a ramp entry for a level in [0,1]; `dither` in [0,1] says how much of the
// step between two entries is spread as an ordered pattern instead of a hard band.
Col ramp_at(const Ramp &r, float v, int x, int y, float dither = 0.5f);
Col ramp_i(const Ramp &r, int i);

// ---------------------------------------------------------------------------
// Deterministic noise

uint32_t hash32(uint32_t x);
uint32_t hash2(int x, int y, uint32_t seed);
float h01(int x, int y, uint32_t seed);
int wrapi(int v, int p);
float vnoise2(float x, float y, int px, int py, uint32_t seed);
float vnoise(float x, float y, int period, uint32_t seed);
float fbm(float x, float y, int period, int octaves, uint32_t seed);

// Cellular noise: distances to the nearest and second nearest jittered point.
struct Cell {
    float f1, f2;
    int id;
    float px, py;  // nearest point
};

Cell voronoi(float x, float y, int period, uint32_t seed, float jitter = 0.8f);

// Our own fixed-seed generator (splitmix64).
struct Rng {
    uint64_t s;
    explicit Rng(uint64_t seed) : s(seed) {}
    uint64_t next()
    {
        uint64_t z = (s += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    float unit()
    {
        return (next() >> 40) / 16777216.0f;
    }
    float range(float a, float b)
    {
        return a + (b - a) * unit();
    }
    int irange(int a, int b)
    {
        return a + static_cast<int>(next() % static_cast<uint64_t>(b - a + 1));
    }
};

// ---------------------------------------------------------------------------
// Shapes

void rect(Img &im, int x, int y, int w, int h, Col c);
void line(Img &im, int x0, int y0, int x1, int y1, Col c);
void ellipse(Img &im, float cx, float cy, float rx, float ry, Col c);
void ellipse_blend(Img &im, float cx, float cy, float rx, float ry, Col c, float k = 1);
// A lit dome: light comes from the upper left, as everywhere in the game.
float dome_light(float u, float v);
void shade_ellipse(Img &im, float cx, float cy, float rx, float ry, const Ramp &r, float lo = 0.1f,
                   float hi = 1.0f, float dither = 0.6f);
bool in_poly(const std::vector<float> &p, float x, float y);
void poly(Img &im, const std::vector<float> &p, Col c);
// A thick stroke with round ends, its width changing from w0 to w1.
void stroke(Img &im, float x0, float y0, float x1, float y1, float w0, float w1, Col c);
// A one-pixel outline around everything opaque.
void outline(Img &im, Col c, bool corners = false);
void blit(Img &dst, const Img &src, int dx, int dy);
void blit_over(Img &dst, const Img &src, int dx, int dy, float k = 1);
Img flip_h(const Img &src);
// Soft shadow on the ground under an object.
void ground_shadow(Img &im, float cx, float cy, float rx, float ry, float k = 0.45f);
// A soft radial glow, strongest at the centre.
void glow(Img &im, float cx, float cy, float r, Col c, float k = 1);
// A flame standing on (cx, by): layers from the outer red to the white heart.
void draw_flame(Img &t, float cx, float by, float w, float h);

// Calls f(x, y) for every pixel of a w by h picture, row by row.
template <class F>
void each_px(int w, int h, F f)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            f(x, y);
}

// Calls f(x, y, u, v) for every pixel whose centre lies in the ellipse; u, v are
// the pixel's position in the ellipse's own frame, -1..1.
template <class F>
void each_ellipse(float cx, float cy, float rx, float ry, F f)
{
    int x0 = static_cast<int>(std::floor(cx - rx)), x1 = static_cast<int>(std::ceil(cx + rx));
    int y0 = static_cast<int>(std::floor(cy - ry)), y1 = static_cast<int>(std::ceil(cy + ry));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float u = (x + 0.5f - cx) / rx, v = (y + 0.5f - cy) / ry;
            if (u * u + v * v <= 1.0f)
                f(x, y, u, v);
        }
}

// Calls f(x, y) for every pixel whose centre lies in the polygon (x, y pairs).
template <class F>
void each_poly(const std::vector<float> &p, F f)
{
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (size_t i = 0; i < p.size(); i += 2) {
        x0 = std::min(x0, p[i]);
        x1 = std::max(x1, p[i]);
        y0 = std::min(y0, p[i + 1]);
        y1 = std::max(y1, p[i + 1]);
    }
    for (int y = static_cast<int>(std::floor(y0)); y <= static_cast<int>(std::ceil(y1)); ++y)
        for (int x = static_cast<int>(std::floor(x0)); x <= static_cast<int>(std::ceil(x1)); ++x)
            if (in_poly(p, x + 0.5f, y + 0.5f))
                f(x, y);
}

// Fills a polygon, choosing each pixel's level with `lv(x, y)`.
template <class F>
void poly_shade(Img &im, const std::vector<float> &p, const Ramp &r, F lv, float dither = 0.5f)
{
    each_poly(p, [&](int x, int y) {
        float level = lv(static_cast<float>(x), static_cast<float>(y));
        im.set(x, y, ramp_at(r, level, x, y, dither));
    });
}

// Fills an ellipse, choosing each pixel's level with `lv(u, v)`.
template <class F>
void ellipse_shade(Img &im, float cx, float cy, float rx, float ry, const Ramp &r, F lv,
                   float dither = 0.5f)
{
    each_ellipse(cx, cy, rx, ry, [&](int x, int y, float u, float v) {
        im.set(x, y, ramp_at(r, lv(u, v), x, y, dither));
    });
}

// ---------------------------------------------------------------------------
// Text with our font (tools/font8x8.h)

int text_width(const std::string &s, int scale);
void text(Img &im, int x, int y, const std::string &s, int scale, Col c);
void text_shadow(Img &im, int x, int y, const std::string &s, int scale, Col c, Col shadow);
void text_centered(Img &im, int cx, int y, const std::string &s, int scale, Col c,
                   Col shadow = kClear);
// Big letters, set proportionally: each glyph's inked columns, then `gap`
// clear font pixels, all scaled by k.
int big_text_width(const std::string &s, int k, int gap);
// Draws big letters filled with a vertical ramp, outlined and shadowed.
void big_text(Img &im, int x, int y, const std::string &s, int k, const Ramp &fill, Col edge,
              int edge_w, Col shadow, int shadow_d, int gap = 1, int bold = 0);
