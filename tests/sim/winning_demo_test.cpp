// The committed winning demo, replayed without a window: its events through
// handle_events, each frame as the game runs it (run_frame_unseen). Every
// checkpoint must match, the fifth book must come in its last frame and
// the world must end won. A changed rule of the simulation shows here as
// the first checkpoint after the change.
//
// The demo holds the rooms it was recorded on, so it goes on replaying after
// maps/ changes. When a rule changes on purpose, record the demo again:
//   bash scripts/record_winning_demo.sh
#include <gtest/gtest.h>

#include <string>

#include "actors/boss.h"
#include "app/demo.h"
#include "app/start_and_frame.h"
#include "core/session.h"
#include "core/world.h"
#include "sim_fixture.h"

namespace {

const char RERECORD[] = "; if a rule changed on purpose, run bash scripts/record_winning_demo.sh";

bool all_books_owned(void)
{
    for (int slot = 0; slot < BOOK_SLOTS; slot++)
        if (inventory.books[slot].owned == 0)
            return false;
    return true;
}

class WinningDemo : public SimTest {
protected:
    void TearDown() override
    {
        demo_stop();
        running = true;
    }
    ScratchDir dir{false};
};

TEST_F(WinningDemo, ReplaysToTheWinThroughEveryCheckpoint)
{
    // In a folder with no rooms: the demo brings its own.
    Demo demo;
    std::string path = std::string(QUARNEL_SOURCE_DIR) + "/tests/winning_run.demo";
    ASSERT_EQ(read_demo(path.c_str(), demo), 0);

    demo_start_playback(demo, DEMO_PLAY);
    uint32_t frames = demo.frames();
    for (uint32_t frame = 1; frame <= frames; frame++) {
        ASSERT_FALSE(all_books_owned()) << "won before the last frame, in frame " << frame - 1 << RERECORD;
        ASSERT_EQ(run_frame_unseen(), 0);
        demo_frame_end();
        if (is_checkpoint_frame(frame, frames)) {
            ASSERT_EQ(world_hash(), demo.checkpoints[checkpoint_index(frame, frames)])
                << "the world differs from the recording at the checkpoint of frame " << frame << RERECORD;
        }
    }
    EXPECT_EQ(demo_desync_frame(), 0u);
    EXPECT_FALSE(running) << "the replay ends with the demo";

    EXPECT_TRUE(all_books_owned());
    EXPECT_EQ(screen_mode, MODE_PLAY);
    const Boss *bosses[] = {&boss1, &boss2, &boss4};
    const int dead[] = {BOSS1_DEAD, BOSS2_DEAD, BOSS4_DEAD};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(bosses[i]->health, 0.0f) << "boss " << i;
        EXPECT_EQ(bosses[i]->state, dead[i]) << "boss " << i;
    }
}

} // namespace
