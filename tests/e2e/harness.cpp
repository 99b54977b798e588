/*
 * Runs the real game binary as a child process on a private Xvfb display and lets a test press
 * keys, move the pointer, take screenshots and read what the game wrote. Each test gets a
 * temporary base folder with work/, the game's working directory, and logs/ beside it, so logs
 * stay out of listings of the game's folder. SetUp starts the X server, launch starts the game,
 * and wait_for_window must succeed before pointer moves, screenshots or close_window, which use
 * the window id it stores. Desktop tools run through run_tool in the same environment as the game.
 * TearDown stops the game, then the server, and keeps the folder if the test failed.
 */
#include "e2e/harness.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

extern char **environ;

namespace fs = std::filesystem;

namespace {

// Monotonic milliseconds, so a change of the wall clock can't stretch or cut a timeout. 12 s and
// 345678901 ns give 12345.
long long now_ms()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

// A file that can't be opened reads as an empty string, so loops that poll a log may start before
// the log exists.
std::string slurp(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Turns a wait status into an exit code, or 128 + signal.
int decode_status(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // A game ended by SIGKILL (9) comes out as 137, which can't be mistaken for its ordinary small
    // exit codes.
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

// Waits for pid up to timeout_ms; the decoded status, or -1 if it still runs.
int wait_pid(pid_t pid, int timeout_ms)
{
    long long deadline = now_ms() + timeout_ms;
    for (;;) {
        int status = 0;
        // WNOHANG makes this a poll: 0 means the child still runs, and its pid means it has just
        // been reaped, which can happen only once.
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid)
            return decode_status(status);
        // Covers a pid that is no longer our child, for instance one already reaped. The caller
        // gets the same -1 as for a timeout.
        if (r < 0 && errno != EINTR)
            return -1;
        // Tested after waitpid, so a timeout of 0 still makes one check; run_tool relies on that
        // when its time is used up.
        if (now_ms() >= deadline)
            return -1;
        usleep(10 * 1000);
    }
}

// The null-terminated pointer array that exec-style calls expect. It points into the strings it
// was built from, so that vector must outlive it and stay unchanged.
struct CStrings {
    std::vector<char *> pointers;
    explicit CStrings(const std::vector<std::string> &strings)
    {
        for (const std::string &s : strings)
            pointers.push_back(const_cast<char *>(s.c_str()));
        pointers.push_back(nullptr);
    }
    char **get() { return pointers.data(); }
};

// Starts argv[0] (looked up in PATH) with the given environment. The file
// actions set up its working directory and standard streams.
pid_t spawn(const std::vector<std::string> &argv, const std::vector<std::string> &env,
            posix_spawn_file_actions_t *actions)
{
    CStrings args(argv), envp(env);
    pid_t pid = -1;
    // posix_spawnp returns the error number itself rather than setting errno, hence strerror(rc)
    // below.
    int rc = posix_spawnp(&pid, argv[0].c_str(), actions, nullptr, args.get(), envp.get());
    if (rc != 0) {
        ADD_FAILURE() << "cannot start " << argv[0] << ": " << strerror(rc);
        return -1;
    }
    return pid;
}

std::vector<std::string> inherited_environment()
{
    std::vector<std::string> env;
    for (char **e = environ; *e != nullptr; e++)
        env.push_back(*e);
    return env;
}

std::string repo_path(const std::string &relative)
{
    return std::string(QUARNEL_SOURCE_DIR) + "/" + relative;
}

}  // namespace

// ---------------------------------------------------------------------------
// Set-up and teardown

static std::string logs_of(const std::string &dir)
{
    // For dir /tmp/quarnel-e2e-abc/work this gives /tmp/quarnel-e2e-abc/logs. dir must not end in
    // a slash, or its parent would be work itself.
    return fs::path(dir).parent_path().string() + "/logs";
}

// A failed ASSERT leaves this method early, but gtest still calls TearDown, which therefore has to
// cope with a half-finished set-up.
void E2eTest::SetUp()
{
    const char *tmp = getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/quarnel-e2e-XXXXXX";
    // mkdtemp replaces the six X characters in place, so it needs a writable, null-terminated copy
    // of the pattern.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    ASSERT_NE(mkdtemp(buffer.data()), nullptr) << "mkdtemp: " << strerror(errno);
    std::string base = buffer.data();
    // Set only once the base folder exists: an empty dir tells TearDown and the log readers that
    // there is nothing on disk.
    dir = base + "/work";
    fs::create_directories(dir);
    fs::create_directories(base + "/logs");
    fs::copy(repo_path("res"), dir + "/res", fs::copy_options::recursive);
    fs::copy(repo_path("maps"), dir + "/maps", fs::copy_options::recursive);

    // Xvfb picks a free display itself and writes its number to the pipe
    // once it accepts clients, so parallel tests never race for a number.
    // -noreset: by default the server resets when its last client leaves and
    // refuses a game launched during that moment.
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    // Xvfb is told this descriptor's number on its command line, so it must inherit the descriptor
    // under that same number.
    fcntl(fds[1], F_SETFD, 0);  // the write end goes to Xvfb
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::string log = base + "/logs/xvfb.log";
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Must follow the open of descriptor 1: it copies whatever 1 is at that moment, so both
    // streams end up in xvfb.log.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    xvfb_pid = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen_size,
                      "-nolisten", "tcp", "-noreset"},
                     inherited_environment(), &actions);
    posix_spawn_file_actions_destroy(&actions);
    // While this process held the write end open, the read below would never see end of file if
    // Xvfb died.
    close(fds[1]);

    std::string number;
    long long deadline = now_ms() + 30000;
    // The number may arrive in pieces, so it counts as complete only once its newline is there.
    while (xvfb_pid > 0 && number.find('\n') == std::string::npos && now_ms() < deadline) {
        pollfd p{fds[0], POLLIN, 0};
        // The wait is cut into 100 ms slices so that the loop looks at its deadline again even
        // when nothing arrives.
        if (poll(&p, 1, 100) > 0) {
            char chunk[32];
            ssize_t n = read(fds[0], chunk, sizeof chunk);
            if (n <= 0)
                break;  // Xvfb closed the pipe without a number: it failed
            number.append(chunk, (size_t)n);
        }
    }
    close(fds[0]);
    ASSERT_NE(number.find('\n'), std::string::npos) << "Xvfb did not start:\n" << slurp(log);
    // The pipe's text "99\n" becomes the display name ":99".
    display = ":" + number.substr(0, number.find('\n'));
}

