// Decorations that stand in the room: furniture, lights, statues, plants and
// stores. They share a top-left light, a dark ink outline and a soft shadow
// on the ground.
#include <cmath>
#include <vector>

#include "tiles.h"

void deco_barrel(Img &t)
{
    // The shadow is put on t and the barrel on o, so the ink outline follows the barrel alone and
    // the shadow stays beneath it.
    ground_shadow(t, 17, 27, 10, 3.5f);
    Img o(CELL, CELL);
    // Side of the barrel: a bulging cylinder with two iron hoops.
    for (int y = 9; y < 28; ++y) {
        float fy = (y - 18.5f) / 9.5f;
        // The half-width is 9 at the top row and about 10.5 halfway down, which makes the bulge.
        float half = 9.0f + 1.5f * (1 - fy * fy);
        for (int x = static_cast<int>(16 - half); x < static_cast<int>(16 + half); ++x) {
            // u runs from -1 to 1 across the row, measured at pixel centres. Because it is scaled
            // by half, shading and joints follow the bulge.
            float u = (x + 0.5f - 16) / half;
            // Brightest a little left of the middle: u = -0.5 gives about 0.84, u = 0.5 about
            // 0.59.
            float v = 0.3f + 0.55f * (1 - u * u) - u * 0.25f;
            bool hoop = (y >= 12 && y <= 13) || (y >= 23 && y <= 24);
            // (u + 1) * 3.5 runs from 0 to 7, so there are seven staves, and the first 12 percent
            // of each is the dark joint.
            bool stave = std::fmod((u + 1) * 3.5f, 1.0f) < 0.12f;  // the joints between staves
            if (hoop)
                o.set(x, y, ramp_at(kIron, v + 0.1f, x, y, 0.4f));
            else
                o.set(x, y, ramp_at(kWood, stave ? v - 0.2f : v, x, y, 0.4f));
        }
    }
    // The lid, seen from above.
    each_ellipse(16, 9, 9.5f, 4.0f, [&](int x, int y, float u, float v) {
        float d = u * u + v * v;
        Col c = d > 0.7f
                    ? kWood[2]
                    : ramp_at(kWood, 0.6f - v * 0.15f + ((x % 4 == 0) ? -0.1f : 0), x, y, 0.4f);
        o.set(x, y, c);
    });
    o.set(19, 8, kIron[2]);
    outline(o, kInk);
    blit_over(t, o, 0, 0);
}

void deco_crate(Img &t)
{
    ground_shadow(t, 17, 27, 12, 3.5f);
    Img o(CELL, CELL);
    // Top face then front face, both planked, with a darker frame.
    for (int y = 5; y < 13; ++y)
        for (int x = 5; x < 27; ++x) {
            bool frame = y == 5 || y == 12 || x == 5 || x == 26 || x == 6 || x == 25;
            // The frame is tested first, so plank joints show at columns 7, 13 and 19 but not at
            // 25, which belongs to the frame.
            float v = frame ? 0.62f : 0.72f + ((x - 7) % 6 == 0 ? -0.18f : 0);
            o.set(x, y, ramp_at(kWood, v, x, y, 0.3f));
        }
    for (int y = 13; y < 28; ++y)
        for (int x = 5; x < 27; ++x) {
            bool frame = y <= 14 || y >= 26 || x <= 6 || x >= 25;
            // A brace three pixels wide falls from upper left to lower right, 18 columns in 12
            // rows. At y = 20 the centre is 7 + 6 * 18 / 12 = 16, so columns 15 to 17 are covered.
            // Multiplying before dividing keeps the 1.5 slope in whole numbers.
            bool diag = std::abs((x - 7) - (y - 14) * 18 / 12) <= 1;
            // The frame wins over the brace, and the brace over the joints at rows 18 and 22.
            float v = frame ? 0.38f : (diag ? 0.5f : 0.32f + ((y - 15) % 4 == 3 ? -0.12f : 0));
            o.set(x, y, ramp_at(kWood, v, x, y, 0.3f));
        }
    for (int x : {6, 25})
        for (int y : {13, 26})
            o.set(x, y, kIron[5]);
    outline(o, kInk);
    blit_over(t, o, 0, 0);
}

