// The walking characters: the player's mage (player.png) and the common foe,
// an imp (enemy.png). Each is drawn from shapes at sub-pixel positions, lit
// from the upper left, then outlined, so every frame shares one style.
//
// A sheet has a row per direction (left, up, right, down) and a column per
// walk frame; the mage has a fifth column, casting, and the shadow under the
// feet at the end of the first row.
#include <cmath>
#include <vector>

#include "assets.h"
#include "media/asset_manifest.h"

// Paints the two character sheets. One cell is drawn for each direction and walk frame, then
// copied to the column of its frame and the row of its direction, so the values of Dir are row
// numbers and their order fixes the layout. A figure is built from back to front, later shapes
// covering earlier ones, and outlined once its body is complete. The left view is the right view
// flipped at the very end. Both characters read the same walk cycle from kStride and kBob, and the
// table at the foot ties each maker to its texture.
enum Dir { kLeft = 0, kUp = 1, kRight = 2, kDown = 3 };

// Feet positions for the four walk frames: forward/back offsets of each foot.
static const int kStride[4][2] = {{0, 0}, {2, -2}, {0, 0}, {-2, 2}};
// Pixels added to the body's y. As y grows downwards, -1 lifts the body, on just the two frames
// where kStride sets the feet apart.
static const int kBob[4] = {0, -1, 0, -1};

// The shaft is centred near x and `top` is the middle of the crystal, not its upper edge. `bright`
// raises the crystal's base light from 0.2 to 0.5 for casting.
static void mage_staff(Img &im, float x, float top, float bottom, bool bright)
{
    stroke(im, x, top + 2, x, bottom, 1.6f, 1.6f, kWood[4]);
    for (int y = static_cast<int>(top + 3); y < static_cast<int>(bottom); ++y)
        im.set(static_cast<int>(x - 0.5f), y, kWood[6]);
    // A claw of wood holding the crystal.
    im.set(static_cast<int>(x - 2), static_cast<int>(top + 1), kWood[3]);
    // The two claw pixels sit either side of the shaft: for x = 25.5 they fall in columns 23 and
    // 26, one row below the crystal's middle.
    im.set(static_cast<int>(x + 1), static_cast<int>(top + 1), kWood[2]);
    ellipse_shade(im, x - 0.5f, top, 2.3f, 2.3f, kTeal, [&](float u, float v) {
        return (bright ? 0.5f : 0.2f) + 0.8f * dome_light(u, v);
    });
    // The glint goes on last, or the crystal would cover it. With the casting top of 1.5 it lands
    // on row int(0.5) = 0, the top row of the cell, so there is no room to raise the staff
    // further.
    im.set(static_cast<int>(x - 1.5f), static_cast<int>(top - 1), hex(0xf0fff8));
}

// `brim_y` is the base of the cone and the other heights are measured up from it. `tip_dx` leans
// the tip, to the left when negative, and the points halfway up take only a part of it so that the
// cone bends.
static void mage_hat(Img &im, float cx, float brim_y, float tip_dx, bool front)
{
    // The cone, its tip flopping to one side, then a gold band and the brim.
    std::vector<float> cone = {cx - 5.0f,
                               brim_y,
                               cx + 5.0f,
                               brim_y,
                               cx + 2.5f + tip_dx * 0.3f,
                               brim_y - 5,
                               cx + tip_dx,
                               brim_y - 9.5f,
                               cx - 2.0f + tip_dx * 0.4f,
                               brim_y - 5};
    // The light depends on x alone: five pixels left of the middle gives 0.97, five pixels right
    // gives 0.27.
    poly_shade(im, cone, kBlue,
               [&](float x, float y) { return 0.62f - (x - cx) * 0.07f - (brim_y - y) * 0.0f; });
    // The fold leans with the tip: for a brim at 9.5 and a tip_dx of 3, row 1 is shifted by 3 *
    // 8.5 / 12, about 2 pixels, and the shift shrinks towards the brim.
    for (int y = static_cast<int>(brim_y - 8); y < brim_y - 1;
         ++y)  // a fold of light down the cone
        im.set(static_cast<int>(cx - 1.5f + tip_dx * (brim_y - y) / 12.0f), y, kBlue[6]);
    for (int x = static_cast<int>(cx - 5); x < cx + 5; ++x) {
        // In both rows of the band the left half is one step lighter than the right, which keeps
        // the light on the left.
        im.set(x, static_cast<int>(brim_y - 2), kGold[x < cx ? 5 : 4]);
        im.set(x, static_cast<int>(brim_y - 1), kGold[x < cx ? 3 : 2]);
    }
    // The buckle's glint replaces a pixel of the band, so it has to come after the band.
    if (front)
        im.set(static_cast<int>(cx), static_cast<int>(brim_y - 2), kGold[6]);
    ellipse_shade(im, cx, brim_y + 0.5f, 9.0f, 2.6f, kBlue,
                  [&](float u, float v) { return 0.5f - v * 0.25f - u * 0.12f; });
    // Light catches the top edge of the brim either side of the cone.
    int lip = static_cast<int>(brim_y - 1.0f);
    // Only pixels that are still transparent are filled, so this must follow the cone and the
    // brim. The test also spares the staff, which the front view has painted by now.
    for (int x = static_cast<int>(cx - 7); x < cx + 7; ++x)
        if (!im.get(x, lip).a)
            im.set(x, lip, kBlue[5]);
    // A star stitched on the cone.
    im.set(static_cast<int>(cx + tip_dx * 0.2f), static_cast<int>(brim_y - 5), kGold[6]);
}

