// The framed screens: the win picture (win.png), the instructions
// (instructions.png) and the overlay the play screen is drawn under
// (overlay.png: a frame round the room and the status strip).
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "assets.h"
#include "media/asset_manifest.h"
#include "tiles.h"

// A gold frame with a bevel, drawn just inside the rectangle.
static void gold_frame(Img &im, int x0, int y0, int x1, int y1, int width)
{
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            int e = std::min(std::min(x - x0, y - y0), std::min(x1 - x, y1 - y));
            if (e >= width)
                continue;
            float lv;
            if (e == 0 || e == width - 1)
                lv = 0.05f;
            else {
                bool top_left = (x - x0 < y1 - y) && (y - y0 < x1 - x);  // the lit half
                lv = 0.45f + (top_left ? 0.3f : -0.1f) + (e == 1 ? 0.15f : 0);
            }
            im.set(x, y, lv < 0.1f ? kInk : ramp_at(kGold, lv, x, y, 0.5f));
        }
}

static void parchment(Img &im, int x0, int y0, int x1, int y1, uint32_t seed)
{
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float n = fbm(x / 48.0f, y / 48.0f, 0, 4, seed);
            float e = std::min(std::min(x - x0, y - y0), std::min(x1 - x, y1 - y)) / 24.0f;
            float v = 0.68f + (n - 0.5f) * 0.25f - (1 - clamp01(e)) * 0.18f +
                      (h01(x, y, seed) - 0.5f) * 0.04f;
            im.set(x, y, ramp_at(kParch, v, x, y, 0.6f));
        }
}

Img make_win(void)
{
    Img im(128, 128);
    parchment(im, 0, 0, 127, 127, 701);
    gold_frame(im, 0, 0, 127, 127, 5);
    // Corner studs.
    for (int cx : {6, 121})
        for (int cy : {6, 121})
            ellipse_shade(im, cx + 0.5f, cy + 0.5f, 3, 3, kRed,
                          [](float u, float v) { return 0.3f + 0.7f * dome_light(u, v); });
    // Rays behind the crown.
    for (int k = 0; k < 16; ++k) {
        float a = k * 0.3927f;
        for (int d = 12; d < 30; ++d) {
            int x = static_cast<int>(64 + std::cos(a) * d),
                y = static_cast<int>(28 + std::sin(a) * d * 0.8f);
            if (y < 46 && y > 6)
                im.blend(x, y, kGold[5], 0.5f * (1 - (d - 12) / 18.0f));
        }
    }
    // The crown.
    Img c(128, 128);
    std::vector<float> crown = {44, 40, 84, 40, 86, 18, 76, 28, 64, 12, 52, 28, 42, 18};
    poly_shade(c, crown, kGold,
               [](float x, float y) { return 0.9f - (x - 44) * 0.008f - (y - 12) * 0.012f; });
    rect(c, 44, 36, 41, 5, kGold[2]);
    rect(c, 44, 36, 41, 1, kGold[5]);
    for (auto [x, y] : {std::pair<float, float>{42, 17}, {64, 11}, {86, 17}})
        ellipse_shade(c, x, y, 2.6f, 2.6f, kBone,
                      [](float u, float v) { return 0.4f + 0.6f * dome_light(u, v); });
    ellipse_shade(c, 54, 38.5f, 2.2f, 1.8f, kBlue,
                  [](float u, float v) { return 0.3f + 0.7f * dome_light(u, v); });
    ellipse_shade(c, 64, 38.5f, 2.6f, 2.0f, kRed,
                  [](float u, float v) { return 0.3f + 0.7f * dome_light(u, v); });
    ellipse_shade(c, 74, 38.5f, 2.2f, 1.8f, kLeaf,
                  [](float u, float v) { return 0.4f + 0.6f * dome_light(u, v); });
    outline(c, kInk);
    blit_over(im, c, 0, 0);
    // The words, in big letters.
    big_text(im, 64 - big_text_width("you win", 2, 2) / 2, 50, "you win", 2, kRed, kInk, 1,
             alpha(kInk, 0.35f), 1, 2);
    // The five books, all found.
    for (int i = 0; i < 5; ++i)
        mini_book(im, 11 + i * 22, 86, i);
    for (int x = 14; x < 114; ++x)
        im.set(x, 110, kParch[2]);
    return im;
}