void deco_torch(Img &t)
{
    // The glow goes down first so that the bracket, torch and flame stay crisp on top of it.
    glow(t, 16, 10, 15, hex(0xf2a040), 0.35f);
    Img o(CELL, CELL);
    // A wall bracket holding a torch.
    rect(o, 12, 20, 8, 3, kIron[4]);
    rect(o, 15, 23, 2, 6, kIron[3]);
    rect(o, 14, 14, 4, 8, kWood[4]);
    rect(o, 14, 14, 1, 8, kWood[6]);
    rect(o, 13, 13, 6, 2, kWood[2]);
    outline(o, kInk);
    // The flame has a picture of its own so that it gets a dark red edge in place of ink. It is
    // laid on last and covers the head of the torch.
    Img f(CELL, CELL);
    draw_flame(f, 16, 13, 4.5f, 12);
    outline(f, hex(0x6a1a0c));
    blit_over(t, o, 0, 0);
    blit_over(t, f, 0, 0);
}

void deco_pillar(Img &t)
{
    ground_shadow(t, 18, 28, 12, 4);
    Img o(CELL, CELL);
    // Draws one round section from row y0 up to but not including y1, lit from the left and with a
    // brighter top row. A half of 11 covers columns 5 to 26.
    auto band = [&](int y0, int y1, float half) {
        for (int y = y0; y < y1; ++y)
            for (int x = static_cast<int>(16 - half); x < static_cast<int>(16 + half); ++x) {
                float u = (x + 0.5f - 16) / half;
                o.set(x, y,
                      ramp_at(kStone,
                              0.35f + 0.55f * (1 - u * u) - 0.3f * u + (y == y0 ? 0.15f : 0), x, y,
                              0.5f));
            }
    };
    band(24, 29, 11);  // base
    band(8, 24, 8);    // shaft
    // Five flutes, at columns 10, 13, 16, 19 and 22. Each blends the shaft's own pixel halfway to
    // a dark stone, so the shaft has to be drawn before them and its rounded shading shows
    // through.
    for (int x = 10; x < 23; x += 3)
        for (int y = 9; y < 24; ++y)
            o.set(x, y, lerp(o.get(x, y), kStone[1], 0.5f));  // flutes
    band(3, 8, 11);                                           // capital
    // This disc covers the upper rows of the capital and gives it a flat, bright top face.
    each_ellipse(16, 3.5f, 11, 2.5f, [&](int x, int y, float, float) {
        o.set(x, y, ramp_at(kStone, 0.85f, x, y, 0.5f));
    });
    outline(o, kInk);
    blit_over(t, o, 0, 0);
}