void E2eTest::TearDown()
{
    // Waits for the process to be gone, so the game no longer writes in the folder when it is
    // removed below.
    kill_game();
    stop_xvfb();
    if (dir.empty())
        return;
    std::string base = fs::path(dir).parent_path().string();
    // After a failure the folder stays for inspection, with the logs, the last screenshots and the
    // files the game wrote.
    if (HasFailure()) {
        std::cerr << "[e2e] kept " << base << "\n[e2e] game stdout:\n"
                  << stdout_text() << "[e2e] game stderr:\n"
                  << stderr_text() << "[e2e] end of game output\n";
    } else {
        // With an error code argument remove_all reports a failure there instead of throwing, so a
        // leftover folder doesn't fail a passed test.
        std::error_code ignored;
        fs::remove_all(base, ignored);
    }
}

void E2eTest::stop_xvfb()
{
    if (xvfb_pid <= 0)
        return;
    // SIGTERM lets the server remove its own lock file and socket; SIGKILL follows only if it is
    // still there after 5 seconds.
    kill(xvfb_pid, SIGTERM);
    if (wait_pid(xvfb_pid, 5000) < 0) {
        kill(xvfb_pid, SIGKILL);
        wait_pid(xvfb_pid, 5000);
    }
    xvfb_pid = -1;
}

