// Effects and pick-ups: the fence's lightning, sparks, fire, oil, the potion,
// the shield's bubble and the editor's pointer.
#include <cmath>
#include <utility>
#include <vector>

#include "assets.h"
#include "media/asset_manifest.h"

// A jagged bolt between two points, drawn with a soft halo.
static void bolt(Img &im, Rng &r, float x0, float y0, float x1, float y1, float jag, Col core,
                 Col halo)
{
    // Points leave the straight line vertically only, by up to jag, and the first and last are not
    // moved, so the bolt starts and ends exactly where asked.
    std::vector<std::pair<float, float>> pts;
    int n = 12;
    for (int i = 0; i <= n; ++i) {
        float t = static_cast<float>(i) / n;
        float off = (i == 0 || i == n) ? 0 : r.range(-jag, jag);
        pts.push_back({x0 + (x1 - x0) * t, y0 + (y1 - y0) * t + off});
    }
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        // Two steps per pixel of length make neighbouring halo columns overlap, so a pixel is
        // blended more than once and the halo ends up denser than 0.22.
        float steps =
            std::hypot(pts[i + 1].first - pts[i].first, pts[i + 1].second - pts[i].second) * 2;
        for (int s = 0; s <= steps; ++s) {
            float t = s / steps;
            float x = pts[i].first + (pts[i + 1].first - pts[i].first) * t,
                  y = pts[i].second + (pts[i + 1].second - pts[i].second) * t;
            for (int dy = -2; dy <= 2; ++dy)
                im.blend(static_cast<int>(x), static_cast<int>(y) + dy, halo, 0.22f);
        }
    }
    // The core waits until every halo is down; drawn segment by segment, the next halo would tint
    // the joint.
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        line(im, static_cast<int>(pts[i].first), static_cast<int>(pts[i].second),
             static_cast<int>(pts[i + 1].first), static_cast<int>(pts[i + 1].second), core);
}

// Two 128 x 32 frames stacked vertically. Each has its own seed, 500 and 501, so the bolts differ
// between the frames yet repeat from run to run.
Img make_fence(void)
{
    Img im(128, 64);
    for (int f = 0; f < 2; ++f) {
        Img fr(128, 32);
        Rng r(500 + f);
        // A wash of light along the barrier.
        for (int y = 6; y < 26; ++y)
            for (int x = 10; x < 118; ++x) {
                // Falls from 1 at row 16 to 0 at row 6. Squared below, the wash at row 11 has the
                // strength 0.25 * 0.3 = 0.075.
                float v = 1 - std::fabs(y - 16) / 10.0f;
                fr.blend(x, y, hex(0x6aa8ff), v * v * 0.3f);
            }
        for (int b = 0; b < 3; ++b)
            bolt(fr, r, 10, 16 + r.range(-3, 3), 118, 16 + r.range(-3, 3), 6,
                 b == 0 ? hex(0xffffff) : hex(0xb0e0ff), hex(0x6aa8ff));
        // Sparks jumping off.
        for (int k = 0; k < 10; ++k)
            fr.set(r.irange(14, 114), r.irange(5, 27), hex(0xe0f4ff));
        // Posts at both ends: iron pylons with glowing caps.
        for (int px : {0, 118}) {
            // A post gets its own picture so that the outline follows the post alone and not the
            // bolts already in the frame.
            Img post(128, 32);
            for (int y = 4; y < 32; ++y)
                for (int x = px + 1; x < px + 9; ++x) {
                    // u runs from -1 to 0.75 across the post. The level is 0.5 at the left edge,
                    // 0.85 in the middle and about 0.39 at the right, so the light comes from the
                    // left. Rows 4, 12, 20 and 28 get 0.2 more and show as bands.
                    float u = (x - px - 5) / 4.0f;
                    post.set(x, y,
                             ramp_at(kIron,
                                     0.3f + 0.55f * (1 - u * u) - u * 0.2f +
                                         ((y - 4) % 8 == 0 ? 0.2f : 0),
                                     x, y, 0.4f));
                }
            ellipse_shade(post, px + 5, 5, 4, 4, kIce, [&](float u, float v) {
                return 0.4f + 0.6f * dome_light(u, v) + f * 0.1f;
            });
            outline(post, kInk);
            blit_over(fr, post, 0, 0);
            glow(fr, px + 5, 5, 7, hex(0xb0e0ff), f ? 0.8f : 0.5f);
        }
        blit(im, fr, 0, f * 32);
    }
    return im;
}

