// The books: the plain book lying in the rooms (book.png), the five books of
// power (item1.png to item5.png) and the small books the win screen shows.
#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "assets.h"
#include "media/asset_manifest.h"

// Draws the books at two sizes, full cells for the rooms and small ones onto a larger picture. A
// book of power is one row of a table that pairs a cover ramp, a trim ramp and an emblem. The
// full-size path and the small path both read that row, so a change there shows in both, while the
// plain book passes its own look directly. Each path has its own code for the emblem shapes and
// shares only the flame and star helpers. Books and emblems are built on clear layers, outlined
// there, then laid over their target.
enum Emblem { kEmbOrnament, kEmbFlame, kEmbEye, kEmbDrop, kEmbShield, kEmbStar };

// Ten corners, 36 degrees apart, alternate between the full radius and 0.45 of it. With y growing
// downward, the starting angle of -1.5708 points up: for r = 7.5 the first tip is at cy - 7.5 and
// the next, inner corner is about 3.4 from the centre.
static void star_shape(Img &im, float cx, float cy, float r, const Ramp &ramp)
{
    std::vector<float> p;
    for (int k = 0; k < 10; ++k) {
        float a = -1.5708f + k * 0.6283f, rr = (k % 2) ? r * 0.45f : r;
        p.push_back(cx + std::cos(a) * rr);
        p.push_back(cy + std::sin(a) * rr);
    }
    poly_shade(im, p, ramp,
               [&](float x, float y) { return 0.75f - (x - cx) * 0.04f - (y - cy) * 0.05f; });
}

static void emblem(Img &im, int kind, float cx, float cy, const Ramp &trim)
{
    // The emblem gets its own layer, as large as the target so coordinates carry over, and the
    // outline pass then sees only the emblem's shape and not the cover around it.
    Img e(im.w, im.h);
    switch (kind) {
    case kEmbFlame: draw_flame(e, cx, cy + 6, 4.5f, 12); break;
    case kEmbEye:
        each_ellipse(cx, cy, 6.5f, 3.6f,
                     [&](int x, int y, float, float) { e.set(x, y, kBone[5]); });
        ellipse_shade(e, cx, cy, 3, 3, kLeaf,
                      [](float u, float v) { return 0.5f + 0.5f * dome_light(u, v); });
        ellipse(e, cx, cy, 1.2f, 1.2f, kInk);
        e.set(static_cast<int>(cx) - 1, static_cast<int>(cy) - 1, hex(0xffffff));
        // Three lashes fan outward as they rise: with cx = 15.5 they run from x = 12, 15 and 18 to
        // 11, 15 and 19.
        for (int k = -1; k <= 1; ++k)
            line(e, static_cast<int>(cx) + k * 3, static_cast<int>(cy) - 4,
                 static_cast<int>(cx) + k * 4, static_cast<int>(cy) - 6, trim[5]);
        break;
    case kEmbDrop: {
        each_ellipse(cx, cy + 2, 4.5f, 4.5f, [&](int x, int y, float u, float v) {
            e.set(x, y, ramp_at(kGold, 0.3f + 0.7f * dome_light(u, v), x, y, 0.5f));
        });
        // The triangle's base lies inside the round part, one pixel above its centre and slightly
        // narrower than it there, so the two join into one drop.
        std::vector<float> tip = {cx - 4.3f, cy + 1, cx + 0.5f, cy - 8, cx + 4.3f, cy + 1};
        poly_shade(e, tip, kGold, [&](float x, float) { return 0.8f - (x - cx) * 0.08f; });
        e.set(static_cast<int>(cx) - 2, static_cast<int>(cy) + 1, hex(0xfff6d0));
        break;
    }
    case kEmbShield: {
        std::vector<float> p = {cx - 6, cy - 7, cx + 6, cy - 7, cx + 6, cy, cx, cy + 8, cx - 6, cy};
        poly_shade(e, p, kIron,
                   [&](float x, float y) { return 0.85f - (x - cx) * 0.05f - (y - cy) * 0.02f; });
        for (int y = static_cast<int>(cy - 5); y < cy + 5; ++y)
            e.set(static_cast<int>(cx), y, trim[5]);
        for (int x = static_cast<int>(cx - 4); x < cx + 5; ++x)
            e.set(x, static_cast<int>(cy - 2), trim[5]);
        break;
    }
    case kEmbStar: star_shape(e, cx, cy + 0.5f, 7.5f, kGold); break;
    default: {
        // A diamond with four dots: the plain book's tooling.
        std::vector<float> p = {cx, cy - 6, cx + 5, cy, cx, cy + 6, cx - 5, cy};
        poly_shade(e, p, trim,
                   [&](float x, float y) { return 0.8f - (x - cx) * 0.05f - (y - cy) * 0.04f; });
        ellipse(e, cx, cy, 1.5f, 1.5f, kRed[4]);
        break;
    }
    }
    outline(e, alpha(kInk, 0.9f));
    blit_over(im, e, 0, 0);
}