void deco_statue(Img &t)
{
    // A knight carved in pale stone on a plinth: helmed, shield on one arm,
    // sword point resting on the plinth.
    ground_shadow(t, 17, 28, 12, 4);
    // Parts are painted from back to front on o: plinth, legs, body, shoulders, head, sword,
    // shield. Moving one changes what it hides.
    Img o(CELL, CELL);
    rect(o, 6, 23, 20, 6, kStone[3]);
    rect(o, 6, 23, 20, 2, kStone[5]);
    rect(o, 6, 28, 20, 1, kStone[2]);
    const Ramp &m = kBone;
    // Returns a shading function that falls by 0.06 per pixel to the right: with cx at 16, x = 12
    // gives 0.86 and x = 20 gives 0.38. cx is captured by value because the returned function
    // outlives this call.
    auto lit = [&](float cx) { return [cx](float x, float) { return 0.62f - (x - cx) * 0.06f; }; };
    rect(o, 12, 18, 3, 5, m[2]);
    rect(o, 17, 18, 3, 5, m[1]);
    poly_shade(o, {10, 10, 22, 10, 20, 19, 12, 19}, m, lit(16));
    ellipse_shade(o, 10.5f, 11, 2.8f, 2.2f, m,
                  [](float u, float v) { return 0.3f + 0.7f * dome_light(u, v); });
    // The right shoulder uses a lower and narrower range than the left, 0.2 to 0.7 against 0.3 to
    // 1.0, since it faces away from the light.
    ellipse_shade(o, 21.5f, 11, 2.8f, 2.2f, m,
                  [](float u, float v) { return 0.2f + 0.5f * dome_light(u, v); });
    ellipse_shade(o, 16, 6.5f, 3.6f, 4, m,
                  [](float u, float v) { return 0.25f + 0.75f * dome_light(u, v); });
    rect(o, 14, 6, 5, 1, m[0]);  // visor slit
    o.set(16, 2, m[4]);
    o.set(16, 1, m[3]);
    // Sword down the front.
    rect(o, 21, 13, 1, 10, m[5]);
    // A darker second column beside the light one gives the blade its edge. Both end at row 22,
    // just above the plinth.
    rect(o, 22, 13, 1, 10, m[3]);
    rect(o, 19, 12, 6, 1, m[2]);
    rect(o, 21, 10, 2, 2, m[2]);
    // Kite shield.
    poly_shade(o, {6, 12, 13, 12, 13, 17, 9.5f, 22, 6, 17}, m,
               [](float x, float y) { return 0.85f - (x - 6) * 0.04f - (y - 12) * 0.02f; });
    rect(o, 9, 13, 1, 7, m[2]);
    rect(o, 7, 15, 5, 1, m[2]);
    outline(o, kInk);
    blit_over(t, o, 0, 0);
}

void deco_plant(Img &t)
{
    ground_shadow(t, 17, 28, 9, 3);
    Img o(CELL, CELL);
    // Clay pot.
    std::vector<float> pot = {9, 19, 23, 19, 21, 29, 11, 29};
    each_poly(pot, [&](int x, int y) {
        float u = (x - 16) / 6.0f;
        o.set(x, y, ramp_at(kBrick, 0.65f - u * 0.35f - (y - 19) * 0.015f, x, y, 0.5f));
    });
    // The rim covers the pot's top edge and overhangs it by a pixel on the left.
    rect(o, 8, 18, 16, 3, kBrick[5]);
    rect(o, 8, 20, 16, 1, kBrick[3]);
    // Leaves fanning out.
    Rng r(231);
    for (int i = 0; i < 9; ++i) {
        // Angles go from about -3.1 to 0, left to right through straight up, as negative is
        // upwards here. The small random part keeps the fan from looking regular.
        float a = -3.1f + i * 0.39f + r.range(-0.1f, 0.1f);
        float len = r.range(8, 12);
        float ex = 16 + std::cos(a) * len, ey = 17 + std::sin(a) * len * 0.9f;
        // Each leaf tapers from 3.2 pixels to 1, and a thin light rib follows it for about half
        // its length. Later leaves cover earlier ones.
        stroke(o, 16, 17, ex, ey, 3.2f, 1.0f, kLeaf[3 + (i % 3)]);
        stroke(o, 16, 16, (16 + ex) / 2, (17 + ey) / 2 - 0.5f, 1, 1, kLeaf[6]);
    }
    outline(o, kInk);
    blit_over(t, o, 0, 0);
}

void deco_rubble(Img &t)
{
    Img o(CELL, CELL);
    Rng r(241);
    for (int i = 0; i < 11; ++i) {
        float cx = r.range(6, 26), cy = r.range(8, 26), rr = r.range(1.6f, 4.2f);
        // Shadows go on t while the stones collect on o, so no stone's shadow falls on another
        // stone, whatever order they are made in.
        ground_shadow(t, cx + 1, cy + rr * 0.7f, rr * 1.1f, rr * 0.5f, 0.3f);
        std::vector<float> p;
        int n = 5 + static_cast<int>(r.unit() * 3);
        for (int k = 0; k < n; ++k) {
            // Corners go round in order with some jitter. Even with seven corners they are about
            // 0.9 radians apart, and two shifts of 0.3 towards each other still leave a gap, so
            // neighbours do not change places.
            float a = k * 6.2831853f / n + r.range(-0.3f, 0.3f), d = rr * r.range(0.7f, 1.1f);
            p.push_back(cx + std::cos(a) * d);
            p.push_back(cy + std::sin(a) * d * 0.8f);
        }
        each_poly(p, [&](int x, int y) {
            float u = (x - cx) / rr, v = (y - cy) / rr;
            o.set(x, y, ramp_at(kStone, 0.5f - u * 0.25f - v * 0.3f, x, y, 0.5f));
        });
    }
    // The outline fills empty pixels only, so overlapping stones merge into a heap with ink round
    // the outside.
    outline(o, kInk);
    blit_over(t, o, 0, 0);
}

