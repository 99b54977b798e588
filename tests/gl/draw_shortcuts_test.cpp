// The play screen leaves out work that changes no pixel: the transparent
// middle of the overlay, the blending of opaque ground tiles and fragments
// of alpha 0. With the game's own pictures, every frame must come out byte
// for byte as the plain draw makes it.
#include <GL/gl.h>

#include <dirent.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "gl/gl_fixture.h"
#include "sim/sim_fixture.h"

#include "actors/shots.h"
#include "core/world.h"
#include "media/draw.h"
#include "media/font.h"
#include "media/frame_check.h"
#include "media/textures.h"
#include "rooms/room.h"
#include "rooms/transition.h"
#include "screens/play_screen.h"

namespace {

class GlDrawShortcuts : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        player.x = 300.0f;
        player.y = 200.0f;
        player.w = 32.0f;
        player.h = 32.0f;
        player.health = 1.0f;
        for (int i = 0; i < BOOK_SLOTS; i++)
            inventory.books[i].owned = 1;  // the win picture under the overlay too
    }
    void TearDown() override
    {
        glEnable(GL_BLEND);
        plain_drawing = false;
    }

    // One play frame drawn with the shortcuts, then the same frame with the
    // play screen told that nothing is known of the pictures.
    static void expect_same_frame(const std::string &what)
    {
        SCOPED_TRACE(what);
        ASSERT_EQ(play_draw(), 0);
        Picture fast = read_frame();
        uint32_t overlay = overlay_bands.texture;
        uint32_t atlas = opaque_ground_atlas;
        overlay_bands.texture = 0;
        opaque_ground_atlas = 0;
        plain_drawing = true;
        ASSERT_EQ(play_draw(), 0);
        Picture plain = read_frame();
        plain_drawing = false;
        overlay_bands.texture = overlay;
        opaque_ground_atlas = atlas;
        size_t i = 0;
        while (i < plain.rgba.size() && plain.rgba[i] == fast.rgba[i])
            i++;
        EXPECT_EQ(i, plain.rgba.size())
            << "first difference at x " << (i / 4) % 640 << ", y " << (i / 4) / 640;
        EXPECT_GT(plain.count_lit({0, 0, 640, 416}), 640 * 416 / 3) << "a room was drawn";
    }
};

std::vector<std::string> committed_rooms()
{
    std::vector<std::string> names;
    DIR *dir = opendir((std::string(QUARNEL_SOURCE_DIR) + "/maps").c_str());
    if (dir == NULL)
        return names;
    while (dirent *e = readdir(dir)) {
        std::string name = e->d_name;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".bin") == 0)
            names.push_back(name);
    }
    closedir(dir);
    return names;
}

TEST_F(GlDrawShortcuts, TheGamesPicturesAllowBothShortcuts)
{
    // Otherwise the comparisons below would compare the plain draw with itself.
    EXPECT_EQ(overlay_bands.texture, tex_overlay);
    EXPECT_FALSE(overlay_bands.bands.empty());
    EXPECT_EQ(opaque_ground_atlas, tex_tiles);

    // F5 uploads into the same names and looks at the pictures again.
    uint32_t old_overlay = tex_overlay, old_tiles = tex_tiles;
    overlay_bands = OverlayBands();
    opaque_ground_atlas = 0;
    ASSERT_EQ(load_textures(), 0);
    EXPECT_EQ(tex_overlay, old_overlay);
    EXPECT_EQ(tex_tiles, old_tiles);
    EXPECT_EQ(overlay_bands.texture, tex_overlay);
    EXPECT_FALSE(overlay_bands.bands.empty());
    EXPECT_EQ(opaque_ground_atlas, tex_tiles);
}

TEST_F(GlDrawShortcuts, EveryCommittedRoomDrawsTheSameAtRestAndScrolling)
{
    std::vector<std::string> names = committed_rooms();
    ASSERT_FALSE(names.empty());
    for (const std::string &name : names) {
        int x, y;
        ASSERT_EQ(sscanf(name.c_str(), "room%d_%d.bin", &x, &y), 2) << name;
        ASSERT_EQ(read_room(current_room, x, y), 0) << name;
        player.x = (float)(x * ROOM_WIDTH + 300);
        player.y = (float)(y * ROOM_HEIGHT + 200);
        transition_active = false;
        expect_same_frame(name + " at rest");

        // Halfway to a neighbour holding the same tiles one room east.
        next_room = current_room;
        next_room.x = x + 1;
        transition_active = true;
        transition_dx = 1;
        transition_dy = 0;
        transition_progress = 0.5f;
        expect_same_frame(name + " scrolling");
    }
}