// The instructions' small print: dark brown and dark red on light
// parchment keep a strong contrast at the window's own size, where every
// letter is 8 pixels.
namespace {
const Col kInkBrown = hex(0x2e1c12), kNameRed = hex(0x6a1418);
const int kLine = 10;  // line height of the small text

// A section heading over a rule `w` wide; returns where its text begins.
int heading(Img &im, int x, int y, const char *t, int w)
{
    text(im, x, y, t, 2, kRed[2]);
    for (int i = x; i < x + w; ++i) {
        im.set(i, y + 18, kParch[1]);
        im.set(i, y + 19, kParch[5]);
    }
    return y + 22;
}

// Each book with what it does, one or two lines.
int draw_books(Img &im, int x, int y)
{
    const char *books[5][2] = {
        {"1 fire: hold z for a stream", "of fire."},
        {"2 no spell, but you need it", "to win."},
        {"3 oil: hold z to throw oil.", "fire sets the oil alight."},
        {"4 shield: while z is held,", "enemies and the fence can't hurt."},
        {"5 no spell, but you need it", "to win."},
    };
    for (int i = 0; i < 5; ++i) {
        mini_book(im, x, y, i);
        text(im, x + 24, y + 1, books[i][0], 1, kNameRed);
        text(im, x + 24, y + 1 + kLine, books[i][1], 1, kInkBrown);
        y += 2 * kLine + 5;
    }
    return y;
}

int draw_tricks(Img &im, int x, int y)
{
    const std::vector<std::vector<const char *>> tricks = {
        {"your aim stays where you face", "while z is held: walk back and", "keep casting."},
        {"throw oil on a pack, then set it", "alight with fire."},
        {"hold the shield to pass the fence", "and to live through a crowd."},
    };
    for (const auto &t : tricks) {
        // A small flame marks each trick.
        draw_flame(im, x + 5.5f, y + 7.0f, 3.0f, 7.0f);
        for (size_t k = 0; k < t.size(); ++k)
            text(im, x + 16, y + static_cast<int>(k) * kLine, t[k], 1, kInkBrown);
        y += static_cast<int>(t.size()) * kLine + 4;
    }
    return y;
}

int draw_keys(Img &im, int x, int y)
{
    const std::pair<const char *, const char *> keys[] = {
        {"arrows", "walk"},
        {"z", "cast the selected book"},
        {"1 - 5", "select a book"},
        {"p", "pause and resume"},
        {"o", "options, at the title"},
        {"return", "choose in the menu"},
        {"escape", "go back, or quit"},
        {"f3", "room editor on and off"},
        {"f5", "reload the pictures"},
        {"f6", "save the room and game"},
        {"f9 f10", "smaller or larger window"},
        {"f11", "full screen on and off"},
        {"m", "sound on and off"},
    };
    for (const auto &k : keys) {
        text(im, x, y, k.first, 1, kNameRed);
        text(im, x + 64, y, k.second, 1, kInkBrown);
        y += kLine;
    }
    return y;
}

int draw_gamepad(Img &im, int x, int y)
{
    const std::pair<const char *, const char *> pad[] = {
        {"d-pad, stick", "walk"}, {"face button", "cast"}, {"shoulders", "change book"},
        {"start, back", "choose, go back"},
    };
    for (const auto &k : pad) {
        text(im, x, y, k.first, 1, kNameRed);
        text(im, x + 104, y, k.second, 1, kInkBrown);
        y += kLine;
    }
    return y;
}

int draw_notes(Img &im, int x, int y)
{
    const char *notes[] = {"potions heal a tenth. books and", "cleared rooms save the game.",
                           "clear a room to open its doors.", "the oil book opens the east door.",
                           "own all five books to win."};
    for (const char *l : notes) {
        text(im, x, y, l, 1, kInkBrown);
        y += kLine;
    }
    return y;
}

// A picture drawn smaller by `k`, each pixel the mean of a k x k block
// (colours weighted by their cover).
Img shrunk(const Img &src, int k)
{
    Img out(src.w / k, src.h / k);
    each_px(out.w, out.h, [&](int x, int y) {
        float r = 0, g = 0, b = 0, a = 0;
        for (int j = 0; j < k; ++j)
            for (int i = 0; i < k; ++i) {
                Col c = src.get(x * k + i, y * k + j);
                float w = c.a / 255.0f;
                r += c.r * w;
                g += c.g * w;
                b += c.b * w;
                a += w;
            }
        if (a > 0)
            out.set(x, y, Col{static_cast<uint8_t>(r / a), static_cast<uint8_t>(g / a),
                              static_cast<uint8_t>(b / a), static_cast<uint8_t>(255 * a / (k * k))});
    });
    return out;
}

// One guardian's panel: its picture, the marks its room shows, and how it
// is beaten, in the words the room's marks stand for.
struct BossPanel {
    Img (*boss)(void);
    std::vector<void (*)(Img &)> marks;
    const char *name;
    std::vector<const char *> how;
};

void draw_boss_panel(Img &im, int x, int y, int w, int h, const BossPanel &p)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            im.blend(i, j, kParch[2], 0.35f);
    for (int i = x; i < x + w; ++i) {
        im.set(i, y, kParch[1]);
        im.set(i, y + h - 1, kParch[5]);
    }
    for (int j = y; j < y + h; ++j) {
        im.set(x, j, kParch[1]);
        im.set(x + w - 1, j, kParch[5]);
    }
    blit_over(im, shrunk(p.boss(), 4), x + 4, y + 3);
    int mx = x + 40;
    for (auto mark : p.marks) {
        Img tile(CELL, CELL);
        if (mark == deco_stand_mark)
            tile_cave(tile, 7);  // a mark is seen lying on a floor
        mark(tile);
        blit_over(im, shrunk(tile, 2), mx, y + 11);
        mx += 20;
    }
    text(im, mx + 2, y + 15, p.name, 1, kNameRed);
    for (size_t k = 0; k < p.how.size(); ++k)
        text(im, x + 5, y + 38 + static_cast<int>(k) * kLine, p.how[k], 1, kInkBrown);
}

