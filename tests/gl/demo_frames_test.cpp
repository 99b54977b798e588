// Frames of the committed winning demo as the desktop draws them: the
// title at rest, and play screens with fire, enemies and a boss. The
// browser's tests compare the browser's frames with these: when
// QUARNEL_DEMO_FRAMES_OUT names a folder, each is written there as
// frameN.rgba (640 x 480 RGBA, top row first).
#include "gl/gl_fixture.h"
#include "sim/sim_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/demo.h"
#include "app/shell.h"
#include "core/session.h"

namespace {

// Kept in step with tests/web/run.mjs: the first shows the title menu.
const uint32_t COMPARED_FRAMES[] = {30, 900, 4000};

class GlDemoFrames : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        reset_game_globals();
    }
    void TearDown() override
    {
        demo_stop();
        running = true;
    }
    ScratchDir dir{false};
};

void write_frame(const char *folder, uint32_t frame, const Picture &picture)
{
    std::string path = std::string(folder) + "/frame" + std::to_string(frame) + ".rgba";
    FILE *f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    EXPECT_EQ(fwrite(picture.rgba.data(), 1, picture.rgba.size(), f), picture.rgba.size());
    fclose(f);
}

TEST_F(GlDemoFrames, DrawsTheTitleAndThenPlayScreens)
{
    Demo demo;
    std::string path = std::string(QUARNEL_SOURCE_DIR) + "/tests/winning_run.demo";
    ASSERT_EQ(read_demo(path.c_str(), demo), 0);
    const char *out = getenv("QUARNEL_DEMO_FRAMES_OUT");
    demo_start_playback(demo, DEMO_PLAY);
    uint32_t frame = 0;
    for (uint32_t wanted : COMPARED_FRAMES) {
        ASSERT_LE(wanted, demo.frames());
        while (++frame < wanted) {
            ASSERT_EQ(run_frame_unseen(), 0);
            demo_frame_end();
        }
        ASSERT_EQ(run_frame(), 0);
        demo_frame_end();
        Picture picture = read_frame();
        int32_t expected = wanted == COMPARED_FRAMES[0] ? MODE_MENU : MODE_PLAY;
        EXPECT_EQ(screen_mode, expected) << "frame " << wanted;
        EXPECT_GT(picture.count_lit({0, 0, WINDOW_W, WINDOW_H}), WINDOW_W * WINDOW_H / 2);
        if (out != NULL)
            write_frame(out, wanted, picture);
    }
}

} // namespace
