// Shared set-up for simulation tests: every global back to its start-up
// value, and an optional scratch working directory for file tests.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/world.h"

// Puts the world, the session and the demo (its run and its files in
// memory) back to what a fresh start-up has.
void reset_game_globals(void);

// The entities tests set up by hand, at their game sizes with full health.
// The player also gets its walking speed and faces up, as a new game has it.
void place_player(float x, float y);
Enemy make_enemy(float x, float y, float health = 1.0f);
void place_boss(Boss &b, float x, float y, float health = 1.0f);

// A folder made the working directory for this value's life; the one
// before comes back at its end, so that nested values unwind in order.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::string &path);
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder &) = delete;
    WorkingFolder &operator=(const WorkingFolder &) = delete;

private:
    std::string before_;
};

// A fresh empty directory made the working directory for the test's life.
// It holds an empty maps/ unless told otherwise; the previous working
// directory comes back at the end.
class ScratchDir {
public:
    explicit ScratchDir(bool with_maps = true);
    ~ScratchDir();
    const std::string &path() const { return path_; }
    // Copies the repository's res/ or maps/ folder into the scratch directory.
    void copy_repo_folder(const char *name) const;

private:
    static std::string make_scratch_folder(void);
    std::string path_;
    WorkingFolder inside_;
};

std::string read_file(const std::string &path);
void write_file(const std::string &path, const std::string &bytes);
bool file_exists(const std::string &path);
// A tool built beside the game (room_text, gen_maps, ...), and running it in
// the working directory: its exit code, with its stderr in *err.
std::string tool_path(const char *name);
int run_tool(const char *name, const std::string &args, std::string *err = nullptr);
// Every entry under dir (its path below dir) with what it is: a folder, a
// link and where to, or a file with its mode and bytes. Two calls compare
// equal when nothing in the folder changed.
std::map<std::string, std::string> folder_contents(const std::string &dir);

// Little-endian fields of a file's bytes, read and written at a byte offset
// without going through the game's own structs.
int32_t get_i32(const std::string &bytes, size_t offset);
float get_f32(const std::string &bytes, size_t offset);
void put_i32(std::string &bytes, size_t offset, int32_t value);
void put_f32(std::string &bytes, size_t offset, float value);

// Runs body in a forked child that is not root: as the user nobody when
// this process is root (the working directory and the folders in it are
// handed to nobody first; files stay whose they are), else as this user. The child's standard error goes to err_path.
// Returns body's result, or -1 with the reason in why when no such child
// could run it.
int run_unprivileged(const std::function<int(void)> &body, const std::string &err_path,
                     std::string *why);

// A new game's records, built without touching the live list, and as the
// bytes of a save file.
std::vector<ObjectRecord> default_world_list(void);
std::string default_world_bytes(void);
// The records of a new game that are the only one of their type, as its
// list orders them, and what loading prints when a save lacks each.
std::vector<ObjectRecord> single_records(void);
std::vector<std::string> single_records_added_lines(void);

// A burning oil shot at (x, y): never at rest, with ten seconds to live.
Shot burning_shot_at(float x, float y);

class SimTest : public ::testing::Test {
protected:
    void SetUp() override { reset_game_globals(); }
};

// A SimTest whose events travel through SDL's own queue, on its windowless
// driver, so that they reach handle_events as a player's would. The queue
// starts empty in every test.
class SimEventTest : public SimTest {
public:
    // Queues an event, or a key pressed (SDL_KEYDOWN) or let go (SDL_KEYUP);
    // a full queue fails the test.
    static void push(const SDL_Event &event);
    static void push_key(Uint8 type, SDLKey sym);

protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
};

// A SimEventTest in its own scratch working directory with the shipped
// rooms, in play on a new game, that runs whole frames of the game's loop.
class SimEventPlayTest : public SimEventTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Every global back to start-up and a new game started, in play.
    void start_in_play(void);
    // Frames as the game's loop runs them (a demo's hooks around each),
    // without a window.
    static void frames(int n);
    // The window's focus event of SDL 1.2 (SDL_APPINPUTFOCUS, ...).
    static void push_focus(Uint8 gain, Uint8 state);

    ScratchDir dir{false};
};

// A SimTest in play on a new game of the shipped rooms, in its own scratch
// working directory.
class SimNewGameTest : public SimTest {
protected:
    void SetUp() override;
    // Every global back to start-up, the shipped rooms copied afresh and a
    // new game started, in play.
    void start_new_game_in_play(void);

    ScratchDir dir{false};
};

// A SimTest that runs in its own scratch working directory.
class SimFileTest : public SimTest {
protected:
    ScratchDir dir;
};
