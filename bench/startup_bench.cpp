// Start-up beside a bare SDL window, each in a fresh child process.
//
// The game's start-up is everything from init_tables to the first menu
// frame: start_up() and one run_frame() in MODE_MENU. The bare window is what
// any program with this window has to do: SDL_Init, the same GL attributes and
// SDL_SetVideoMode, one glClear and SDL_GL_SwapBuffers. Each child times its
// own work with the wall clock and then reads its resident memory (VmRSS now,
// VmHWM the peak) from /proc/self/status; both children are this same program,
// so they start from the same libraries mapped.
//
// Needs an X display; SDL_AUDIODRIVER=dummy keeps the audio device out of it
// (scripts/bench.sh sets both).
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <SDL.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/start_and_frame.h"
#include "bench_scenes.h"
#include "core/session.h"
#include "media/video.h"

namespace {

using Clock = std::chrono::steady_clock;

const double GOAL_TIME_RATIO = 1.5;
const double GOAL_MEMORY_RATIO = 1.5;

struct ChildResult {
    bool ok = false;
    double work_seconds = 0.0;     // measured inside the child
    double process_seconds = 0.0;  // fork to exit, seen by the parent
    long rss_kb = 0;
    long hwm_kb = 0;
};

long status_field_kb(const char *field)
{
    FILE *f = fopen("/proc/self/status", "r");
    if (f == NULL)
        return -1;
    char line[256];
    long value = -1;
    size_t n = strlen(field);
    while (fgets(line, sizeof line, f) != NULL) {
        if (strncmp(line, field, n) == 0 && line[n] == ':') {
            value = atol(line + n + 1);
            break;
        }
    }
    fclose(f);
    return value;
}

int game_start_up(void)
{
    if (start_up() < 0)
        return -1;
    screen_mode = MODE_MENU;
    return run_frame();
}

int bare_window(void)
{
    if (SDL_Init(SDL_INIT_VIDEO) < 0)
        return -1;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (SDL_SetVideoMode(640, 480, 32, SDL_HWSURFACE | SDL_OPENGL | SDL_DOUBLEBUF) == NULL)
        return -1;
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapBuffers();
    return 0;
}

// The child's side: do the work, write "seconds rss hwm" to fd.
int run_child(const char *kind, int fd)
{
    std::string root = bench::repo_root();
    if (chdir(root.c_str()) != 0)
        return 1;
    bool game = strcmp(kind, "game") == 0;
    Clock::time_point a = Clock::now();
    int status = game ? game_start_up() : bare_window();
    double seconds = std::chrono::duration<double>(Clock::now() - a).count();
    if (status < 0) {
        fprintf(stderr, "startup child %s failed: %s\n", kind, SDL_GetError());
        return 1;
    }
    char text[128];
    int n = snprintf(text, sizeof text, "%.9f %ld %ld\n", seconds, status_field_kb("VmRSS"),
                     status_field_kb("VmHWM"));
    if (write(fd, text, (size_t)n) != n)
        return 1;
    close(fd);
    // Leave at once: what SDL does on the way out is not start-up.
    _exit(0);
}

ChildResult spawn_child_once(const char *kind)
{
    ChildResult result;
    int fds[2];
    if (pipe(fds) != 0)
        return result;
    Clock::time_point a = Clock::now();
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return result;
    }
    if (pid == 0) {
        close(fds[0]);
        // The game's progress lines are not wanted here.
        int null_fd = open("/dev/null", O_WRONLY);
        if (null_fd >= 0)
            dup2(null_fd, 1);
        char fd_text[16];
        snprintf(fd_text, sizeof fd_text, "%d", fds[1]);
        execl("/proc/self/exe", "startup_bench", "--child", kind, fd_text, (char *)NULL);
        _exit(127);
    }
    close(fds[1]);
    char text[128] = {0};
    size_t got = 0;
    ssize_t n;
    while (got < sizeof text - 1 && (n = read(fds[0], text + got, sizeof text - 1 - got)) > 0)
        got += (size_t)n;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.process_seconds = std::chrono::duration<double>(Clock::now() - a).count();
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
        sscanf(text, "%lf %ld %ld", &result.work_seconds, &result.rss_kb, &result.hwm_kb) == 3)
        result.ok = true;
    else
        fprintf(stderr, "startup child %s: exit status %d, reported \"%s\"\n", kind, status, text);
    return result;
}

