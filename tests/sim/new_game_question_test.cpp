// "new game" over a save asks first: only a second Return while the
// question stands starts it; any other key or the time answers no.
#include <functional>
#include <string>

#include "core/session.h"
#include "core/world.h"
#include "objects/default_world.h"
#include "objects/save_file.h"
#include "sim_fixture.h"

namespace {

// Frames the question stands: about four seconds.
const int QUESTION_FRAMES = 240;

// Drives the menu with key events through whole frames instead of setting the input flags. The
// save is kept in memory, and a test that wants one on disk writes it itself.
class NewGameQuestion : public SimEventPlayTest {
protected:
    void SetUp() override
    {
        SimEventPlayTest::SetUp();
        build_default_objects();
        // Moves the saved player from x 320 to 384, so a game started from the save would fail the
        // check for 320.
        objects[0].x += 64;  // not the new game's
        save = std::string((const char *)objects.data(), objects.size() * OBJECT_RECORD_SIZE);
        reset_game_globals();
    }

    // On the title, the ring turned to "new game", Return pressed once.
    void ask(void)
    {
        reset_game_globals();
        push_key(SDL_KEYDOWN, SDLK_LEFT);
        frames(1);
        push_key(SDL_KEYUP, SDLK_LEFT);
        // Enough for the 16 frames of a quarter turn, so the ring is at rest when Return is
        // pressed.
        frames(20);
        ASSERT_EQ(menu_selection, 3);
        push_key(SDL_KEYDOWN, SDLK_RETURN);
        // Captures the output of the Return frame alone: empty means the question was asked,
        // "Loaded map" means the game started.
        testing::internal::CaptureStdout();
        frames(1);
        said = testing::internal::GetCapturedStdout();
    }

    std::string save, said;
};

// Each case gives its answer after ask(), with Return still down, and the single frame that
// follows takes in the queued key.
TEST_F(NewGameQuestion, OverASaveOnlyASecondReturnInTimeStarts)
{
    const struct {
        const char *answer;
        std::function<void(void)> give;
        bool starts;
    } cases[] = {
        {"Return let go and pressed again",
         [] {
             push_key(SDL_KEYUP, SDLK_RETURN);
             // The last moment tested: 238 frames pass and the press arrives in the 239th, while
             // the "too late" case presses after all 240.
             frames(QUESTION_FRAMES - 2);
             push_key(SDL_KEYDOWN, SDLK_RETURN);
         },
         true},
        {"Return held on", [] {}, false},
        {"an arrow", [] { push_key(SDL_KEYDOWN, SDLK_RIGHT); }, false},
        {"Escape", [] { push_key(SDL_KEYDOWN, SDLK_ESCAPE); }, false},
        {"a letter", [] { push_key(SDL_KEYDOWN, SDLK_a); }, false},
        {"too late",
         [] {
             push_key(SDL_KEYUP, SDLK_RETURN);
             frames(QUESTION_FRAMES);
             push_key(SDL_KEYDOWN, SDLK_RETURN);
         },
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        // Written afresh, so no case depends on what the one before did to the file.
        write_file(SAVE_FILE_NAME, save);
        ask();
        EXPECT_EQ(said, "");
        ASSERT_EQ(screen_mode, MODE_MENU);
        EXPECT_GT(menu_question_frames, 0);
        c.give();
        testing::internal::CaptureStdout();
        frames(1);
        std::string out = testing::internal::GetCapturedStdout();
        if (c.starts) {
            EXPECT_EQ(out, "Loaded map\n");
            EXPECT_EQ(screen_mode, MODE_PLAY);
            EXPECT_EQ(objects.size(), DEFAULT_WORLD_RECORDS);
            EXPECT_EQ(player.x, 320.0f);
            continue;
        }
        EXPECT_EQ(screen_mode, MODE_MENU);
        // Escape normally ends the program from the menu; as an answer it just dismisses the
        // question.
        EXPECT_TRUE(running);
        EXPECT_TRUE(objects.empty()) << "no game started";
        EXPECT_EQ(menu_selection, 3) << "the key that answered did nothing else";
        EXPECT_EQ(read_file(SAVE_FILE_NAME), save);
        push_key(SDL_KEYUP, SDLK_RETURN);
        // Runs the full time once more, so the count must reach 0 whatever the answer left
        // standing.
        frames(QUESTION_FRAMES);
        EXPECT_EQ(menu_question_frames, 0) << "the question stood too long";
    }
}

// No file is written here, so there is nothing to lose and the Return inside ask() already starts
// the game.
TEST_F(NewGameQuestion, WithoutASaveNewGameStartsAtOnce)
{
    ask();
    EXPECT_EQ(said, "Loaded map\n");
    EXPECT_EQ(screen_mode, MODE_PLAY);
    EXPECT_EQ(menu_question_frames, 0);
}

}  // namespace
