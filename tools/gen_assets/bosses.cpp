// The three guardians, 128x128 each: the cannon-beast (boss1.png), the
// rolling thornball (boss2.png) and the storm sorcerer (boss4.png).
#include <cmath>
#include <utility>
#include <vector>

#include "assets.h"
#include "media/asset_manifest.h"

// A thick outline for big sprites: ink two pixels wide.
static void outline2(Img &im)
{
    outline(im, kInk);
    outline(im, kInk, true);
}

// A plated dome: armour plates split by seams, with rivets.
static void armour_dome(Img &im, float cx, float cy, float rx, float ry, const Ramp &r,
                        uint32_t seed)
{
    each_ellipse(cx, cy, rx, ry, [&](int x, int y, float u, float v) {
        float lv = 0.12f + 0.85f * dome_light(u, v);
        // Seams where the plates meet: rings and radial lines.
        float rr = std::sqrt(u * u + v * v);
        float ang = std::atan2(v, u);
        bool seam = std::fabs(rr - 0.55f) < 0.025f ||
                    (rr > 0.55f && std::fabs(std::sin(ang * 4 + 0.4f)) < 0.06f);
        if (seam)
            lv -= 0.3f;
        else if (std::fabs(rr - 0.58f) < 0.025f)
            lv += 0.12f;
        lv += (h01(x, y, seed) - 0.5f) * 0.05f;
        im.set(x, y, ramp_at(r, lv, x, y, 0.6f));
    });
    for (int k = 0; k < 12; ++k) {
        float a = k * 0.5236f + 0.15f;
        int x = static_cast<int>(cx + std::cos(a) * rx * 0.68f),
            y = static_cast<int>(cy + std::sin(a) * ry * 0.68f);
        im.set(x, y, r.back());
        im.set(x + 1, y + 1, r[1]);
    }
}

Img make_boss1(void)
{
    // The cannon-beast: a spiked armoured shell on four stubby legs, its iron head
    // thrust forward with a bronze cannon for a snout. The muzzle opens at the
    // right edge, 60 px down.
    Img im(128, 128);
    Img o(128, 128);
    for (int k = 0; k < 4; ++k) {
        float lx = 18.0f + k * 20, ly = 102 + (k % 2) * 4;
        ellipse_shade(o, lx, ly, 9, 12, kStone,
                      [](float u, float v) { return 0.15f + 0.6f * dome_light(u, v); });
        for (int c = -1; c <= 1; ++c)
            ellipse_shade(o, lx + c * 5.0f, ly + 11, 3.0f, 2.5f, kBone,
                          [](float u, float v) { return 0.3f + 0.6f * dome_light(u, v); });
    }
    // Spikes along the top of the shell, then the shell.
    for (int k = 0; k < 6; ++k) {
        float a = -2.75f + k * 0.36f;
        float bx = 46 + std::cos(a) * 36, by = 68 + std::sin(a) * 32;
        float tx = 46 + std::cos(a) * 52, ty = 68 + std::sin(a) * 48;
        std::vector<float> p = {bx - 6 * std::sin(a), by + 6 * std::cos(a), tx, ty,
                                bx + 6 * std::sin(a), by - 6 * std::cos(a)};
        poly_shade(o, p, kBone, [&](float x, float) { return 0.85f - (x - bx) * 0.05f; });
    }
    armour_dome(o, 46, 68, 42, 38, kIron, 101);
    // A band of bronze round the shell's rim.
    each_ellipse(46, 68, 42, 38, [&](int x, int y, float u, float v) {
        float r = u * u + v * v;
        if (v > 0.55f && r > 0.72f)
            o.set(x, y, ramp_at(kGold, 0.2f + 0.5f * dome_light(u, v * 0.5f), x, y, 0.5f));
    });
    // The head: an iron dome with a heavy brow and burning eyes.
    ellipse(o, 85, 59, 20, 19, kInk);
    ellipse_shade(o, 85, 59, 18.5f, 17.5f, kIron,
                  [](float u, float v) { return 0.2f + 0.8f * dome_light(u, v); });
    std::vector<float> brow = {68, 47, 99, 39, 103, 44, 72, 52};
    poly_shade(o, brow, kIron, [](float, float y) { return 0.75f - (y - 39) * 0.05f; });
    line(o, 72, 52, 103, 44, kInk);
    for (auto [ex, ey] : {std::pair<float, float>{82, 50}, {95, 47}}) {
        ellipse(o, ex, ey, 4.5f, 2.6f, kInk);
        each_ellipse(ex, ey, 3.2f, 1.6f, [&](int x, int y, float u, float v) {
            o.set(x, y, u * u + v * v < 0.35f ? hex(0xfff0b4) : hex(0xf27e20));
        });
    }
    // The cannon snout: a cylinder lit from above, ringed, pointing right.
    for (int y = 53; y <= 67; ++y)
        for (int x = 96; x <= 121; ++x) {
            float v = (y - 60) / 7.5f;
            float lv = 0.25f + 0.7f * (1 - v * v) - v * 0.25f;
            bool ring = (x >= 100 && x <= 102) || (x >= 110 && x <= 111);
            o.set(x, y, ramp_at(kGold, ring ? lv + 0.15f : lv - 0.05f, x, y, 0.5f));
        }
    // The flared muzzle at the very edge.
    for (int y = 48; y <= 72; ++y)
        for (int x = 117; x <= 125; ++x) {
            float v = (y - 60) / 12.0f;
            if (std::fabs(v) > 1)
                continue;
            o.set(x, y,
                  ramp_at(kGold, 0.3f + 0.6f * (1 - v * v) - v * 0.2f + (x == 117 ? -0.2f : 0), x,
                          y, 0.4f));
        }
    each_ellipse(124, 60, 2.5f, 8, [&](int x, int y, float, float) { o.set(x, y, kInk); });
    each_ellipse(124.5f, 60, 1.5f, 5,
                 [&](int x, int y, float, float) { o.set(x, y, hex(0x7a2010)); });
    // Rivets on the jaw below the snout.
    for (int x = 78; x < 96; x += 5) {
        o.set(x, 72, kIron[6]);
        o.set(x + 1, 73, kIron[1]);
    }
    outline2(o);
    ground_shadow(im, 58, 114, 54, 10, 0.5f);
    blit_over(im, o, 0, 0);
    glow(im, 82, 50, 8, hex(0xf27e20), 0.4f);
    glow(im, 95, 47, 8, hex(0xf27e20), 0.4f);
    glow(im, 124, 60, 9, hex(0xf2a040), 0.45f);
    return im;
}

