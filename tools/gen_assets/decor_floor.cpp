// Decorations lying on the floor or painted on it: rugs and carpets, cracks,
// moss, bones, a puddle, flowers, a cobweb, a grate, a rune circle, stairs
// down and lily pads. Each is clear around what it shows.
#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "tiles.h"

// The body fills columns 3 to 28 and rows 4 to 27. The fringes use the two rows above it and the
// two below, so changing the loop bounds means moving them too.
void deco_rug(Img &t, const Ramp &body, const Ramp &trim)
{
    for (int y = 4; y < 28; ++y)
        for (int x = 3; x < 29; ++x) {
            // e counts pixels inward from the nearest edge, which makes the border, stripes and
            // inner line rings of equal width on all four sides. At (3, 10) e is 0, and at (16,
            // 16) it is min(13, 12, 12, 11) = 11, inside the medallion.
            int e = std::min(std::min(x - 3, y - 4), std::min(28 - x, 27 - y));
            Col c;
            if (e == 0)
                c = trim[1];
            else if (e <= 2)
                c = trim[(x + y) % 4 < 2 ? 4 : 3];
            else if (e == 3)
                c = body[1];
            else {
                // A diamond medallion with a checked ground.
                int dx = std::abs(x - 16), dy = std::abs(y - 16);
                // Pixels with equal d form a diamond: 0 to 3 is the heart, 4 and 5 a band, 6 and 9
                // thin trim lines. In the ground, the rings 8, 12, 16 and so on take body[4].
                int d = dx + dy;
                if (d < 4)
                    c = trim[5];
                else if (d < 6)
                    c = body[2];
                else if (d == 6 || d == 9)
                    c = trim[4];
                else
                    c = ((dx + dy) % 4 == 0) ? body[4] : body[3];
            }
            t.set(x, y, c);
        }
    for (int x = 4; x < 28; x += 2) {  // fringes
        t.set(x, 2, trim[5]);
        t.set(x, 3, trim[4]);
        t.set(x, 28, trim[4]);
        t.set(x, 29, trim[5]);
    }
}

// Only the long sides have a border and the pattern repeats every 16 columns, so cells laid end to
// end join without a seam as long as CELL is a multiple of 16.
void deco_carpet(Img &t, bool vertical)
{
    Img h(CELL, CELL);
    for (int y = 5; y < 27; ++y)
        for (int x = 0; x < CELL; ++x) {
            int e = std::min(y - 5, 26 - y);
            Col c;
            if (e == 0)
                c = kGold[1];
            else if (e <= 2)
                c = kGold[(x + (e == 1 ? 0 : 1)) % 4 < 2 ? 4 : 3];
            else if (e == 3)
                c = kRed[1];
            else {
                // x % 16 puts a medallion centre at columns 8, 24 and so on. Its heart is d below
                // 3, and the later test dims the ring at d = 2 to kGold[3].
                int dx = std::abs((x % 16) - 8), dy = std::abs(y - 16);
                int d = dx + dy;
                c = d < 3 ? kGold[4]
                          : (d == 5 ? kGold[3] : (((x + y) / 2) % 2 ? kRed[3] : kRed[4]));
                if (d < 3 && d == 2)
                    c = kGold[3];
            }
            h.set(x, y, c);
        }
    // Either way the whole cell is written from h, so what t held before is replaced and not
    // blended with.
    if (!vertical) {
        t = h;
        return;
    }
    // Swapping x and y turns the horizontal carpet on its side, so both directions share one
    // pattern.
    for (int y = 0; y < CELL; ++y)
        for (int x = 0; x < CELL; ++x)
            t.set(x, y, h.get(y, x));
}

void deco_crack(Img &t)
{
    // The three cracks draw on one generator in turn, so reordering them or adding one in between
    // can change the shape of those that follow.
    Rng r(201);
    const Ramp dark = {hex(0x100a10, 255), hex(0x2a2228, 220), hex(0x3a3036, 200),
                       hex(0xb0a090, 150), hex(0xc8b8a8, 140)};
    crack(t, r, 5, 7, 26, dark);
    crack(t, r, 16, 15, 14, dark);
    crack(t, r, 24, 22, 8, dark);
}

