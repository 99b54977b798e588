// The play screen's shortcuts (the room drawn once and copied, the enlarged
// picture drawn off-screen) must change no pixel. The committed winning demo
// is played in the window, at scale 1 and at scale 2, every 10th frame drawn
// with them and a second time the plain way from the same world: the two
// presented pictures, read back before the swap, must hash the same. The
// whole run, every frame, is compared by hand with --frame-hashes
// (docs/performance.md).
#include "gl/gl_fixture.h"
#include "sim/sim_fixture.h"

#include <string>
#include <vector>

#include "app/demo.h"
#include "app/events.h"
#include "core/session.h"
#include "core/world.h"
#include "game/play_update.h"
#include "media/frame_check.h"
#include "media/textures.h"
#include "media/video.h"
#include "media/view.h"
#include "screens/instructions.h"
#include "screens/menu.h"
#include "screens/play_screen.h"

namespace {

const uint32_t COMPARE_EVERY = 10;

class GlFrameHashes : public GlTest {
protected:
    void TearDown() override { demo_stop(); }
    ScratchDir dir{false};  // nothing a test writes lands in the repository
};

// A frame's update and draw, as run_frame does them after the events.
int update_screen(void)
{
    switch (screen_mode) {
    case MODE_MENU: return menu_update();
    case MODE_PLAY: return play_update();
    case MODE_INSTRUCTIONS: instructions_update(); return 0;
    default: return 0;
    }
}

int draw_screen(int32_t mode)
{
    switch (mode) {
    case MODE_MENU: return menu_draw();
    case MODE_PLAY: return play_draw();
    case MODE_INSTRUCTIONS: return instructions_draw();
    default: return 0;
    }
}

// The hash of the frame drawn the plain way; the world is left as it was.
uint64_t plain_hash(int32_t mode)
{
    const World before = world;
    plain_drawing = true;
    hash_frames = true;
    EXPECT_EQ(draw_screen(mode), 0);
    plain_drawing = false;
    world = before;
    return presented_frame_hash;
}

// Plays the committed winning demo in the window as it is. Every 10th
// frame is handed to draw_compared, which draws it; the others go on as
// without a window.
template <typename DrawCompared>
void play_winning_demo(DrawCompared draw_compared)
{
    ScratchDir dir{false};  // the demo brings its own rooms; its saves go here
    reset_game_globals();
    Demo demo;
    std::string path = std::string(QUARNEL_SOURCE_DIR) + "/tests/winning_run.demo";
    ASSERT_EQ(read_demo(path.c_str(), demo), 0);
    demo_start_playback(demo, DEMO_PLAY);
    uint32_t frames = demo.frames();
    for (uint32_t frame = 1; frame <= frames; frame++) {
        ASSERT_EQ(handle_events(), 0);
        // The screen the update leaves is the one drawn, as in run_frame.
        ASSERT_EQ(update_screen(), 0);
        int32_t mode = screen_mode;
        // Between compared play frames the room's copy, made in one compared
        // frame, is used in the next.
        if (frame % COMPARE_EVERY == 0)
            draw_compared(frame, mode);
        else if (mode == MODE_MENU)
            ASSERT_EQ(draw_screen(mode), 0);
        else if (mode == MODE_PLAY)
            play_draw_unseen();
        demo_frame_end();
    }
    EXPECT_EQ(demo_desync_frame(), 0u) << "the replay went out of step";
    EXPECT_FALSE(running) << "the replay ends with the demo";
}

const char *mode_name(int32_t mode)
{
    return mode == MODE_PLAY ? "play" : "menu";
}

// Every 10th frame is drawn both ways from the same world, and the two must
// hash the same.
void expect_winning_demo_drawn_as_the_plain_way(void)
{
    uint32_t compared = 0, differing = 0;
    play_winning_demo([&](uint32_t frame, int32_t mode) {
        uint64_t plain = plain_hash(mode);
        hash_frames = true;
        ASSERT_EQ(draw_screen(mode), 0);
        hash_frames = false;
        compared++;
        if (presented_frame_hash != plain && differing++ < 5)
            ADD_FAILURE() << "frame " << frame << " (" << mode_name(mode)
                          << ") differs from the plain drawing";
    });
    EXPECT_EQ(differing, 0u) << "of " << compared << " frames compared";
}

struct ComparedFrame {
    uint32_t frame;
    int32_t mode;
    uint64_t hash;
};

// The hashes of every 10th frame, drawn the way plain_drawing says.
std::vector<ComparedFrame> winning_demo_hashes(void)
{
    std::vector<ComparedFrame> hashes;
    play_winning_demo([&](uint32_t frame, int32_t mode) {
        hash_frames = true;
        ASSERT_EQ(draw_screen(mode), 0);
        hash_frames = false;
        hashes.push_back({frame, mode, presented_frame_hash});
    });
    return hashes;
}

void expect_same_frames(const std::vector<ComparedFrame> &plain,
                        const std::vector<ComparedFrame> &got)
{
    ASSERT_EQ(got.size(), plain.size());
    uint32_t differing = 0;
    for (size_t i = 0; i < got.size(); i++) {
        if (got[i].hash != plain[i].hash && differing++ < 5)
            ADD_FAILURE() << "frame " << got[i].frame << " (" << mode_name(got[i].mode)
                          << ") differs from the plain drawing";
    }
    EXPECT_EQ(differing, 0u) << "of " << got.size() << " frames compared";
}

TEST_F(GlFrameHashes, WinningDemoDrawsEveryComparedFrameAsThePlainWayDoes)
{
    expect_winning_demo_drawn_as_the_plain_way();
}

// Enlarged, the frame is drawn into the off-screen picture and shown from
// its texture; the plain way draws it in the window and copies it.
TEST_F(GlFrameHashes, EnlargedWinningDemoDrawsEveryComparedFrameAsThePlainWayDoes)
{
    window_scale = 2;
    ASSERT_EQ(reset_video_mode(), 0);
    ASSERT_EQ(view.scale, 2);
    expect_winning_demo_drawn_as_the_plain_way();
}

// A window made to show the enlarged picture has no depth buffer, so that
// llvmpipe copies the picture in by its fast path, and SDL keeps it so when
// the window is later set to scale 1; the game's own drawing then goes
// off-screen there too, where it has one. The plain way draws in a window
// with a depth buffer, as the game did before, so it is played first.
TEST_F(GlFrameHashes, AWindowMadeForTheEnlargedPictureDrawsEveryComparedFrameAsThePlainWayDoes)
{
    window_scale = 2;
    ASSERT_EQ(reset_video_mode(), 0);
    plain_drawing = true;
    std::vector<ComparedFrame> plain_enlarged = winning_demo_hashes();
    window_scale = 1;
    ASSERT_EQ(reset_video_mode(), 0);
    std::vector<ComparedFrame> plain = winning_demo_hashes();
    plain_drawing = false;

    window_scale = 2;
    remake_window();
    ASSERT_EQ(window_depth_bits(), 0);
    {
        SCOPED_TRACE("enlarged");
        expect_same_frames(plain_enlarged, winning_demo_hashes());
    }
    window_scale = 1;
    ASSERT_EQ(reset_video_mode(), 0);
    ASSERT_EQ(window_depth_bits(), 0);
    {
        SCOPED_TRACE("scale 1");
        expect_same_frames(plain, winning_demo_hashes());
    }
    remake_window();  // with a depth buffer again, for the tests after this one
    EXPECT_GT(window_depth_bits(), 0);
}

// The title menu draws the play screen's kinds of drawing in its first
// frames, so that the first frame of play need not build them; each is
// cleared before the menu is drawn. A title picture that is mostly
// see-through (the overlay's) would show anything left over.
TEST_F(GlFrameHashes, TitleMenuFramesThatWarmUpShowOnlyTheMenu)
{
    const uint32_t title = tex_main;
    tex_main = tex_overlay;
    screen_mode = MODE_MENU;
    for (int frame = 1; frame <= 10; frame++) {
        uint64_t plain = plain_hash(MODE_MENU);
        hash_frames = true;
        ASSERT_EQ(menu_draw(), 0);
        EXPECT_EQ(presented_frame_hash, plain) << "menu frame " << frame;
    }
    tex_main = title;
}

} // namespace
