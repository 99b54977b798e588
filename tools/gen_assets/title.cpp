// The title screen (main.png): a night landscape behind the parchment disc
// the menu's ring of books turns on, and the game's name.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "assets.h"
#include "media/asset_manifest.h"

// Night sky over mountains, a castle on its hill and dark woods.
static void scenic(Img &im)
{
    const Ramp sky = {hex(0x0c0e24), hex(0x141a3a), hex(0x1e2650), hex(0x2c3264), hex(0x463a70),
                      hex(0x6a4476), hex(0x944e70), hex(0xbc6468), hex(0xde8a64)};
    each_px(im.w, im.h, [&](int x, int y) {
        float v = clamp01((y - 10) / 330.0f);
        im.set(x, y, ramp_at(sky, v * v * 1.05f, x, y, 1.0f));
    });
    Rng r(801);
    for (int k = 0; k < 170; ++k) {
        int x = r.irange(0, 639), y = r.irange(0, 230);
        float b = r.unit();
        im.set(x, y, lerp(hex(0x8a90c0), hex(0xffffff), b));
        if (b > 0.9f) {
            im.blend(x - 1, y, hex(0xc0c8ff), 0.5f);
            im.blend(x + 1, y, hex(0xc0c8ff), 0.5f);
            im.blend(x, y - 1, hex(0xc0c8ff), 0.5f);
            im.blend(x, y + 1, hex(0xc0c8ff), 0.5f);
        }
    }
    // The moon.
    glow(im, 590, 170, 60, hex(0xf0e0c0), 0.25f);
    each_ellipse(590, 170, 24, 24, [&](int x, int y, float u, float v) {
        float n = fbm(x / 9.0f, y / 9.0f, 0, 3, 802);
        im.set(
            x, y,
            ramp_at(kBone, 0.55f + 0.45f * dome_light(u, v) - (n > 0.6f ? 0.15f : 0), x, y, 0.6f));
    });
    // Mountain ranges, far (lighter, bluer) to near (darker).
    const Col ranges[3] = {hex(0x3a3a66), hex(0x2a2a4c), hex(0x1c1c34)};
    for (int layer = 0; layer < 3; ++layer) {
        for (int x = 0; x < im.w; ++x) {
            float n = fbm(x / (90.0f - layer * 20), layer * 3.0f, 0, 4, 810 + layer);
            int top = static_cast<int>(190 + layer * 38 + (n - 0.5f) * (170 - layer * 40));
            for (int y = std::max(0, top); y < im.h; ++y) {
                Col c = ranges[layer];
                if (y < top + 3 && layer == 0 && n > 0.55f)
                    c = hex(0x8a88b0);  // snow on the peaks
                else if (y < top + 2)
                    c = lerp(c, hex(0xde8a64), 0.25f - layer * 0.06f);
                im.set(x, y, c);
            }
        }
    }
    // A castle on a hill, windows lit.
    Img castle(im.w, im.h);
    each_ellipse(96, 372, 110, 60,
                 [&](int x, int y, float, float) { castle.set(x, y, hex(0x171428)); });
    auto tower = [&](int x, int y, int w, int h) {
        rect(castle, x, y, w, h, hex(0x141226));
        for (int k = 0; k < w; k += 4)
            rect(castle, x + k, y - 3, 2, 3, hex(0x141226));
        std::vector<float> roof = {static_cast<float>(x - 2),
                                   static_cast<float>(y - 3),
                                   static_cast<float>(x + w + 2),
                                   static_cast<float>(y - 3),
                                   x + w / 2.0f,
                                   static_cast<float>(y - 3 - w)};
        poly(castle, roof, hex(0x221a3a));
    };
    tower(60, 262, 16, 60);
    tower(118, 250, 14, 70);
    rect(castle, 70, 290, 54, 40, hex(0x141226));
    for (int k = 0; k < 54; k += 5)
        rect(castle, 70 + k, 287, 3, 3, hex(0x141226));
    tower(88, 230, 18, 70);
    blit_over(im, castle, 0, 0);
    for (auto [x, y] :
         {std::pair<int, int>{66, 280}, {94, 248}, {100, 262}, {122, 268}, {82, 300}, {106, 304}}) {
        rect(im, x, y, 2, 3, hex(0xfbc860));
        glow(im, x + 1, y + 1, 5, hex(0xf2a040), 0.35f);
    }
    // Pine woods along the bottom.
    for (int layer = 0; layer < 2; ++layer) {
        Rng tr(820 + layer);
        Col c = layer ? hex(0x0a0c14) : hex(0x111424);
        for (int x = -10; x < im.w + 10; x += 9 + tr.irange(0, 8)) {
            int h = tr.irange(50, 95) - layer * 10, w = h / 3;
            int top = 480 + layer * 30 + tr.irange(-12, 12) - h;
            std::vector<float> p = {static_cast<float>(x),     static_cast<float>(top),
                                    static_cast<float>(x + w), 480.0f,
                                    static_cast<float>(x - w), 480.0f};
            poly(im, p, c);
        }
    }
}

// A key cap as on a keyboard: a dark frame, a light face, a deeper lower lip.
static void key_cap(Img &im, int x, int y, int w, int h)
{
    rect(im, x, y, w, h, kInk);
    rect(im, x + 1, y + 1, w - 2, h - 2, kParch[2]);
    rect(im, x + 2, y + 1, w - 4, h - 5, kParch[5]);
}