void draw_boss_panels(Img &im, int x0, int y, int x1, int h)
{
    const BossPanel panels[3] = {
        {make_boss1, {deco_stand_mark, tile_scorched_cave}, "the gunner",
         {"fires 3 s, rests 4 s.", "burn it from the gold", "marks. when it fires,",
          "run across its aim or", "past the scorched arc."}},
        {make_boss2, {deco_stand_mark}, "the wanderer",
         {"it can't enter nooks", "with gold marks. wait", "there, throw oil where",
          "it runs, set it alight", "and dodge it outside."}},
        {make_boss4, {deco_stand_mark}, "the storm",
         {"shield up while it", "fires or storms. in", "its rest, from the",
          "gold mark, throw oil", "on it, then burn it."}},
    };
    const int gap = 6, w = (x1 - x0 - 2 * gap) / 3;
    for (int i = 0; i < 3; ++i)
        draw_boss_panel(im, x0 + i * (w + gap), y, w, h, panels[i]);
}
} // namespace

Img make_instructions(void)
{
    Img im(640, 480);
    // A dark stone wall behind the scroll.
    Img wall(CELL, CELL);
    tile_blocks(wall, 18, kStone);
    each_px(640, 480, [&](int x, int y) {
        im.set(x, y, lerp(wall.get(x % CELL, y % CELL), hex(0x0c0a12), 0.55f));
    });
    parchment(im, 16, 14, 623, 465, 901);
    gold_frame(im, 16, 14, 623, 465, 5);
    for (int cx : {24, 615})
        for (int cy : {22, 457})
            ellipse_shade(im, cx + 0.5f, cy + 0.5f, 3.5f, 3.5f, kRed,
                          [](float u, float v) { return 0.3f + 0.7f * dome_light(u, v); });
    big_text(im, 320 - big_text_width("how to play", 3, 2) / 2, 22, "how to play", 3, kRed, kInk, 2,
             alpha(kInk, 0.3f), 2, 2);

    // Left column: the books and the ways to fight; right column: every
    // key, the gamepad and what is good to know; across the foot, one
    // panel for each guardian.
    const int lx = 34, lw = 290, rx = 340, rw = 266, top = 56;
    int y = heading(im, lx, top, "the five books", lw);
    y = draw_books(im, lx, y);
    y = heading(im, lx, y + 2, "how to fight", lw);
    draw_tricks(im, lx, y);
    y = heading(im, rx, top, "keys", rw);
    y = draw_keys(im, rx, y) + 4;
    y = draw_gamepad(im, rx, y);
    y = heading(im, rx, y + 4, "good to know", rw);
    draw_notes(im, rx, y);
    draw_boss_panels(im, 28, 334, 612, 90);

    // Footer.
    for (int x = 60; x < 580; ++x) {
        im.set(x, 428, kParch[1]);
        im.set(x, 429, kParch[5]);
    }
    text_centered(im, 320, 438, "press escape to return", 2, kRed[2], alpha(kParch[4], 0.9f));
    return im;
}