std::vector<std::string> E2eTest::child_environment() const
{
    std::vector<std::string> env;
    bool has_lsan = false;
    for (const std::string &entry : inherited_environment()) {
        // Both are added again below. Left in, the inherited entry would come first, and a lookup
        // usually takes the first of two entries with one name.
        if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("SDL_AUDIODRIVER=", 0) == 0)
            continue;
        // A caller's own LSAN_OPTIONS is passed on untouched and turns off the default below.
        has_lsan |= entry.rfind("LSAN_OPTIONS=", 0) == 0;
        env.push_back(entry);
    }
    env.push_back("DISPLAY=" + display);
    env.push_back("SDL_AUDIODRIVER=" + audio_driver);
    // A sanitizer build of the game must not fail its exit on leaks inside
    // the GL, X and SDL libraries when the tests are run without test.sh.
    if (!has_lsan)
        env.push_back("LSAN_OPTIONS=suppressions=" + repo_path("tests/lsan.supp"));
    return env;
}

// ---------------------------------------------------------------------------
// Files

bool E2eTest::exists(const std::string &relative) const
{
    // Follows symbolic links, so a link whose target is missing counts as absent.
    return fs::exists(path(relative));
}

void E2eTest::remove_file(const std::string &relative)
{
    // remove returns false when there was nothing to remove, and that fails the test. Callers
    // unsure of the file ask exists() first.
    ASSERT_TRUE(fs::remove(path(relative))) << "no file " << path(relative);
}

void E2eTest::restore_file(const std::string &relative)
{
    // Puts the repository's copy back over whatever the test or the game left there.
    fs::copy_file(repo_path(relative), path(relative), fs::copy_options::overwrite_existing);
}

void E2eTest::write_file(const std::string &relative, const std::string &bytes)
{
    std::ofstream out(path(relative), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), (std::streamsize)bytes.size());
    ASSERT_TRUE(out.good()) << "cannot write " << path(relative);
}

std::string E2eTest::read_file(const std::string &relative) const
{
    return slurp(path(relative));
}

void E2eTest::use_objects_file(const std::string &source_path)
{
    // source_path is used as given, not taken relative to the test's folder.
    fs::copy_file(source_path, path("objects.bin"), fs::copy_options::overwrite_existing);
}

bool E2eTest::wait_for_size(const std::string &relative, size_t size, int timeout_ms)
{
    long long deadline = now_ms() + timeout_ms;
    for (;;) {
        // Comparing the size keeps a file that is still being written from passing as finished.
        // The exists() test matters for size 0, since a missing file also reads as empty.
        if (exists(relative) && read_file(relative).size() == size)
            return true;
        if (now_ms() >= deadline)
            return false;
        pause_ms(50);
    }
}

// ---------------------------------------------------------------------------
// The game process

