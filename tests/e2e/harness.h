// Runs the real game binary as a player would: in a fresh working directory,
// on a private X server, driven by real X input and watched through window
// screenshots, its printed lines and its exit code.
//
// Every test gets its own directory (copies of the repository's res/ and
// maps/) and its own Xvfb, so e2e tests run in parallel. Suites built on
// E2eTest must have names starting with "E2e" so that CTest gives them the
// e2e label.
#pragma once
#include <gtest/gtest.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "gl/gl_fixture.h"  // Picture, Rgba, PixelRect
#include "rooms/room.h"

// Everything is public so that helpers shared by several tests can drive a
// run through a reference to the fixture.
class E2eTest : public ::testing::Test {
public:
    // Makes the working directory and starts the X server.
    void SetUp() override;
    // Kills the game if it still runs and stops the X server. The directory
    // is removed after a pass and kept (its path printed, with the game's
    // output) after a failure.
    void TearDown() override;

    // --- the working directory --------------------------------------------
    std::string dir;  // absolute path of the game's working directory

    std::string path(const std::string &relative) const { return dir + "/" + relative; }
    bool exists(const std::string &relative) const;
    void remove_file(const std::string &relative);
    // Puts the repository's copy of a file (e.g. "res/spark.png") back.
    void restore_file(const std::string &relative);
    void write_file(const std::string &relative, const std::string &bytes);
    std::string read_file(const std::string &relative) const;
    // Starts the game with this saved game (a copy of a file, or bytes).
    void use_objects_file(const std::string &source_path);
    // Waits until the file exists and holds exactly size bytes (the game
    // writes a whole file at once).
    bool wait_for_size(const std::string &relative, size_t size, int timeout_ms = 15000);

    // --- the game process -------------------------------------------------
    // Starts QUARNEL_BINARY with args in dir with DISPLAY and
    // SDL_AUDIODRIVER=audio_driver; stdout and stderr go to files. A game
    // left from an earlier launch in the same test must have exited first.
    void launch(const std::vector<std::string> &args = {});
    std::string audio_driver = "dummy";
    bool running() const;
    // Waits for the game to end; its exit code, 128 + signal when a signal
    // ended it, or -1 when it still runs after timeout_ms.
    int wait_for_exit(int timeout_ms = 30000);
    // Escape from play to the title, then Escape again to quit; the exit
    // code as wait_for_exit gives it.
    int quit_from_play(int timeout_ms = 30000);
    // Kills the game (if it runs) and reaps it.
    void kill_game();
    std::string stdout_text() const;
    std::string stderr_text() const;
    // Waits until stdout holds text (the game writes whole lines at once).
    bool wait_for_stdout(const std::string &text, int timeout_ms = 30000);

    // --- the window -------------------------------------------------------
    // Waits until the game's window is mapped and its frame loop has drawn a
    // frame, then puts the pointer inside it and gives it keyboard focus.
    // Fails the test (and returns false) on timeout or when the game exits.
    bool wait_for_window(int timeout_ms = 90000);
    std::string window;  // X window id, decimal, as xdotool prints it
    // Screenshot of the window, saved as dir/<name>.png and read back.
    bool screenshot(Picture &picture, const std::string &name = "screen");
    // Takes screenshots until one differs from before in more than
    // min_pixels pixels; false after timeout_ms.
    bool wait_for_change(const Picture &before, Picture &after, int min_pixels = 100,
                         int timeout_ms = 10000);
    // Asks the window to close, as a window manager's close button does
    // (a WM_DELETE_WINDOW client message).
    void close_window();

    // --- input (real X input through XTEST, via xdotool) -------------------
    // Key names are X keysyms: Return, Escape, Left, Right, Up, Down, F3, F5,
    // F6, z, 1 ... 5.
    void key_down(const std::string &key);
    void key_up(const std::string &key);
    // Press, hold for hold_ms, release. The game reads keys once per frame,
    // so a press shorter than a frame may be lost: keep it well above 16 ms.
    void tap(const std::string &key, int hold_ms = 150);
    // Pointer to (x, y) in window pixels.
    void mouse_move(int x, int y);
    // Buttons: 1 left, 2 middle, 3 right, 4 wheel up, 5 wheel down.
    void mouse_down(int button);
    void mouse_up(int button);
    void click(int button, int hold_ms = 100);
    void wheel_up(int steps = 1);
    void wheel_down(int steps = 1);
    static void pause_ms(int ms);

    // --- plumbing ---------------------------------------------------------
    // Runs a program on this test's display; its exit code or -1 on timeout.
    int run_tool(const std::vector<std::string> &argv, std::string *out = nullptr,
                 int timeout_ms = 20000);
    void xdotool(const std::vector<std::string> &args);

    std::string display;  // ":N"
    // The X server's screen; set it in a fixture's constructor. 1024 x 768 is
    // too small for any window scale above 1, so without --scale the game
    // always opens the plain 640 x 480 window the tests expect.
    std::string screen_size = "1024x768x24";
    pid_t xvfb_pid = -1;
    pid_t game_pid = -1;
    int game_status = -1;  // last exit code, as wait_for_exit returns it

private:
    std::vector<std::string> child_environment() const;
    void stop_xvfb();
};

// What the game prints on a start-up that reaches the title menu, and the
// part of it before the pictures load.
extern const std::string START_LINES;
extern const std::string LINES_BEFORE_TEXTURES;

// A display name (":N") with no X server behind it, held so for this value's
// life: it holds the number's lock file, as an X server does, so no server
// (another test's Xvfb included) can start on it meanwhile.
class DisplayWithoutAServer {
public:
    DisplayWithoutAServer();
    ~DisplayWithoutAServer();
    DisplayWithoutAServer(const DisplayWithoutAServer &) = delete;
    DisplayWithoutAServer &operator=(const DisplayWithoutAServer &) = delete;
    const std::string &name() const { return name_; }

private:
    std::string name_;  // ":N", or "" when no number could be held
    std::string lock_;
};

// Tiles of the rooms the tests write: stone flags inside, grey brick round.
const uint8_t ROOM_FLOOR_TILE = 2;
const uint8_t ROOM_WALL_TILE = 17;

// Room (0, 0) floored and walled all round (the wall solid); each test opens
// the doorways it needs.
Room walled_room(void);
// The room as its file's bytes.
std::string bytes_of(const Room &r);