Img make_overlay(void)
{
    Img im(640, 480);
    // A thin frame round the room: three pixels at the very edge.
    for (int y = 0; y < 416; ++y)
        for (int x = 0; x < 640; ++x) {
            int e = std::min(std::min(x, y), 639 - x);
            if (e > 2)
                continue;
            im.set(x, y, e == 1 ? kGold[3] : kInk);
        }
    // The status strip: dark stone with a gold lip along its top.
    const Ramp kPanel = {hex(0x0e0c14), hex(0x16131e), hex(0x1e1a28), hex(0x272232),
                         hex(0x312b3e), hex(0x3d364c), hex(0x4a4258)};
    for (int y = 416; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            float n = fbm(x / 12.0f, y / 12.0f, 0, 3, 1001);
            float v = 0.45f + (n - 0.5f) * 0.3f + (h01(x, y, 1002) - 0.5f) * 0.06f;
            // Big slabs with joints.
            int sx = (x + (y / 32) * 40) % 80;
            if (sx == 0)
                v = 0.05f;
            im.set(x, y, ramp_at(kPanel, v, x, y, 0.5f));
        }
    for (int x = 0; x < 640; ++x) {
        im.set(x, 416, kInk);
        im.set(x, 417, kGold[4]);
        im.set(x, 418, kGold[2]);
        im.set(x, 479, kInk);
    }
    for (int y = 416; y < 480; ++y) {
        im.set(0, y, kInk);
        im.set(639, y, kInk);
    }
    // The message board on the left: plain and dark so white text reads, and
    // the editor's palette fits on it.
    rect(im, 2, 420, 191, 58, kInk);
    rect(im, 3, 421, 189, 56, hex(0x0c0a10));
    for (int x = 3; x < 192; ++x)
        im.set(x, 476, hex(0x2a2436));
    for (int y = 421; y < 477; ++y)
        im.set(191, y, hex(0x2a2436));
    text(im, 138, 422, "health", 1, kParch[4]);
    // The health trough: the game fills x 196..443, y 420..431 with red, so
    // the trough is exactly that and the frame lies all round it outside.
    const int bx0 = 196, bx1 = 443, by0 = 420, by1 = 431;
    rect(im, bx0, by0, bx1 - bx0 + 1, by1 - by0 + 1, hex(0x1a0c10));
    for (int x = bx0; x <= bx1; ++x) {
        im.set(x, by0, hex(0x0a0408));
        im.set(x, by1, hex(0x3a1c20));
    }
    for (int y = by0; y <= by1; ++y)
        im.set(bx0, y, hex(0x0a0408));
    for (int x = 205; x < bx1; x += 10)
        im.set(x, 425, hex(0x2a1418));  // tick marks
    // The frame: a dark joint, a bright gold bevel lit from the upper left,
    // and a dark edge, three pixels round the trough.
    for (int y = by0 - 3; y <= by1 + 3; ++y)
        for (int x = bx0 - 3; x <= bx1 + 3; ++x) {
            int d = std::max(std::max(bx0 - x, x - bx1), std::max(by0 - y, y - by1));
            if (d <= 0)
                continue;
            bool lit = x < bx0 || y < by0;
            im.set(x, y, d == 2 ? (lit ? kGold[5] : kGold[3]) : kInk);
        }
    for (int x : {bx0 - 2, bx1 + 2})
        for (int y : {by0 - 2, by1 + 2})
            im.set(x, y, kGold[6]);
    // Five book sockets.
    for (int i = 0; i < 5; ++i) {
        int x0 = 196 + 50 * i, x1 = 244 + 50 * i, y0 = 434, y1 = 476;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                int e = std::min(std::min(x - x0, y - y0), std::min(x1 - x, y1 - y));
                Col c;
                if (e == 0)
                    c = kInk;
                else if (e == 1)
                    c = (x - x0 < y1 - y && y - y0 < x1 - x) ? kIron[4] : kIron[2];
                else if (e == 2)
                    c = kInk;
                else {
                    float u = (x - (x0 + x1) / 2.0f) / 24, v = (y - (y0 + y1) / 2.0f) / 20;
                    c = ramp_at(kPanel, 0.15f + 0.2f * (u * u + v * v), x, y, 0.8f);
                    if (y == y0 + 3 || x == x0 + 3)
                        c = hex(0x060408);
                }
                im.set(x, y, c);
            }
        for (int cx2 : {x0 + 1, x1 - 1})
            for (int cy2 : {y0 + 1, y1 - 1})
                im.set(cx2, cy2, kGold[5]);
        // The slot's key, left of where the game puts the book.
        text(im, x0 + 2, y1 - 11, std::string(1, static_cast<char>('1' + i)), 1, kGold[3]);
    }
    // The game's name on a plate at the right end.
    rect(im, 456, 428, 176, 40, kInk);
    gold_frame(im, 456, 428, 631, 467, 3);
    for (int y = 431; y < 465; ++y)
        for (int x = 459; x < 629; ++x)
            im.set(x, y, ramp_at(kPanel, 0.3f + 0.25f * (465 - y) / 34.0f, x, y, 0.8f));
    big_text(im, 544 - big_text_width("quarnel", 2, 2) / 2, 440, "quarnel", 2, kGold, kInk, 1,
             alpha(hex(0x000000), 0.5f), 1, 2);
    for (int k : {466, 614})
        ellipse_shade(im, k + 0.5f, 448, 3, 3, kRed,
                      [](float u, float v) { return 0.3f + 0.7f * dome_light(u, v); });
    return im;
}

const PictureMaker SCREEN_PICTURES[] = {
    {&tex_win, make_win},
    {&tex_instructions, make_instructions},
    {&tex_overlay, make_overlay},
    {nullptr, nullptr},
};