void deco_moss(Img &t)
{
    each_px(CELL, CELL, [&](int x, int y) {
        float dx = (x - 15.5f) / 15, dy = (y - 15.5f) / 14;
        // Taking away the squared distance from the centre makes the patch thin out towards the
        // edges. Noise has to pass about 0.3 at the centre but about 1.1 at the corner (0, 0),
        // where the falloff is 0.8.
        float n = fbm(x / 7.0f, y / 7.0f, 0, 3, 211) - (dx * dx + dy * dy) * 0.35f;
        if (n > 0.3f)
            t.set(x, y,
                  ramp_at(
                      kGrass,
                      std::min(0.62f, 0.12f + (n - 0.3f) * 2.0f + (h01(x, y, 212) - 0.5f) * 0.25f),
                      x, y, 0.7f));
    });
    Rng r(213);
    for (int i = 0; i < 12; ++i) {
        int x = r.irange(6, 26), y = r.irange(6, 26);
        // Bright specks go only where something is already drawn. Those that land on an empty
        // pixel are dropped, so twelve is the upper limit.
        if (t.get(x, y).a)
            t.set(x, y, kGrass[7]);
    }
}

static void draw_skull(Img &t, float cx, float cy, float s)
{
    // All offsets and radii scale with s. The jaw overlaps the cranium, and the sockets, nose and
    // teeth come last so that neither covers them.
    shade_ellipse(t, cx, cy, 4.5f * s, 4.0f * s, kBone, 0.25f, 1.0f);
    shade_ellipse(t, cx, cy + 3.5f * s, 3.0f * s, 2.0f * s, kBone, 0.15f, 0.8f);
    // Eye sockets and nose.
    ellipse(t, cx - 1.8f * s, cy + 0.6f * s, 1.3f * s, 1.2f * s, kInk);
    ellipse(t, cx + 1.8f * s, cy + 0.6f * s, 1.3f * s, 1.2f * s, kInk);
    t.set(static_cast<int>(cx), static_cast<int>(cy + 2.5f * s), kBone[1]);
    for (int i = -1; i <= 1; ++i)
        t.set(static_cast<int>(cx) + i * 2 - (i > 0), static_cast<int>(cy + 4.6f * s), kBone[1]);
}

static void draw_bone(Img &t, float x0, float y0, float x1, float y1)
{
    stroke(t, x0, y0, x1, y1, 2, 2, kBone[4]);
    for (auto [x, y] : {std::pair<float, float>{x0, y0}, {x1, y1}}) {
        // (px, py) is the shaft's direction turned by a right angle and scaled to 1.3 pixels,
        // which sets two knobs side by side at each end. From (7, 25) to (25, 19) it is about
        // (0.4, 1.2). The two ends must differ, because n is a divisor.
        float dx = (x1 - x0), dy = (y1 - y0), n = std::hypot(dx, dy);
        float px = -dy / n * 1.3f, py = dx / n * 1.3f;
        ellipse(t, x + px, y + py, 1.4f, 1.4f, kBone[4]);
        ellipse(t, x - px, y - py, 1.4f, 1.4f, kBone[3]);
    }
}

void deco_skull(Img &t)
{
    // The shadow goes straight onto t and the bones onto o, so that outline() inks the edge of the
    // bones and not that of the shadow.
    ground_shadow(t, 16, 24, 11, 4);
    Img o(CELL, CELL);
    draw_bone(o, 7, 25, 25, 19);
    draw_bone(o, 8, 18, 24, 26);
    // Drawn after the crossed bones so that it hides where they meet.
    draw_skull(o, 16, 15, 1.3f);
    outline(o, kInk);
    blit_over(t, o, 0, 0);
}

void deco_bones(Img &t)
{
    Img o(CELL, CELL);
    draw_bone(o, 4, 8, 14, 12);
    draw_bone(o, 18, 22, 28, 19);
    draw_bone(o, 9, 24, 12, 16);
    // A rib cage fragment.
    for (int i = 0; i < 3; ++i)
        stroke(o, 19.0f + i * 2.5f, 7, 21.0f + i * 2.5f, 13, 1, 1, kBone[3 + (i & 1)]);
    // This bar comes after the ribs and covers their upper ends, joining them.
    stroke(o, 18, 8, 27, 8, 1.5f, 1.5f, kBone[4]);
    outline(o, kInk);
    blit_over(t, o, 0, 0);
}