void deco_banner(Img &t)
{
    Img o(CELL, CELL);
    rect(o, 5, 2, 22, 2, kWood[4]);
    rect(o, 5, 3, 22, 1, kWood[2]);
    ellipse(o, 5, 3, 1.5f, 1.5f, kGold[5]);
    ellipse(o, 27, 3, 1.5f, 1.5f, kGold[5]);
    // The point (16, 23) between the two lower corners at row 28 cuts the swallowtail.
    std::vector<float> cloth = {8, 4, 24, 4, 24, 28, 16, 23, 8, 28};
    each_poly(cloth, [&](int x, int y) {
        // The sine repeats about every 8 columns, which gives two folds across the 16-pixel cloth.
        float fold = std::sin((x - 8) * 0.8f);
        o.set(x, y, ramp_at(kRed, 0.5f + fold * 0.15f - (y - 4) * 0.008f, x, y, 0.5f));
    });
    // The gold edging stops at row 25, above the slanting hem, so it stays on the cloth.
    for (int y = 5; y < 26; ++y) {
        o.set(9, y, kGold[4]);
        o.set(22, y, kGold[3]);
    }
    // A gold sun emblem.
    ellipse(o, 16, 13, 3.2f, 3.2f, kGold[5]);
    // Eight rays, an eighth of a turn apart, as single pixels 5 from the centre. The disc's radius
    // is 3.2, so a gap of cloth remains between them.
    for (int k = 0; k < 8; ++k) {
        float a = k * 0.785f;
        o.set(static_cast<int>(16 + std::cos(a) * 5), static_cast<int>(13 + std::sin(a) * 5),
              kGold[4]);
    }
    ellipse(o, 16, 13, 1.3f, 1.3f, kGold[6]);
    outline(o, kInk);
    blit_over(t, o, 0, 0);
}

// The chest takes 19 rows from y0: 8 for the lid and 11 for the body. Drawn at 8, it fills rows 8
// to 26.
static void draw_chest(Img &o, int y0)
{
    // Lid (a half cylinder) then the body.
    for (int y = y0; y < y0 + 8; ++y)
        for (int x = 5; x < 27; ++x) {
            // The lid darkens from 0.75 to 0.33 going down, which makes it look round. The body
            // starts again at 0.45 and fades more slowly, so it reads as a flat front.
            float v = 0.75f - (y - y0) * 0.06f;
            bool band = x == 9 || x == 10 || x == 21 || x == 22;
            o.set(x, y, band ? ramp_at(kGold, v, x, y, 0.4f) : ramp_at(kWood, v, x, y, 0.4f));
        }
    for (int y = y0 + 8; y < y0 + 19; ++y)
        for (int x = 5; x < 27; ++x) {
            float v = 0.45f - (y - y0 - 8) * 0.02f;
            bool band = x == 9 || x == 10 || x == 21 || x == 22;
            // Every fifth row is a plank seam. v is lowered before the colour is chosen, so the
            // gold bands darken there as well.
            if ((y - y0 - 8) % 5 == 4)
                v -= 0.12f;
            o.set(x, y,
                  band ? ramp_at(kGold, v + 0.1f, x, y, 0.4f) : ramp_at(kWood, v, x, y, 0.4f));
        }
    // The gold rim straddles the join of lid and body and must follow both loops; the lock then
    // covers its middle.
    rect(o, 5, y0 + 7, 22, 2, kGold[2]);
    rect(o, 5, y0 + 7, 22, 1, kGold[4]);
    // The lock.
    rect(o, 14, y0 + 6, 4, 5, kGold[4]);
    rect(o, 14, y0 + 6, 4, 1, kGold[6]);
    o.set(15, y0 + 8, kInk);
    o.set(15, y0 + 9, kInk);
}

