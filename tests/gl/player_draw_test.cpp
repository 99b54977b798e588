// What draw_player and the shot and oil draws put on screen. The game's own
// pictures are swapped for small test textures whose texels name the sheet
// cell they come from, so every pixel tells which cell was drawn.
#include <GL/gl.h>

#include <vector>

#include "gl/gl_fixture.h"
#include "sim/sim_fixture.h"

#include "actors/player.h"
#include "actors/shots.h"
#include "app/events.h"
#include "core/session.h"
#include "core/world.h"
#include "media/textures.h"

namespace {

// Texel (column c, row r) of the 8 x 8 test sheet.
Rgba sheet_colour(int c, int r)
{
    return Rgba{(uint8_t)(c * 30 + 10), (uint8_t)(r * 30 + 10), 200, 255};
}

const Rgba SHADOW = sheet_colour(5, 0);
const Rgba BLACK = {0, 0, 0, 255};
const Rgba SHIELD = {255, 0, 255, 255};
const Rgba FIRE = {0, 255, 0, 255};
const Rgba OIL = {0, 0, 255, 255};

// The colour of a read-back pixel; the window's alpha channel is not ours.
Rgba rgb_at(const Picture &f, int x, int y)
{
    Rgba c = f.at(x, y);
    c.a = 255;
    return c;
}

class GlPlayerDraw : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        saved_[0] = tex_player;
        saved_[1] = tex_nullify;
        saved_[2] = tex_fire;
        saved_[3] = tex_oil;
        std::vector<Rgba> sheet;
        for (int r = 0; r < 8; r++)
            for (int c = 0; c < 8; c++)
                sheet.push_back(sheet_colour(c, r));
        tex_player = make_texture(8, 8, sheet);
        tex_nullify = solid_texture(SHIELD);
        tex_fire = solid_texture(FIRE);
        tex_oil = solid_texture(OIL);

        player.x = 100.0f;
        player.y = 100.0f;
        player.w = 32.0f;
        player.h = 32.0f;
        player.health = 1.0f;
        player.speed = 3.0f;
        player.face_y = -1;
        fence.x = 100000.0f;
    }
    void TearDown() override
    {
        GLuint mine[4] = {tex_player, tex_nullify, tex_fire, tex_oil};
        glDeleteTextures(4, mine);
        tex_player = saved_[0];
        tex_nullify = saved_[1];
        tex_fire = saved_[2];
        tex_oil = saved_[3];
    }
    static Picture draw_frame()
    {
        clear_frame();
        draw_player();
        return read_frame();
    }

    uint32_t saved_[4];
};

TEST_F(GlPlayerDraw, PlayerIsDrawnOnTheNearestPixel)
{
    struct {
        float x, y;
        int px, py;
    } cases[] = {{100.0f, 100.0f, 100, 100},
                 {100.49f, 200.4f, 100, 200},
                 {100.5f, 200.5f, 101, 201},
                 {300.7f, 50.2f, 301, 50}};
    const Rgba up = sheet_colour(0, 1);
    for (const auto &k : cases) {
        SCOPED_TRACE(k.x);
        player.x = k.x;
        player.y = k.y;
        Picture f = draw_frame();
        // Sprite px..px+31 by py..py+31, shadow showing below it for two
        // rows; nothing beyond.
        EXPECT_EQ(f.count({k.px, k.py, k.px + 32, k.py + 32}, up), 32 * 32);
        EXPECT_EQ(f.count({k.px, k.py + 32, k.px + 32, k.py + 34}, SHADOW), 32 * 2);
        EXPECT_EQ(f.count_lit({0, 0, WINDOW_W, WINDOW_H}), 32 * 34);
    }
}

TEST_F(GlPlayerDraw, WalkFrameAdvancesInTheTenthUpdateAndStandingShowsFrameZero)
{
    input.key_right = true;
    for (int update = 1; update <= 20; update++) {
        update_player();
        Picture f = draw_frame();
        int expected = update < 10 ? 0 : update < 20 ? 1 : 2;
        EXPECT_EQ(player.frame, expected) << update;
        int px = (int)(player.x + 0.5f), py = (int)(player.y + 0.5f);
        EXPECT_EQ(rgb_at(f, px + 16, py + 16), sheet_colour(expected, 2)) << update;
    }
    input.key_right = false;
    update_player();
    draw_frame();
    EXPECT_EQ(player.frame, 0);
    EXPECT_EQ(player.anim_time, 0.0f);
    // The casting pose, whatever the slot and the books.
    input.key_cast = true;
    player.slot = 4;
    update_player();
    Picture f = draw_frame();
    EXPECT_EQ(player.frame, 4);
    EXPECT_EQ(rgb_at(f, (int)player.x + 16, (int)player.y + 16), sheet_colour(4, 2));
}