// A shape 9 pixels wide at the top and 14 at the hem. `sway` moves only the two hem corners, so
// the robe swings from the shoulders. `back` leaves out the trim down the front, and the side view
// passes it too.
static void mage_robe(Img &im, float cx, float top, float hem, float sway, bool back)
{
    std::vector<float> robe = {cx - 4.5f,        top, cx + 4.5f,        top,
                               cx + 7.0f + sway, hem, cx - 7.0f + sway, hem};
    poly_shade(im, robe, kBlue, [&](float x, float y) {
        float u = (x - cx) / 7;
        // The folds are a sine wave that repeats about every 4.8 pixels. Taking off the share of
        // sway at this height, none at the top and all of it at the hem, makes them lean with the
        // cloth.
        float fold = std::sin((x - cx - sway * (y - top) / (hem - top)) * 1.3f) * 0.07f;
        // Light runs from 0.7 at the left edge of the hem to 0.3 at the right before the fold is
        // added, and the lowest two pixels are darkened as the turned-under hem.
        return 0.5f - u * 0.2f + fold - (y > hem - 2 ? 0.12f : 0);
    });
    // Gold trim along the hem, and down the front.
    for (int x = static_cast<int>(cx - 7 + sway); x <= cx + 6 + sway; ++x)
        im.set(x, static_cast<int>(hem - 1), kGold[x < cx ? 4 : 3]);
    if (!back)
        for (int y = static_cast<int>(top + 5); y < hem - 1; ++y)
            im.set(static_cast<int>(cx + sway * (y - top) / (hem - top)), y, kGold[3]);
}