void deco_chest(Img &t)
{
    ground_shadow(t, 17, 27, 12, 3.5f);
    Img o(CELL, CELL);
    draw_chest(o, 8);
    outline(o, kInk);
    blit_over(t, o, 0, 0);
}

void deco_bookshelf(Img &t)
{
    Img o(CELL, CELL);
    rect(o, 3, 2, 26, 28, kWood[2]);
    rect(o, 3, 2, 26, 2, kWood[5]);
    rect(o, 3, 2, 2, 28, kWood[4]);
    rect(o, 27, 2, 2, 28, kWood[1]);
    const Ramp *covers[5] = {&kRed, &kBlue, &kLeaf, &kPurple, &kGold};
    Rng r(261);
    for (int shelf = 0; shelf < 3; ++shelf) {
        // Shelves start at rows 5, 13 and 21, and each board is 6 rows below its start, so a book
        // up to 6 high fits.
        int top = 5 + shelf * 8;
        rect(o, 5, top + 6, 22, 2, kWood[4]);
        rect(o, 5, top + 7, 22, 1, kWood[1]);
        int x = 5;
        while (x < 26) {
            int w = r.irange(2, 3), h = r.irange(4, 6);
            // Stops when the next book would run into the right side, which begins at column 27.
            // The rest of the shelf shows the dark back.
            if (x + w > 27)
                break;
            const Ramp &c = *covers[r.irange(0, 4)];
            // About one book in eight is left out as a gap. Its size and colour have already been
            // drawn from r, so moving this test would change the books after it.
            if (r.unit() < 0.12f) {
                x += w;
                continue;
            }
            // Books stand on the board: with top = 5 and h = 4 one fills rows 7 to 10, and its
            // gold mark is at row 8. The first column is lighter, as the lit edge of the spine.
            for (int i = 0; i < w; ++i)
                for (int j = 0; j < h; ++j)
                    o.set(x + i, top + 6 - h + j, ramp_i(c, i == 0 ? 5 : 3));
            o.set(x, top + 6 - h + 1, kGold[5]);
            x += w;
        }
    }
    outline(o, kInk);
    blit_over(t, o, 0, 0);
}

void deco_table(Img &t)
{
    ground_shadow(t, 17, 27, 13, 4);
    Img o(CELL, CELL);
    // The legs come first because the table top covers their upper row.
    for (int x : {6, 24})
        rect(o, x, 18, 3, 10, kWood[2]);
    rect(o, 3, 7, 26, 12, kWood[4]);
    rect(o, 3, 7, 26, 1, kWood[6]);
    rect(o, 3, 17, 26, 2, kWood[2]);
    for (int y = 9; y < 17; y += 3)
        rect(o, 4, y, 24, 1, kWood[3]);
    // Done before the scroll and candle are added, so these small things get no ink round them.
    outline(o, kInk);
    // A candle and an open scroll on top.
    rect(o, 8, 9, 9, 5, kParch[5]);
    rect(o, 8, 9, 9, 1, kParch[6]);
    // Three lines of writing, the last one shorter: 7, 7 and 4 pixels.
    for (int y = 10; y < 13; ++y)
        rect(o, 9, y, y == 12 ? 4 : 7, 1, kParch[2]);
    rect(o, 21, 7, 2, 5, kBone[5]);
    o.set(21, 6, hex(0xfbb23c));
    o.set(21, 5, hex(0xfde47c));
    // Put on o and not on t, so that the candlelight falls on the table top.
    glow(o, 21.5f, 6, 5, hex(0xf2c060), 0.5f);
    blit_over(t, o, 0, 0);
}

