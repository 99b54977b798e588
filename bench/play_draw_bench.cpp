// play_draw in the game's own window, beside a bare frame (glClear and
// SDL_GL_SwapBuffers only) measured in the same run.
//
// Needs an X display (scripts/bench.sh starts its own Xvfb). Each iteration
// draws one bare frame and then one frame of the scene, both timed with the
// wall clock up to the X server's taking the picture (Mesa's software
// renderer works in threads of its own, so the calling thread's CPU time
// would miss most of the work); alternating the two keeps the ratio honest
// when the machine's load drifts.
//
//   play_draw_bench [google benchmark flags]
//   play_draw_bench --profile SCENE FRAMES   draw FRAMES frames of SCENE
//       without the benchmark library, for valgrind --tool=callgrind
//   play_draw_bench --pixels   the pixels each part of a frame of each
//       scene writes, drawn the plain way and as the game draws it, counted
//       by the GL itself (occlusion queries: with no depth test every
//       fragment drawn passes)
#include <benchmark/benchmark.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "app/shell.h"
#include "bench_scenes.h"
#include "core/session.h"
#include "media/frame_check.h"
#include "media/textures.h"
#include "media/video.h"
#include "screens/play_screen.h"

namespace {

using Clock = std::chrono::steady_clock;

const double GOAL_RATIO_TO_BARE = 3.0;

double seconds_between(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

double median(std::vector<double> v)
{
    std::nth_element(v.begin(), v.begin() + (long)(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// What every frame of any program with this window has to do.
void bare_frame(void)
{
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapBuffers();
}

// A frame is timed until the X server has taken its picture (glXWaitX), so
// that no frame leaves part of its presentation to the frame measured next.
double timed(void (*frame)(void))
{
    Clock::time_point a = Clock::now();
    frame();
    glXWaitX();
    return seconds_between(a, Clock::now());
}

void scene_frame(void) { play_draw(); }

// The scene as play_draw sees it after info.draw_after frames of play.
bool prepare_scene(bench::SceneId id)
{
    if (!bench::build_scene(id))
        return false;
    const bench::SceneInfo &info = bench::scene_info(id);
    for (int i = 0; i < info.draw_after; i++)
        play_update();
    return id != bench::SCENE_TRANSITION || transition_active;
}

void BM_bare_frame(benchmark::State &state)
{
    double total = 0.0;
    long frames = 0;
    for (auto _ : state) {
        double t = timed(bare_frame);
        state.SetIterationTime(t);
        total += t;
        frames++;
    }
    if (frames > 0)
        state.counters["frame_us"] = total / (double)frames * 1e6;
}

// At a larger scale the window is larger: the bare frame clears and swaps
// all of it, and the scene's frame is drawn at 640 x 480 and enlarged.
struct WindowScale {
    explicit WindowScale(int scale) : ok(true)
    {
        if (scale != window_scale) {
            window_scale = scale;
            ok = reset_video_mode() == 0;
        }
    }
    ~WindowScale()
    {
        if (window_scale != 1) {
            window_scale = 1;
            reset_video_mode();
        }
    }
    bool ok;
};

void BM_play_draw(benchmark::State &state, bench::SceneId id, int scale = 1)
{
    const bench::SceneInfo &info = bench::scene_info(id);
    WindowScale window(scale);
    if (!window.ok) {
        state.SkipWithError("the larger window could not be opened");
        return;
    }
    if (!prepare_scene(id)) {
        state.SkipWithError("the scene could not be built (see stderr)");
        return;
    }
    double total_bare = 0.0, total_scene = 0.0;
    std::vector<double> ratios;
    ratios.reserve(4096);
    for (auto _ : state) {
        double bare = timed(bare_frame);
        double t = timed(scene_frame);
        state.SetIterationTime(t);
        total_bare += bare;
        total_scene += t;
        if (ratios.size() < ratios.capacity())
            ratios.push_back(t / bare);
    }
    if (ratios.empty())
        return;
    double frames = (double)state.iterations();
    state.counters["frame_us"] = total_scene / frames * 1e6;
    state.counters["bare_us"] = total_bare / frames * 1e6;
    state.counters["ratio_to_bare"] = total_scene / total_bare;
    // The pair of frames drawn one after the other is the fairest comparison
    // when the load of the machine comes and goes; the median ignores the
    // pairs in which one of the two lost its core.
    state.counters["median_pair_ratio"] = median(ratios);
    state.counters["goal_ratio"] = GOAL_RATIO_TO_BARE;
    state.counters["enemies"] = (double)enemies.size();
    state.counters["shots"] = (double)shots.size();
    state.counters["oil_blobs"] = (double)oil_blobs.size();
    state.SetLabel(info.what);
}

// Named apart from BM_play_draw, whose scenes at scale 1 the report's goal
// is about.
void BM_play_draw_scaled(benchmark::State &state, bench::SceneId id, int scale)
{
    BM_play_draw(state, id, scale);
}

BENCHMARK(BM_bare_frame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_play_draw, new_game, bench::SCENE_NEW_GAME)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_play_draw, enemies, bench::SCENE_ENEMIES)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_play_draw, oil_boss4, bench::SCENE_OIL)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_play_draw, transition, bench::SCENE_TRANSITION)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_play_draw_scaled, enemies_2, bench::SCENE_ENEMIES, 2)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_play_draw_scaled, enemies_3, bench::SCENE_ENEMIES, 3)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The game's own window and textures, as start-up makes them; pictures are
// read from the checkout's res/.
bool open_game_window(void)
{
    if (getenv("DISPLAY") == NULL) {
        fprintf(stderr, "play_draw_bench needs an X display (scripts/bench.sh starts Xvfb)\n");
        return false;
    }
    std::string root = bench::repo_root();
    if (chdir(root.c_str()) != 0) {
        fprintf(stderr, "cannot chdir to %s\n", root.c_str());
        return false;
    }
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return false;
    }
    init_tables();
    return init_video() == 0 && load_textures() == 0;
}