// Returns one finished cell. `frame` indexes the walk tables, so it must be 0 to 3. With `cast`
// the bob, the stride and the sway are all zero, and only the staff and the arm holding it are
// raised.
static Img draw_mage(int dir, int frame, bool cast)
{
    Img im(CELL, CELL);
    // From here on dir is never kLeft: the left view is painted as the right one and flipped on
    // return, so the side view's offsets need to suit only a figure facing right.
    bool mirror = dir == kLeft;
    if (mirror)
        dir = kRight;
    bool side = dir == kLeft || dir == kRight;
    int bob = cast ? 0 : kBob[frame];
    float cx = 16;
    float y0 = static_cast<float>(bob);
    int fa = cast ? 0 : kStride[frame][0], fb = cast ? 0 : kStride[frame][1];
    // Feet first: they sit under the hem.
    if (side) {
        // The far foot is painted first, darker and a little smaller, so the near one overlaps it
        // when they pass. On frame 1 the far foot is at x = 12.6 and the near one at 19.4.
        ellipse_shade(im, cx - 1 + fb * 1.2f, 28, 2.6f, 1.6f, kWood,
                      [](float u, float v) { return 0.1f + 0.3f * dome_light(u, v); });
        ellipse_shade(im, cx + 1 + fa * 1.2f, 28, 2.8f, 1.7f, kWood,
                      [](float u, float v) { return 0.2f + 0.5f * dome_light(u, v); });
    } else {
        // Seen from the front or back, a stride shows as height: a foot with a positive offset
        // drops half a pixel and one with a negative offset rises a whole one. Frame 1 gives 28.5
        // and 27.
        ellipse_shade(im, cx - 3, 28.0f + (fa > 0 ? 0.5f : 0) - (fa < 0 ? 1 : 0), 2.4f, 1.8f, kWood,
                      [](float u, float v) { return 0.15f + 0.5f * dome_light(u, v); });
        ellipse_shade(im, cx + 3, 28.0f + (fb > 0 ? 0.5f : 0) - (fb < 0 ? 1 : 0), 2.4f, 1.8f, kWood,
                      [](float u, float v) { return 0.1f + 0.4f * dome_light(u, v); });
    }
    float sway = cast ? 0.0f : (frame == 1 ? 0.7f : (frame == 3 ? -0.7f : 0.0f));
    // The side view trails the hem behind the walker on both stepping frames, where the other
    // views swing it left and right in turn.
    if (side)
        sway = cast ? 0.0f : (frame == 1 || frame == 3 ? -0.6f : 0.0f);
    bool back = dir == kUp;
    // The staff stays in the mage's right hand, which is on the left of the picture from the front
    // and on the right from behind. In the side view it is carried ahead of him.
    float staff_x = dir == kDown ? 7.5f : (dir == kUp ? 24.5f : 25.5f);
    float staff_top = cast ? 1.5f : 9.0f + y0;
    // In the back view the staff is in front of nothing; draw it first in front view so the
    // sleeve covers the grip.
    if (!side && !back)
        mage_staff(im, staff_x, staff_top, 28 + y0, cast);
    mage_robe(im, cx, 16 + y0, 27.5f + y0, sway, back || side);
    // Belt.
    for (int x = static_cast<int>(cx - 5); x < cx + 5; ++x) {
        im.set(x, static_cast<int>(21 + y0), kWood[3]);
        im.set(x, static_cast<int>(20 + y0), kWood[5]);
    }
    // The buckle covers both rows of the belt, so it is painted after them.
    if (!back && !side) {
        rect(im, static_cast<int>(cx - 1), static_cast<int>(20 + y0), 2, 2, kGold[5]);
    }
    // A red scarf round the neck.
    ellipse_shade(im, cx, 16.5f + y0, 5.0f, 2.0f, kRed,
                  [](float u, float v) { return 0.5f + 0.4f * dome_light(u, v); });
    if (side) {
        // Scarf tail streaming back.
        float bx = dir == kRight ? cx - 5 : cx + 5;
        // The loose end lifts one pixel more than the body on odd frames: it is at y = 21 on even
        // frames and 19 on odd ones, while the knot moves only from 17 to 16.
        stroke(im, bx + (dir == kRight ? 1.0f : -1.0f), 17 + y0,
               bx + (dir == kRight ? -1.5f : 1.5f), 21 + y0 - (frame & 1), 2.0f, 1.6f, kRed[3]);
    }
    // Head: face below the brim, hair around it.
    float hy = 12.5f + y0;
    if (back) {
        ellipse_shade(im, cx, hy, 5.2f, 4.4f, kWood,
                      [](float u, float v) { return 0.45f + 0.45f * dome_light(u, v); });
    } else if (side) {
        // Hair first, then a smaller face pushed 2.9 pixels forward, which leaves the hair showing
        // at the back of the head.
        ellipse_shade(im, cx - 0.5f, hy, 5.0f, 4.4f, kWood,
                      [](float u, float v) { return 0.4f + 0.45f * dome_light(u, v); });
        ellipse_shade(im, cx + 2.4f, hy + 0.8f, 3.5f, 3.6f, kSkin,
                      [](float u, float v) { return 0.55f + 0.45f * dome_light(u, v); });
        im.set(static_cast<int>(cx + 6.0f), static_cast<int>(hy + 1), kSkin[4]);  // nose
        im.set(static_cast<int>(cx + 4), static_cast<int>(hy + 0.5f), kInk);
        im.set(static_cast<int>(cx + 4), static_cast<int>(hy + 1.5f), kInk);
        im.set(static_cast<int>(cx + 2), static_cast<int>(hy + 2.0f), hex(0xe8907a));
        im.set(static_cast<int>(cx + 4), static_cast<int>(hy + 3.2f), kSkin[2]);
    } else {
        ellipse_shade(im, cx, hy - 0.5f, 5.4f, 4.4f, kWood,
                      [](float u, float v) { return 0.45f + 0.4f * dome_light(u, v); });
        ellipse_shade(im, cx, hy + 0.8f, 4.0f, 3.6f, kSkin,
                      [](float u, float v) { return 0.55f + 0.45f * dome_light(u, v); });
        // Eyes with a catch-light, rosy cheeks.
        for (int ex : {-2, 1}) {
            // Pixel columns 14 and 17 are mirror images about x = 16, because a pixel covers the
            // space to the right of its number. That is why the offsets are -2 and 1 rather than
            // -2 and 2.
            im.set(static_cast<int>(cx) + ex, static_cast<int>(hy + 0.5f), kInk);
            im.set(static_cast<int>(cx) + ex, static_cast<int>(hy + 1.5f), kInk);
        }
        im.set(static_cast<int>(cx) - 4, static_cast<int>(hy + 2), hex(0xe8907a));
        im.set(static_cast<int>(cx) + 3, static_cast<int>(hy + 2), hex(0xe8907a));
        im.set(static_cast<int>(cx), static_cast<int>(hy + 3.2f), kSkin[2]);
    }
    // The tip falls behind the walker in the side view. Front and back use opposite signs because
    // it is the same flop seen from the other side.
    float tip = side ? -5.0f : 3.0f;
    if (back)
        tip = -3.0f;
    // The hat comes after the head so that the brim covers the top of the hair.
    mage_hat(im, side ? cx - 1.5f : cx, 9.5f + y0, tip, !back && !side);
    // Sleeves and hands.
    if (side) {
        float hand_x = staff_x - 0.5f, hand_y = cast ? 10.0f : 20.5f + y0;
        // Staff, then sleeve, then hand: this order closes the hand round the shaft. For casting
        // the whole staff moves up, its foot to 20, where the front and back views leave the foot
        // at 28 and draw the shaft longer.
        mage_staff(im, staff_x, cast ? 1.5f : staff_top, cast ? 20.0f : 28 + y0, cast);
        stroke(im, cx + 0.5f, 17.5f + y0, hand_x - 1.5f, hand_y + 0.5f, 3.6f, 3.0f, kBlue[4]);
        stroke(im, cx + 0.5f, 18.5f + y0, hand_x - 2.0f, hand_y + 1.5f, 1.0f, 1.0f, kBlue[2]);
        ellipse(im, hand_x, hand_y, 1.6f, 1.6f, kSkin[4]);
    } else {
        float lx = cx - 6.2f, rx = cx + 6.2f;
        float ly = 19.5f + y0, ry = 19.5f + y0;
        // Swing the arms against the feet.
        if (!cast) {
            // Each arm takes 0.4 of a stride: on frame 1 the left one is at 18.5 + 0.8 = 19.3 and
            // the right one at 18.5 - 0.8 = 17.7.
            ly += fa * 0.4f;
            ry += fb * 0.4f;
        }
        bool staff_left = !back;  // the staff is in the right hand
        if (cast && staff_left)
            ly = 12;
        if (cast && !staff_left)
            ry = 12;
        ellipse_shade(im, lx, ly, 2.2f, 3.4f, kBlue,
                      [](float u, float v) { return 0.45f + 0.4f * dome_light(u, v); });
        ellipse_shade(im, rx, ry, 2.2f, 3.4f, kBlue,
                      [](float u, float v) { return 0.3f + 0.3f * dome_light(u, v); });
        // From behind, the staff is painted over the sleeves but before the hands, so the hand
        // still covers the grip.
        if (back)
            mage_staff(im, staff_x, staff_top, 28 + y0, cast);
        ellipse(im, lx + (staff_left ? 0.5f : 0), ly + 3, 1.5f, 1.4f, kSkin[4]);
        ellipse(im, rx, ry + 3, 1.5f, 1.4f, kSkin[3]);
    }
    // The outline must come before the glow, or the ink would be drawn round the light as well as
    // round the figure.
    outline(im, kInk);
    if (cast) {
        // The crystal blazes.
        float gx = side ? staff_x - 0.5f : staff_x - 0.5f, gy = 1.5f;
        glow(im, gx, gy + 1, 9, hex(0x9ff0e0), 0.8f);
        glow(im, gx, gy + 1, 4, hex(0xffffff), 0.9f);
        // Four sparks a quarter turn apart (1.5708 radians), 6 pixels from the crystal. The 0.4
        // start keeps them off the straight horizontal and vertical.
        for (int k = 0; k < 4; ++k) {
            float a = 0.4f + k * 1.5708f;
            im.blend(static_cast<int>(gx + std::cos(a) * 6),
                     static_cast<int>(gy + 1 + std::sin(a) * 6), hex(0xe8fff8), 0.9f);
        }
    }
    // The flip takes in everything painted above, so in the left view the light comes from the
    // other side and the staff changes sides too.
    return mirror ? flip_h(im) : im;
}