void deco_candles(Img &t)
{
    glow(t, 16, 10, 14, hex(0xf2c060), 0.35f);
    ground_shadow(t, 16, 27, 8, 3);
    Img o(CELL, CELL);
    rect(o, 15, 12, 3, 14, kGold[3]);
    rect(o, 15, 12, 1, 14, kGold[5]);
    rect(o, 11, 25, 11, 3, kGold[2]);
    rect(o, 11, 25, 11, 1, kGold[4]);
    stroke(o, 16, 16, 9, 12, 2, 2, kGold[3]);
    stroke(o, 16, 16, 23, 12, 2, 2, kGold[3]);
    // The middle candle is taller, but all three end at row 11, right above the stem and the arms.
    for (int x : {8, 15, 22}) {
        int top = x == 15 ? 6 : 8;
        rect(o, x, top, 3, (x == 15 ? 6 : 4), kBone[5]);
        rect(o, x + 2, top, 1, (x == 15 ? 6 : 4), kBone[3]);
    }
    outline(o, kInk);
    // These columns are the middles of the candles above, so the two lists must be changed
    // together. The flames follow the outline because their lowest pixel replaces the ink above
    // each candle.
    for (int x : {9, 16, 23}) {
        int top = x == 16 ? 6 : 8;
        o.set(x, top - 1, hex(0xfbb23c));
        o.set(x, top - 2, hex(0xfde47c));
        o.set(x, top - 3, hex(0xf27e20));
    }
    blit_over(t, o, 0, 0);
}

void deco_bush(Img &t)
{
    ground_shadow(t, 17, 26, 12, 4);
    Img o(CELL, CELL);
    Rng r(271);
    for (int i = 0; i < 16; ++i) {
        // The square root spreads the clumps evenly over the disc; without it they would crowd at
        // the centre.
        float a = r.range(0, 6.2831853f), d = std::sqrt(r.unit()) * 7;
        float cx = 16 + std::cos(a) * d, cy = 17 + std::sin(a) * d * 0.8f, rr = r.range(3.5f, 5);
        float side = 0.5f - 0.5f * std::cos(std::atan2(cy - 17, cx - 16) - 3.927f);
        each_ellipse(cx, cy, rr, rr, [&](int x, int y, float u, float v) {
            o.set(x, y, ramp_at(kLeaf, 0.25f + 0.3f * side + 0.35f * dome_light(u, v), x, y, 0.6f));
        });
    }
    outline(o, kInk);
    for (int i = 0; i < 5; ++i)
        o.set(r.irange(10, 22), r.irange(10, 22), hex(0xd04050));  // berries
    blit_over(t, o, 0, 0);
}

void deco_mushrooms(Img &t)
{
    Img o(CELL, CELL);
    struct M {
        float x, y, s;
    };
    for (M m : {M{11, 20, 1.0f}, M{20, 15, 1.3f}, M{22, 24, 0.8f}}) {
        ground_shadow(t, m.x + 1, m.y + 5 * m.s, 4 * m.s, 1.5f * m.s, 0.35f);
        // The stem is drawn before the cap, which hides its top.
        rect(o, static_cast<int>(m.x - 1.2f * m.s), static_cast<int>(m.y),
             static_cast<int>(2.6f * m.s), static_cast<int>(5 * m.s), kBone[4]);
        each_ellipse(m.x, m.y, 5 * m.s, 3.5f * m.s, [&](int x, int y, float u, float v) {
            // Cutting off the lower part of the ellipse gives the cap a flat underside.
            if (v > 0.35f)
                return;
            o.set(x, y, ramp_at(kRed, 0.3f + 0.7f * dome_light(u, v * 0.8f), x, y, 0.5f));
        });
        o.set(static_cast<int>(m.x - 2 * m.s), static_cast<int>(m.y - 1.5f * m.s), kBone[5]);
        o.set(static_cast<int>(m.x + 1.5f * m.s), static_cast<int>(m.y - 2.2f * m.s), kBone[5]);
        o.set(static_cast<int>(m.x + 0.3f * m.s), static_cast<int>(m.y - 0.5f * m.s), kBone[5]);
    }
    outline(o, kInk);
    blit_over(t, o, 0, 0);
}

