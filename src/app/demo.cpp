#include "app/demo.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "actors/enemies.h"
#include "actors/shots.h"
#include "app/demo_target.h"
#include "app/events.h"
#include "app/options.h"
#include "app/platform.h"
#include "app/window_keys.h"
#include "core/memory_files.h"
#include "core/safe_write.h"
#include "core/session.h"
#include "core/terminal_text.h"
#include "core/world.h"
#include "media/frame_check.h"
#include "rooms/transition.h"

namespace {

// Timing: what each frame cost and did.
struct FrameRecord {
    double ms, cpu_ms;
    int32_t mode;
    bool scrolling;
    long saves;
    size_t burning, enemies_here;
    bool lightning;
    uint64_t picture;  // the presented frame's hash, with --frame-hashes
};

// Everything a demo is while it runs, from the options that ask for it to
// its end: one value, and DemoRun() is no demo, as at start-up.
struct DemoRun {
    DemoMode mode = DEMO_OFF;
    const char *demo_path = nullptr;
    const char *frame_times_path = nullptr;
    const char *frame_hashes_path = nullptr;

    Demo demo;                 // the demo being played
    uint32_t frames_done = 0;  // frames finished since the run began
    uint32_t next_event = 0;   // the next event of the current frame, while playing
    uint32_t desync_frame = 0;

    // Recording: the demo's bytes so far, kept in memory and written once
    // when the game ends (a recording killed half-way leaves nothing
    // behind), and this frame's events.
    std::string recording;
    std::vector<DemoEvent> frame_events;
    bool write_failed = false;
    std::string write_problem;  // why, once write_failed is set

    // Timing: the start of the run and of the frame, and every frame's record.
    timespec started = {};
    timespec frame_start = {}, frame_cpu_start = {};
    std::vector<FrameRecord> frame_records;
    long saves_before = 0;
};

DemoRun run;

double seconds_between(const timespec &a, const timespec &b)
{
    return (double)(b.tv_sec - a.tv_sec) + (double)(b.tv_nsec - a.tv_nsec) * 1e-9;
}

int usage(const char *why)
{
    fprintf(stderr,
            "quarnel: %s (use --record FILE, --play FILE or --timedemo FILE [--frame-times CSV] "
            "[--frame-hashes FILE])\n",
            why);
    return 2;
}

// The first reason a recording cannot be kept wins.
void write_error(const std::string &why)
{
    if (!run.write_failed)
        run.write_problem = why;
    run.write_failed = true;
}

void emit(const std::string &bytes)
{
    if (run.write_failed)
        return;
    // A longer demo could not be played back: its reader refuses it.
    if (run.recording.size() + bytes.size() > DEMO_MAX_BYTES)
        write_error("longer than the 64 MiB a demo may have");
    else
        run.recording += bytes;
}

// The reason a file could not be written, for one line.
std::string write_failure(int result)
{
    return result == WRITE_READ_ONLY    ? "it is read-only"
           : result == WRITE_NOT_A_FILE ? "it is not a plain file"
                                        : strerror(errno);
}

// Escape hands the game over: the demo's held keys are let go, as if the
// player had released them, and the live queue feeds the game again.
void hand_over(void)
{
    printf("demo stopped at frame %u: the game is yours; it is saved in memory only, the folder is left as it was\n",
           (unsigned)run.frames_done);
    files_in_memory_stand_for_disk(false);
    release_held_keys();
    input.mouse_left = input.mouse_right = input.mouse_middle = false;
    run.mode = DEMO_OFF;
}

// While a demo plays, the live queue is emptied before each frame: only
// Escape (in --play) and the window's close button act.
void drain_live_events(void)
{
    SDL_Event e;
    while (run.mode != DEMO_OFF && SDL_PollEvent(&e) == 1) {
        if (e.type == SDL_QUIT)
            running = false;
        else if (run.mode == DEMO_PLAY && e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE)
            hand_over();
    }
}

double percentile(const std::vector<double> &sorted, double p)
{
    size_t rank = (size_t)std::ceil(p * (double)sorted.size());
    return sorted[std::min(std::max(rank, (size_t)1), sorted.size()) - 1];
}

const char *mode_name(int32_t m)
{
    return m == MODE_MENU           ? "menu"
           : m == MODE_PLAY         ? "play"
           : m == MODE_INSTRUCTIONS ? "instructions"
           : m == MODE_OPTIONS      ? "options"
           : m == MODE_FALLEN       ? "fallen"
                                    : "other";
}

void print_times(void)
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    double seconds = seconds_between(run.started, now);
    std::vector<double> ms;
    for (const FrameRecord &r : run.frame_records)
        ms.push_back(r.ms);
    std::sort(ms.begin(), ms.end());
    size_t timed = run.frame_records.size();
    printf("timedemo: %zu frames in %.2f s, %.1f fps\n", timed, seconds,
           seconds > 0.0 ? (double)timed / seconds : 0.0);
    if (timed < run.frames_done)
        printf("timedemo: %zu paused frames skipped\n", (size_t)run.frames_done - timed);
    if (!ms.empty())
        printf("timedemo: frame time p50 %.2f ms, p99 %.2f ms, max %.2f ms; %zu frames over 16 ms\n",
               percentile(ms, 0.50), percentile(ms, 0.99), ms.back(),
               (size_t)(ms.end() - std::upper_bound(ms.begin(), ms.end(), 16.0)));
}