// Layers go from the outside in: two glows, the rays, then the core, whose set() replaces the
// inner ends of the rays.
Img make_spark(void)
{
    Img im(CELL, CELL);
    glow(im, 16, 16, 15, hex(0xf27e20), 0.9f);
    glow(im, 16, 16, 10, hex(0xfbb23c), 1.0f);
    Rng r(601);
    for (int k = 0; k < 8; ++k) {
        // 0.785 is about an eighth of a turn, so the eight rays go round once. A ray of length 12
        // starts at strength 0.75 (s = 3) and fades to 1/12 (s = 11).
        float a = k * 0.785f + r.range(-0.2f, 0.2f), len = r.range(9, 14);
        for (int s = 3; s < len; ++s)
            im.blend(static_cast<int>(16 + std::cos(a) * s), static_cast<int>(16 + std::sin(a) * s),
                     hex(0xfde47c), 1 - s / len);
    }
    each_ellipse(16, 16, 5, 5, [&](int x, int y, float u, float v) {
        float d = std::sqrt(u * u + v * v);
        im.set(x, y, d < 0.5f ? hex(0xffffff) : hex(0xfff0b4));
    });
    return im;
}

Img make_fire(void)
{
    // A soft flame puff: a hot core inside ragged, fading tongues.
    Img im(CELL, CELL);
    each_px(CELL, CELL, [&](int x, int y) {
        float u = (x + 0.5f - 16) / 15, v = (y + 0.5f - 17) / 15;
        float n = fbm(x / 5.0f, y / 5.0f, 0, 3, 611);
        // The noise moves the edge by up to 0.275 either way, and the last term stretches the
        // flame upwards. With n = 0.5 and u = 0, v = -1 gives 0.90 and is drawn, while v = 1 gives
        // 1.05 and stays clear.
        float d = std::sqrt(u * u + v * v * 1.1f) + (n - 0.5f) * 0.55f + (v < 0 ? v * 0.15f : 0);
        if (d >= 1)
            return;
        float heat = 1 - d;
        Col c = heat > 0.75f   ? hex(0xfff4c0)
                : heat > 0.55f ? hex(0xfde47c)
                : heat > 0.35f ? hex(0xfbb23c)
                : heat > 0.18f ? hex(0xf27e20)
                               : hex(0xc83a14);
        // Opaque from a heat of one third; at 0.18 the alpha is 0.54. Low noise near the centre
        // can push heat above 1, hence the clamp.
        float a = clamp01(heat * 3.0f);
        im.set(x, y, alpha(c, a));
    });
    return im;
}

Img make_oil(void)
{
    Img im(CELL, CELL);
    Img o(CELL, CELL);
    auto blob = [&](float cx, float cy, float rx, float ry) {
        each_ellipse(cx, cy, rx, ry, [&](int x, int y, float u, float v) {
            float lv = 0.1f + 0.35f * dome_light(u, v);
            o.set(x, y, ramp_at(kRock, lv, x, y, 0.5f));
        });
    };
    each_px(CELL, CELL, [&](int x, int y) {
        float u = (x + 0.5f - 16) / 12, v = (y + 0.5f - 17) / 9;
        float n = fbm(x / 5.0f, y / 5.0f, 0, 2, 621);
        // Noise shifts the limit by up to 0.4, which makes the puddle's edge ragged. The level
        // falls from 0.35 at v = -1 to 0.15 at v = 1, so the top is lighter.
        if (u * u + v * v + (n - 0.5f) * 0.8f < 1)
            o.set(x, y, ramp_at(kRock, 0.15f + 0.2f * (1 - v) * 0.5f, x, y, 0.5f));
    });
    blob(5, 25, 2.2f, 1.6f);
    blob(27, 9, 1.8f, 1.4f);
    // A rainbow sheen and white highlights make it read as glossy oil.
    each_ellipse(13, 13, 6, 2.2f, [&](int x, int y, float u, float) {
        // The sheen only recolours oil that is already there, so it cannot spill past the ragged
        // edge.
        if (o.get(x, y).a)
            o.set(x, y, lerp(hex(0x4a3a6a), hex(0x2a5a58), (u + 1) / 2));
    });
    // These fixed pixels must lie on the oil whatever the noise does. The outermost on the puddle,
    // (9, 13), has u * u + v * v of about 0.44, and 0.4 of noise still leaves it below 1. The one
    // at (4, 24) sits on the small drop.
    for (int x = 10; x < 16; ++x)
        o.set(x, 12, hex(0xd8d0e8));
    o.set(9, 13, hex(0xa898c0));
    o.set(20, 20, hex(0x8a80a0));
    o.set(21, 20, hex(0xd8d0e8));
    o.set(4, 24, hex(0xa898c0));
    outline(o, kInk);
    blit_over(im, o, 0, 0);
    return im;
}

