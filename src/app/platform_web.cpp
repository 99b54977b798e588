// The browser's side of app/platform.h. The page (web/page.js) has mounted
// the browser's storage as the working directory, filled it and made it
// the working directory before main runs; the pictures and sounds come with
// the page at /res.
#include <GL/gl.h>
#include <emscripten.h>

#include <map>
#include <vector>

#include "app/demo.h"
#include "app/gamepad.h"
#include "app/platform.h"
#include "app/start_and_frame.h"
#include "core/session.h"
#include "core/world.h"
#include "media/asset_manifest.h"
#include "media/sounds.h"
#include "media/view.h"
#include "screens/menu.h"
#include "screens/warm_up.h"

// A browser shows a gamepad to the page only once one of its buttons has
// been pressed there: until one is open, it is looked for this often.
static const unsigned GAMEPAD_LOOK_FRAMES = 60;

// A run without pacing (a timed demo) gives the page back this often, so
// that the tab stays alive.
static const double UNPACED_SLICE_MS = 100.0;
// The page only queues its drawing; the GPU process draws it later, and
// with a software renderer far slower than the game makes frames. The
// browser shows each animation frame once everything queued before it is
// drawn, and meanwhile the next call that finds the queue full waits: with
// a whole slice queued, one frame of a timed run then waited seconds. So an
// unpaced run makes only as many frames an animation frame as were drawn
// in time: more while animation frames come closer than the first figure,
// half as many once they come further apart than the second.
static const double UNPACED_KEPT_UP_MS = 30.0;
static const double UNPACED_BEHIND_MS = 45.0;

// The page runs main behind its cover once everything has loaded, so that
// the click which starts the game only lets the frames run: until then each
// animation frame returns at once.
static bool frames_released;
static double next_update_ms;
static unsigned updates_done;
static bool capture_asked;
static std::vector<uint8_t> captured;
// Frames (counted from 1) to keep the picture of, and those kept.
static std::map<unsigned, std::vector<uint8_t>> kept_frames;

const bool process_cpu_clock = false;
const bool sounds_after_first_frame = true;

void prepare_platform(void)
{
    asset_folder = "/res/";
}

static void finish(int status)
{
    emscripten_cancel_main_loop();
    EM_ASM({ if (Module.onGameEnd) Module.onGameEnd($0); }, status);
}

// Read back before the browser shows (and clears) the frame.
static void read_frame(std::vector<uint8_t> &into)
{
    into.resize((size_t)GAME_WIDTH * GAME_HEIGHT * 4);
    glReadPixels(0, 0, GAME_WIDTH, GAME_HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, into.data());
}

// After the first title frame, the mixer and then one sound a frame, behind
// the cover while the start waits: the title needs none of them, and the
// browser takes most of a second to make its audio context, which the start
// then only resumes (the click is the gesture a browser asks for).
static void load_sounds_in_steps(void)
{
    static enum { MIXER, SOUNDS, DONE } step = MIXER;
    if (step == MIXER)
        step = open_mixer() ? SOUNDS : DONE;
    else if (step == SOUNDS && !load_next_sound()) {
        step = DONE;
        printf("Loaded music\n");
    }
}

// One frame of the game; false once the game has ended.
static bool update_once(void)
{
    demo_frame_begin();
    if (run_frame() < 0) {
        finish(1);
        return false;
    }
    demo_frame_end();
    updates_done++;
    if (updates_done % GAMEPAD_LOOK_FRAMES == 0)
        open_gamepad();
    if (capture_asked) {
        read_frame(captured);
        capture_asked = false;
    }
    auto kept = kept_frames.find(updates_done);
    if (kept != kept_frames.end())
        read_frame(kept->second);
    if (!running) {
        finish(demo_end());
        return false;
    }
    return true;
}

// While the start waits, the title and then each kind of the play screen's
// drawing are drawn behind the cover, one an animation frame: the browser
// builds their programs then, not in the first frames after the click. The
// title's draw changes nothing but the warm-up's place.
static void draw_behind_cover(void)
{
    static bool title_drawn;
    if (screen_mode != MODE_MENU || (title_drawn && warm_up_finished()))
        return;
    menu_draw();
    // The page shows the picture from now on, its start button over it.
    if (!title_drawn)
        EM_ASM({ if (Module.onTitleDrawn) Module.onTitleDrawn(); });
    title_drawn = true;
}

// What the frames held behind the cover do, one step each.
static void prepare_behind_cover(void)
{
    draw_behind_cover();
    load_sounds_in_steps();
}

