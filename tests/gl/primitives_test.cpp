// The drawing primitives on a real GL context: rectangles, text and tiles
// land on exactly the pixels they should, with the pictures' own texels.
#include <GL/gl.h>

#include <cmath>
#include <sstream>
#include <string>

#include "gl/gl_fixture.h"
#include "media/draw.h"
#include "media/font.h"
#include "media/textures.h"

namespace {

using GlPrimitives = GlTest;

const Rgba BLACK{0, 0, 0, 255};

// Compares a w x h block of the frame at (x, y) with the texture rectangle
// that starts at (s0, t0) and spans (ds, dt) of sheet, modulated by colour
// and blended over the black clear colour. Returns "" or the first mismatch.
std::string compare_block(const Picture &frame, const Picture &sheet, int x, int y, int w, int h,
                          float s0, float t0, float ds, float dt, const float colour[4])
{
    const int tolerance = 3;
    for (int j = 0; j < h; j++) {
        for (int i = 0; i < w; i++) {
            float texel[4];
            sheet.sample_linear(s0 + ds * (i + 0.5f) / w, t0 + dt * (j + 0.5f) / h, texel);
            float alpha = texel[3] / 255.0f * colour[3];
            int expected[3];
            for (int k = 0; k < 3; k++)
                expected[k] = (int)std::lround(texel[k] * colour[k] * alpha);
            Rgba got = frame.at(x + i, y + j);
            if (std::abs(got.r - expected[0]) > tolerance ||
                std::abs(got.g - expected[1]) > tolerance ||
                std::abs(got.b - expected[2]) > tolerance) {
                std::ostringstream out;
                out << "pixel (" << x + i << ", " << y + j << ") is " << int(got.r) << ","
                    << int(got.g) << "," << int(got.b) << " but the picture gives " << expected[0]
                    << "," << expected[1] << "," << expected[2];
                return out.str();
            }
        }
    }
    return "";
}

Picture load_res(const char *name)
{
    Picture picture;
    std::string error;
    EXPECT_TRUE(load_picture(std::string(QUARNEL_SOURCE_DIR) + "/res/" + name, picture, &error))
        << error;
    return picture;
}

TEST_F(GlPrimitives, RectFillsExactlyItsRectangleWhicheverWayItsCornersAreGiven)
{
    struct Case {
        int x0, x1, y0, y1;
    } cases[] = {
        {10, 50, 20, 60},    // the usual order
        {50, 10, 20, 60},    // right edge given first
        {10, 50, 60, 20},    // bottom edge given first
        {639, 600, 479, 470},  // both reversed, touching the window's far corner
        {0, 1, 0, 1},        // a single pixel at the origin
    };
    const Rgba red{255, 0, 0, 255};
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "draw_rect(" << c.x0 << ", " << c.x1 << ", " << c.y0
                                          << ", " << c.y1 << ")");
        clear_frame();
        draw_rect(c.x0, c.x1, c.y0, c.y1, 1.0f, 0.0f, 0.0f, 1.0f);
        Picture frame = read_frame();
        PixelRect rect{std::min(c.x0, c.x1), std::min(c.y0, c.y1), std::max(c.x0, c.x1),
                       std::max(c.y0, c.y1)};
        int area = (rect.x1 - rect.x0) * (rect.y1 - rect.y0);
        EXPECT_EQ(frame.count(rect, red), area);
        EXPECT_EQ(frame.count_lit(PixelRect{0, 0, WINDOW_W, WINDOW_H}), area)
            << "pixels outside the rectangle were drawn";
    }
}

TEST_F(GlPrimitives, RectBlendsWithItsAlpha)
{
    draw_rect(0, 100, 0, 100, 1.0f, 1.0f, 1.0f, 1.0f);
    draw_rect(0, 100, 0, 100, 0.0f, 0.0f, 1.0f, 0.5f);
    Rgba half = pixel_at(50, 50);
    EXPECT_NEAR(half.r, 128, 2);
    EXPECT_NEAR(half.g, 128, 2);
    EXPECT_EQ(half.b, 255);
}