Img make_player(void)
{
    Img sheet(256, 256);
    for (int dir = 0; dir < 4; ++dir) {
        for (int f = 0; f < 4; ++f)
            blit(sheet, draw_mage(dir, f, false), f * CELL, dir * CELL);
        // The casting pose does not walk, so one picture per direction, made with frame 0, is
        // enough.
        blit(sheet, draw_mage(dir, 0, true), 4 * CELL, dir * CELL);
    }
    // The shadow under the feet: soft, darker in the middle.
    Img sh(CELL, CELL);
    each_ellipse(16, 27.5f, 9, 3.2f, [&](int x, int y, float u, float v) {
        float d = std::sqrt(u * u + v * v);
        // The cover is an even 0.5 out to 0.6 of the radius, then falls in a straight line to 0.5
        // - 0.4 * 0.8 = 0.18 at the rim.
        sh.set(x, y, Col{0, 0, 0, to_u8(255 * (d < 0.6f ? 0.5f : 0.5f - (d - 0.6f) * 0.8f))});
    });
    // The shadow has a cell to itself, just past the casting column, and is not part of any mage
    // picture.
    blit(sheet, sh, 5 * CELL, 0);
    return sheet;
}

// The common foe: a small horned imp with bat wings, red against the blue mage.
static Img draw_imp(int dir, int frame)
{
    Img im(CELL, CELL);
    bool mirror = dir == kLeft;
    if (mirror)
        dir = kRight;
    bool side = dir == kRight, back = dir == kUp;
    float y0 = static_cast<float>(kBob[frame]);
    int fa = kStride[frame][0], fb = kStride[frame][1];
    // The wing tips lift 2 pixels on the stepping frames, on top of the body's bob, so they travel
    // 3 in all.
    float flap = (frame == 1 || frame == 3) ? -2.0f : 0.0f;
    float cx = 16;
    // `sx` is where the wing joins the body and `dir_x`, -1 or 1, is the side it spreads to.
    // `near` picks lighter membrane and bones, for wings in front of the body.
    auto wing = [&](float sx, float dir_x, bool near) {
        // A bat wing: three finger bones with membrane between.
        float bx = sx, by = 17 + y0;
        // The outer points take the whole flap, the trailing one half of it, and those by the body
        // none, so the wing beats about its root.
        std::vector<float> p = {bx,
                                by - 1,
                                bx + dir_x * 6,
                                by - 7 + flap,
                                bx + dir_x * 10,
                                by - 4 + flap,
                                bx + dir_x * 9,
                                by + 1 + flap * 0.5f,
                                bx + dir_x * 6,
                                by - 0.5f,
                                bx + dir_x * 4,
                                by + 3};
        poly_shade(im, p, kPurple, [&](float x, float y) {
            return (near ? 0.45f : 0.3f) - (y - by) * 0.03f + dir_x * (x - bx) * 0.01f;
        });
        line(im, static_cast<int>(bx), static_cast<int>(by - 1), static_cast<int>(bx + dir_x * 6),
             static_cast<int>(by - 7 + flap), kPurple[near ? 5 : 4]);
        line(im, static_cast<int>(bx + dir_x * 6), static_cast<int>(by - 7 + flap),
             static_cast<int>(bx + dir_x * 10), static_cast<int>(by - 4 + flap),
             kPurple[near ? 5 : 4]);
    };
    // The tail runs out 5 pixels and down 2, then curls up to a barb. `dx` is the side it points
    // to.
    auto tail = [&](float sx, float sy, float dx) {
        stroke(im, sx, sy, sx + dx * 5, sy + 2, 2.0f, 1.2f, kRed[3]);
        stroke(im, sx + dx * 5, sy + 2, sx + dx * 7, sy - 3, 1.2f, 1.0f, kRed[3]);
        std::vector<float> barb = {sx + dx * 7 - 2, sy - 3,      sx + dx * 7 + 2,
                                   sy - 3,          sx + dx * 7, sy - 7};
        poly(im, barb, kRed[4]);
    };
    // `x` and `y` are the middle of the horn's base and `dx` leans its tip. In the shading, `yy`
    // is the pixel's row, so the light falls slightly from base to tip.
    auto horn = [&](float x, float y, float dx) {
        std::vector<float> p = {x - 1.5f, y + 1, x + 1.5f, y + 1, x + dx * 2.5f, y - 4.5f};
        poly_shade(im, p, kBone, [&](float, float yy) { return 0.9f - (y - yy) * 0.02f; });
    };
    if (!side) {
        // From the front, wings and tail lie behind the body and go first. From the back they are
        // painted after the head instead.
        if (!back) {
            wing(cx - 5, -1, false);
            wing(cx + 5, 1, false);
            tail(cx + 5, 25 + y0, 1);
        }
        // Feet with claws.
        for (int k = 0; k < 2; ++k) {
            float fx = cx + (k ? 3.5f : -3.5f), fy = 27.5f + ((k ? fb : fa) < 0 ? -1.0f : 0.0f);
            ellipse_shade(im, fx, fy, 2.5f, 1.8f, kRed,
                          [](float u, float v) { return 0.2f + 0.5f * dome_light(u, v); });
        }
        // Pot belly and body.
        ellipse_shade(im, cx, 21 + y0, 6.5f, 5.5f, kRed,
                      [](float u, float v) { return 0.2f + 0.75f * dome_light(u, v); });
        if (!back)
            ellipse_shade(im, cx, 22 + y0, 3.8f, 3.4f, kSkin,
                          [](float u, float v) { return 0.35f + 0.5f * dome_light(u, v); });
        // Arms with claws out.
        for (int k = 0; k < 2; ++k) {
            float sgn = k ? 1.0f : -1.0f;
            // Each arm takes the other side's stride, so arms and feet swing in opposition: on
            // frame 1 the left foot is down while the left arm is raised to 18.
            float ay = 20 + y0 + (k ? fa : fb) * 0.5f;
            stroke(im, cx + sgn * 5, 18 + y0, cx + sgn * 8, ay + 2, 2.4f, 2.0f, kRed[k ? 2 : 4]);
            for (int c = -1; c <= 1; ++c)
                im.set(static_cast<int>(cx + sgn * 8.5f + c), static_cast<int>(ay + 4), kBone[5]);
        }
        // Head: big, with pointed ears and horns.
        float hy = 12 + y0;
        // Ears and horns come before the head, which then hides their roots.
        for (int k = 0; k < 2; ++k) {
            float sgn = k ? 1.0f : -1.0f;
            std::vector<float> ear = {cx + sgn * 4, hy - 2,       cx + sgn * 11,
                                      hy - 3.5f,    cx + sgn * 5, hy + 2};
            poly_shade(im, ear, kRed, [&](float, float) { return k ? 0.35f : 0.6f; });
            horn(cx + sgn * 3.5f, hy - 4.5f, sgn * 0.6f);
        }
        ellipse_shade(im, cx, hy, 6.5f, 5.8f, kRed,
                      [](float u, float v) { return 0.25f + 0.75f * dome_light(u, v); });
        if (!back) {
            // Glowing eyes, a toothy grin.
            for (int k = 0; k < 2; ++k) {
                // The eyes fill columns 12 to 14 and 17 to 19, even about x = 16. The pupils take
                // the inner columns, 14 and 17, and the frown cuts the outer top corners.
                int ex = static_cast<int>(cx) + (k ? 1 : -4);
                rect(im, ex, static_cast<int>(hy - 1), 3, 3, hex(0xfde47c));
                im.set(ex + (k ? 0 : 2), static_cast<int>(hy), kInk);
                im.set(ex + (k ? 0 : 2), static_cast<int>(hy + 1), kInk);
                im.set(ex + (k ? 2 : 0), static_cast<int>(hy - 1), kRed[3]);  // a frown
            }
            for (int x = -3; x <= 2; ++x)
                im.set(static_cast<int>(cx) + x, static_cast<int>(hy + 3), kInk);
            im.set(static_cast<int>(cx) - 2, static_cast<int>(hy + 4), kBone[5]);
            im.set(static_cast<int>(cx) + 1, static_cast<int>(hy + 4), kBone[5]);
            im.set(static_cast<int>(cx) - 4, static_cast<int>(hy + 2), kInk);
            im.set(static_cast<int>(cx) + 3, static_cast<int>(hy + 2), kInk);
        } else {
            wing(cx - 3, -1, true);
            wing(cx + 3, 1, true);
            tail(cx + 1, 24 + y0, 1);
            // A ridge of spines down the back of the head.
            for (int k = 0; k < 3; ++k)
                im.set(static_cast<int>(cx), static_cast<int>(hy - 2 + k * 2), kRed[1]);
        }
    } else {
        // One wing is enough from the side. Wing and tail both point left, behind an imp that
        // faces right.
        wing(cx - 2, -1, false);
        tail(cx - 5, 24 + y0, -1);
        ellipse_shade(im, cx - 1 + fb, 27.5f, 2.6f, 1.7f, kRed,
                      [](float u, float v) { return 0.1f + 0.4f * dome_light(u, v); });
        ellipse_shade(im, cx + 1 + fa, 27.5f, 2.8f, 1.8f, kRed,
                      [](float u, float v) { return 0.25f + 0.5f * dome_light(u, v); });
        ellipse_shade(im, cx, 21 + y0, 5.5f, 5.5f, kRed,
                      [](float u, float v) { return 0.2f + 0.75f * dome_light(u, v); });
        ellipse_shade(im, cx + 2, 22 + y0, 2.8f, 3.3f, kSkin,
                      [](float u, float v) { return 0.35f + 0.5f * dome_light(u, v); });
        float hy = 12 + y0;
        std::vector<float> ear = {cx - 2, hy - 2, cx - 10, hy - 4, cx - 3, hy + 2};
        poly_shade(im, ear, kRed, [&](float, float) { return 0.45f; });
        horn(cx + 1, hy - 4.5f, -0.8f);
        ellipse_shade(im, cx, hy, 6.0f, 5.8f, kRed,
                      [](float u, float v) { return 0.25f + 0.75f * dome_light(u, v); });
        // A snout, one eye, a grin.
        ellipse_shade(im, cx + 5, hy + 1.5f, 2.8f, 2.2f, kRed,
                      [](float u, float v) { return 0.4f + 0.5f * dome_light(u, v); });
        rect(im, static_cast<int>(cx + 2), static_cast<int>(hy - 1), 3, 3, hex(0xfde47c));
        im.set(static_cast<int>(cx + 4), static_cast<int>(hy), kInk);
        im.set(static_cast<int>(cx + 4), static_cast<int>(hy + 1), kInk);
        im.set(static_cast<int>(cx + 2), static_cast<int>(hy - 1), kRed[3]);
        for (int x = 1; x <= 6; ++x)
            im.set(static_cast<int>(cx) + x, static_cast<int>(hy + 3), kInk);
        im.set(static_cast<int>(cx + 5), static_cast<int>(hy + 4), kBone[5]);
        // Arm reaching forward.
        float ay = 20 + y0 + fa * 0.5f;
        // The arm is painted last so that it crosses the belly. It is at its highest on frame 3,
        // where the bob and the stride both lift it.
        stroke(im, cx + 1, 18 + y0, cx + 6, ay + 1, 2.4f, 2.0f, kRed[4]);
        for (int c = -1; c <= 1; ++c)
            im.set(static_cast<int>(cx + 7), static_cast<int>(ay + 1 + c), kBone[5]);
    }
    outline(im, kInk);
    return mirror ? flip_h(im) : im;
}

Img make_enemy(void)
{
    Img sheet(256, 256);
    for (int dir = 0; dir < 4; ++dir)
        for (int f = 0; f < 4; ++f)
            blit(sheet, draw_imp(dir, f), f * CELL, dir * CELL);
    return sheet;
}

// A pair of null pointers ends the table, so a new picture goes above it.
const PictureMaker SPRITE_PICTURES[] = {
    {&tex_player, make_player},
    {&tex_enemy, make_enemy},
    {nullptr, nullptr},
};
