// A window larger than 640 x 480 shows the very frame of scale 1, each pixel
// repeated scale x scale times, centred between black bars: at rest and while
// the view scrolls, whose scissor must cut exactly the room area.
#include <GL/gl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gl/gl_fixture.h"
#include "sim/sim_fixture.h"

#include "core/session.h"
#include "core/world.h"
#include "media/frame_check.h"
#include "media/textures.h"
#include "media/video.h"
#include "media/view.h"
#include "rooms/editor.h"
#include "rooms/room.h"
#include "rooms/transition.h"
#include "screens/play_screen.h"

namespace {

// The whole window as it is now, top row first.
Picture read_window()
{
    Picture p;
    p.width = view.window_w;
    p.height = view.window_h;
    std::vector<uint8_t> bottom_up((size_t)p.width * p.height * 4);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, p.width, p.height, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
    size_t row = (size_t)p.width * 4;
    p.rgba.resize(bottom_up.size());
    for (int y = 0; y < p.height; y++)
        std::copy_n(&bottom_up[(size_t)(p.height - 1 - y) * row], row, &p.rgba[(size_t)y * row]);
    return p;
}

struct Scene {
    const char *what;
    int32_t x, y;  // the current room; the next is (x + dx, y + dy)
    bool scrolling;
    int32_t dx, dy;
    float progress;
};

class GlScaledFrame : public GlTest {
protected:
    // A room with enemies, the editor's red lines and pointer, the message
    // line and the status strip: every kind of drawing the play screen does.
    static void set_scene(const Scene &s)
    {
        reset_game_globals();
        ASSERT_EQ(read_room(current_room, s.x, s.y), 0);
        ASSERT_EQ(read_room(next_room, s.x + s.dx, s.y + s.dy), 0);
        current_room.solid[3 * ROOM_COLS + 4] = 1;  // a red outline
        float room_x = (float)(s.x * ROOM_WIDTH), room_y = (float)(s.y * ROOM_HEIGHT);
        place_player(room_x + 300.0f, room_y + 200.0f);
        player.health = 0.6f;
        inventory.books[1].owned = 1;
        player.slot = 1;
        for (int i = 0; i < 3; i++)
            enemies.push_back(
                make_enemy(room_x + 120.0f + 150.0f * (float)i, room_y + 100.0f + 37.5f * (float)i));
        editor_on = true;
        input.mouse_x = 401;
        input.mouse_y = 250;
        show_message("scaled");
        transition_active = s.scrolling;
        transition_dx = s.dx;
        transition_dy = s.dy;
        transition_progress = s.progress;
    }
};

TEST_F(GlScaledFrame, LargerWindowsShowTheScaleOneFrameEnlarged)
{
    const Scene scenes[] = {
        {"at rest", 0, 0, false, 0, -1, 0.0f},
        {"scrolling east", 0, -1, true, 1, 0, 0.3f},
        {"scrolling north", 0, 0, true, 0, -1, 0.6f},
    };
    std::vector<Picture> small;
    for (const Scene &s : scenes) {
        set_scene(s);
        ASSERT_EQ(play_draw(), 0);
        small.push_back(read_frame());
        EXPECT_GT(small.back().count(PixelRect{0, 0, 640, 416}, Rgba{255, 0, 0, 255}), 32)
            << s.what << ": the red outlines were drawn";
    }

    struct Window {
        const char *what;
        int scale;       // window_scale asked for, or 0 to resize to w x h
        int w, h;
        int expect_scale, left, top;
    } windows[] = {
        {"scale 2", 2, 0, 0, 2, 0, 0},
        {"resized to 1400 x 1000", 0, 1400, 1000, 2, 60, 20},
        {"resized to 800 x 600", 0, 800, 600, 1, 80, 60},
        {"scale 3", 3, 0, 0, 3, 0, 0},
    };
    for (const Window &w : windows) {
        SCOPED_TRACE(w.what);
        if (w.scale > 0) {
            window_scale = w.scale;
            ASSERT_EQ(reset_video_mode(), 0);
        } else {
            ASSERT_EQ(resize_window(w.w, w.h), 0);
        }
        ASSERT_EQ(view.scale, w.expect_scale);
        ASSERT_EQ(view.left, w.left);
        ASSERT_EQ(view.top, w.top);
        for (size_t i = 0; i < small.size(); i++) {
            SCOPED_TRACE(scenes[i].what);
            set_scene(scenes[i]);
            ASSERT_EQ(play_draw(), 0);
            Picture big = read_window();
            int wrong = 0, first_x = -1, first_y = -1;
            for (int y = 0; y < big.height; y++) {
                for (int x = 0; x < big.width; x++) {
                    int gx = x - view.left, gy = y - view.top;
                    bool inside = gx >= 0 && gy >= 0 && gx < 640 * view.scale &&
                                  gy < 480 * view.scale;
                    Rgba want = inside ? small[i].at(gx / view.scale, gy / view.scale)
                                       : Rgba{0, 0, 0, 0};
                    Rgba got = big.at(x, y);
                    if (got.r != want.r || got.g != want.g || got.b != want.b) {
                        if (wrong++ == 0) {
                            first_x = x;
                            first_y = y;
                        }
                    }
                }
            }
            EXPECT_EQ(wrong, 0) << "first wrong window pixel at (" << first_x << ", " << first_y
                                << ")";
        }
    }
}

// Whether the window pixel's centre, d pixels into a picture shown n pixels
// wide, falls exactly on the edge between two game pixels: nearest sampling
// may then show either.
bool on_pixel_edge(int d, int shown, int game)
{
    return (2 * d + 1) * game % (2 * shown) == 0;
}

TEST_F(GlScaledFrame, SmallerWindowsShowTheWholePictureReducedWhereTheMousePoints)
{
    const Scene rest = {"at rest", 0, 0, false, 0, -1, 0.0f};
    set_scene(rest);
    ASSERT_EQ(play_draw(), 0);
    Picture small = read_frame();

    ASSERT_EQ(resize_window(500, 400), 0);
    ASSERT_EQ(view.shown_w, 500);
    ASSERT_EQ(view.shown_h, 375);
    set_scene(rest);
    ASSERT_EQ(play_draw(), 0);
    Picture shown = read_window();
    ASSERT_EQ(shown.width, 500);
    // Each window pixel shows the game pixel the mouse would point at there
    // (or, on an edge between two, its neighbour), and the bars are black.
    int wrong = 0, first_x = -1, first_y = -1;
    for (int y = 0; y < shown.height; y++) {
        for (int x = 0; x < shown.width; x++) {
            int32_t gx = 0, gy = 0;
            window_to_game(view, x, y, gx, gy);
            Rgba got = shown.at(x, y);
            bool ok;
            if (gx < 0 || gy < 0 || gx >= GAME_WIDTH || gy >= GAME_HEIGHT) {
                ok = got.r == 0 && got.g == 0 && got.b == 0;
            } else {
                int dx = on_pixel_edge(x - view.left, view.shown_w, GAME_WIDTH) ? 1 : 0;
                int dy = on_pixel_edge(y - view.top, view.shown_h, GAME_HEIGHT) ? 1 : 0;
                ok = false;
                for (int ey = 0; ey <= dy; ey++)
                    for (int ex = 0; ex <= dx; ex++) {
                        Rgba want = small.at(gx - ex, gy - ey);
                        ok = ok || (got.r == want.r && got.g == want.g && got.b == want.b);
                    }
            }
            if (!ok && wrong++ == 0) {
                first_x = x;
                first_y = y;
            }
        }
    }
    EXPECT_EQ(wrong, 0) << "first wrong window pixel at (" << first_x << ", " << first_y << ")";
    // The status strip's corners, at the picture's corners, are in the window.
    int32_t gx = 0, gy = 0;
    window_to_game(view, 0, view.top, gx, gy);
    EXPECT_EQ(gx, 0);
    EXPECT_EQ(gy, 0);
    window_to_game(view, 499, view.top + 374, gx, gy);
    EXPECT_EQ(gx, 639);
    EXPECT_EQ(gy, 479);
    EXPECT_TRUE(shown.at(499, view.top + 374) == small.at(639, 479));
}

// Fullscreen opens a window of only the picture, which SDL centres on the
// screen's black window; the frame's hash counts that black, so it is the
// hash of the whole screen the plain way draws.
TEST_F(GlScaledFrame, FullscreenWindowIsOnlyThePictureAndHashesAsTheWholeScreen)
{
    const Scene rest = {"at rest", 0, 0, false, 0, -1, 0.0f};
    fullscreen = true;
    ASSERT_EQ(reset_video_mode(), 0);
    int scale = fit_scale(desktop_w, desktop_h);
    EXPECT_EQ(screen->w, GAME_WIDTH * scale);
    EXPECT_EQ(screen->h, GAME_HEIGHT * scale);
    EXPECT_EQ(view.scale, scale);
    ASSERT_TRUE(screen->w < desktop_w || screen->h < desktop_h) << "the test's screen is as small as the picture";
    set_scene(rest);
    hash_frames = true;
    EXPECT_EQ(play_draw(), 0);
    uint64_t picture_only = presented_frame_hash;

    plain_drawing = true;
    EXPECT_EQ(reset_video_mode(), 0);
    EXPECT_EQ(screen->w, desktop_w);
    EXPECT_EQ(screen->h, desktop_h);
    set_scene(rest);
    EXPECT_EQ(play_draw(), 0);
    EXPECT_EQ(presented_frame_hash, picture_only);
}

TEST_F(GlScaledFrame, AModeChangeThatFindsTheTexturesGoneLoadsThemAgain)
{
    // Some systems give every video mode a new GL context, in which no
    // texture of the old one exists; deleting them all makes the same state.
    const Scene rest = {"at rest", 0, 0, false, 0, -1, 0.0f};
    set_scene(rest);
    ASSERT_EQ(play_draw(), 0);
    Picture before = read_frame();
    for (GLuint name = 1; name < 4096; name++)
        glDeleteTextures(1, &name);
    glDisable(GL_BLEND);  // fixed state that a new context would not have

    int serial = gl_context_serial;
    ASSERT_EQ(reset_video_mode(), 0);
    EXPECT_EQ(gl_context_serial, serial + 1);
    EXPECT_TRUE(glIsTexture(tex_font));
    EXPECT_TRUE(glIsTexture(tex_items[4]));
    set_scene(rest);
    ASSERT_EQ(play_draw(), 0);
    EXPECT_TRUE(read_frame().rgba == before.rgba) << "the frame changed after reloading";
}

}  // namespace
