// Start-up and shut-down of the real game: what it prints, the window it
// opens, and how missing data files end it or do not.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "e2e/harness.h"

namespace {

using E2eStartup = E2eTest;

// Starts the game, checks the title screen and leaves with Escape.
void start_and_quit_with_escape(E2eTest &t)
{
    t.launch();
    ASSERT_TRUE(t.wait_for_window());

    Picture title;
    ASSERT_TRUE(t.screenshot(title, "title"));
    EXPECT_EQ(title.width, 640);
    EXPECT_EQ(title.height, 480);
    // The title picture fills the window; a black or mostly black window
    // means the menu was not drawn.
    EXPECT_GT(title.count_lit(PixelRect{0, 0, 640, 480}), 640 * 480 / 2);

    t.tap("Escape");
    EXPECT_EQ(t.wait_for_exit(), 0);
    EXPECT_EQ(t.stdout_text(), START_LINES);
    EXPECT_EQ(t.stderr_text(), "");
}

TEST_F(E2eStartup, PrintsItsLinesShowsTheTitleAndEscapeQuits)
{
    start_and_quit_with_escape(*this);
}

TEST_F(E2eStartup, MissingSoundsDoNotStopStartUp)
{
    // The menu plays snd_menu_blip when the ring turns; with the file gone
    // the turn must be silent, not a crash.
    remove_file("res/snd_book.wav");
    remove_file("res/snd_menu_blip.wav");
    launch();
    ASSERT_TRUE(wait_for_window());
    Picture before, after;
    ASSERT_TRUE(screenshot(before, "before-turn"));
    tap("Right");
    EXPECT_TRUE(wait_for_change(before, after)) << "the ring did not turn on Right";
    tap("Escape");
    EXPECT_EQ(wait_for_exit(), 0);
    EXPECT_EQ(stdout_text(), START_LINES);
    EXPECT_EQ(stderr_text(), "");
}

TEST_F(E2eStartup, MissingPictureStopsStartUpAtTheFirstOneMissing)
{
    struct Case {
        std::vector<std::string> removed;
        std::string reported;
    } cases[] = {
        {{"spark.png"}, "spark.png"},
        {{"fence.png"}, "fence.png"},   // the first one loaded
        {{"item5.png"}, "item5.png"},   // the last one loaded
        // Loading stops at the first failure: later pictures are not tried.
        {{"item5.png", "spark.png"}, "spark.png"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("missing " + ::testing::PrintToString(c.removed));
        for (const std::string &name : c.removed)
            remove_file("res/" + name);
        launch();
        EXPECT_EQ(wait_for_exit(), 1);
        EXPECT_EQ(stdout_text(), LINES_BEFORE_TEXTURES);
        std::string err = stderr_text();
        std::string expected = "Failed to load image: res/" + c.reported + " with error: ";
        EXPECT_EQ(err.substr(0, expected.size()), expected) << err;
        EXPECT_GT(err.size(), expected.size() + 1) << "no SDL error text";
        EXPECT_EQ(err.find('\n'), err.size() - 1) << "expected exactly one line:\n" << err;
        for (const std::string &name : c.removed)
            restore_file("res/" + name);
    }
}

TEST_F(E2eStartup, ClosingTheWindowEndsTheGameCleanly)
{
    launch();
    ASSERT_TRUE(wait_for_window());
    close_window();
    EXPECT_EQ(wait_for_exit(), 0);
    EXPECT_EQ(stdout_text(), START_LINES);
    EXPECT_EQ(stderr_text(), "");
}

// What the game writes to a terminal it runs in, with DISPLAY as given
// (nullptr: unset), and its exit code (-1 when it had to be killed).
struct TerminalRun {
    std::string text;  // everything written to the terminal, "\r\n" as "\n"
    int code = -1;
    bool modes_kept = false;  // the terminal's modes as they were before
};

TerminalRun run_in_a_terminal(const std::string &dir, const char *display)
{
    TerminalRun run;
    int master = -1;
    pid_t child = forkpty(&master, NULL, NULL, NULL);
    if (child < 0)
        return run;
    if (child == 0) {
        if (chdir(dir.c_str()) != 0)
            _exit(126);
        if (display != nullptr)
            setenv("DISPLAY", display, 1);
        else
            unsetenv("DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        setenv("TERM", "xterm", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execl(QUARNEL_BINARY, QUARNEL_BINARY, (char *)NULL);
        _exit(127);
    }
    termios before;
    bool have_before = tcgetattr(master, &before) == 0;
    std::string raw;
    for (int waited = 0; waited < 30000;) {
        pollfd p = {master, POLLIN, 0};
        int ready = poll(&p, 1, 100);
        if (ready == 0) {
            waited += 100;
            continue;
        }
        char chunk[4096];
        ssize_t n = read(master, chunk, sizeof chunk);
        if (n <= 0)
            break;  // EIO: the game has ended and closed the terminal
        raw.append(chunk, (size_t)n);
    }
    termios after;
    run.modes_kept = have_before && tcgetattr(master, &after) == 0 &&
                     after.c_lflag == before.c_lflag && after.c_iflag == before.c_iflag &&
                     after.c_oflag == before.c_oflag;
    close(master);
    int status = 0;
    pid_t ended = 0;
    for (int tries = 0; tries < 100 && ended == 0; tries++) {
        ended = waitpid(child, &status, WNOHANG);
        if (ended == 0)
            usleep(100000);
    }
    if (ended == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    } else if (WIFEXITED(status)) {
        run.code = WEXITSTATUS(status);
    }
    for (size_t i = 0; i < raw.size(); i++) {
        if (!(raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n'))
            run.text += raw[i];
    }
    return run;
}

// Without a display the game can use, SDL 1.2 once fell back to drawing in
// the terminal: an error of ncurses and no line of ours, or a terminal left
// in the alternate screen with mouse reporting on. Now it is one line of
// ours and exit code 1, and the terminal sees nothing else.
TEST_F(E2eStartup, NoUsableDisplayGivesOneLineAndLeavesTheTerminalAlone)
{
    DisplayWithoutAServer held;
    const std::string &nowhere = held.name();
    struct Case {
        const char *what;
        const char *display;
    } cases[] = {{"DISPLAY at no server", nowhere.c_str()}, {"no DISPLAY", nullptr}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TerminalRun run = run_in_a_terminal(dir, c.display);
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.text.rfind("Failed to init sdl: ", 0), 0u) << run.text;
        EXPECT_EQ(run.text.find('\n'), run.text.size() - 1) << "expected one line:\n" << run.text;
        EXPECT_EQ(run.text.find('\x1b'), std::string::npos) << "escape sequences sent to the terminal";
        EXPECT_TRUE(run.modes_kept) << "the terminal's modes were changed";
    }
}

}  // namespace