// One line per frame into the --frame-times file; 0, or -1 after one line.
int write_frame_times(void)
{
    // cpu_ms counts every thread of the process (Mesa draws in threads of
    // its own), not the X server's work.
    std::string csv = FRAME_TIMES_HEADER;
    for (size_t i = 0; i < run.frame_records.size(); i++) {
        const FrameRecord &r = run.frame_records[i];
        char cpu[32] = "";
        if (process_cpu_clock)
            snprintf(cpu, sizeof cpu, "%.4f", r.cpu_ms);
        char line[256];
        snprintf(line, sizeof line, "%zu,%.4f,%s,%s,%d,%ld,%zu,%zu,%d\n", i + 1, r.ms, cpu, mode_name(r.mode),
                 r.scrolling ? 1 : 0, r.saves, r.burning, r.enemies_here, r.lightning ? 1 : 0);
        csv += line;
    }
    int result = write_file_on_disk(run.frame_times_path, csv.data(), csv.size());
    if (result == 0)
        return 0;
    fprintf(stderr, "%s: the frame times could not be written: %s\n", terminal_safe(run.frame_times_path).c_str(),
            write_failure(result).c_str());
    return -1;
}

// One line per frame into the --frame-hashes file; 0, or -1 after one line.
int write_frame_hashes(void)
{
    std::string text = FRAME_HASHES_HEADER;
    for (size_t i = 0; i < run.frame_records.size(); i++) {
        char line[64];
        snprintf(line, sizeof line, "%zu,%016llx\n", i + 1, (unsigned long long)run.frame_records[i].picture);
        text += line;
    }
    int result = write_file_on_disk(run.frame_hashes_path, text.data(), text.size());
    if (result == 0)
        return 0;
    fprintf(stderr, "%s: the frame hashes could not be written: %s\n", terminal_safe(run.frame_hashes_path).c_str(),
            write_failure(result).c_str());
    return -1;
}

} // namespace