Img make_boss2(void)
{
    // The rolling thornball: a round shell ringed with spikes, one great eye.
    Img im(128, 128);
    Img o(128, 128);
    const float cx = 64, cy = 64;
    for (int k = 0; k < 14; ++k) {
        float a = k * 6.2831853f / 14 + 0.2f;
        float len = (k % 2) ? 60.0f : 54.0f;
        float ca = std::cos(a), sa = std::sin(a);
        std::vector<float> p = {cx + ca * 32 - sa * 8, cy + sa * 32 + ca * 8,
                                cx + ca * len,         cy + sa * len,
                                cx + ca * 32 + sa * 8, cy + sa * 32 - ca * 8};
        poly_shade(o, p, kBone, [&](float x, float y) {
            float side = ((x - cx) * -sa + (y - cy) * ca) / 8;  // across the spike
            return 0.55f - side * 0.3f - (ca * 0.25f + sa * 0.3f);
        });
    }
    each_ellipse(cx, cy, 40, 40, [&](int x, int y, float u, float v) {
        float lv = 0.1f + 0.9f * dome_light(u, v);
        // Scaly bands wrapping the ball.
        float band = std::sin((u * 0.6f + v) * 9.0f);
        if (band > 0.85f)
            lv -= 0.18f;
        o.set(x, y, ramp_at(kSlime, lv, x, y, 0.6f));
    });
    // The eye: white, a slit pupil, heavy lids.
    each_ellipse(cx + 2, cy - 2, 20, 16, [&](int x, int y, float u, float v) {
        o.set(x, y,
              u * u + v * v > 0.8f ? kSlime[0]
                                   : ramp_at(kBone, 0.5f + 0.5f * dome_light(u, v), x, y, 0.5f));
    });
    each_ellipse(cx + 4, cy - 1, 10, 10, [&](int x, int y, float u, float v) {
        o.set(x, y, ramp_at(kGold, 0.35f + 0.6f * (1 - std::sqrt(u * u + v * v)), x, y, 0.6f));
    });
    each_ellipse(cx + 4, cy - 1, 2.5f, 8, [&](int x, int y, float, float) { o.set(x, y, kInk); });
    ellipse(o, cx - 1, cy - 6, 2.5f, 2.5f, hex(0xffffff));
    each_ellipse(cx + 2, cy - 12, 22, 8, [&](int x, int y, float u, float v) {
        if (v < 0.2f)
            o.set(x, y, ramp_at(kSlime, 0.45f + 0.4f * dome_light(u, v), x, y, 0.5f));
    });
    // A fanged mouth below the eye.
    for (int x = 46; x < 84; ++x) {
        int y = 86 + static_cast<int>(std::sin((x - 46) / 38.0f * 3.1416f) * 4);
        for (int d = -2; d <= 2; ++d)
            o.set(x, y + d, d < 0 ? hex(0x3a0c14) : kInk);
        if ((x - 46) % 7 == 2) {
            o.set(x, y - 2, kBone[5]);
            o.set(x, y - 1, kBone[4]);
            o.set(x + 1, y - 2, kBone[5]);
        }
    }
    outline2(o);
    blit_over(im, o, 0, 0);
    return im;
}