TEST_F(GlPrimitives, TextDrawsEachCharacterFromItsFontCell)
{
    Picture font = load_res("font.png");
    ASSERT_GT(font.width, 0);
    struct Case {
        const char *text;
        int x, y;
        float colour[4];
    } cases[] = {
        {"quarnel 0123456789", 3, 460, {1, 1, 1, 1}},
        {"abcdefghijklmnopqrstuvwxyz", 100, 10, {1, 1, 1, 1}},
        {"black on red", 200, 200, {0, 0, 0, 1}},
        {"tinted", 400, 300, {1, 0.5f, 0, 1}},
        // Characters outside the font draw the first cell, the letter a.
        {"A?~", 50, 100, {1, 1, 1, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        clear_frame();
        int width = 8 * (int)std::string(c.text).size();
        bool on_red = c.colour[0] == 0 && c.colour[3] == 1;
        if (on_red)
            draw_rect(c.x, c.x + width, c.y, c.y + 8, 1, 0, 0, 1);
        draw_text(c.text, c.x, c.y, c.colour[0], c.colour[1], c.colour[2], c.colour[3]);
        Picture frame = read_frame();
        for (int i = 0; c.text[i] != '\0'; i++) {
            int glyph = glyph_table[(unsigned char)c.text[i]];
            float s0 = (glyph % 16) * 0.0625f, t0 = (glyph / 16) * 0.0625f;
            if (on_red) {
                // Black text over red: a texel's coverage darkens the red.
                for (int j = 0; j < 64; j++) {
                    int px = c.x + 8 * i + j % 8, py = c.y + j / 8;
                    float texel[4];
                    font.sample_linear(s0 + 0.0625f * (j % 8 + 0.5f) / 8,
                                       t0 + 0.0625f * (j / 8 + 0.5f) / 8, texel);
                    int expected_red = (int)std::lround(255.0f * (1.0f - texel[3] / 255.0f));
                    Rgba got = frame.at(px, py);
                    ASSERT_NEAR(got.r, expected_red, 3) << "character " << i << " at " << px
                                                        << "," << py;
                    ASSERT_EQ(got.g, 0);
                }
                continue;
            }
            EXPECT_EQ(compare_block(frame, font, c.x + 8 * i, c.y, 8, 8, s0, t0, 0.0625f, 0.0625f,
                                    c.colour),
                      "")
                << "character " << i << " ('" << c.text[i] << "')";
        }
        Picture outside = frame;
        for (int y = c.y; y < c.y + 8; y++)
            for (int x = c.x; x < c.x + width; x++)
                std::fill_n(&outside.rgba[((size_t)y * WINDOW_W + x) * 4], 4, 0);
        EXPECT_EQ(outside.count_lit(PixelRect{0, 0, WINDOW_W, WINDOW_H}), 0)
            << "text drew outside its 8-pixel cells";
    }
}

TEST_F(GlPrimitives, GlyphsOfTheFontAreVisibleAndTheSpaceIsEmpty)
{
    // Guards the pictures as much as the code: a font whose glyphs are blank
    // or sit in the wrong cells would pass the cell comparison above.
    draw_text("a", 0, 0, 1, 1, 1, 1);
    draw_text("z9", 16, 0, 1, 1, 1, 1);
    draw_text(" ", 40, 0, 1, 1, 1, 1);
    Picture frame = read_frame();
    EXPECT_GT(frame.count_lit(PixelRect{0, 0, 8, 8}), 4);
    EXPECT_GT(frame.count_lit(PixelRect{16, 0, 24, 8}), 4);
    EXPECT_GT(frame.count_lit(PixelRect{24, 0, 32, 8}), 4);
    EXPECT_EQ(frame.count_lit(PixelRect{40, 0, 48, 8}), 0);
    // Different letters do not share a picture.
    int differing = 0;
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++)
            differing += frame.at(x, y) != frame.at(16 + x, y);
    EXPECT_GT(differing, 4);
}

TEST_F(GlPrimitives, TilesLandOnTheirSquareWithTheirAtlasCellAndZeroDrawsNothing)
{
    Picture atlas = load_res("tiles.png");
    ASSERT_GT(atlas.width, 0);
    struct Case {
        int tile, x, y;
    } cases[] = {
        {1, 0, 0},
        {9, 96, 64},
        {18, 320, 192},
        {63, 608, 384},  // the atlas's bottom-right tile at the room's bottom-right cell
    };
    glBindTexture(GL_TEXTURE_2D, tex_tiles);
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    for (const Case &c : cases)
        draw_tile(c.tile, c.x, c.y);
    draw_tile(0, 160, 160);
    glEnd();
    Picture frame = read_frame();

    const float white[4] = {1, 1, 1, 1};
    int lit_in_tiles = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "tile " << c.tile);
        float s0 = (c.tile % 8) * 0.125f, t0 = (c.tile / 8) * 0.125f;
        EXPECT_EQ(compare_block(frame, atlas, c.x, c.y, 32, 32, s0, t0, 0.125f, 0.125f, white),
                  "");
        lit_in_tiles += frame.count_lit(PixelRect{c.x, c.y, c.x + 32, c.y + 32});
    }
    EXPECT_GT(lit_in_tiles, 0) << "the chosen atlas tiles are all transparent";
    EXPECT_EQ(frame.count_lit(PixelRect{0, 0, WINDOW_W, WINDOW_H}), lit_in_tiles)
        << "something was drawn outside the tiles' squares (tile 0 went to 160,160)";
}

TEST_F(GlPrimitives, TileOutlineTracesItsSquareOnlyWhenFlagged)
{
    glBindTexture(GL_TEXTURE_2D, 0);
    glColor4f(1, 0, 0, 1);
    glBegin(GL_LINES);
    draw_tile_outline(1, 64, 96);
    draw_tile_outline(0, 256, 256);
    glEnd();
    Picture frame = read_frame();
    // Lines on integer coordinates may fall on either side of the edge.
    const Rgba red{255, 0, 0, 255};
    int near_square = frame.count(PixelRect{63, 95, 98, 130}, red);
    EXPECT_GE(near_square, 4 * 31);
    EXPECT_EQ(frame.count_lit(PixelRect{66, 98, 94, 126}), 0) << "the inside was filled";
    EXPECT_EQ(frame.count_lit(PixelRect{0, 0, WINDOW_W, WINDOW_H}), near_square);
}

}  // namespace