int demo_options(int argc, char *argv[])
{
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        DemoMode m = a == "--record" ? DEMO_RECORD : a == "--play" ? DEMO_PLAY : a == "--timedemo" ? DEMO_TIMEDEMO : DEMO_OFF;
        if (m == DEMO_OFF && a != "--frame-times" && a != "--frame-hashes")
            continue;
        int option = i;
        const char *file = option_value(argc, argv, i);
        if (file == nullptr) {
            std::string line = missing_value(argv[option], "a file", argc, argv, option);
            if (option + 1 < argc && argv[option + 1][0] != '\0')
                line += " (a file whose name starts with -- is given as ./NAME)";
            return usage(line.c_str());
        }
        if (m == DEMO_OFF) {
            (a == "--frame-times" ? run.frame_times_path : run.frame_hashes_path) = file;
            continue;
        }
        if (run.mode != DEMO_OFF)
            return usage("only one of --record, --play and --timedemo");
        run.mode = m;
        run.demo_path = file;
    }
    if (run.frame_times_path != nullptr && run.mode != DEMO_TIMEDEMO)
        return usage("--frame-times goes with --timedemo");
    if (run.frame_hashes_path != nullptr && run.mode != DEMO_TIMEDEMO)
        return usage("--frame-hashes goes with --timedemo");
    hash_frames = run.frame_hashes_path != nullptr;
    return 0;
}

int demo_check_outputs(void)
{
    if (run.mode == DEMO_RECORD && check_output_target("--record", run.demo_path, DEMO_MAGIC, "a demo") < 0)
        return -1;
    if (run.frame_times_path != nullptr &&
        check_output_target("--frame-times", run.frame_times_path, FRAME_TIMES_HEADER, "a frame-times file") < 0)
        return -1;
    if (run.frame_hashes_path != nullptr &&
        check_output_target("--frame-hashes", run.frame_hashes_path, FRAME_HASHES_HEADER, "a frame-hashes file") < 0)
        return -1;
    if (run.frame_times_path != nullptr && run.frame_hashes_path != nullptr &&
        check_distinct_targets("--frame-hashes", run.frame_hashes_path, "--frame-times", run.frame_times_path) < 0)
        return -1;
    return 0;
}

int demo_begin(void)
{
    if (run.mode == DEMO_OFF)
        return 0;
    if (run.mode == DEMO_RECORD) {
        // The game saves for real; the demo keeps the files it starts from.
        std::vector<DemoFile> files;
        std::string why;
        if (!read_game_files(files, why)) {
            fprintf(stderr, "%s: cannot record: %s\n", terminal_safe(run.demo_path).c_str(), why.c_str());
            return -1;
        }
        run.recording.clear();
        start_write_log();
        emit(encode_demo_header(files, 0, play_options));
    } else {
        if (read_demo(run.demo_path, run.demo) < 0)
            return -1;
        demo_start_playback(run.demo, run.mode);
    }
    clock_gettime(CLOCK_MONOTONIC, &run.started);
    return 0;
}

void demo_restart_clock(void) { clock_gettime(CLOCK_MONOTONIC, &run.started); }

void demo_start_playback(const Demo &d, DemoMode m)
{
    if (&d != &run.demo)
        run.demo = d;
    run.mode = m;
    // The replay plays with the options the recording began with.
    play_options = run.demo.options;
    speed_credit = 0;
    run.frames_done = 0;
    run.next_event = 0;
    run.desync_frame = 0;
    run.frame_records.clear();
    std::map<std::string, std::string> files;
    for (const DemoFile &f : run.demo.files)
        files[f.name] = f.bytes;
    start_write_log();
    start_files_in_memory(files, demo_may_carry, run.demo.failed_writes);
    files_in_memory_timed(m == DEMO_TIMEDEMO);
    clock_gettime(CLOCK_MONOTONIC, &run.started);
}

void demo_stop(void)
{
    run = DemoRun();
    hash_frames = false;
    stop_files_in_memory();
}

DemoMode demo_mode(void) { return run.mode; }
uint32_t demo_frames_done(void) { return run.frames_done; }
uint32_t demo_desync_frame(void) { return run.desync_frame; }

bool demo_paced(void) { return run.mode != DEMO_TIMEDEMO; }
bool demo_skips_paused(void) { return run.mode == DEMO_TIMEDEMO; }

void demo_frame_begin(void)
{
    if (run.mode == DEMO_PLAY || run.mode == DEMO_TIMEDEMO)
        drain_live_events();
    run.frame_events.clear();
    run.saves_before = kept_file_writes();
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &run.frame_cpu_start);
    clock_gettime(CLOCK_MONOTONIC, &run.frame_start);
}