void deco_sack(Img &t)
{
    ground_shadow(t, 17, 27, 10, 3.5f);
    Img o(CELL, CELL);
    shade_ellipse(o, 16, 20, 9, 8, kSand, 0.15f, 0.95f);
    std::vector<float> neck = {12, 13, 20, 13, 18, 7, 14, 7};
    each_poly(neck, [&](int x, int y) {
        // Lighter on the left: 0.75 at x = 12, 0.35 at x = 20.
        o.set(x, y, ramp_at(kSand, 0.55f - (x - 16) * 0.05f, x, y, 0.5f));
    });
    // The tie goes over the neck, so it has to come after it.
    rect(o, 13, 11, 6, 2, kWood[3]);
    ellipse(o, 16, 6.5f, 3.5f, 1.5f, kSand[5]);
    line(o, 13, 18, 14, 24, kSand[2]);
    line(o, 19, 17, 21, 22, kSand[2]);
    outline(o, kInk);
    blit_over(t, o, 0, 0);
}

void deco_urn(Img &t)
{
    ground_shadow(t, 17, 28, 9, 3);
    Img o(CELL, CELL);
    for (int y = 6; y < 28; ++y) {
        float fy = (y - 6) / 22.0f;
        // Half-width by height: a lip of 4.5 for rows 6 to 9, a neck of 3.5 for rows 10 and 11,
        // then a belly on a sine. It is widest, about 9, near row 19. The 0.85 and 0.3 keep the
        // sine from reaching zero, so the foot is still about 5.3 at row 27.
        float half =
            fy < 0.15f
                ? 4.5f
                : (fy < 0.25f
                       ? 3.5f
                       : 3.5f + 5.5f * std::sin((fy - 0.25f) / 0.75f * 3.1416f * 0.85f + 0.3f));
        for (int x = static_cast<int>(16 - half); x < static_cast<int>(16 + half); ++x) {
            float u = (x + 0.5f - 16) / half;
            float v = 0.3f + 0.6f * (1 - u * u) - 0.3f * u;
            bool stripe = y == 15 || y == 16 || y == 22;
            o.set(x, y, stripe ? ramp_at(kGold, v, x, y, 0.4f) : ramp_at(kTeal, v, x, y, 0.4f));
        }
    }
    // The dark mouth is drawn over the top rows of the lip.
    ellipse(o, 16, 6, 4.5f, 1.5f, kTeal[1]);
    outline(o, kInk);
    blit_over(t, o, 0, 0);
}

void deco_stalagmite(Img &t)
{
    ground_shadow(t, 17, 28, 11, 3.5f);
    Img o(CELL, CELL);
    auto spike = [&](float cx, float base, float w, float h) {
        // Five corners, uneven on purpose of shape: the left side bends at 0.6 of the height, the
        // right at half. The first spike runs (6, 29), (10.9, 14), (13.5, 4), (16.2, 16.5), (20,
        // 29).
        std::vector<float> p = {cx - w,    base,     cx - w * 0.3f,  base - h * 0.6f,
                                cx + 0.5f, base - h, cx + w * 0.45f, base - h * 0.5f,
                                cx + w,    base};
        each_poly(p, [&](int x, int y) {
            float u = (x - cx) / w;
            // Faint bands that repeat about every 5 rows. They depend on y alone, so they line up
            // across the spikes.
            float ring = std::sin(y * 1.3f) * 0.05f;
            o.set(
                x, y,
                ramp_at(kStone, 0.55f - u * 0.35f + ring - (y > base - 3 ? 0.1f : 0), x, y, 0.5f));
        });
    };
    // The tallest goes first so that the smaller two stand in front of it.
    spike(13, 29, 7, 25);
    spike(22, 29, 5, 15);
    spike(7, 29, 3.5f, 9);
    outline(o, kInk);
    blit_over(t, o, 0, 0);
}
