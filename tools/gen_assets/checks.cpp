// Checks on what the game relies on: the sizes of the pictures, which cells of
// a sheet hold something, clear and solid areas, readable menu labels, and
// sounds that neither clip nor click. Any failure stops the tool before it
// writes anything, instead of shipping a picture the game would draw wrongly.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "assets.h"
#include "font8x8.h"
#include "media/asset_manifest.h"

static std::vector<std::string> g_failures;

static void expect(bool ok, const std::string &what)
{
    if (!ok)
        g_failures.push_back(what);
}

static const Img *find_picture(const std::vector<Picture> &ps, const std::string &name)
{
    for (const Picture &p : ps)
        if (p.name == name)
            return &p.img;
    return nullptr;
}

static bool cell_clear(const Img &im, int cx, int cy, int size)
{
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (im.get(cx * size + x, cy * size + y).a)
                return false;
    return true;
}

static float luminance(Col c)
{
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

// Every picture at its size in the manifest, and none of them empty.
static void check_sizes(const std::vector<Picture> &ps)
{
    for (const PictureAsset &a : PICTURE_ASSETS) {
        const Img *im = find_picture(ps, a.file);
        expect(im && im->w == a.width && im->h == a.height,
               std::string(a.file) + ": missing or wrong size");
    }
    for (const Picture &p : ps) {
        bool any = false;
        for (const Col &c : p.img.px)
            any = any || c.a;
        expect(any, p.name + ": empty");
    }
}

// The side of a cell of a picture's grid, in pixels.
static int cell_size(const PictureAsset &a)
{
    return a.width / a.columns;
}

// Glyphs in the first cells, nothing after; every glyph inked with white
// strokes, and the dark ring only right beside a stroke of its own cell.
static void check_font(const Img &f, const PictureAsset &a)
{
    const int cell = cell_size(a);
    for (int i = 0; i < a.columns * a.rows; ++i) {
        bool clear = cell_clear(f, i % a.columns, i / a.columns, cell);
        expect(i < font8x8::kSheetGlyphs - 1 ? !clear : clear,
               std::string(a.file) + ": cell " + std::to_string(i) +
                   (clear ? " empty" : " not empty"));
    }
    auto same = [](Col x, Col y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; };
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x) {
            Col c = f.get(x, y);
            if (c.a == 0 || same(c, kFontStroke))
                continue;
            bool ring = same(c, kFontRing) || same(c, kFontCorner);
            bool beside = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    beside = beside || (nx / cell == x / cell && ny / cell == y / cell &&
                                        same(f.get(nx, ny), kFontStroke));
                }
            expect(ring && beside, std::string(a.file) + ": pixel " + std::to_string(x) + "," +
                                       std::to_string(y) + " is neither clear, stroke nor ring");
        }
}

// Ground tiles (values 1 to 31) opaque, "no tile" (0) clear.
static void check_tiles(const Img &t, const PictureAsset &a)
{
    const int cell = cell_size(a);
    expect(cell_clear(t, 0, 0, cell), std::string(a.file) + ": value 0 must be transparent");
    for (int v = 1; v < 32; ++v)
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x)
                if (t.get((v % a.columns) * cell + x, (v / a.columns) * cell + y).a != 255) {
                    expect(false, std::string(a.file) + ": ground value " + std::to_string(v) +
                                      " has a see-through pixel");
                    x = y = cell;
                }
}

// Sprite sheets: only the cells the game reads may hold anything.
static void check_sheet(const Img &sheet, const PictureAsset &a, bool player)
{
    for (int cy = 0; cy < a.rows; ++cy)
        for (int cx = 0; cx < a.columns; ++cx) {
            bool used = player ? (cy < 4 && cx < 5) || (cy == 0 && cx == 5) : cy < 4 && cx < 4;
            expect(used != cell_clear(sheet, cx, cy, cell_size(a)),
                   std::string(a.file) + ": cell " + std::to_string(cx) + "," + std::to_string(cy) +
                       (used ? " empty" : " should be clear"));
        }
}

// The room shows through (but for a 3-pixel edge), the strip is solid.
static void check_overlay(const Img &o)
{
    int leaks = 0, holes = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            Col c = o.get(x, y);
            bool edge = x < 3 || x > 636 || y < 3;
            if (y < 416 && !edge && c.a)
                ++leaks;
            if (y >= 416 && c.a != 255)
                ++holes;
        }
    expect(leaks == 0, "overlay.png: room area not transparent");
    expect(holes == 0, "overlay.png: status strip not opaque");
}

// Black labels over the menu ring must be readable, so the four icon places
// and the label bands above them are light.
static void check_title(const Img &m)
{
    const int icons[4][2] = {{304, 234}, {382, 312}, {304, 390}, {226, 312}};
    for (const auto &ic : icons) {
        float darkest = 255;
        for (int y = ic[1] - 12; y < ic[1] + 32; ++y)
            for (int x = ic[0] + 16 - 48; x < ic[0] + 16 + 48; ++x)
                darkest = std::min(darkest, luminance(m.get(x, y)));
        expect(darkest > 120, "main.png: too dark under the menu icon at " + std::to_string(ic[0]) +
                                  "," + std::to_string(ic[1]));
    }
}

static void check_sound(const Sound &s)
{
    expect(peak(s.wave) <= 0.9f, s.name + ": peak above 0.9");
    expect(!s.wave.empty(), s.name + ": empty");
    if (s.wave.empty())
        return;
    if (s.loop) {
        // The jump from the last sample back to the first must look like any other step.
        float biggest = 0;
        for (size_t i = 1; i < s.wave.size(); ++i)
            biggest = std::max(biggest, std::fabs(s.wave[i] - s.wave[i - 1]));
        expect(std::fabs(s.wave.front() - s.wave.back()) <= biggest, s.name + ": loop seam jumps");
    } else {
        expect(std::fabs(s.wave.front()) < 0.01f && std::fabs(s.wave.back()) < 0.01f,
               s.name + ": does not start and end at rest");
    }
}

bool check_outputs(const std::vector<Picture> &ps, const std::vector<Sound> &ss)
{
    g_failures.clear();
    check_sizes(ps);
    for (const PictureAsset &a : PICTURE_ASSETS) {
        const Img *im = find_picture(ps, a.file);
        if (im == nullptr)
            continue;  // check_sizes has said so
        if (a.texture == &tex_font)
            check_font(*im, a);
        else if (a.texture == &tex_tiles)
            check_tiles(*im, a);
        else if (a.texture == &tex_player || a.texture == &tex_enemy)
            check_sheet(*im, a, a.texture == &tex_player);
        else if (a.texture == &tex_overlay)
            check_overlay(*im);
        else if (a.texture == &tex_main)
            check_title(*im);
    }
    for (const Sound &s : ss)
        check_sound(s);
    for (const std::string &f : g_failures)
        std::fprintf(stderr, "gen_assets: %s\n", f.c_str());
    return g_failures.empty();
}
