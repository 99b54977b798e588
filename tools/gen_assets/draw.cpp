// Shapes: rectangles, lines, ellipses and polygons, lit domes, strokes,
// outlines, shadows and glows, and copying one picture onto another.
#include "image.h"

#include <algorithm>
#include <cmath>

// The right and bottom edges are exclusive, and a width or height of zero or less draws nothing.
void rect(Img &im, int x, int y, int w, int h, Col c)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            im.set(i, j, c);
}

// Bresenham's line, with both ends drawn; equal ends give one pixel.
void line(Img &im, int x0, int y0, int x1, int y1, Col c)
{
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    // dy is kept negative, so err holds the balance of both axes and one step may move along both.
    // From (0, 0) to (4, 2) the pixels are (0, 0), (1, 1), (2, 1), (3, 2), (4, 2).
    int err = dx + dy;
    for (;;) {
        im.set(x0, y0, c);
        if (x0 == x1 && y0 == y1)
            break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void ellipse(Img &im, float cx, float cy, float rx, float ry, Col c)
{
    each_ellipse(cx, cy, rx, ry, [&](int x, int y, float, float) { im.set(x, y, c); });
}

void ellipse_blend(Img &im, float cx, float cy, float rx, float ry, Col c, float k)
{
    each_ellipse(cx, cy, rx, ry, [&](int x, int y, float, float) { im.blend(x, y, c, k); });
}

float dome_light(float u, float v)
{
    // z is the height of a unit dome at (u, v). The max keeps the root from a negative number for
    // points past the rim.
    float z = std::sqrt(std::max(0.0f, 1 - u * u - v * v));
    // The light comes from the upper left and towards the viewer, with a length close to 1. The
    // centre gets 0.70, and the side facing away is clamped to 0.
    const float lx = -0.45f, ly = -0.55f, lz = 0.70f;
    return clamp01(u * lx + v * ly + z * lz);
}

void shade_ellipse(Img &im, float cx, float cy, float rx, float ry, const Ramp &r, float lo,
                   float hi, float dither)
{
    each_ellipse(cx, cy, rx, ry, [&](int x, int y, float u, float v) {
        im.set(x, y, ramp_at(r, lo + (hi - lo) * dome_light(u, v), x, y, dither));
    });
}

// Even-odd test: counts the edges crossed by a ray going right from the point. j trails i and
// starts at the last corner, which closes the shape. An empty list gives false.
bool in_poly(const std::vector<float> &p, float x, float y)
{
    bool in = false;
    size_t n = p.size() / 2;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        float xi = p[2 * i], yi = p[2 * i + 1], xj = p[2 * j], yj = p[2 * j + 1];
        // An edge counts only if its ends lie on different sides of y, so a level edge is skipped
        // and yj - yi is not zero in the division.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            in = !in;
    }
    return in;
}

void poly(Img &im, const std::vector<float> &p, Col c)
{
    each_poly(p, [&](int x, int y) { im.set(x, y, c); });
}

void stroke(Img &im, float x0, float y0, float x1, float y1, float w0, float w1, Col c)
{
    float len = std::hypot(x1 - x0, y1 - y0);
    // Two discs per pixel of length leave no gaps. The minimum of 1 keeps the division below valid
    // when both ends are the same.
    int steps = std::max(1, static_cast<int>(len * 2));
    for (int s = 0; s <= steps; ++s) {
        float t = static_cast<float>(s) / steps;
        // w0 and w1 are full widths, hence the half.
        float r = (w0 + (w1 - w0) * t) * 0.5f;
        ellipse(im, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, r, r, c);
    }
}

void outline(Img &im, Col c, bool corners)
{
    // Neighbours are read from a copy. Reading im would let fresh ink count as solid and spread
    // along the row. solid() is also asked about positions one step outside the picture.
    Img src = im;
    for (int y = 0; y < im.h; ++y)
        for (int x = 0; x < im.w; ++x) {
            if (src.solid(x, y))
                continue;
            bool edge = src.solid(x - 1, y) || src.solid(x + 1, y) || src.solid(x, y - 1) ||
                        src.solid(x, y + 1);
            if (corners)
                edge = edge || src.solid(x - 1, y - 1) || src.solid(x + 1, y - 1) ||
                       src.solid(x - 1, y + 1) || src.solid(x + 1, y + 1);
            if (edge)
                im.set(x, y, c);
        }
}

// Copies empty pixels too, so they replace what dst had; blit_over() blends instead.
void blit(Img &dst, const Img &src, int dx, int dy)
{
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x)
            dst.set(dx + x, dy + y, src.get(x, y));
}

void blit_over(Img &dst, const Img &src, int dx, int dy, float k)
{
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x)
            dst.blend(dx + x, dy + y, src.get(x, y), k);
}

Img flip_h(const Img &src)
{
    Img out(src.w, src.h);
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x)
            out.set(src.w - 1 - x, y, src.get(x, y));
    return out;
}

void ground_shadow(Img &im, float cx, float cy, float rx, float ry, float k)
{
    each_ellipse(cx, cy, rx, ry, [&](int x, int y, float u, float v) {
        // Full strength up to about 0.74 of the radius, then 60 percent, for a soft rim in two
        // steps.
        float d = u * u + v * v;
        im.blend(x, y, hex(0x0a0610), k * (d < 0.55f ? 1.0f : 0.6f));
    });
}

void glow(Img &im, float cx, float cy, float r, Col c, float k)
{
    each_ellipse(cx, cy, r, r, [&](int x, int y, float u, float v) {
        float d = std::sqrt(u * u + v * v);
        // The square makes the light drop quickly: halfway out it is a quarter of k, and at the
        // rim zero.
        float a = (1 - d) * (1 - d) * k;
        im.blend(x, y, c, a);
    });
}

void draw_flame(Img &t, float cx, float by, float w, float h)
{
    // Layers from the outer red to the white heart.
    const Col layers[4] = {hex(0xb42c12), hex(0xf27e20), hex(0xfbb23c), hex(0xfff0b4)};
    for (int l = 0; l < 4; ++l) {
        // Layers shrink to 1, 0.78, 0.56 and 0.34 of full size and must go from outer to inner, or
        // the red would cover the rest. With a base at 13 and a height of 12, the tips are at
        // about rows 1, 3.6, 6.3 and 8.9.
        float s = 1.0f - l * 0.22f;
        std::vector<float> p = {
            cx - w * s, by - 1.0f * l,       cx - w * 0.5f * s, by - h * s * 0.55f, cx + 0.5f,
            by - h * s, cx + w * 0.4f * s,   by - h * s * 0.5f, cx + w * s,         by - 1.0f * l,
            cx,         by + 1.5f - l * 0.5f};
        poly(t, p, layers[l]);
    }
}
