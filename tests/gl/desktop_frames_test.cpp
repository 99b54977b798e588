// Frames as the desktop draws them: the title menu at rest, and play
// screens of the committed winning demo with fire, enemies and a boss. The
// browser's tests (tests/web/run.mjs) compare the browser's frames with
// these: when QUARNEL_DESKTOP_FRAMES_OUT names a folder, each is written
// there (640 x 480 RGBA, top row first) as title.rgba and frameN.rgba.
#include "gl/gl_fixture.h"
#include "sim/sim_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/demo.h"
#include "app/shell.h"
#include "core/session.h"
#include "screens/menu.h"

namespace {

// Kept in step with DEMO_FRAMES in tests/web/run.mjs.
const uint32_t COMPARED_FRAMES[] = {900, 4000};

class GlDesktopFrames : public GlTest {
protected:
    void TearDown() override
    {
        demo_stop();
        running = true;
    }
    ScratchDir dir{false};
};

// Into the folder QUARNEL_DESKTOP_FRAMES_OUT names, if it is set.
void write_frame(const std::string &name, const Picture &picture)
{
    const char *folder = getenv("QUARNEL_DESKTOP_FRAMES_OUT");
    if (folder == NULL)
        return;
    std::string path = std::string(folder) + "/" + name + ".rgba";
    FILE *f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    EXPECT_EQ(fwrite(picture.rgba.data(), 1, picture.rgba.size(), f), picture.rgba.size());
    fclose(f);
}

int lit_pixels(const Picture &picture)
{
    return picture.count_lit({0, 0, picture.width, picture.height});
}

TEST_F(GlDesktopFrames, TitleAtRest)
{
    screen_mode = MODE_MENU;
    ASSERT_EQ(menu_draw(), 0);
    Picture picture = read_frame();
    EXPECT_GT(lit_pixels(picture), WINDOW_W * WINDOW_H / 2);
    write_frame("title", picture);
}

TEST_F(GlDesktopFrames, WinningDemoPlayScreens)
{
    Demo demo;
    std::string path = std::string(QUARNEL_SOURCE_DIR) + "/tests/winning_run.demo";
    ASSERT_EQ(read_demo(path.c_str(), demo), 0);
    demo_start_playback(demo, DEMO_PLAY);
    uint32_t frame = 0;
    for (uint32_t wanted : COMPARED_FRAMES) {
        ASSERT_LE(wanted, demo.frames());
        while (++frame < wanted) {
            demo_frame_begin();
            ASSERT_EQ(run_frame_unseen(), 0);
            demo_frame_end();
        }
        demo_frame_begin();
        ASSERT_EQ(run_frame(), 0);
        demo_frame_end();
        // A frame of a replay out of step is not the frame the browser must show.
        ASSERT_EQ(demo_desync_frame(), 0u) << "the replay went out of step by frame " << wanted;
        Picture picture = read_frame();
        EXPECT_EQ(screen_mode, MODE_PLAY) << "frame " << wanted;
        EXPECT_GT(lit_pixels(picture), WINDOW_W * WINDOW_H / 2) << "frame " << wanted;
        write_frame("frame" + std::to_string(wanted), picture);
    }
}

} // namespace
