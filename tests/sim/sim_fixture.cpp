/*
 * Supports the simulation tests: it puts the game's globals into a known state, gives a test a
 * folder of its own to run in, reads and patches files, and feeds events to the game. The globals,
 * the current folder and SDL's video belong to the whole process, so what a helper changes has to
 * be reset or put back for the next test. The play fixtures build on this in order: empty the
 * event queue, copy the maps, reset the globals, start a game, and then run it frame by frame.
 */
#include "sim_fixture.h"

#include <SDL.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <ftw.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/demo.h"
#include "app/start_and_frame.h"
#include "core/session.h"
#include "core/world.h"
#include "game/start_game.h"
#include "media/sounds.h"
#include "objects/default_world.h"
#include "screens/menu.h"

void reset_game_globals(void)
{
    world = World();
    session = Session();
    demo_stop();
}

// The caller's objects are swapped out, the defaults are built into an empty list, and the second
// swap restores the one while handing over the other.
std::vector<ObjectRecord> default_world_list(void)
{
    std::vector<ObjectRecord> live;
    live.swap(objects);
    build_default_objects();
    live.swap(objects);
    return live;
}

std::string default_world_bytes(void)
{
    std::vector<ObjectRecord> list = default_world_list();
    return std::string((const char *)list.data(), list.size() * sizeof(ObjectRecord));
}

std::vector<ObjectRecord> single_records(void)
{
    std::vector<ObjectRecord> singles;
    for (const ObjectRecord &r : default_world_list())
        if (r.type != OBJECT_ENEMY)
            singles.push_back(r);
    return singles;
}

std::vector<std::string> single_records_added_lines(void)
{
    std::vector<std::string> lines;
    for (const ObjectRecord &r : single_records())
        lines.push_back(std::string("Save game has no ") + object_type_name(r.type) +
                        " record; added the default one");
    return lines;
}

// Sets only these fields; the rest of the player keeps what it had, unlike make_enemy and
// place_boss, which start from a fresh struct.
void place_player(float x, float y)
{
    player.x = x;
    player.y = y;
    player.w = PLAYER_SIZE;
    player.h = PLAYER_SIZE;
    player.speed = PLAYER_SPEED;
    player.health = 1.0f;
    player.face_y = -1;
}

Enemy make_enemy(float x, float y, float health)
{
    Enemy e = Enemy();
    e.object_index = -1;
    e.x = x;
    e.y = y;
    e.w = ENEMY_SIZE;
    e.h = ENEMY_SIZE;
    e.health = health;
    return e;
}

void place_boss(Boss &b, float x, float y, float health)
{
    b = Boss();
    b.x = x;
    b.y = y;
    b.w = BOSS_SIZE;
    b.h = BOSS_SIZE;
    b.dir_x = 1.0f;
    b.dir_y = 1.0f;
    b.health = health;
    b.shown_health = health;
}

// Aborts rather than carry on, because a test in the wrong folder would write its files there.
WorkingFolder::WorkingFolder(const std::string &path)
{
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd) == NULL || chdir(path.c_str()) != 0)
        abort();
    before_ = cwd;
}

WorkingFolder::~WorkingFolder()
{
    if (chdir(before_.c_str()) != 0)
        abort();
}

std::string ScratchDir::make_scratch_folder(void)
{
    // mkdtemp fills in the X's in place, so this must be a writable array and not a literal.
    char tmpl[] = "/tmp/quarnel-sim-XXXXXX";
    char *made = mkdtemp(tmpl);
    if (made == NULL)
        abort();
    return made;
}

// inside_ enters the folder that path_ names, so path_ has to be declared first in the class. The
// relative mkdir below then lands in the scratch folder.
ScratchDir::ScratchDir(bool with_maps) : path_(make_scratch_folder()), inside_(path_)
{
    if (with_maps)
        mkdir("maps", 0755);
}

ScratchDir::~ScratchDir()
{
    std::string cmd = "rm -rf '" + path_ + "'";
    if (system(cmd.c_str()) != 0)
        fprintf(stderr, "could not remove %s\n", path_.c_str());
}

// The old copy goes first, as cp would merge into an existing folder and leave stale files in it.
void ScratchDir::copy_repo_folder(const char *name) const
{
    std::string cmd = std::string("rm -rf '") + path_ + "/" + name + "' && cp -r '" +
                      QUARNEL_SOURCE_DIR + "/" + name + "' '" + path_ + "/'";
    if (system(cmd.c_str()) != 0)
        abort();
}