void deco_puddle(Img &t)
{
    each_px(CELL, CELL, [&](int x, int y) {
        float dx = (x - 15.5f) / 13, dy = (y - 16.5f) / 9;
        float n = fbm(x / 6.0f, y / 6.0f, 0, 2, 251) * 0.6f;
        // Noise moves the shore in and out. Along the middle row, the edge lies about 8.7 pixels
        // from the centre where n is 0 and about 11.3 where n is 0.3.
        float d = dx * dx + dy * dy - n;
        if (d < 0.45f) {
            float v = 0.45f + (-dx - dy) * 0.2f;
            Col c = ramp_at(kWater, v, x, y, 0.6f);
            if (d > 0.38f)
                c = kWater[2];
            t.set(x, y, alpha(c, 0.82f));
        }
    });
    // The glints sit at fixed pixels and are not tested against d. (10, 12) has d of about 0.43
    // before noise, just within the 0.45 limit, so a smaller puddle would leave it outside the
    // water.
    for (int i = 0; i < 5; ++i)
        t.set(10 + i, 12, alpha(kWater[7], 0.9f));
    t.set(12, 13, alpha(kWater[6], 0.9f));
    t.set(19, 19, alpha(kWater[7], 0.9f));
    t.set(20, 19, alpha(kWater[6], 0.9f));
}