// A closed book in three-quarter view: spine on the left, the page block
// showing on the right and at the bottom, cover tooled with a trim colour.
static Img draw_book(const Ramp &cover, const Ramp &trim, int kind)
{
    Img o(CELL, CELL);
    // Page block.
    for (int y = 6; y < 29; ++y)
        for (int x = 8; x < 28; ++x)
            o.set(x, y, (x > 25 ? (y % 2) : (x % 2)) ? kParch[5] : kParch[3]);
    // Back cover edge peeking below the pages.
    rect(o, 7, 28, 21, 2, cover[1]);
    // Front cover.
    for (int y = 3; y < 27; ++y)
        for (int x = 4; x < 26; ++x) {
            float v = 0.62f - (x - 4) * 0.012f - (y - 3) * 0.01f;
            // Distance to the nearest cover edge, 0 on the rim. At (10, 5) the four distances are
            // 6, 2, 15 and 21, so e is 2 and the pixel belongs to the trim frame.
            int e = std::min(std::min(x - 4, y - 3), std::min(25 - x, 26 - y));
            if (e == 0)
                v -= 0.15f;
            if (e == 2) {
                o.set(x, y, trim[(x + y) % 2 ? 4 : 3]);
                continue;
            }
            o.set(x, y, ramp_at(cover, v, x, y, 0.5f));
        }
    // Spine, rounded, with raised bands.
    for (int y = 3; y < 28; ++y)
        for (int x = 3; x < 8; ++x) {
            // Runs from -0.8 at x = 3 to 0.8 at x = 7, so the leather fades from 0.75 to 0.2, the
            // last column being darkened further as the hinge. The spine must come after the
            // cover, whose left columns it paints over.
            float u = (x - 5) / 2.5f;
            bool band = y == 7 || y == 8 || y == 21 || y == 22;
            o.set(x, y,
                  band ? ramp_at(trim, 0.7f - u * 0.3f, x, y, 0.3f)
                       : ramp_at(cover, 0.55f - u * 0.25f - (x == 7 ? 0.15f : 0), x, y, 0.4f));
        }
    // Corner guards.
    for (auto [cx, cy, dx, dy] :
         std::vector<std::tuple<int, int, int, int>>{{25, 3, -1, 1}, {25, 26, -1, -1}}) {
        // Each guard is a triangle of ten pixels stepping inward from a right-hand corner, with
        // the three nearest the corner brightest.
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4 - i; ++j)
                o.set(cx + dx * i, cy + dy * j, trim[i + j < 2 ? 5 : 3]);
    }
    emblem(o, kind, 15.5f, 14.5f, trim);
    outline(o, kInk);
    Img im(CELL, CELL);
    // The shadow goes on the final image, beneath the book; on the book's layer it would have been
    // part of the shape being outlined.
    ground_shadow(im, 17, 29, 12, 2.5f, 0.3f);
    blit_over(im, o, 0, 0);
    return im;
}

// Ramps run from dark to light, and the drawing code picks fixed steps such as 1 for the back
// cover and 5 for highlights, so a new ramp needs the same order and enough steps.
static const Ramp kLeather = {hex(0x2a160e), hex(0x422214), hex(0x5c301a), hex(0x784022),
                              hex(0x94542c), hex(0xae6c3a), hex(0xc48850)};
static const Ramp kBlack = {hex(0x0c0a10), hex(0x16131c), hex(0x211c28), hex(0x2c2634),
                            hex(0x3a3242), hex(0x4a4054), hex(0x5c5268)};
static const Ramp kSilver = {hex(0x3a3e4c), hex(0x5a6070), hex(0x7c8494), hex(0x9ea6b4),
                             hex(0xc0c8d2), hex(0xe2e8ee), hex(0xffffff)};