void E2eTest::launch(const std::vector<std::string> &args)
{
    if (running()) {
        ADD_FAILURE() << "launch() while the game still runs";
        kill_game();
    }
    std::string logs = logs_of(dir);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Applied before the program is started, so a relative path with a slash in QUARNEL_BINARY
    // would be resolved inside dir.
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // O_TRUNC empties the logs at each launch, so wait_for_stdout can't match a line printed by
    // the previous game.
    posix_spawn_file_actions_addopen(&actions, 1, (logs + "/stdout.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (logs + "/stderr.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> argv{QUARNEL_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    game_pid = spawn(argv, child_environment(), &actions);
    posix_spawn_file_actions_destroy(&actions);
    // The old exit status and window id belong to the previous process; wait_for_window searches
    // only while window is empty.
    game_status = -1;
    window.clear();
}

bool E2eTest::running() const
{
    if (game_pid <= 0)
        return false;
    // Peek without reaping, so that wait_for_exit still gets the status.
    siginfo_t info;
    // With WNOHANG, waitid also returns 0 when the child has not ended. A si_pid that is still 0
    // is what tells that case apart.
    info.si_pid = 0;
    if (waitid(P_PID, (id_t)game_pid, &info, WEXITED | WNOHANG | WNOWAIT) != 0)
        return false;
    return info.si_pid == 0;
}

// May be called again after the game has ended: the pid is cleared on reaping and the stored
// status is returned.
int E2eTest::wait_for_exit(int timeout_ms)
{
    if (game_pid <= 0)
        return game_status;
    int status = wait_pid(game_pid, timeout_ms);
    // On a timeout game_pid is kept, so a later wait or kill_game can still reach the process.
    if (status >= 0) {
        game_pid = -1;
        game_status = status;
    }
    return status;
}

void E2eTest::kill_game()
{
    if (game_pid <= 0)
        return;
    kill(game_pid, SIGKILL);
    // Usually 137 (128 + SIGKILL). If the game had already ended by itself, its own exit code is
    // stored instead.
    game_status = wait_pid(game_pid, 10000);
    game_pid = -1;
}

std::string E2eTest::stdout_text() const
{
    return dir.empty() ? "" : slurp(logs_of(dir) + "/stdout.txt");
}

std::string E2eTest::stderr_text() const
{
    return dir.empty() ? "" : slurp(logs_of(dir) + "/stderr.txt");
}

bool E2eTest::wait_for_stdout(const std::string &text, int timeout_ms)
{
    long long deadline = now_ms() + timeout_ms;
    for (;;) {
        if (stdout_text().find(text) != std::string::npos)
            return true;
        // Reads once more, because the game may have printed the text and exited after the read
        // above. Returning false straight away would lose that last output.
        if (!running() || now_ms() >= deadline)
            return stdout_text().find(text) != std::string::npos;
        pause_ms(50);
    }
}

// ---------------------------------------------------------------------------
// The window

bool E2eTest::wait_for_window(int timeout_ms)
{
    // One deadline for all the steps below, so a slow start-up leaves less time for the window,
    // the focus and the first frame.
    long long deadline = now_ms() + timeout_ms;
    auto remaining = [&] { return (int)std::max(0LL, deadline - now_ms()); };

    // The frame loop starts right after the last start-up line.
    if (!wait_for_stdout("Loaded music\n", timeout_ms)) {
        ADD_FAILURE() << (running() ? "start-up did not finish in time"
                                    : "the game exited during start-up")
                      << "\nstdout:\n" << stdout_text() << "stderr:\n" << stderr_text();
        return false;
    }
    while (window.empty()) {
        std::string out;
        // The pattern is anchored, so a window whose title merely contains the name doesn't match.
        // xdotool exits with a non-zero code while there is no match, and the loop tries again.
        if (run_tool({"xdotool", "search", "--onlyvisible", "--name", "^Quarnel$"}, &out, 10000) ==
                0 &&
            !out.empty()) {
            // Keeps the first id only, should several windows match.
            window = out.substr(0, out.find('\n'));
            break;
        }
        if (!running() || remaining() == 0) {
            ADD_FAILURE() << "no visible window named Quarnel"
                          << (running() ? "" : " (the game exited)") << "\nstderr:\n"
                          << stderr_text();
            return false;
        }
        pause_ms(100);
    }

    // With no window manager the keyboard follows the pointer unless focus
    // is set: do both, and check that the focus took.
    mouse_move(320, 240);
    std::string focused;
    // focused starts empty and window is not, so the focus is requested at least once.
    while (focused != window) {
        // The result is ignored on purpose: what counts is the focus read back on the next line.
        run_tool({"xdotool", "windowfocus", "--sync", window}, nullptr, 5000);
        run_tool({"xdotool", "getwindowfocus"}, &focused, 5000);
        focused = focused.substr(0, focused.find('\n'));
        if (focused == window)
            break;
        if (remaining() == 0) {
            ADD_FAILURE() << "window " << window << " never got the keyboard focus (focus is "
                          << focused << ")";
            return false;
        }
        pause_ms(100);
    }

    // The first frames may come before the first swap reaches the window.
    for (;;) {
        Picture shot;
        if (screenshot(shot, "first-frame") &&
            shot.count_lit(PixelRect{0, 0, shot.width, shot.height}) > 0)
            return true;
        if (!running() || remaining() == 0) {
            ADD_FAILURE() << "the window stayed black";
            return false;
        }
        pause_ms(100);
    }
}

bool E2eTest::screenshot(Picture &picture, const std::string &name)
{
    if (window.empty()) {
        ADD_FAILURE() << "screenshot before wait_for_window";
        return false;
    }
    // A second screenshot of the same name overwrites the first, so polling loops leave just their
    // latest picture in logs.
    std::string file = logs_of(dir) + "/" + name + ".png";
    std::string out;
    int rc = run_tool({"import", "-silent", "-window", window, "png:" + file}, &out, 30000);
    if (rc != 0) {
        // The window can vanish between the search and the grab when the
        // game exits; only complain when it still runs.
        if (running())
            ADD_FAILURE() << "import failed (" << rc << ") for window " << window;
        return false;
    }
    std::string error;
    if (!load_picture(file, picture, &error)) {
        ADD_FAILURE() << error;
        return false;
    }
    return true;
}

bool E2eTest::wait_for_change(const Picture &before, Picture &after, int min_pixels,
                              int timeout_ms)
{
    long long deadline = now_ms() + timeout_ms;
    for (;;) {
        // Pictures of another size are skipped rather than compared pixel by pixel.
        if (screenshot(after, "change") && after.width == before.width &&
            after.height == before.height) {
            // Strictly more: with min_pixels 50, 50 changed pixels are not enough and 51 are.
            if (after.count_differing(before) > min_pixels)
                return true;
        }
        if (now_ms() >= deadline || !running())
            return false;
        pause_ms(100);
    }
}

// ---------------------------------------------------------------------------
// Input

void E2eTest::xdotool(const std::vector<std::string> &args)
{
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    int rc = run_tool(argv, nullptr, 10000);
    // A non-fatal check: the test is marked as failed but carries on.
    EXPECT_EQ(rc, 0) << "xdotool " << ::testing::PrintToString(args) << " failed";
}

// The key stays down on the display until key_up is called, as walk_until in the editor tests uses
// to keep walking.
void E2eTest::key_down(const std::string &key) { xdotool({"keydown", key}); }
void E2eTest::key_up(const std::string &key) { xdotool({"keyup", key}); }

void E2eTest::tap(const std::string &key, int hold_ms)
{
    key_down(key);
    pause_ms(hold_ms);
    key_up(key);
}

void E2eTest::mouse_move(int x, int y)
{
    // With --window the coordinates count from the window's top left corner, not the screen's.
    xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(y)});
}

// X button numbers: 1 is left, 2 middle, 3 right, and 4 and 5 are the wheel.
void E2eTest::mouse_down(int button) { xdotool({"mousedown", std::to_string(button)}); }
void E2eTest::mouse_up(int button) { xdotool({"mouseup", std::to_string(button)}); }

void E2eTest::click(int button, int hold_ms)
{
    mouse_down(button);
    pause_ms(hold_ms);
    mouse_up(button);
}

void E2eTest::wheel_up(int steps)
{
    // X reports a wheel step as a press and release of button 4 (up) or 5 (down). Each step is
    // held for 50 ms, so wheel_up(3) takes at least 150 ms.
    for (int i = 0; i < steps; i++)
        click(4, 50);
}

void E2eTest::wheel_down(int steps)
{
    for (int i = 0; i < steps; i++)
        click(5, 50);
}

int E2eTest::quit_from_play(int timeout_ms)
{
    // The first Escape leaves play for the title and the second ends the game. The result is the
    // exit code, or -1 if the game still runs at the timeout.
    tap("Escape");
    pause_ms(300); // the title must be up before the second Escape
    tap("Escape");
    return wait_for_exit(timeout_ms);
}

void E2eTest::pause_ms(int ms)
{
    usleep((useconds_t)ms * 1000);
}

// ---------------------------------------------------------------------------
// Running tools on the test's display

int E2eTest::run_tool(const std::vector<std::string> &argv, std::string *out, int timeout_ms)
{
    int fds[2];
    // O_CLOEXEC keeps both pipe ends out of the tool, except for the copy that adddup2 makes as
    // its standard output.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe: " << strerror(errno);
        return -1;
    }
    std::string log = logs_of(dir) + "/tools.log";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    // Appends, so the error output of each tool in the test gathers in one log. It is not part of
    // out; run_beside adds 2>&1 to get it there.
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    pid_t pid = spawn(argv, child_environment(), &actions);
    posix_spawn_file_actions_destroy(&actions);
    // Must be closed before reading, or the end of the tool's output would never be seen.
    close(fds[1]);
    if (pid <= 0) {
        close(fds[0]);
        return -1;
    }

    std::string text;
    long long deadline = now_ms() + timeout_ms;
    bool timed_out = false;
    // Output is drained while the tool runs; one that prints more than the pipe holds would
    // otherwise block and never exit. End of file comes once every process holding the write end
    // has closed it.
    for (;;) {
        int left = (int)(deadline - now_ms());
        if (left <= 0) {
            timed_out = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        int ready = poll(&p, 1, std::min(left, 100));
        if (ready < 0 && errno != EINTR)
            break;
        if (ready > 0) {
            char chunk[4096];
            ssize_t n = read(fds[0], chunk, sizeof chunk);
            if (n <= 0)
                break;  // end of output: the tool is done or about to be
            text.append(chunk, (size_t)n);
        }
    }
    close(fds[0]);
    // Reading and exiting share one timeout: with 5000 ms, output that ends after 1200 ms leaves
    // 3800 ms for the exit. A negative rest becomes 0, which still checks once.
    int status = timed_out ? -1 : wait_pid(pid, std::max(0, (int)(deadline - now_ms())));
    // Kills and reaps a tool that overran its time, so it can't go on acting on the display. The
    // caller gets -1.
    if (status < 0) {
        kill(pid, SIGKILL);
        wait_pid(pid, 5000);
    }
    // Filled on a timeout too, with whatever was read until then.
    if (out != nullptr)
        *out = text;
    return status;
}

// ---------------------------------------------------------------------------
// Closing the window. xdotool of this Debian release cannot send the
// WM_DELETE_WINDOW message, so it is sent here through libX11, loaded at run
// time to keep the tests' link line free of X. Xlib's headers come last in
// this file since their macros (None, Bool, Status) clash with C++ code.

#include <X11/Xlib.h>

// Only asks the game to close, as a window manager's close button would; the caller must still
// wait for the exit.
void E2eTest::close_window()
{
    void *x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(x11, nullptr) << dlerror();
    // The signatures are written out by hand and must match Xlib's declarations, since the
    // compiler can't check a cast from dlsym.
    auto open_display = (Display * (*)(const char *)) dlsym(x11, "XOpenDisplay");
    auto intern_atom = (Atom(*)(Display *, const char *, Bool))dlsym(x11, "XInternAtom");
    auto send_event = (Status(*)(Display *, Window, Bool, long, XEvent *))dlsym(x11, "XSendEvent");
    auto sync = (int (*)(Display *, Bool))dlsym(x11, "XSync");
    auto close_display = (int (*)(Display *))dlsym(x11, "XCloseDisplay");
    ASSERT_TRUE(open_display && intern_atom && send_event && sync && close_display);

    Display *x = open_display(display.c_str());
    ASSERT_NE(x, nullptr) << "cannot open " << display;
    XEvent event;
    memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    // xdotool prints window ids in decimal, hence base 10.
    event.xclient.window = (Window)strtoul(window.c_str(), nullptr, 10);
    event.xclient.message_type = intern_atom(x, "WM_PROTOCOLS", False);
    // Format 32 means the payload is read from data.l, as longs.
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)intern_atom(x, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window, which is the game.
    send_event(x, event.xclient.window, False, NoEventMask, &event);
    // Returns only when the server has processed the request, so the message is on its way before
    // the connection closes.
    sync(x, False);
    close_display(x);
    // libX11 stays loaded: unloading it would leave its exit handlers dangling.
}

const std::string LINES_BEFORE_TEXTURES =
    "Initialized SDL\n"
    "Initialized SDL_Image\n"
    "Initialized video\n";
// Built from the constant above, which must stay first: within one file such globals are
// initialised in order of definition.
const std::string START_LINES = LINES_BEFORE_TEXTURES +
                                "Loaded textures\n"
                                "Loaded music\n";

// Whether something accepts connections on the socket an X server of this
// number listens on: the file in /tmp/.X11-unix or its abstract twin.
static bool x_socket_answers(int number)
{
    std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    for (bool abstract : {false, true}) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        size_t offset = abstract ? 1 : 0;  // an abstract name starts with a 0 byte
        memcpy(address.sun_path + offset, path.data(), path.size());
        // The file address counts its closing 0 byte, the abstract one its leading 0 byte but no
        // closing one, which would become part of the name. For X900 the path has 19 characters,
        // so with a 2-byte family field both sizes are 22.
        socklen_t size = (socklen_t)(offsetof(sockaddr_un, sun_path) + offset + path.size() +
                                     (abstract ? 0 : 1));
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // A socket file left behind by a dead server refuses the connection, so only a live
        // listener counts.
        bool answers = fd >= 0 && connect(fd, (const sockaddr *)&address, size) == 0;
        if (fd >= 0)
            close(fd);
        if (answers)
            return true;
    }
    return false;
}

