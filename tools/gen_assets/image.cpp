// Colours, pictures and picking from ramps.
#include "image.h"

#include <algorithm>
#include <cmath>

float clamp01(float v)
{
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// Clamps before the cast, which would otherwise wrap: 256 would become 0. Halves round up, so
// 127.5 gives 128.
uint8_t to_u8(float v)
{
    return static_cast<uint8_t>(std::lround(v < 0 ? 0 : (v > 255 ? 255 : v)));
}

Col lerp(Col a, Col b, float t)
{
    t = clamp01(t);
    return Col{to_u8(a.r + (b.r - a.r) * t), to_u8(a.g + (b.g - a.g) * t),
               to_u8(a.b + (b.b - a.b) * t), to_u8(a.a + (b.a - a.a) * t)};
}

// Replaces the colour's own alpha instead of scaling it.
Col alpha(Col c, float a)
{
    return Col{c.r, c.g, c.b, to_u8(a * 255.0f)};
}

void Img::blend(int x, int y, Col s, float k)
{
    if (!in(x, y))
        return;
    float sa = s.a / 255.0f * clamp01(k);
    if (sa <= 0)
        return;
    Col &d = px[static_cast<size_t>(y) * w + x];
    float da = d.a / 255.0f;
    float oa = sa + da * (1 - sa);
    if (oa <= 0)
        return;
    // Colours are stored unweighted, so the weighted sum is divided by the new alpha. With sa and
    // da both 0.5, oa is 0.75 and the source counts for two thirds of the result.
    auto ch = [&](float sc, float dc) { return to_u8((sc * sa + dc * da * (1 - sa)) / oa); };
    d = Col{ch(s.r, d.r), ch(s.g, d.g), ch(s.b, d.b), to_u8(oa * 255.0f)};
}

// The game samples its pictures with linear filtering, so a clear pixel next
// to a coloured one takes that colour (alpha stays 0): edges then fade to
// their own colour instead of to black. Clear pixels far from anything are
// stored as zeros.
std::vector<uint8_t> Img::bytes() const
{
    std::vector<Col> out = px;
    std::vector<uint8_t> known(px.size());
    for (size_t i = 0; i < px.size(); ++i)
        known[i] = px[i].a != 0;
    // Each pass widens the coloured area by one pixel, so the filled border is two pixels wide.
    // New pixels are marked in next, not known; otherwise one pass would smear colour along the
    // scan direction.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<uint8_t> next = known;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                size_t i = static_cast<size_t>(y) * w + x;
                if (known[i])
                    continue;
                int r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        if (!in(x + dx, y + dy))
                            continue;
                        size_t j = static_cast<size_t>(y + dy) * w + x + dx;
                        if (!known[j])
                            continue;
                        r += out[j].r;
                        g += out[j].g;
                        b += out[j].b;
                        ++n;
                    }
                // n is at most 8, as the pixel itself is not known. The alpha of 0 keeps the
                // filled pixel invisible.
                if (n) {
                    out[i] = Col{static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n),
                                 static_cast<uint8_t>(b / n), 0};
                    next[i] = 1;
                }
            }
        known.swap(next);
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(px.size() * 4);
    for (size_t i = 0; i < out.size(); ++i) {
        const Col &c = known[i] ? out[i] : kClear;
        bytes.insert(bytes.end(), {c.r, c.g, c.b, c.a});
    }
    return bytes;
}

// Each sixteenth from 0 to 15 occurs once, so a threshold switches on a matching share of every 4
// x 4 block.
static const float kBayer4[4][4] = {{0 / 16.f, 8 / 16.f, 2 / 16.f, 10 / 16.f},
                                    {12 / 16.f, 4 / 16.f, 14 / 16.f, 6 / 16.f},
                                    {3 / 16.f, 11 / 16.f, 1 / 16.f, 9 / 16.f},
                                    {15 / 16.f, 7 / 16.f, 13 / 16.f, 5 / 16.f}};

static float bayer(int x, int y)
{
    return kBayer4[y & 3][x & 3];
}

// The ramp must not be empty. With five entries, v = 0.6 and dither 0.5, f is 2.9 plus an offset
// from -0.25 to about 0.22: the four highest cells of the pattern reach entry 3 and the other
// twelve take entry 2.
Col ramp_at(const Ramp &r, float v, int x, int y, float dither)
{
    float f = clamp01(v) * (r.size() - 1) + 0.5f + (bayer(x, y) - 0.5f) * dither;
    int i = static_cast<int>(std::floor(f));
    i = std::max(0, std::min(static_cast<int>(r.size()) - 1, i));
    return r[static_cast<size_t>(i)];
}

// An index past either end gives the end entry, so callers may step lighter or darker without
// checking.
Col ramp_i(const Ramp &r, int i)
{
    i = std::max(0, std::min(static_cast<int>(r.size()) - 1, i));
    return r[static_cast<size_t>(i)];
}
