// play_update in the heaviest scenes the rules allow, against the 16 ms frame.
//
// Each iteration puts the world back to a saved copy of the scene (untimed)
// and then runs a short window of frames, so every iteration measures exactly
// the same frames. The time reported is the thread's CPU time over the
// window; the wall clock of each frame is kept too, for the worst frame
// (a frame that waits on the disk shows only there).
//
//   play_update_bench [google benchmark flags]
//   play_update_bench --profile SCENE FRAMES   run FRAMES frames of SCENE in
//       windows, without the benchmark library, for valgrind --tool=callgrind
//       --toggle-collect='*profiled_window*'
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <new>
#include <vector>

#include "bench_scenes.h"

// Every allocation of the program is counted, so a frame that allocates shows.
static long allocation_count = 0;

void *operator new(size_t size)
{
    allocation_count++;
    void *p = malloc(size == 0 ? 1 : size);
    if (p == NULL)
        throw std::bad_alloc();
    return p;
}

// GCC sees the replaced operator new beside free() and takes them for a
// mismatched pair; they are the matching pair here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void *p) noexcept { free(p); }
void operator delete(void *p, size_t) noexcept { free(p); }
#pragma GCC diagnostic pop

namespace {

using Clock = std::chrono::steady_clock;

const double FRAME_BUDGET_SECONDS = 0.016;
const double GOAL_SHARE_OF_BUDGET = 0.02;

// The work of this thread alone: on a machine shared with other builds the
// wall clock also counts the time the thread waited for a core. A reading
// costs a system call (a few microseconds here), so only whole windows are
// read this way; that cost stays in the figure, making it a little high.
double thread_cpu_seconds(void)
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

double seconds_between(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

// The largest, over the places in a window, of the median wall time of the
// frame at that place.
double slowest_median_frame(const std::vector<double> &walls, size_t window, size_t windows)
{
    double slowest = 0.0;
    std::vector<double> column(windows);
    for (size_t f = 0; f < window; f++) {
        for (size_t w = 0; w < windows; w++)
            column[w] = walls[w * window + f];
        std::nth_element(column.begin(), column.begin() + (long)(windows / 2), column.end());
        slowest = std::max(slowest, column[windows / 2]);
    }
    return slowest;
}

void BM_play_update(benchmark::State &state, bench::SceneId id)
{
    const bench::SceneInfo &info = bench::scene_info(id);
    if (!bench::build_scene(id)) {
        state.SkipWithError("the scene could not be built (see stderr)");
        return;
    }
    const World start = world;
    const Session session_start = session;
    size_t enemies_at_start = enemies.size();
    size_t in_room = enemies_in_player_room();
    size_t shots_at_start = shots.size();

    // Wall time of every frame of the first windows, by place in the window:
    // a frame that is slow in every window (one that waits on the disk) keeps
    // a high median, while a frame that merely lost its core now and then
    // does not.
    const size_t recorded_windows = 2048;
    std::vector<double> frame_walls((size_t)info.window * recorded_windows);
    size_t windows = 0;
    double total_cpu = 0.0, total_wall = 0.0;
    long frames = 0, allocations = 0;
    for (auto _ : state) {
        world = start;
        session = session_start;
        long allocations_before = allocation_count;
        double cpu_start = thread_cpu_seconds();
        Clock::time_point window_start = Clock::now(), frame_start = window_start;
        for (int f = 0; f < info.window; f++) {
            play_update();
            Clock::time_point frame_end = Clock::now();
            if (windows < recorded_windows)
                frame_walls[windows * (size_t)info.window + (size_t)f] =
                    seconds_between(frame_start, frame_end);
            frame_start = frame_end;
        }
        windows++;
        double cpu = thread_cpu_seconds() - cpu_start;
        allocations += allocation_count - allocations_before;
        state.SetIterationTime(cpu);
        total_cpu += cpu;
        total_wall += seconds_between(window_start, frame_start);
        frames += info.window;
    }
    if (frames == 0)
        return;
    double per_frame = total_cpu / (double)frames;
    state.counters["frame_us"] = per_frame * 1e6;
    state.counters["frame_wall_us"] = total_wall / (double)frames * 1e6;
    state.counters["slowest_frame_wall_us"] =
        slowest_median_frame(frame_walls, (size_t)info.window, std::min(windows, recorded_windows)) *
        1e6;
    state.counters["budget_pct"] = per_frame / FRAME_BUDGET_SECONDS * 100.0;
    state.counters["goal_pct"] = GOAL_SHARE_OF_BUDGET * 100.0;
    state.counters["allocs_per_frame"] = (double)allocations / (double)frames;
    state.counters["enemies"] = (double)enemies_at_start;
    state.counters["enemies_in_room"] = (double)in_room;
    state.counters["shots"] = (double)shots_at_start;
    state.counters["oil_blobs"] = (double)start.oil_blobs.size();
    state.counters["boss_shots"] = (double)start.boss_shots.size();
    state.counters["frames_per_window"] = info.window;
    state.SetLabel(info.what);
}

BENCHMARK_CAPTURE(BM_play_update, new_game, bench::SCENE_NEW_GAME)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_play_update, enemies, bench::SCENE_ENEMIES)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_play_update, oil_boss4, bench::SCENE_OIL)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_play_update, transition, bench::SCENE_TRANSITION)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The frames counted by callgrind (--toggle-collect='*profiled_window*'),
// so that the frames run while building a scene are left out.
__attribute__((noinline)) void profiled_window(int frames)
{
    for (int f = 0; f < frames; f++)
        play_update();
}

// A fixed number of frames of one scene, restored every window as in the
// benchmark, for instruction counting.
int profile(const char *scene_name, const char *frame_text)
{
    int scene = bench::find_scene(scene_name);
    int frames = atoi(frame_text);
    if (scene < 0 || frames <= 0) {
        bench::print_profile_usage("play_update_bench", "");
        return 2;
    }
    const bench::SceneInfo &info = bench::scene_info((bench::SceneId)scene);
    if (!bench::build_scene((bench::SceneId)scene))
        return 1;
    const World start = world;
    const Session session_start = session;
    int done = 0;
    while (done < frames) {
        world = start;
        session = session_start;
        int window = std::min(info.window, frames - done);
        profiled_window(window);
        done += window;
    }
    printf("%s: %d frames\n", info.name, done);
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    bench::ScratchMaps maps;
    if (!maps.open()) {
        fprintf(stderr, "cannot make a scratch directory with maps/\n");
        return 1;
    }
    int status = 0;
    if (argc >= 2 && strcmp(argv[1], "--profile") == 0) {
        status = profile(argc >= 3 ? argv[2] : "", argc >= 4 ? argv[3] : "");
    } else {
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
            maps.close();
            return 1;
        }
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    maps.close();
    return status;
}