Img make_potion(void)
{
    Img im(CELL, CELL);
    // The shadow goes straight into im and the flask into o, so the ink outline runs round the
    // flask and not round its shadow.
    ground_shadow(im, 16, 29, 8, 2.2f, 0.35f);
    Img o(CELL, CELL);
    // Round flask, narrow neck, cork.
    each_ellipse(16, 20, 9, 9, [&](int x, int y, float u, float v) {
        float lv = 0.15f + 0.8f * dome_light(u, v);
        // The liquid's surface lies near row 18 (20 - 0.2 * 9), and the sine ripples it by about
        // half a pixel.
        if (v < -0.2f + std::sin(u * 3) * 0.06f)
            o.set(x, y,
                  ramp_at(kIce, 0.55f + 0.3f * dome_light(u, v), x, y,
                          0.5f));  // glass above the liquid
        else
            o.set(x, y, ramp_at(kRed, lv, x, y, 0.6f));
    });
    for (int y = 6; y < 12; ++y)
        for (int x = 13; x < 19; ++x)
            o.set(x, y, ramp_at(kIce, 0.75f - (x - 13) * 0.08f, x, y, 0.4f));
    // Collar and cork overwrite parts of the neck, so they follow it. Plain indexing does not
    // clamp as ramp_i does: kWood and kRed need at least seven entries here, kIce six.
    rect(o, 12, 10, 8, 2, kIce[5]);
    rect(o, 13, 3, 6, 4, kWood[5]);
    rect(o, 13, 3, 6, 1, kWood[6]);
    rect(o, 17, 3, 2, 4, kWood[3]);
    outline(o, kInk);
    // Glints.
    o.set(11, 16, hex(0xffffff));
    o.set(11, 17, hex(0xffffff));
    o.set(12, 15, hex(0xffffff));
    o.set(14, 7, hex(0xffffff));
    o.set(14, 8, hex(0xffffff));
    o.set(19, 23, kRed[6]);
    blit_over(im, o, 0, 0);
    return im;
}

Img make_nullify(void)
{
    Img im(64, 64);
    each_px(64, 64, [&](int x, int y) {
        float u = (x + 0.5f - 32) / 30, v = (y + 0.5f - 32) / 30;
        float d = std::sqrt(u * u + v * v);
        if (d > 1)
            return;
        // Rim bright, inside nearly clear, a faint hex weave.
        float a = 0.06f + std::pow(d, 6.0f) * 0.75f;
        // Three sine waves with directions 60 degrees apart; where their sum is near zero, the
        // weave's lines appear. The test on d keeps the middle free of them.
        float hx = std::fabs(std::sin(x * 0.55f) + std::sin((x * 0.5f + y * 0.866f) * 0.55f) +
                             std::sin((x * 0.5f - y * 0.866f) * 0.55f));
        if (hx < 0.25f && d > 0.3f)
            a += 0.12f;
        Col c = lerp(hex(0x6aa0ff), hex(0xe8f4ff), std::pow(d, 4.0f));
        // The outermost 1.8 pixels (0.06 * 30) become a nearly solid rim, replacing both the
        // gradient and any weave there.
        if (d > 0.94f) {
            c = hex(0xf0f8ff);
            a = 0.9f;
        }
        im.set(x, y, alpha(c, a));
    });
    // Highlights on the upper left of the bubble.
    each_px(64, 64, [&](int x, int y) {
        float u = (x + 0.5f - 32) / 30, v = (y + 0.5f - 32) / 30;
        // y grows downwards, so negative angles point up: -2.6 to -1.7 is the upper left.
        float d = std::sqrt(u * u + v * v), ang = std::atan2(v, u);
        if (d > 0.72f && d < 0.84f && ang > -2.6f && ang < -1.7f)
            im.blend(x, y, hex(0xffffff), 0.8f);
    });
    ellipse_blend(im, 44, 20, 2, 2, hex(0xffffff), 0.8f);
    return im;
}

Img make_cursor(void)
{
    Img im(CELL, CELL);
    // x, y pairs, starting with the tip at the picture's top left corner.
    std::vector<float> arrow = {0, 0, 0, 17, 4.5f, 13, 8, 20, 11, 18.5f, 7.5f, 11.5f, 13, 11.5f};
    poly(im, arrow, hex(0xffffff));
    for (int y = 2; y < 14; ++y)
        im.set(2, y, hex(0xd8dce8));
    outline(im, hex(0x000000));
    // Set after the outline so that the tip pixel is white whatever the outline did to it.
    im.set(0, 0, hex(0xffffff));
    return im;
}

// The search in main.cpp stops at the null texture, so that row must stay last. It also compares
// the number of rows in all families with the manifest, so a new picture needs an entry in both
// places.
const PictureMaker EFFECT_PICTURES[] = {
    {&tex_fence, make_fence},
    {&tex_spark, make_spark},
    {&tex_fire, make_fire},
    {&tex_oil, make_oil},
    {&tex_potion, make_potion},
    {&tex_nullify, make_nullify},
    {&tex_cursor, make_cursor},
    {nullptr, nullptr},
};