// A small arrow head on a key cap, pointing left (dir -1) or right (+1).
static void cap_arrow(Img &im, int cx, int cy, int dir)
{
    std::vector<float> head = {cx + 4.0f * dir, static_cast<float>(cy), cx - 3.0f * dir, cy - 5.0f,
                               cx - 3.0f * dir, cy + 5.0f};
    poly(im, head, kInk);
}

// Below the disc, on a dim plate over the woods: how the ring is turned and
// how a book is chosen, so that nobody has to guess the menu's keys; above
// the choosing plate, the key of the options screen.
static void key_hints(Img &im)
{
    const int y = 436, cap_h = 20, options_y = y - 40;
    auto plate = [&](int x, int top, int w) {
        for (int py = top - 8; py < top + cap_h + 8; ++py)
            for (int px = x; px < x + w; ++px)
                im.blend(px, py, hex(0x05040a), 0.6f);
    };
    plate(10, y, 150);
    key_cap(im, 18, y, 24, cap_h);
    cap_arrow(im, 30, y + 8, -1);
    key_cap(im, 46, y, 24, cap_h);
    cap_arrow(im, 58, y + 8, 1);
    text_shadow(im, 80, y + 2, "turn", 2, kParch[6], kInk);

    plate(460, y, 170);
    const int return_w = text_width("return", 1) + 10;
    key_cap(im, 468, y, return_w, cap_h);
    text(im, 473, y + 5, "return", 1, kInk);
    text_shadow(im, 468 + return_w + 8, y + 2, "choose", 2, kParch[6], kInk);

    plate(460, options_y, 170);
    key_cap(im, 468, options_y, 24, cap_h);
    text(im, 477, options_y + 5, "o", 1, kInk);
    text_shadow(im, 500, options_y + 2, "options", 2, kParch[6], kInk);
}

Img make_main(void)
{
    Img im(640, 480);
    scenic(im);
    // The parchment disc where the book ring turns. Light enough for black
    // labels, plain where the icons and labels go.
    const float cx = 320, cy = 320, rx = 158, ry = 128;
    each_ellipse(cx, cy + 4, rx + 14, ry + 14,
                 [&](int x, int y, float, float) { im.blend(x, y, hex(0x05040a), 0.5f); });
    each_ellipse(cx, cy, rx + 10, ry + 10, [&](int x, int y, float u, float v) {
        float d = std::sqrt(u * u + v * v);
        float rim = (d - rx / (rx + 10)) / (1 - rx / (rx + 10));
        float lv = 0.45f + 0.3f * (-(u + v) * 0.5f) * (rim < 0.5f ? 1 : -1) +
                   (fbm(x / 6.0f, y / 6.0f, 0, 2, 830) - 0.5f) * 0.25f;
        im.set(x, y, ramp_at(kStone, lv, x, y, 0.6f));
    });
    each_ellipse(cx, cy, rx + 1, ry + 1, [&](int x, int y, float, float) { im.set(x, y, kInk); });
    each_ellipse(cx, cy, rx, ry, [&](int x, int y, float u, float v) {
        float d = std::sqrt(u * u + v * v);
        float n = fbm(x / 40.0f, y / 40.0f, 0, 4, 831);
        float lv =
            0.8f + (n - 0.5f) * 0.16f - std::pow(d, 4.0f) * 0.25f + (h01(x, y, 832) - 0.5f) * 0.03f;
        im.set(x, y, ramp_at(kParch, lv, x, y, 0.7f));
    });
    // A thin gold ring inside the rim, with rune marks at the quarters.
    each_ellipse(cx, cy, rx - 6, ry - 6, [&](int x, int y, float u, float v) {
        float d = std::sqrt(u * u + v * v);
        if (d > 0.985f)
            im.set(x, y, kGold[3]);
    });
    for (int k = 0; k < 16; ++k) {
        float a = k * 0.3927f + 0.196f;
        int x = static_cast<int>(cx + std::cos(a) * (rx - 12)),
            y = static_cast<int>(cy + std::sin(a) * (ry - 12));
        for (int d = -1; d <= 1; ++d) {
            im.set(x + d, y, kParch[2]);
            im.set(x, y + d, kParch[2]);
        }
    }
    // Studs round the stone rim.
    for (int k = 0; k < 24; ++k) {
        float a = k * 0.2618f;
        ellipse_shade(im, cx + std::cos(a) * (rx + 5), cy + std::sin(a) * (ry + 5), 2.5f, 2.5f,
                      kGold, [](float u, float v) { return 0.3f + 0.7f * dome_light(u, v); });
    }
    // The title.
    big_text(im, 320 - big_text_width("quarnel", 9, 2) / 2, 30, "quarnel", 9, kGold, kInk, 3,
             alpha(hex(0x000000), 0.55f), 6, 2, 2);
    text_centered(im, 320, 122, "the five books", 2, kParch[6], alpha(kInk, 0.8f));
    key_hints(im);
    return im;
}

const PictureMaker TITLE_PICTURES[] = {
    {&tex_main, make_main},
    {nullptr, nullptr},
};