struct BookLook {
    const Ramp *cover;
    const Ramp *trim;
    int emblem;
};

// Indexed from 0, while the row comments count from 1: slot 3 is the blue shield book. Callers
// must pass 0 to 4, as the slot is used directly as the index.
static const BookLook kItemBooks[5] = {
    {&kRed, &kGold, kEmbFlame},      // 1: fire
    {&kLeaf, &kGold, kEmbEye},       // 2: lore
    {&kBlack, &kGold, kEmbDrop},     // 3: oil
    {&kBlue, &kSilver, kEmbShield},  // 4: shield
    {&kPurple, &kGold, kEmbStar},    // 5: stars
};

Img make_item(int i)
{
    return draw_book(*kItemBooks[i].cover, *kItemBooks[i].trim, kItemBooks[i].emblem);
}
Img make_book(void)
{
    return draw_book(kLeather, kGold, kEmbOrnament);
}

// x and y are the cover's top left corner. With its pages the book fills 17 by 22 pixels before
// the outline.
void mini_book(Img &im, int x, int y, int item)
{
    const BookLook &b = kItemBooks[item];
    Img o(im.w, im.h);
    // The cover drawn next hides all of this block but two columns on the right and two rows at
    // the bottom.
    rect(o, x + 3, y + 3, 14, 19, kParch[5]);
    for (int j = y + 4; j < y + 22; j += 2)
        o.set(x + 16, j, kParch[3]);
    rect(o, x, y, 15, 20, (*b.cover)[3]);
    rect(o, x, y, 15, 1, (*b.cover)[5]);
    // The spine follows the lit top row so that it stays dark up to the top, and the trim bands
    // then go over it.
    rect(o, x, y, 3, 20, (*b.cover)[2]);
    rect(o, x, y + 3, 3, 1, (*b.trim)[5]);
    rect(o, x, y + 15, 3, 1, (*b.trim)[5]);
    rect(o, x + 5, y + 2, 8, 1, (*b.trim)[4]);
    rect(o, x + 5, y + 17, 8, 1, (*b.trim)[3]);
    // Centre of the cover to the right of the three-pixel spine, not of the whole book.
    float cx = x + 8.5f, cy = y + 9.5f;
    switch (b.emblem) {
    case kEmbFlame: draw_flame(o, cx, cy + 3.5f, 2.8f, 7); break;
    case kEmbEye:
        ellipse(o, cx, cy, 3.5f, 2, kBone[5]);
        ellipse(o, cx, cy, 1.5f, 1.5f, kLeaf[5]);
        o.set(static_cast<int>(cx), static_cast<int>(cy), kInk);
        break;
    case kEmbDrop:
        ellipse(o, cx, cy + 1, 2.6f, 2.6f, kGold[4]);
        poly(o, {cx - 2.4f, cy + 0.5f, cx + 0.5f, cy - 4, cx + 2.4f, cy + 0.5f}, kGold[5]);
        break;
    case kEmbShield:
        poly(o, {cx - 3.5f, cy - 4, cx + 3.5f, cy - 4, cx + 3.5f, cy, cx, cy + 4.5f, cx - 3.5f, cy},
             kSilver[4]);
        o.set(static_cast<int>(cx), static_cast<int>(cy) - 1, kSilver[6]);
        break;
    // Stands for the star alone, since no row of the table uses the plain ornament.
    default: star_shape(o, cx, cy, 4.5f, kGold); break;
    }
    outline(o, kInk);
    blit_over(im, o, 0, 0);
}

// The slot appears twice in a row, for the handle and for the drawing, and both must agree. The
// lambdas capture nothing, which lets them convert to the plain function pointer.
const PictureMaker BOOK_PICTURES[] = {
    {&tex_book, make_book},
    {&tex_items[SLOT_FIRE], [] { return make_item(SLOT_FIRE); }},
    {&tex_items[SLOT_SECOND_BOOK], [] { return make_item(SLOT_SECOND_BOOK); }},
    {&tex_items[SLOT_OIL], [] { return make_item(SLOT_OIL); }},
    {&tex_items[SLOT_SHIELD], [] { return make_item(SLOT_SHIELD); }},
    {&tex_items[SLOT_FIFTH_BOOK], [] { return make_item(SLOT_FIFTH_BOOK); }},
    {nullptr, nullptr},
};
