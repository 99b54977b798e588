// What the enemies, the bosses and the fence put on screen.
#include <GL/gl.h>

#include <cmath>
#include <set>
#include <string>

#include "gl/gl_fixture.h"
#include "sim/sim_fixture.h"

#include "actors/boss.h"
#include "actors/enemies.h"
#include "actors/fence.h"
#include "core/world.h"

namespace {

using GlFoesDraw = GlTest;

const Rgba RED = {255, 0, 0, 255};
const Rgba DARK_RED = {102, 0, 0, 255};

bool is_red(Rgba c)
{
    return c.r >= 200 && c.g <= 60 && c.b <= 60;
}

TEST_F(GlFoesDraw, BossHealthBarTroughAndFillWithTheCameraOnTheBossRoom)
{
    struct Case {
        float health;
        int fill;  // pixels of bright fill from x 20
    } cases[] = {{1.0f, 600}, {0.5f, 300}, {0.25f, 150}, {0.001f, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.health);
        clear_frame();
        // Room (1, -1), the camera on it as the play screen places it.
        place_boss(boss1, 640.0f + 200.0f, -416.0f + 100.0f, c.health);
        glPushMatrix();
        glTranslatef(-640.0f, 416.0f, 0.0f);
        draw_boss_health_bar(boss1);
        glPopMatrix();
        Picture f = read_frame();
        EXPECT_EQ(f.count({20, 10, 20 + c.fill, 20}, RED, 1), c.fill * 10);
        EXPECT_EQ(f.count({20 + c.fill, 10, 620, 20}, DARK_RED, 1), (600 - c.fill) * 10);
        EXPECT_EQ(f.count_lit({0, 0, WINDOW_W, WINDOW_H}), 6000);
    }
}

TEST_F(GlFoesDraw, DeadBossDrawsNeitherSpriteNorBar)
{
    place_boss(boss1, 200.0f, 100.0f, 0.0f);
    place_boss(boss2, 200.0f, 100.0f, 0.0f);
    place_boss(boss4, 200.0f, 100.0f, 0.0f);
    boss4.lightning = true;
    uint32_t state = random_state;
    draw_boss1();
    draw_boss2();
    draw_boss4();
    EXPECT_EQ(read_frame().count_lit({0, 0, WINDOW_W, WINDOW_H}), 0);
    EXPECT_EQ(random_state, state) << "no bolts, no jitter draws";

    // Alive, each draws its sprite and its bar.
    for (Boss *b : {&boss1, &boss2, &boss4}) {
        clear_frame();
        b->health = 0.5f;
        if (b == &boss1)
            draw_boss1();
        else if (b == &boss2)
            draw_boss2();
        else
            draw_boss4();
        Picture f = read_frame();
        EXPECT_EQ(f.count({20, 10, 320, 20}, RED, 1), 3000);
        EXPECT_GT(f.count_lit({200, 100, 328, 228}), 0);
        b->health = 0.0f;
    }
}

TEST_F(GlFoesDraw, LightningDrawsFiveJitteredRedBolts)
{
    // Boss point (40 + 64, 200 + 20) and player centre (560 + 16, 204 + 16)
    // lie on one row, so every bolt is a horizontal line moved by its jitter.
    place_boss(boss4, 40.0f, 200.0f, 1.0f);
    boss4.lightning = true;
    player.x = 560.0f;
    player.y = 204.0f;
    player.w = 32.0f;
    player.h = 32.0f;
    random_state = 12345;

    std::set<int> expected_rows;
    uint32_t saved = random_state;
    for (int bolt = 0; bolt < 5; bolt++) {
        float ox = ((float)random15() / 32767.0f - 0.5f) * 5.0f;
        float oy = ((float)random15() / 32767.0f - 0.5f) * 5.0f;
        (void)ox;
        expected_rows.insert((int)std::floor(220.0f + oy));
    }
    uint32_t after_ten = random_state;
    random_state = saved;

    draw_boss4();
    EXPECT_EQ(random_state, after_ten) << "ten draws per frame";
    Picture f = read_frame();
    std::set<int> red_rows;
    for (int y = 200; y < 240; y++)
        if (is_red(f.at(400, y)))
            red_rows.insert(y);
    EXPECT_EQ(red_rows, expected_rows);
    // The bolts run from the boss to the player, no further.
    for (int y = 200; y < 240; y++)
        EXPECT_FALSE(is_red(f.at(590, y))) << y;

    // Without lightning: no bolts and no draws.
    clear_frame();
    boss4.lightning = false;
    saved = random_state;
    draw_boss4();
    EXPECT_EQ(random_state, saved);
    f = read_frame();
    for (int y = 200; y < 240; y++)
        EXPECT_FALSE(is_red(f.at(400, y))) << y;
}

// Mean difference per channel between the drawn fence and one half of its
// picture, blended over black as the game's GL state does.
double fence_error(const Picture &frame, const Picture &image, float t0)
{
    double sum = 0.0;
    int n = 0;
    for (int y = 0; y < 32; y++) {
        for (int x = 0; x < 128; x++) {
            float texel[4];
            image.sample_linear((x + 0.5f) / 128.0f, t0 + (y + 0.5f) / 32.0f * 0.5f, texel);
            Rgba got = frame.at(100 + x, 100 + y);
            const uint8_t *g = &got.r;
            for (int k = 0; k < 3; k++) {
                sum += std::fabs(g[k] - texel[k] * texel[3] / 255.0f);
                n++;
            }
        }
    }
    return sum / n;
}

TEST_F(GlFoesDraw, FenceShowsItsTopHalfForFourFramesThenTheBottom)
{
    Picture image;
    std::string error;
    ASSERT_TRUE(load_picture(std::string(QUARNEL_SOURCE_DIR) + "/res/fence.png", image, &error))
        << error;
    fence.x = 100.4f;
    fence.y = 100.7f;
    fence.w = 128.0f;
    fence.h = 32.0f;
    const char *expected = "TTTTB";
    for (int frame = 0; frame < 5; frame++) {
        SCOPED_TRACE(frame);
        clear_frame();
        draw_fence();
        Picture f = read_frame();
        double top = fence_error(f, image, 0.0f);
        double bottom = fence_error(f, image, 0.5f);
        double shown = expected[frame] == 'T' ? top : bottom;
        double other = expected[frame] == 'T' ? bottom : top;
        EXPECT_LT(shown, 3.0);
        EXPECT_LT(shown, other);
        // Nothing outside the fence's box.
        EXPECT_EQ(f.count_lit({0, 0, WINDOW_W, 100}), 0);
        EXPECT_EQ(f.count_lit({228, 0, WINDOW_W, WINDOW_H}), 0);
    }
    EXPECT_EQ(fence.anim_time, 5 * FRAME_DT);
}

TEST_F(GlFoesDraw, HitEnemyBlinksThreeFramesOnThreeOff)
{
    Enemy e = Enemy();
    e.x = 299.6f;  // drawn from the nearest whole pixel: 300, 200
    e.y = 200.2f;
    e.w = 32.0f;
    e.h = 32.0f;
    e.vx = 1.0f;
    e.face_y = 1;
    e.hurt_timer = 0.1f;  // the frame of the hit
    std::string seen;
    for (int frame = 0; frame < 8; frame++) {
        clear_frame();
        draw_enemy(e);
        Picture f = read_frame();
        seen += f.count_lit({300, 200, 332, 232}) > 0 ? 'X' : '.';
        EXPECT_EQ(f.count_lit({0, 0, WINDOW_W, 200}), 0);
        EXPECT_EQ(f.count_lit({332, 0, WINDOW_W, WINDOW_H}), 0);
        count_down(e.hurt_timer);
    }
    EXPECT_EQ(seen, "XXX...XX");

    // Standing still resets the walk to frame 0.
    e.anim_time = 0.5f;
    e.vx = 0.0f;
    draw_enemy(e);
    EXPECT_EQ(e.anim_time, 0.0f);
    EXPECT_EQ(e.frame, 0);
    e.anim_time = 0.5f;
    e.vx = 1.0f;
    draw_enemy(e);
    EXPECT_EQ(e.frame, 3);
}

}  // namespace