void deco_flowers(Img &t)
{
    Img o(CELL, CELL);
    Rng r(281);
    const Col petals[] = {hex(0xf6f0dc), hex(0xf2d46e), hex(0xe06a8a), hex(0x8ab2e6),
                          hex(0xc08ae0)};
    for (int i = 0; i < 9; ++i) {
        int x = r.irange(6, 25), y = r.irange(8, 26);
        // The stem is drawn before the head so that the petals and the centre cover its top.
        line(o, x, y, x + r.irange(-1, 1), y + 4, kLeaf[4]);
        o.set(x + 1, y + 3, kLeaf[6]);
        // Nine flowers over five colours: the first four appear twice and the last once.
        Col c = petals[i % 5];
        for (auto [dx, dy] : {std::pair<int, int>{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
            o.set(x + dx, y + dy, c);
        o.set(x, y, hex(0xf2a020));
    }
    outline(o, alpha(kLeaf[0], 0.8f));
    blit_over(t, o, 0, 0);
}

void deco_cobweb(Img &t)
{
    Col c = hex(0xe8e4ee, 170);
    // Five threads leave the corner (0, 0) at steps of 0.39 radians, from level to almost straight
    // down.
    for (int k = 0; k < 5; ++k) {
        float a = k * 0.39f;
        line(t, 0, 0, static_cast<int>(std::cos(a) * 30), static_cast<int>(std::sin(a) * 30), c);
    }
    for (int ring = 1; ring <= 4; ++ring) {
        float d = ring * 6.5f;
        for (int k = 0; k < 4; ++k) {
            float a0 = k * 0.39f, a1 = (k + 1) * 0.39f;
            float sag = 1.5f;
            int x0 = static_cast<int>(std::cos(a0) * d), y0 = static_cast<int>(std::sin(a0) * d);
            int x1 = static_cast<int>(std::cos(a1) * d), y1 = static_cast<int>(std::sin(a1) * d);
            // Each span is two lines meeting at a midpoint pulled towards the corner, which gives
            // the sag. In the first ring the first span runs (6, 0), (4, 0), (6, 2).
            int mx = static_cast<int>((x0 + x1) / 2 - sag),
                my = static_cast<int>((y0 + y1) / 2 - sag);
            line(t, x0, y0, mx, my, c);
            line(t, mx, my, x1, y1, c);
        }
    }
}

void deco_grate(Img &t)
{
    Img o(CELL, CELL);
    rect(o, 6, 6, 20, 20, kIron[3]);
    rect(o, 6, 6, 20, 1, kIron[5]);
    rect(o, 6, 6, 1, 20, kIron[4]);
    for (int y = 8; y < 24; ++y)
        for (int x = 8; x < 24; ++x) {
            // Bars fall on columns and rows 11, 15, 19 and 23, leaving 3 by 3 holes. The top row
            // of each hole gets a slightly lighter colour.
            bool bar = (x - 8) % 4 == 3 || (y - 8) % 4 == 3;
            o.set(x, y, bar ? kIron[4] : hex(0x08060a));
            if (!bar && (y - 8) % 4 == 0)
                o.set(x, y, hex(0x1a2030));
        }
    // The rivets sit in the two-pixel frame, just outside the area the bar loop fills.
    for (int x : {7, 24})
        for (int y : {7, 24})
            o.set(x, y, kIron[6]);
    outline(o, kInk);
    blit_over(t, o, 0, 0);
}

void deco_runes(Img &t)
{
    Col c = hex(0x9a6cff, 230), d = hex(0x5e34c0, 200);
    glow(t, 16, 16, 16, hex(0x7a4cff), 0.3f);
    each_ellipse(16, 16, 14, 14, [&](int x, int y, float u, float v) {
        float r = std::sqrt(u * u + v * v);
        if (r > 0.86f)
            t.set(x, y, c);
        else if (r > 0.78f && r < 0.82f)
            t.set(x, y, d);
    });
    // A five-pointed star joined point to point.
    float px[5], py[5];
    // The angle starts a quarter turn back, which is up because y grows downwards, and advances a
    // fifth of a turn per point.
    for (int k = 0; k < 5; ++k) {
        float a = -1.5708f + k * 1.2566f;
        px[k] = 16 + std::cos(a) * 11;
        py[k] = 16 + std::sin(a) * 11;
    }
    // Joining each point to the next but one gives the star; joining neighbours would give a
    // pentagon.
    for (int k = 0; k < 5; ++k)
        line(t, static_cast<int>(px[k]), static_cast<int>(py[k]), static_cast<int>(px[(k + 2) % 5]),
             static_cast<int>(py[(k + 2) % 5]), c);
    // The tips are repainted last because the lines have just run over them.
    for (int k = 0; k < 5; ++k) {
        t.set(static_cast<int>(px[k]), static_cast<int>(py[k]), hex(0xe0d0ff));
    }
}

void deco_stand_mark(Img &t)
{
    // A ring of bright chalk dashes round a glowing gold dot, painted on the
    // floor: where a room shows the player a place to fight from. Dark
    // edged, so it reads on light and dark floors alike.
    glow(t, 16, 16, 15, hex(0xffc040), 0.35f);
    each_ellipse(16, 16, 13, 13, [&](int x, int y, float u, float v) {
        float r = std::sqrt(u * u + v * v);
        float a = std::atan2(v, u);
        // Each eighth of a turn has 0.5 radians of dash and about 0.29 of gap. Adding a full turn
        // keeps the angle positive; a negative one would leave a negative remainder, always below
        // 0.5, and the upper half would be a solid band.
        bool dash = std::fmod(a + 6.2831853f, 0.7853982f) < 0.5f;
        if (r > 0.8f && dash)
            t.set(x, y, r > 0.9f ? hex(0xfff0b0) : hex(0xffc040));
    });
    each_ellipse(16, 16, 4, 4, [&](int x, int y, float u, float v) {
        t.set(x, y, ramp_at(kGold, 0.6f + 0.4f * dome_light(u, v), x, y, 0.3f));
    });
    // This runs on t itself, so solid pixels that were in t beforehand get an edge as well.
    outline(t, kInk);
}

void deco_reeds(Img &t)
{
    // Lily pads with a flower on the water, and a clump of reeds with cattails.
    Img o(CELL, CELL);
    for (auto [cx, cy, r] : std::vector<std::tuple<float, float, float>>{
             {10, 20, 6.5f}, {20, 26, 4.0f}, {6, 9, 3.5f}}) {
        each_ellipse(cx, cy, r, r * 0.72f, [&](int x, int y, float u, float v) {
            // The notch is a wedge open to the right, its half-height growing from 0.16 near the
            // middle to 0.25 at the rim. Returning leaves those pixels empty.
            if (u > 0.1f && std::fabs(v) < 0.15f + u * 0.1f)
                return;  // the notch
            float vein = (std::fabs(u + v) < 0.08f || std::fabs(u - v) < 0.08f) ? -0.12f : 0;
            o.set(x, y, ramp_at(kGrass, 0.45f + 0.45f * dome_light(u, v) + vein, x, y, 0.5f));
        });
    }
    each_ellipse(8, 18.5f, 2.2f, 1.6f,
                 [&](int x, int y, float, float) { o.set(x, y, hex(0xf0a0c0)); });
    o.set(8, 17, hex(0xfff0f4));
    o.set(7, 18, hex(0xfff0f4));
    o.set(8, 18, hex(0xf2d46e));
    struct Reed {
        int x, top, lean;
    };
    for (Reed rd :
         {Reed{22, 6, -1}, Reed{24, 3, 0}, Reed{26, 7, 1}, Reed{28, 11, 2}, Reed{20, 12, -2}}) {
        // The lean moves only the tip. The first reed runs from (22, 22) to (21, 6), and its
        // cattail covers columns 21 and 22, rows 7 to 10.
        line(o, rd.x, 22, rd.x + rd.lean, rd.top, kGrass[rd.x % 4 == 0 ? 5 : 3]);
        // The reed at column 20 stays a bare blade without a cattail.
        if (rd.x != 20)
            rect(o, rd.x + rd.lean, rd.top + 1, 2, 4, kWood[3]);
        if (rd.x != 20)
            o.set(rd.x + rd.lean, rd.top + 1, kWood[5]);
    }
    outline(o, alpha(kInk, 0.85f));
    blit_over(t, o, 0, 0);
}
