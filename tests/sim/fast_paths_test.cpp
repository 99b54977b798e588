// The cheaper ways the frame takes must give exactly what the plain rules
// give: rooms of points, the crowd's pushes, and what is found in the
// overlay and the tile atlas when they are loaded.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "sim_fixture.h"

#include "actors/enemies.h"
#include "core/world.h"
#include "media/textures.h"

namespace {

using FastPaths = SimTest;

int32_t plain_floor_div(float coordinate, float size)
{
    return float_to_int(std::floor((float)float_to_int(coordinate) / size));
}

TEST_F(FastPaths, RoomOfIsTheFloatFloorDivisionEverywhere)
{
    // Every whole coordinate around the integer path's limit of 2^20 and a
    // little past it, where the float quotient starts to round differently.
    const int32_t reach = (1 << 20) + 4096;
    int32_t wrong_x = 0, wrong_y = 0;
    for (int32_t v = -reach; v <= reach; v++) {
        RoomCoord r = room_of((float)v, (float)v);
        if (r.x != plain_floor_div((float)v, 640.0f))
            wrong_x++;
        if (r.y != plain_floor_div((float)v, 416.0f))
            wrong_y++;
    }
    EXPECT_EQ(wrong_x, 0);
    EXPECT_EQ(wrong_y, 0);

    const float inf = std::numeric_limits<float>::infinity();
    const float others[] = {-0.5f,      0.5f,       -639.99f,   -640.0f,      415.9f,  -416.01f,
                            1048575.5f, 1048576.0f, -1048576.0f, 16777216.0f, 3.0e9f,  -3.0e9f,
                            inf,        -inf,       std::nanf("")};
    for (float v : others) {
        RoomCoord r = room_of(v, v);
        EXPECT_EQ(r.x, plain_floor_div(v, 640.0f)) << v;
        EXPECT_EQ(r.y, plain_floor_div(v, 416.0f)) << v;
    }
}

// The pairwise rule as first written: a square root for every pair.
void plain_separation(std::vector<Enemy> &crowd)
{
    std::vector<Enemy> before = crowd;
    for (size_t a = 0; a < crowd.size(); a++) {
        float cx = before[a].x + before[a].w / 2.0f;
        float cy = before[a].y + before[a].h / 2.0f;
        float push_x = 0.0f, push_y = 0.0f;
        for (size_t b = 0; b < crowd.size(); b++) {
            if (b == a)
                continue;
            float ox = cx - (before[b].x + before[b].w / 2.0f);
            float oy = cy - (before[b].y + before[b].h / 2.0f);
            if (std::sqrt(ox * ox + oy * oy) < 32.0f) {
                push_x += ox / 2.0f;
                push_y += oy / 2.0f;
            }
        }
        crowd[a].vx = (crowd[a].vx + push_x / 128.0f) * 1.5f;
        crowd[a].vy = (crowd[a].vy + push_y / 128.0f) * 1.5f;
    }
}

TEST_F(FastPaths, CrowdPushesAreThoseOfTheSquareRootRule)
{
    player.x = 600.0f;
    player.y = 380.0f;
    // Pairs exactly 32 apart on one axis, just under, on a diagonal at about
    // 32, odd sizes, a NaN position (room 0 too), and a scattered pack.
    const float placed[][4] = {{100.0f, 100.0f, 32.0f, 32.0f},    {132.0f, 100.0f, 32.0f, 32.0f},
                               {131.99f, 130.0f, 32.0f, 32.0f},  {100.0f, 131.999f, 32.0f, 32.0f},
                               {122.63f, 122.63f, 32.0f, 32.0f}, {200.0f, 200.0f, 17.0f, 45.0f},
                               {210.5f, 226.25f, 32.0f, 32.0f},  {std::nanf(""), 50.0f, 32.0f, 32.0f},
                               {700.0f, 100.0f, 32.0f, 32.0f}};
    for (const auto &p : placed) {
        Enemy e = Enemy();
        e.x = p[0];
        e.y = p[1];
        e.w = p[2];
        e.h = p[3];
        e.vx = 0.25f;
        e.vy = -0.5f;
        enemies.push_back(e);
    }
    uint32_t seed = 12345u;
    for (int i = 0; i < 80; i++) {
        seed = seed * 1103515245u + 12345u;
        Enemy e = Enemy();
        e.x = 300.0f + (float)((seed >> 8) % 20000) / 100.0f;
        e.y = 150.0f + (float)((seed >> 16) % 15000) / 100.0f;
        e.w = 32.0f;
        e.h = 32.0f;
        e.vx = (float)((seed >> 4) % 7) / 7.0f - 0.5f;
        enemies.push_back(e);
    }
    // Everyone but the enemy of room (1, 0) is in the player's room.
    std::vector<Enemy> expected(enemies.begin(), enemies.begin() + 8);
    expected.insert(expected.end(), enemies.begin() + 9, enemies.end());
    plain_separation(expected);
    expected.insert(expected.begin() + 8, enemies[8]);

    separate_enemies();
    ASSERT_EQ(enemies.size(), expected.size());
    for (size_t i = 0; i < enemies.size(); i++) {
        EXPECT_EQ(memcmp(&enemies[i].vx, &expected[i].vx, sizeof(float)), 0) << i;
        EXPECT_EQ(memcmp(&enemies[i].vy, &expected[i].vy, sizeof(float)), 0) << i;
    }
    EXPECT_NE(enemies[0].vy, -0.5f * 1.5f) << "the close pair below did push";
}

struct Texels {
    int w, h;
    std::vector<uint8_t> rgba;
    Texels(int w_, int h_, uint8_t alpha) : w(w_), h(h_), rgba((size_t)w_ * h_ * 4, alpha) {}
    void set_alpha(int x0, int x1, int y0, int y1, uint8_t alpha)
    {
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++)
                rgba[((size_t)y * w + x) * 4 + 3] = alpha;
    }
};