const char *gl_string(GLenum name)
{
    const GLubyte *s = glGetString(name);
    return s == NULL ? "unknown" : (const char *)s;
}

// The scenes, and "bare" (SCENE_COUNT) for a frame of clearing and swapping.
int find_scene(const char *name)
{
    if (strcmp(name, "bare") == 0)
        return bench::SCENE_COUNT;
    return bench::find_scene(name);
}

int profile(const char *scene_name, const char *frame_text)
{
    int scene = find_scene(scene_name);
    int frames = atoi(frame_text);
    if (scene < 0 || frames <= 0) {
        bench::print_profile_usage("play_draw_bench", " bare");
        return 2;
    }
    if (scene == bench::SCENE_COUNT) {
        for (int i = 0; i < frames; i++)
            bare_frame();
    } else {
        if (!prepare_scene((bench::SceneId)scene))
            return 1;
        for (int i = 0; i < frames; i++)
            play_draw();
    }
    printf("%s: %d frames\n", scene_name, frames);
    return 0;
}

const char *const LAYER_NAMES[LAYER_DONE] = {"floor", "decoration", "entities", "overlay", "message line",
                                             "status strip"};

GLuint layer_query;
int counted_layer = -1;
double layer_pixels[LAYER_DONE];

// play_layer_hook: ends the count of the part before, starts the next one's.
void count_layer(PlayLayer layer)
{
    if (counted_layer >= 0) {
        glEndQuery(GL_SAMPLES_PASSED);
        GLuint passed = 0;
        glGetQueryObjectuiv(layer_query, GL_QUERY_RESULT, &passed);
        layer_pixels[counted_layer] += passed;
    }
    counted_layer = layer == LAYER_DONE ? -1 : (int)layer;
    if (counted_layer >= 0)
        glBeginQuery(GL_SAMPLES_PASSED, layer_query);
}

// A markdown table: each scene's pixels by part, the plain way and as drawn.
int count_pixels(void)
{
    const int WARM_FRAMES = 2;  // the room's copy is made in the first
    glGenQueries(1, &layer_query);
    printf("| scene | drawn | ");
    for (const char *name : LAYER_NAMES)
        printf("%s | ", name);
    printf("all |\n|---|---|");
    for (int i = 0; i <= LAYER_DONE; i++)
        printf("---|");
    printf("\n");
    for (int id = 0; id < bench::SCENE_COUNT; id++) {
        for (bool plain : {true, false}) {
            plain_drawing = plain;
            if (!prepare_scene((bench::SceneId)id))
                return 1;
            for (int i = 0; i < WARM_FRAMES; i++)
                play_draw();
            std::fill(layer_pixels, layer_pixels + LAYER_DONE, 0.0);
            play_layer_hook = count_layer;
            play_draw();
            play_layer_hook = nullptr;
            double all = 0.0;
            printf("| %s | %s | ", bench::scene_info((bench::SceneId)id).name, plain ? "plain" : "game");
            for (double n : layer_pixels) {
                printf("%.0f | ", n);
                all += n;
            }
            printf("%.0f |\n", all);
        }
    }
    plain_drawing = false;
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    if (!open_game_window())
        return 1;
    bench::ScratchMaps maps;
    if (!maps.open()) {
        fprintf(stderr, "cannot make a scratch directory with maps/\n");
        return 1;
    }
    int status = 0;
    if (argc >= 2 && strcmp(argv[1], "--pixels") == 0) {
        status = count_pixels();
    } else if (argc >= 2 && strcmp(argv[1], "--profile") == 0) {
        status = profile(argc >= 3 ? argv[2] : "", argc >= 4 ? argv[3] : "");
    } else {
        benchmark::AddCustomContext("gl_renderer", gl_string(GL_RENDERER));
        benchmark::AddCustomContext("gl_vendor", gl_string(GL_VENDOR));
        benchmark::AddCustomContext("gl_version", gl_string(GL_VERSION));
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