// Holds a display number on which no server answers, by taking the lock file a server would take.
// The number is reserved for as long as this object lives.
DisplayWithoutAServer::DisplayWithoutAServer()
{
    // High numbers, away from the ones servers usually take first.
    for (int number = 900; number < 1000 && name_.empty(); number++) {
        std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
        // O_EXCL makes taking the number atomic: of two tests trying the same one, only one
        // creates the file, and the other moves on.
        int fd = open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
        if (fd < 0)
            continue;
        // An X server finds this process's id here and leaves the number alone.
        char pid_line[16];
        // The id is padded to ten characters plus a newline, 11 bytes in all: 1234 is written
        // after six spaces.
        int length = snprintf(pid_line, sizeof pid_line, "%10d\n", (int)getpid());
        bool written = write(fd, pid_line, (size_t)length) == length;
        close(fd);
        // Checked with the lock already held, because a server may be listening on the number
        // without a lock file here.
        if (written && !x_socket_answers(number)) {
            name_ = ":" + std::to_string(number);
            lock_ = lock;
        } else {
            // Gives the number back before trying the next one, since the destructor removes only
            // the lock that was kept.
            unlink(lock.c_str());
        }
    }
    EXPECT_NE(name_, "") << "no display number from 900 to 999 could be held";
}

DisplayWithoutAServer::~DisplayWithoutAServer()
{
    // lock_ is empty when no number could be held; then there is no file of ours to remove.
    if (!lock_.empty())
        unlink(lock_.c_str());
}

Room walled_room(void)
{
    Room r;
    // Clears padding too, so that bytes_of gives the same bytes for equal rooms. It also leaves x,
    // y and decor at 0, which makes this room (0, 0) without decor.
    memset(&r, 0, sizeof r);
    for (int row = 0; row < ROOM_ROWS; row++) {
        for (int col = 0; col < ROOM_COLS; col++) {
            // Cells are stored row by row: row 2, column 12 is at 2 * ROOM_COLS + 12.
            int i = row * ROOM_COLS + col;
            bool border = row == 0 || col == 0 || row == ROOM_ROWS - 1 || col == ROOM_COLS - 1;
            r.ground[i] = border ? ROOM_WALL_TILE : ROOM_FLOOR_TILE;
            r.solid[i] = border ? 1 : 0;
        }
    }
    return r;
}

std::string bytes_of(const Room &r)
{
    // The raw memory image, which tests write and compare as a room file. Padding is included, so
    // a Room should be zeroed with memset before its fields are set.
    return std::string((const char *)&r, sizeof r);
}