TEST_F(GlDrawShortcuts, RoomsWithEveryTileInBothLayersDrawTheSame)
{
    // Ground values past the ground half (transparent texels, or the clamped
    // edge of the atlas) must keep blending; the decor covers the whole atlas.
    struct Case {
        const char *what;
        int ground_limit;
    } cases[] = {{"ground tiles 0 to 31", 32}, {"ground tiles 0 to 63", 64}, {"any byte", 256}};
    for (const Case &c : cases) {
        for (int cell = 0; cell < ROOM_CELLS; cell++) {
            current_room.ground[cell] = (uint8_t)((cell * 7) % c.ground_limit);
            current_room.decor[cell] = (uint8_t)(cell % 3 == 0 ? 0 : 32 + (cell * 5) % 32);
        }
        expect_same_frame(c.what);
    }
}

TEST_F(GlDrawShortcuts, DroppingFragmentsOfAlphaZeroChangesNoPixel)
{
    // Flames faded down to nothing and to just above it, at fractional
    // places where the linear filter mixes clear and coloured texels,
    // over a busy room and over one another.
    for (int cell = 0; cell < ROOM_CELLS; cell++) {
        current_room.ground[cell] = (uint8_t)(1 + (cell * 7) % 31);
        current_room.decor[cell] = (uint8_t)(cell % 3 == 0 ? 0 : 32 + (cell * 5) % 32);
    }
    const float fades[] = {0.0f, 0.001f, 0.002f, 0.004f, 0.3f, 0.5f, 1.0f};
    Picture pictures[2];
    for (bool skip : {false, true}) {
        clear_frame();
        draw_room(current_room);
        skip_transparent_texels(skip);
        glBindTexture(GL_TEXTURE_2D, tex_fire);
        glBegin(GL_QUADS);
        for (int i = 0; i < 40; i++) {
            float x = 13.37f * (float)i, y = 7.71f * (float)i + 0.5f;
            emit_faded_quad(x, x + 37.3f, y, y + 29.9f, fades[i % 7]);
        }
        glEnd();
        draw_text("0123 abc", 3, 400, 1.0f, 1.0f, 1.0f, 0.5f);
        skip_transparent_texels(false);
        pictures[skip] = read_frame();
    }
    EXPECT_EQ(pictures[0].count_differing(pictures[1]), 0);
}

TEST_F(GlDrawShortcuts, OilBlobsInOneBatchDrawAsOneDrawImageEach)
{
    // Overlapping, at fractional and negative places, landed (flight <= 0),
    // in flight, and one whose flight is NaN (drawn by neither).
    const float places[][3] = {{100.3f, 100.7f, 0.0f},  {110.5f, 104.2f, -0.01f},
                               {118.9f, 95.5f, 0.3f},   {104.0f, 112.0f, 0.5f},
                               {8.0f, -3.5f, -1.0f},    {200.0f, 200.0f, std::nanf("")},
                               {114.2f, 108.8f, -2.0f}, {124.1f, 110.0f, 0.01f}};
    for (const auto &p : places)
        oil_blobs.push_back(OilBlob{p[0], p[1], 0.0f, 0.0f, 1.0f, p[2], false});
    struct Case {
        const char *what;
        void (*draw)(void);
        bool landed;
    } cases[] = {{"on the ground", draw_oil_on_ground, true},
                 {"in flight", draw_oil_in_flight, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        clear_frame();
        c.draw();
        Picture batched = read_frame();
        clear_frame();
        for (const OilBlob &b : oil_blobs)
            if (c.landed ? b.flight <= 0.0f : b.flight > 0.0f)
                draw_image(tex_oil, float_to_int(b.x - 16.0f), float_to_int(b.x + 16.0f),
                           float_to_int(b.y - 16.0f), float_to_int(b.y + 16.0f));
        Picture each = read_frame();
        EXPECT_TRUE(batched.rgba == each.rgba);
        EXPECT_GT(each.count_lit({0, 0, 160, 160}), 32 * 32 / 2) << "blobs were drawn";
        EXPECT_EQ(each.count_lit({160, 160, 640, 480}), 0) << "the NaN blob is drawn by neither";
    }
}

}  // namespace
