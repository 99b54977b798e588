// Text in our font: small text at whole-pixel scales, big letters with their
// stair-steps smoothed, and the game's font sheet.
#include "image.h"

#include <algorithm>

#include "assets.h"
#include "media/asset_manifest.h"
#include "font8x8.h"

int text_width(const std::string &s, int scale)
{
    return static_cast<int>(s.size()) * 8 * scale;
}

void text(Img &im, int x, int y, const std::string &s, int scale, Col c)
{
    for (size_t k = 0; k < s.size(); ++k)
        for (int gy = 0; gy < 8; ++gy)
            for (int gx = 0; gx < 8; ++gx)
                if (font8x8::lit(s[k], gx, gy))
                    rect(im, x + (static_cast<int>(k) * 8 + gx) * scale, y + gy * scale, scale,
                         scale, c);
}

void text_shadow(Img &im, int x, int y, const std::string &s, int scale, Col c, Col shadow)
{
    int d = std::max(1, scale / 2);
    text(im, x + d, y + d, s, scale, shadow);
    text(im, x, y, s, scale, c);
}

void text_centered(Img &im, int cx, int y, const std::string &s, int scale, Col c, Col shadow)
{
    int x = cx - text_width(s, scale) / 2;
    if (shadow.a)
        text_shadow(im, x, y, s, scale, c, shadow);
    else
        text(im, x, y, s, scale, c);
}

// Big letters: the 8x8 glyph scaled by k with its stair-steps smoothed into
// diagonals (outer corners cut, inner corners filled), so large words look drawn
// rather than blown up.
// Big text is set proportionally: each glyph's inked columns, then `gap`
// clear font pixels (a space is four pixels wide).
struct GlyphSpan {
    int first, width;
};

static GlyphSpan glyph_span(char c)
{
    int lo = 8, hi = -1;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (font8x8::lit(c, x, y)) {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
    return hi < 0 ? GlyphSpan{0, 4} : GlyphSpan{lo, hi - lo + 1};
}

int big_text_width(const std::string &s, int k, int gap)
{
    int cols = 0;
    for (size_t i = 0; i < s.size(); ++i)
        cols += glyph_span(s[i]).width + (i + 1 < s.size() ? gap : 0);
    return cols * k;
}

static Img big_text_mask(const std::string &s, int k, int gap)
{
    int cols = big_text_width(s, 1, gap);
    int w = cols * k, h = 8 * k;
    Img m(w, h);
    // Lay the glyphs out on a grid of font pixels first.
    std::vector<uint8_t> grid(static_cast<size_t>(cols) * 8, 0);
    int at = 0;
    for (char c : s) {
        GlyphSpan g = glyph_span(c);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < g.width; ++x)
                if (font8x8::lit(c, g.first + x, y))
                    grid[static_cast<size_t>(y) * cols + at + x] = 1;
        at += g.width + gap;
    }
    auto lit = [&](int gx, int gy) {
        return gx >= 0 && gy >= 0 && gx < cols && gy < 8 &&
               grid[static_cast<size_t>(gy) * cols + gx];
    };
    for (int gy = 0; gy < 8; ++gy)
        for (int gx = 0; gx < cols; ++gx) {
            bool on = lit(gx, gy);
            for (int py = 0; py < k; ++py)
                for (int px = 0; px < k; ++px) {
                    // Position inside the block, -1..1, and which corner we are nearest.
                    float u = (px + 0.5f) / k, v = (py + 0.5f) / k;
                    int sx = u < 0.5f ? -1 : 1, sy = v < 0.5f ? -1 : 1;
                    float cu = sx < 0 ? u : 1 - u,
                          cv = sy < 0 ? v : 1 - v;  // distance to that corner
                    bool nx = lit(gx + sx, gy), ny = lit(gx, gy + sy);
                    bool fill = on;
                    if (on && !nx && !ny && cu + cv < 0.5f)
                        fill = false;
                    if (!on && nx && ny && cu + cv < 0.5f)
                        fill = true;
                    if (fill)
                        m.set(gx * k + px, gy * k + py, Col{255, 255, 255, 255});
                }
        }
    return m;
}