// How many bands cover each texel.
std::vector<int> coverage(const std::vector<OverlayBand> &bands, int w, int h)
{
    std::vector<int> n((size_t)w * h, 0);
    for (const OverlayBand &b : bands)
        for (int y = b.y0; y < b.y1; y++)
            for (int x = b.x0; x < b.x1; x++)
                n[(size_t)y * w + x]++;
    return n;
}

TEST_F(FastPaths, OverlayBandsFrameItsAlphaWithAOneTexelMargin)
{
    // The game's layout: a 3-texel frame and a strip from row 416.
    Texels frame(640, 480, 0);
    frame.set_alpha(0, 640, 0, 3, 255);
    frame.set_alpha(0, 3, 0, 480, 255);
    frame.set_alpha(637, 640, 0, 480, 200);
    frame.set_alpha(0, 640, 416, 480, 255);
    std::vector<OverlayBand> bands = find_overlay_bands(frame.rgba.data(), 640, 480);
    ASSERT_EQ(bands.size(), 4u);
    const OverlayBand want[] = {
        {0, 640, 0, 4}, {0, 4, 4, 415}, {636, 640, 4, 415}, {0, 640, 415, 480}};
    for (size_t i = 0; i < 4; i++) {
        EXPECT_EQ(bands[i].x0, want[i].x0) << i;
        EXPECT_EQ(bands[i].x1, want[i].x1) << i;
        EXPECT_EQ(bands[i].y0, want[i].y0) << i;
        EXPECT_EQ(bands[i].y1, want[i].y1) << i;
    }
}

TEST_F(FastPaths, OverlayBandsNeverDrawATexelTwiceNorMissOneThatShows)
{
    Texels dots(64, 48, 0);  // a few dots and a bar off the centre
    dots.set_alpha(10, 11, 10, 11, 1);
    dots.set_alpha(50, 52, 30, 31, 90);
    dots.set_alpha(0, 20, 40, 44, 255);
    Texels corner(64, 48, 0);  // a texel in the corner of a room-sized picture
    corner.set_alpha(63, 64, 47, 48, 255);
    for (const Texels *t : {&dots, &corner}) {
        std::vector<OverlayBand> bands = find_overlay_bands(t->rgba.data(), t->w, t->h);
        ASSERT_FALSE(bands.empty());
        std::vector<int> n = coverage(bands, t->w, t->h);
        for (int y = 0; y < t->h; y++) {
            for (int x = 0; x < t->w; x++) {
                EXPECT_LE(n[(size_t)y * t->w + x], 1) << x << ", " << y;
                // Anything with alpha within one texel must be drawn.
                bool shows = false;
                for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, t->h - 1); ny++)
                    for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, t->w - 1); nx++)
                        shows = shows || t->rgba[((size_t)ny * t->w + nx) * 4 + 3] != 0;
                if (shows) {
                    EXPECT_EQ(n[(size_t)y * t->w + x], 1) << x << ", " << y;
                }
            }
        }
    }
}

TEST_F(FastPaths, OverlayWithoutALargeClearPartIsDrawnWhole)
{
    Texels covered(64, 48, 128);  // an author painted over the whole room
    Texels clear(64, 48, 0);      // nothing at all: drawing it whole is still right
    Texels stripes(64, 48, 0);    // too many bands to be worth it
    for (int y = 0; y < 48; y += 2)
        stripes.set_alpha(y % 4 == 0 ? 0 : 40, y % 4 == 0 ? 20 : 64, y, y + 1, 255);
    for (const Texels *t : {&covered, &clear, &stripes})
        EXPECT_TRUE(find_overlay_bands(t->rgba.data(), t->w, t->h).empty());
}

TEST_F(FastPaths, GroundIsOpaqueOnlyWhenTiles1To31AreWhole)
{
    struct Case {
        const char *what;
        int size;
        int hole_x, hole_y;  // a texel given alpha 254, or -1
        bool opaque;
    } cases[] = {
        {"all opaque", 256, -1, -1, true},
        {"tile 0 and the decor half do not count", 256, 5, 5, true},
        {"decor half", 256, 255, 128, true},
        {"last texel of tile 31", 256, 255, 127, false},
        {"first texel of tile 1", 256, 32, 0, false},
        {"another size", 512, -1, -1, false},
    };
    for (const Case &c : cases) {
        Texels atlas(c.size, c.size, 255);
        atlas.set_alpha(0, 32, 0, 32, 0);                // tile 0 draws nothing
        atlas.set_alpha(0, c.size, c.size / 2, c.size, 0);  // decor half transparent
        if (c.hole_x >= 0)
            atlas.set_alpha(c.hole_x, c.hole_x + 1, c.hole_y, c.hole_y + 1, 254);
        EXPECT_EQ(ground_tiles_opaque(atlas.rgba.data(), c.size, c.size), c.opaque) << c.what;
    }
}

}  // namespace