// An X server started without -noreset resets itself each time its last
// client leaves, and refuses the connections that come meanwhile ("Couldn't
// open X11 display"); on such a server a child is simply started again after
// a pause. Pauses are outside what is timed.
ChildResult spawn_child(const char *kind)
{
    ChildResult result;
    for (int attempt = 0; attempt < 5 && !result.ok; attempt++) {
        usleep(attempt == 0 ? 50000 : 300000);
        result = spawn_child_once(kind);
    }
    return result;
}

// Each iteration starts one game child and one bare child, in turns of
// order, so that a change in the machine's load weighs on both alike.
void BM_start_up(benchmark::State &state)
{
    double game_work = 0.0, bare_work = 0.0, game_process = 0.0, bare_process = 0.0;
    long game_rss = 0, bare_rss = 0, game_hwm = 0, bare_hwm = 0, runs = 0;
    std::vector<double> ratios;
    for (auto _ : state) {
        ChildResult game, bare;
        if (runs % 2 == 0) {
            game = spawn_child("game");
            bare = spawn_child("bare");
        } else {
            bare = spawn_child("bare");
            game = spawn_child("game");
        }
        if (!game.ok || !bare.ok) {
            state.SkipWithError("a start-up child failed (see stderr)");
            return;
        }
        state.SetIterationTime(game.work_seconds);
        ratios.push_back(game.work_seconds / bare.work_seconds);
        game_work += game.work_seconds;
        bare_work += bare.work_seconds;
        game_process += game.process_seconds;
        bare_process += bare.process_seconds;
        game_rss += game.rss_kb;
        bare_rss += bare.rss_kb;
        game_hwm += game.hwm_kb;
        bare_hwm += bare.hwm_kb;
        runs++;
    }
    if (runs == 0)
        return;
    double r = (double)runs;
    state.counters["game_ms"] = game_work / r * 1e3;
    state.counters["bare_ms"] = bare_work / r * 1e3;
    state.counters["time_ratio"] = game_work / bare_work;
    // Each pair ran back to back; the median leaves out the pairs in which
    // a burst of load hit one of the two.
    std::nth_element(ratios.begin(), ratios.begin() + (long)(ratios.size() / 2), ratios.end());
    state.counters["median_pair_time_ratio"] = ratios[ratios.size() / 2];
    state.counters["game_process_ms"] = game_process / r * 1e3;
    state.counters["bare_process_ms"] = bare_process / r * 1e3;
    state.counters["game_rss_kb"] = (double)game_rss / r;
    state.counters["bare_rss_kb"] = (double)bare_rss / r;
    state.counters["rss_ratio"] = (double)game_rss / (double)bare_rss;
    state.counters["game_hwm_kb"] = (double)game_hwm / r;
    state.counters["bare_hwm_kb"] = (double)bare_hwm / r;
    state.counters["hwm_ratio"] = (double)game_hwm / (double)bare_hwm;
    state.counters["goal_time_ratio"] = GOAL_TIME_RATIO;
    state.counters["goal_memory_ratio"] = GOAL_MEMORY_RATIO;
}

BENCHMARK(BM_start_up)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(16);

}  // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && strcmp(argv[1], "--child") == 0)
        return run_child(argv[2], atoi(argv[3]));
    if (getenv("DISPLAY") == NULL) {
        fprintf(stderr, "startup_bench needs an X display (scripts/bench.sh starts Xvfb)\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
