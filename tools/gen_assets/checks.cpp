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

static void check_sizes(const std::vector<Picture> &ps)
{
    const struct {
        const char *name;
        int w, h;
    } sizes[] = {{"font.png", 128, 128},
                 {"tiles.png", 256, 256},
                 {"player.png", 256, 256},
                 {"enemy.png", 256, 256},
                 {"boss1.png", 128, 128},
                 {"boss2.png", 128, 128},
                 {"boss4.png", 128, 128},
                 {"fence.png", 128, 64},
                 {"spark.png", 32, 32},
                 {"fire.png", 32, 32},
                 {"oil.png", 32, 32},
                 {"potion.png", 32, 32},
                 {"nullify.png", 64, 64},
                 {"cursor.png", 32, 32},
                 {"book.png", 32, 32},
                 {"item1.png", 32, 32},
                 {"item2.png", 32, 32},
                 {"item3.png", 32, 32},
                 {"item4.png", 32, 32},
                 {"item5.png", 32, 32},
                 {"win.png", 128, 128},
                 {"main.png", 640, 480},
                 {"instructions.png", 640, 480},
                 {"overlay.png", 640, 480}};
    for (const auto &s : sizes) {
        const Img *im = find_picture(ps, s.name);
        expect(im && im->w == s.w && im->h == s.h, std::string(s.name) + ": missing or wrong size");
    }
    for (const Picture &p : ps) {
        bool any = false;
        for (const Col &c : p.img.px)
            any = any || c.a;
        expect(any, p.name + ": empty");
    }
}

// Glyphs in cells 0..36, nothing after; every glyph inked with white
// strokes, and the dark ring only right beside a stroke of its own cell.
static void check_font(const Img &f)
{
    for (int i = 0; i < 256; ++i) {
        bool clear = cell_clear(f, i % 16, i / 16, 8);
        expect(i < font8x8::kSheetGlyphs - 1 ? !clear : clear,
               "font.png: cell " + std::to_string(i) + (clear ? " empty" : " not empty"));
    }
    auto same = [](Col a, Col b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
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
                    beside = beside || (nx / 8 == x / 8 && ny / 8 == y / 8 &&
                                        same(f.get(nx, ny), kFontStroke));
                }
            expect(ring && beside, "font.png: pixel " + std::to_string(x) + "," +
                                       std::to_string(y) + " is neither clear, stroke nor ring");
        }
}

// Ground tiles opaque, "no tile" clear.
static void check_tiles(const Img &t)
{
    expect(cell_clear(t, 0, 0, CELL), "tiles.png: value 0 must be transparent");
    for (int v = 1; v < 32; ++v)
        for (int y = 0; y < CELL; ++y)
            for (int x = 0; x < CELL; ++x)
                if (t.get((v % 8) * CELL + x, (v / 8) * CELL + y).a != 255) {
                    expect(false, "tiles.png: ground value " + std::to_string(v) +
                                      " has a see-through pixel");
                    x = y = CELL;
                }
}

// Sprite sheets: only the cells the game reads may hold anything.
static void check_sheet(const Img &sheet, const char *name, bool player)
{
    for (int cy = 0; cy < 8; ++cy)
        for (int cx = 0; cx < 8; ++cx) {
            bool used = player ? (cy < 4 && cx < 5) || (cy == 0 && cx == 5) : cy < 4 && cx < 4;
            expect(used != cell_clear(sheet, cx, cy, CELL),
                   std::string(name) + ": cell " + std::to_string(cx) + "," + std::to_string(cy) +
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
    if (const Img *f = find_picture(ps, "font.png"))
        check_font(*f);
    if (const Img *t = find_picture(ps, "tiles.png"))
        check_tiles(*t);
    if (const Img *p = find_picture(ps, "player.png"))
        check_sheet(*p, "player.png", true);
    if (const Img *e = find_picture(ps, "enemy.png"))
        check_sheet(*e, "enemy.png", false);
    if (const Img *o = find_picture(ps, "overlay.png"))
        check_overlay(*o);
    if (const Img *m = find_picture(ps, "main.png"))
        check_title(*m);
    for (const Sound &s : ss)
        check_sound(s);
    for (const std::string &f : g_failures)
        std::fprintf(stderr, "gen_assets: %s\n", f.c_str());
    return g_failures.empty();
}