Img make_boss4(void)
{
    // The storm sorcerer: a tall hooded figure lifting a crackling orb over its
    // head; the lightning leaves the orb at (64, 20).
    Img im(128, 128);
    Img o(128, 128);
    // Robe, flaring out and fraying into wisps at the bottom (it floats).
    std::vector<float> robe = {48, 46,  80, 46,  92, 80,  102, 118, 90, 112, 82, 123,
                               71, 114, 62, 125, 52, 114, 42,  122, 26, 116, 36, 80};
    poly_shade(o, robe, kPurple, [&](float x, float y) {
        float u = (x - 64) / 34;
        float fold = std::sin((x - 64) * 0.3f + y * 0.02f) * 0.09f;
        return 0.52f - u * 0.3f + fold - (y - 40) * 0.002f;
    });
    // Gold trim down the front, runes on it, and a sash.
    for (int y = 58; y < 116; ++y) {
        o.set(63, y, kGold[4]);
        o.set(64, y, kGold[3]);
        if (y % 10 == 0) {
            rect(o, 61, y, 6, 1, kGold[5]);
            o.set(62, y + 1, kGold[3]);
            o.set(65, y - 1, kGold[3]);
        }
    }
    for (int x = 40; x < 90; ++x) {
        int y = 66 + static_cast<int>((x - 64) * (x - 64) * 0.004f);
        o.set(x, y, kRed[4]);
        o.set(x, y + 1, kRed[3]);
        o.set(x, y + 2, kRed[2]);
    }
    // Bell sleeves raised towards the orb.
    for (int k = 0; k < 2; ++k) {
        float s = k ? 1.0f : -1.0f;
        stroke(o, 64 + s * 18, 54, 64 + s * 30, 40, 14, 12, kPurple[k ? 2 : 4]);
        stroke(o, 64 + s * 30, 40, 64 + s * 14, 26, 12, 9, kPurple[k ? 3 : 5]);
        stroke(o, 64 + s * 29, 42, 64 + s * 15, 28, 2, 2, kGold[k ? 3 : 5]);
        ellipse_shade(o, 64 + s * 10, 24, 3.5f, 3.5f, kSkin,
                      [](float u, float v) { return 0.2f + 0.4f * dome_light(u, v); });
    }
    // Shoulder plates of gold.
    for (int k = 0; k < 2; ++k)
        ellipse_shade(o, k ? 82.0f : 46.0f, 50, 9, 6, kGold,
                      [](float u, float v) { return 0.15f + 0.85f * dome_light(u, v); });
    // The hood and a face lost in shadow, but for burning eyes.
    std::vector<float> hood = {64, 30, 76, 36, 79, 54, 72, 63, 56, 63, 49, 54, 52, 36};
    poly_shade(o, hood, kPurple,
               [&](float x, float y) { return 0.6f - (x - 64) / 28 - (y - 30) * 0.004f; });
    each_ellipse(64, 51, 9, 10, [&](int x, int y, float, float v) {
        o.set(x, y, v < 0.85f ? hex(0x0c0812) : kPurple[0]);
    });
    for (int ex : {59, 67}) {
        rect(o, ex, 49, 3, 2, hex(0x9ff0ff));
        o.set(ex + 1, 49, hex(0xffffff));
    }
    outline2(o);
    blit_over(im, o, 0, 0);
    glow(im, 64, 50, 10, hex(0x6ad8ff), 0.35f);
    // The orb: crackling light held between the hands.
    glow(im, 64, 20, 24, hex(0x8a6cff), 0.7f);
    glow(im, 64, 20, 14, hex(0xc0e8ff), 0.9f);
    each_ellipse(64, 20, 8, 8, [&](int x, int y, float u, float v) {
        float d = std::sqrt(u * u + v * v);
        im.set(x, y, d < 0.45f ? hex(0xffffff) : (d < 0.8f ? hex(0xc8f0ff) : hex(0x7aa8ff)));
    });
    Rng r(404);
    for (int k = 0; k < 6; ++k) {
        float a = k * 1.047f + r.range(-0.3f, 0.3f);
        float x = 64, y = 20;
        for (int st = 0; st < 5; ++st) {
            float nx = x + std::cos(a) * 3.2f + r.range(-1.5f, 1.5f),
                  ny = y + std::sin(a) * 3.2f + r.range(-1.5f, 1.5f);
            if (st > 1)
                line(im, static_cast<int>(x), static_cast<int>(y), static_cast<int>(nx),
                     static_cast<int>(ny), hex(0xe0f4ff));
            x = nx;
            y = ny;
        }
    }
    return im;
}

const PictureMaker BOSS_PICTURES[] = {
    {&tex_boss1, make_boss1},
    {&tex_boss2, make_boss2},
    {&tex_boss4, make_boss4},
    {nullptr, nullptr},
};