int demo_poll_event(SDL_Event *event)
{
    if (run.mode == DEMO_PLAY || run.mode == DEMO_TIMEDEMO) {
        const Demo &d = run.demo;
        if (run.frames_done >= d.frames() || run.next_event >= d.first_event[run.frames_done + 1])
            return 0;
        *event = demo_event_to_sdl(d.events[run.next_event++]);
        return 1;
    }
    if (SDL_PollEvent(event) != 1)
        return 0;
    // Kept in game pixels, so that a demo plays back the same at any scale.
    event_to_game_pixels(*event);
    DemoEvent e;
    if (run.mode == DEMO_RECORD && demo_event_from_sdl(*event, e)) {
        // A frame holds at most 65535 events in the file; a recording that
        // took more in one frame could not be replayed, so it is not kept.
        if (run.frame_events.size() == 65535)
            write_error("more events in one frame than a demo holds");
        else
            run.frame_events.push_back(e);
    }
    return 1;
}

void demo_frame_end(void)
{
    if (run.mode == DEMO_OFF)
        return;
    timespec now, cpu_now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu_now);
    run.frames_done++;
    if (run.mode == DEMO_RECORD) {
        bool check = run.frames_done % DEMO_CHECKPOINT_FRAMES == 0;
        emit(encode_demo_frame(run.frame_events.data(), run.frame_events.size(), check, check ? world_hash() : 0));
        return;
    }
    // A timed run measures play: frames spent paused are left out.
    if (run.mode == DEMO_TIMEDEMO && screen_mode != MODE_PAUSED)
        run.frame_records.push_back(FrameRecord{seconds_between(run.frame_start, now) * 1000.0,
                                                seconds_between(run.frame_cpu_start, cpu_now) * 1000.0,
                                                screen_mode, transition_active,
                                                kept_file_writes() - run.saves_before, burning_shots(),
                                                enemies_in_player_room(), boss4.lightning, presented_frame_hash});
    uint32_t frames = run.demo.frames();
    if (is_checkpoint_frame(run.frames_done, frames) && run.desync_frame == 0 &&
        world_hash() != run.demo.checkpoints[checkpoint_index(run.frames_done, frames)]) {
        run.desync_frame = run.frames_done;
        printf("demo desync at frame %u\n", (unsigned)run.frames_done);
    }
    run.next_event = run.demo.first_event[std::min(run.frames_done, frames)];
    // The recorded game ended here (its last frame held the quit, when it
    // was quit): so does the replay.
    if (run.frames_done >= frames)
        running = false;
}

int demo_end(void)
{
    if (run.mode == DEMO_TIMEDEMO) {
        print_times();
        bool written = run.frame_times_path == nullptr || write_frame_times() == 0;
        written = (run.frame_hashes_path == nullptr || write_frame_hashes() == 0) && written;
        return run.desync_frame != 0 ? 3 : written ? 0 : 1;
    }
    if (run.mode != DEMO_RECORD)
        return 0;
    emit(encode_demo_end(write_failures(), world_hash()));
    if (!run.write_failed) {
        for (int i = 0; i < 4; i++)
            run.recording[DEMO_FRAMES_OFFSET + i] = (char)(run.frames_done >> (8 * i));
        int result = write_file_on_disk(run.demo_path, run.recording.data(), run.recording.size());
        if (result != 0)
            write_error(write_failure(result));
    }
    if (run.write_failed) {
        fprintf(stderr, "%s: the demo could not be written: %s\n", terminal_safe(run.demo_path).c_str(),
                run.write_problem.c_str());
        return 1;
    }
    printf("demo recorded: %u frames in %s\n", (unsigned)run.frames_done, terminal_safe(run.demo_path).c_str());
    return 0;
}

void demo_not_recorded(const char *why)
{
    if (run.mode == DEMO_RECORD)
        fprintf(stderr, "%s: no demo recorded: %s\n", terminal_safe(run.demo_path).c_str(), why);
}