void big_text(Img &im, int x, int y, const std::string &s, int k, const Ramp &fill, Col edge,
              int edge_w, Col shadow, int shadow_d, int gap, int bold)
{
    Img m = big_text_mask(s, k, gap);
    for (int i = 0; i < bold; ++i)
        outline(m, Col{255, 255, 255, 255}, i % 2 == 1);
    // Thicken the mask for the outline.
    Img o = m;
    for (int i = 0; i < edge_w; ++i)
        outline(o, Col{255, 255, 255, 255}, i % 2 == 1);
    for (int j = 0; j < o.h; ++j)
        for (int i = 0; i < o.w; ++i)
            if (o.solid(i, j))
                im.blend(x + i + shadow_d, y + j + shadow_d, shadow);
    for (int j = 0; j < o.h; ++j)
        for (int i = 0; i < o.w; ++i)
            if (o.solid(i, j))
                im.set(x + i, y + j, edge);
    for (int j = 0; j < m.h; ++j)
        for (int i = 0; i < m.w; ++i) {
            if (!m.solid(i, j))
                continue;
            float v = 1.0f - static_cast<float>(j) / m.h;
            // A bright rim where the stroke meets the outline at its top.
            bool top = !m.solid(i, j - 1) || !m.solid(i, j - 2);
            bool bottom = !m.solid(i, j + 1);
            float lv = 0.15f + 0.8f * v + (top ? 0.25f : 0) - (bottom ? 0.2f : 0);
            im.set(x + i, y + j, ramp_at(fill, lv, i, j, 0.8f));
        }
}

// The sheet's digits are a row shorter than the font's (rows 1..6), so the
// outline closes round them inside the cell: damage figures are digits and
// must read over every floor.
static const char *const kSheetDigits[10][6] = {
    {"..####..", ".#...##.", ".#..#.#.", ".#.#..#.", ".##...#.", "..####.."},
    {"...#....", "..##....", ".#.#....", "...#....", "...#....", ".#####.."},
    {"..####..", ".#....#.", "....##..", "..##....", ".#......", ".######."},
    {"..####..", ".#....#.", "...###..", "......#.", ".#....#.", "..####.."},
    {"....##..", "...#.#..", "..#..#..", ".#...#..", ".######.", ".....#.."},
    {".######.", ".#......", ".#####..", "......#.", ".#....#.", "..####.."},
    {"..####..", ".#......", ".#####..", ".#....#.", ".#....#.", "..####.."},
    {".######.", "......#.", ".....#..", "....#...", "...#....", "...#...."},
    {"..####..", ".#....#.", "..####..", ".#....#.", ".#....#.", "..####.."},
    {"..####..", ".#....#.", ".#....#.", "..#####.", "......#.", "..####.."},
};

static bool sheet_lit(char c, int x, int y)
{
    if (c >= '0' && c <= '9')
        return y >= 1 && y <= 6 && kSheetDigits[c - '0'][y - 1][x] == '#';
    return font8x8::lit(c, x, y);
}

// The game tints the sheet with its text colour (red damage figures, black
// menu labels, the white message line), so strokes are white and the ring
// round them is dark: tinted strokes keep their colour and the ring carries
// them over light and dark floors alike. The ring is part see-through so
// black labels, where stroke and ring tint alike, stay letters and do not
// run together into a bar.
Img make_font(void)
{
    Img sheet(128, 128);
    for (int i = 0; i < font8x8::kSheetGlyphs; ++i) {
        int cx = (i % 16) * 8, cy = (i / 16) * 8;
        char c = font8x8::kSheetOrder[i];
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                if (sheet_lit(c, x, y)) {
                    sheet.set(cx + x, cy + y, kFontStroke);
                    continue;
                }
                // The ring stays inside the cell: neighbours beyond it are other glyphs.
                bool side = false, corner = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if ((dx || dy) && nx >= 0 && ny >= 0 && nx < 8 && ny < 8 &&
                            sheet_lit(c, nx, ny))
                            (dx && dy ? corner : side) = true;
                    }
                if (side)
                    sheet.set(cx + x, cy + y, kFontRing);
                else if (corner)
                    sheet.set(cx + x, cy + y, kFontCorner);
            }
    }
    return sheet;
}

const PictureMaker TEXT_PICTURES[] = {
    {&tex_font, make_font},
    {nullptr, nullptr},
};