// A missing file reads as an empty string; file_exists tells the two apart.
std::string read_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), (std::streamsize)bytes.size());
}

// Follows links, so a link to nothing counts as missing.
bool file_exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

std::string tool_path(const char *name)
{
    std::string binary = QUARNEL_BINARY;
    return binary.substr(0, binary.rfind('/') + 1) + name;
}

// The tool's errors go to stderr.txt in the current folder, overwritten by each call. The
// arguments reach the shell unquoted, so the caller quotes them. Gives -1 if the shell did not
// exit normally.
int run_tool(const char *name, const std::string &args, std::string *err)
{
    std::string command = "'" + tool_path(name) + "' " + args + " 2>stderr.txt";
    int status = std::system(command.c_str());
    if (err)
        *err = read_file("stderr.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Lowest byte first whatever the machine: 01 02 00 00 gives 513. The cast to uint8_t keeps bytes
// from 0x80 up from being sign-extended.
int32_t get_i32(const std::string &bytes, size_t offset)
{
    uint32_t v = 0;
    for (int k = 0; k < 4; k++)
        v |= (uint32_t)(uint8_t)bytes[offset + k] << (8 * k);
    return (int32_t)v;
}

float get_f32(const std::string &bytes, size_t offset)
{
    uint32_t bits = (uint32_t)get_i32(bytes, offset);
    float f;
    memcpy(&f, &bits, 4);
    return f;
}

// Overwrites in place, so the string must already hold four bytes from the offset on.
void put_i32(std::string &bytes, size_t offset, int32_t value)
{
    for (int k = 0; k < 4; k++)
        bytes[offset + k] = (char)(((uint32_t)value >> (8 * k)) & 0xff);
}

void put_f32(std::string &bytes, size_t offset, float value)
{
    uint32_t bits;
    memcpy(&bits, &value, 4);
    put_i32(bytes, offset, (int32_t)bits);
}

std::map<std::string, std::string> folder_contents(const std::string &dir)
{
    std::map<std::string, std::string> contents;
    for (const auto &e : std::filesystem::recursive_directory_iterator(dir)) {
        std::string name = e.path().string().substr(dir.size());
        // Asked first, since the other questions follow a link to its target. Permissions below
        // are printed in decimal: 0644 appears as 420.
        if (e.is_symlink())
            contents[name] = "link to " + std::filesystem::read_symlink(e.path()).string();
        else if (e.is_directory())
            contents[name] = "folder";
        else if (e.is_regular_file())
            contents[name] = "file " + std::to_string((unsigned)e.status().permissions()) + ": " + read_file(e.path());
        else
            contents[name] = "special";
    }
    return contents;
}

Shot burning_shot_at(float x, float y)
{
    Shot s = Shot();
    s.x = x;
    s.y = y;
    s.vy = 0.00001f;
    s.life = 10.0f;
    s.burning = true;
    return s;
}

static const uid_t NOBODY = 65534;

// Hands over folders only. The child can then create files in them, while files made by root stay
// root's.
static int give_to_nobody(const char *path, const struct stat *, int type, struct FTW *)
{
    return type == FTW_D ? lchown(path, NOBODY, NOBODY) : 0;
}

// Returns the body's result, which must stay below 200, or -1 with the reason in *why. It runs in
// a child because dropping root cannot be undone; changes the body makes to globals are lost to
// the caller, and only files and the result come back.
int run_unprivileged(const std::function<int(void)> &body, const std::string &err_path,
                     std::string *why)
{
    bool drop = geteuid() == 0;
    if (drop && nftw(".", give_to_nobody, 16, FTW_PHYS) != 0) {
        *why = std::string("cannot hand the scratch folders to nobody: ") + strerror(errno);
        return -1;
    }
    // Text still buffered at the fork would be printed by both processes.
    fflush(stdout);
    fflush(stderr);
    pid_t child = fork();
    if (child < 0) {
        *why = std::string("fork: ") + strerror(errno);
        return -1;
    }
    if (child == 0) {
        // Groups go before the user, as after setuid the right to change them is gone.
        if (drop && (setgroups(0, NULL) != 0 || setgid(NOBODY) != 0 || setuid(NOBODY) != 0))
            _exit(200);
        if (geteuid() == 0)
            _exit(201);
        int fd = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int null = open("/dev/null", O_WRONLY);
        if (fd < 0 || dup2(fd, 2) < 0 || null < 0 || dup2(null, 1) < 0)
            _exit(202);
        int result = body();
        // _exit does not flush stdio, so anything the body printed would be lost without this.
        fflush(stdout);
        fflush(stderr);
        _exit(result);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        *why = "the child did not end normally";
        return -1;
    }
    int code = WEXITSTATUS(status);
    if (code >= 200) {
        *why = code == 202 ? "the child could not open " + err_path
                           : std::string("the child could not drop root (setuid to nobody)");
        return -1;
    }
    return code;
}

// The event queue needs SDL's video. When a GL test of the same process has
// its window open already, the queue is that window's and the suite leaves
// it as it is; otherwise the suite opens a window of the dummy driver and
// closes it again, putting the driver's choice back, so that a GL test
// after it opens a real window.
static bool event_window_opened = false;
static std::string driver_before;
// Tells a variable that was not set from one that was, so the teardown can unset it again.
static bool driver_was_set = false;

void SimEventTest::SetUpTestSuite()
{
    event_window_opened = false;
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetVideoSurface() != nullptr)
        return;
    const char *driver = getenv("SDL_VIDEODRIVER");
    driver_was_set = driver != nullptr;
    driver_before = driver_was_set ? driver : "";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // Set before the checks that may fail, so that the teardown restores the driver in that case
    // too.
    event_window_opened = true;
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_NE(SDL_SetVideoMode(640, 480, 32, SDL_SWSURFACE), nullptr) << SDL_GetError();
}

void SimEventTest::TearDownTestSuite()
{
    if (!event_window_opened)
        return;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (driver_was_set)
        setenv("SDL_VIDEODRIVER", driver_before.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    event_window_opened = false;
}

void SimEventTest::SetUp()
{
    SimTest::SetUp();
    // Events left by an earlier test or by opening the window would otherwise reach this one.
    SDL_Event drain;
    while (SDL_PollEvent(&drain) == 1) {
    }
}

void SimEventTest::push(const SDL_Event &event)
{
    SDL_Event copy = event;
    if (SDL_PushEvent(&copy) != 0)
        ADD_FAILURE() << "SDL_PushEvent: " << SDL_GetError();
}

void SimEventTest::push_key(Uint8 type, SDLKey sym)
{
    SDL_Event e = {};
    e.type = type;
    e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    push(e);
}

void SimNewGameTest::SetUp()
{
    start_new_game_in_play();
}

// Copies the maps afresh each time, so a second start in one test does not see rooms the first
// game saved. start_in_play leaves the maps as they are.
void SimNewGameTest::start_new_game_in_play(void)
{
    reset_game_globals();
    dir.copy_repo_folder("maps");
    ASSERT_EQ(start_new_game(), 0);
    screen_mode = MODE_PLAY;
}

void SimEventPlayTest::SetUp()
{
    SimEventTest::SetUp();
    dir.copy_repo_folder("maps");
    start_in_play();
}

void SimEventPlayTest::TearDown()
{
    // A test may leave a demo going or end the game, and neither may carry over to the next.
    demo_stop();
    running = true;
}

void SimEventPlayTest::start_in_play(void)
{
    reset_game_globals();
    testing::internal::CaptureStdout();
    ASSERT_EQ(start_new_game(), 0);
    testing::internal::GetCapturedStdout();
    screen_mode = MODE_PLAY;
}

// Wraps each frame in the demo calls and stops at the first frame that fails.
void SimEventPlayTest::frames(int n)
{
    for (int i = 0; i < n; i++) {
        demo_frame_begin();
        ASSERT_EQ(run_frame_unseen(), 0);
        demo_frame_end();
    }
}

// For example, gain 0 with SDL_APPINPUTFOCUS tells the game that its window lost the keyboard.
void SimEventPlayTest::push_focus(Uint8 gain, Uint8 state)
{
    SDL_Event e = {};
    e.type = e.active.type = SDL_ACTIVEEVENT;
    e.active.gain = gain;
    e.active.state = state;
    push(e);
}