TEST_F(GlPlayerDraw, HurtPlayerBlinksThreeFramesOnThreeOffOverTheShadow)
{
    boss_shots.push_back(BossShot{116.0f, 116.0f, 0.0f, 0.0f, 100.0f});
    update_player();
    ASSERT_EQ(player.hurt_timer, 0.4f);
    boss_shots.clear();
    for (int frame = 0; frame < 26; frame++) {
        if (frame > 0)
            update_player();
        Picture f = draw_frame();
        bool shown = (frame / 3) % 2 == 0;
        EXPECT_EQ(rgb_at(f, 116, 116), shown ? sheet_colour(0, 1) : SHADOW) << frame;
        EXPECT_EQ(f.count({100, 132, 132, 134}, SHADOW), 64) << frame;
    }
    EXPECT_EQ(player.hurt_timer, 0.0f);
}

TEST_F(GlPlayerDraw, ShieldIsA64PictureCentredOnTheSprite)
{
    player.shield = true;
    Picture f = draw_frame();
    EXPECT_EQ(f.count({84, 84, 148, 148}, SHIELD), 64 * 64);
    EXPECT_EQ(f.count({0, 0, WINDOW_W, WINDOW_H}, SHIELD), 64 * 64);
}

TEST_F(GlPlayerDraw, ShotsAndFlyingOilLieOverThePlayerOnlyWhenFacingDown)
{
    struct {
        int32_t face_x, face_y;
        int row;
    } cases[] = {{0, 1, 3}, {0, -1, 1}, {1, 0, 2}, {-1, 0, 0}, {-1, 1, 0}, {1, 1, 2}};
    for (const auto &k : cases) {
        SCOPED_TRACE(testing::Message() << k.face_x << "," << k.face_y);
        player.face_x = k.face_x;
        player.face_y = k.face_y;
        bool in_front = k.face_y == 1;
        // A fresh cast shot is 32 wide and opaque: it hides the whole sprite
        // when drawn after it.
        shots.assign(1, Shot{116.0f, 116.0f, 0.0f, 0.0f, 0.5f, false, -1});
        oil_blobs.clear();
        Picture f = draw_frame();
        EXPECT_EQ(rgb_at(f, 116, 116), in_front ? FIRE : sheet_colour(0, k.row));
        // Behind, the sprite hides it whole.
        EXPECT_EQ(f.count({0, 0, WINDOW_W, WINDOW_H}, FIRE), in_front ? 32 * 32 : 0);

        shots.clear();
        oil_blobs.assign(1, OilBlob{116.0f, 116.0f, 0.0f, 0.0f, 25.0f, 0.5f, false});
        f = draw_frame();
        EXPECT_EQ(rgb_at(f, 116, 116), in_front ? OIL : sheet_colour(0, k.row));
        // Landed oil is the play screen's to draw, under everything.
        oil_blobs[0].flight = 0.0f;
        f = draw_frame();
        EXPECT_EQ(f.count({0, 0, WINDOW_W, WINDOW_H}, OIL), 0);
    }
}

TEST_F(GlPlayerDraw, CastShotGrowsAndFadesBurningShotFlickers)
{
    struct {
        float life;
        bool burning;
        float half;  // 0: not drawn
        int green;   // expected green channel over black
    } cases[] = {{0.5f, false, 16.0f, 255},  {0.25f, false, 25.0f, 128}, {0.4f, false, 19.36f, 204},
                 {0.25f, true, 16.0f, 128},  {0.35f, true, 0.0f, 0},     {0.05f, true, 16.0f, 128}};
    for (const auto &k : cases) {
        SCOPED_TRACE(testing::Message() << k.life << (k.burning ? " burning" : " cast"));
        clear_frame();
        shots.assign(1, Shot{300.0f, 200.0f, 0.0f, 0.0f, k.life, k.burning, 0});
        draw_shots();
        Picture f = read_frame();
        int lit = f.count_lit({0, 0, WINDOW_W, WINDOW_H});
        if (k.half == 0.0f) {
            EXPECT_EQ(lit, 0);
            continue;
        }
        // Corners are not rounded to whole pixels: allow one pixel of edge.
        EXPECT_NEAR(lit, 4.0f * k.half * k.half, 8.0f * k.half + 4.0f);
        EXPECT_NEAR(f.at(300, 200).g, k.green, 2);
        int outside = (int)k.half + 2;
        EXPECT_EQ(rgb_at(f, 300 - outside, 200), BLACK);
        EXPECT_EQ(rgb_at(f, 300 + outside, 200), BLACK);
        EXPECT_NE(rgb_at(f, 300 - outside + 3, 200), BLACK);
    }
}

}  // namespace