// A timed run's frames for one animation frame.
static void run_unpaced(double now)
{
    static unsigned frames_per_tick = 1;
    static double last_tick_ms;
    double since = last_tick_ms > 0.0 ? now - last_tick_ms : 0.0;
    last_tick_ms = now;
    if (since > UNPACED_BEHIND_MS)
        frames_per_tick = frames_per_tick > 1 ? frames_per_tick / 2 : 1;
    else if (since < UNPACED_KEPT_UP_MS)
        frames_per_tick++;
    double until = now + UNPACED_SLICE_MS;
    for (unsigned made = 0; made < frames_per_tick && emscripten_get_now() < until; made++)
        if (!update_once())
            return;
}

// The desktop sleeps out the rest of each 16 ms frame. Here a frame waits
// for an animation frame at or after its time; a late one moves the
// schedule on rather than running the frames it missed.
static void animation_frame(void)
{
    if (!frames_released) {
        prepare_behind_cover();
        return;
    }
    load_sounds_in_steps();
    double now = emscripten_get_now();
    if (!demo_paced()) {
        run_unpaced(now);
        return;
    }
    if (now < next_update_ms)
        return;
    next_update_ms += FRAME_MS;
    if (next_update_ms < now)
        next_update_ms = now;
    update_once();
}

// The browser's SDL tells a lost focus and a hidden tab as window events
// (a window's blur, the page's visibility); a demo's own comes as SDL 1.2's.
bool window_focus_lost(const SDL_Event &event)
{
    if (event.type == SDL_WINDOWEVENT)
        return event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
               event.window.event == SDL_WINDOWEVENT_HIDDEN;
    return event.type == SDL_ACTIVEEVENT && event.active.gain == 0 &&
           (event.active.state & (SDL_APPINPUTFOCUS | SDL_APPACTIVE)) != 0;
}

int run_frames(void)
{
    // The browser's SDL reads gamepads only when SDL_Init named the joystick,
    // and its SDL_InitSubSystem (which the gamepad uses) ignores what it is
    // asked for: say it here, as SDL_Init would have.
    EM_ASM({ SDL.initFlags |= $0; }, SDL_INIT_JOYSTICK);
    EM_ASM({ Module.framesReady = true; });
    emscripten_set_main_loop(animation_frame, 0, 1);
    return 0;  // not reached: the browser runs the frames
}

extern "C" {
// The page's start: whatever SDL took in before it (a pointer crossing the
// cover) is not the game's, which opens on its title.
EMSCRIPTEN_KEEPALIVE void quarnel_release_frames(void)
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    EM_ASM({ if (SDL.audioContext && SDL.audioContext.state === 'suspended') SDL.audioContext.resume(); });
    frames_released = true;
    next_update_ms = emscripten_get_now();
    demo_restart_clock();
}

// For the page's tests: frames run so far, and the picture of a frame.
EMSCRIPTEN_KEEPALIVE unsigned quarnel_updates(void) { return updates_done; }
EMSCRIPTEN_KEEPALIVE void quarnel_capture_next_frame(void)
{
    capture_asked = true;
    captured.clear();
}
// GAME_WIDTH x GAME_HEIGHT RGBA, rows from the bottom; NULL until taken.
EMSCRIPTEN_KEEPALIVE const uint8_t *quarnel_captured_frame(void)
{
    return captured.empty() ? NULL : captured.data();
}
// What the page's tests look at: the screen, the title ring's choice, where
// the player stands and how many of its shots fly.
EMSCRIPTEN_KEEPALIVE int quarnel_screen_mode(void) { return screen_mode; }
EMSCRIPTEN_KEEPALIVE int quarnel_menu_selection(void) { return menu_selection; }
EMSCRIPTEN_KEEPALIVE float quarnel_player_x(void) { return player.x; }
EMSCRIPTEN_KEEPALIVE float quarnel_player_y(void) { return player.y; }
EMSCRIPTEN_KEEPALIVE unsigned quarnel_shots(void) { return (unsigned)shots.size(); }
// The same for frame number `frame`, asked for before it ran.
EMSCRIPTEN_KEEPALIVE void quarnel_keep_frame(unsigned frame) { kept_frames[frame]; }
EMSCRIPTEN_KEEPALIVE const uint8_t *quarnel_kept_frame(unsigned frame)
{
    auto kept = kept_frames.find(frame);
    return kept == kept_frames.end() || kept->second.empty() ? NULL : kept->second.data();
}
}
