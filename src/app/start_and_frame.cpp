#include "app/start_and_frame.h"

#include <SDL_image.h>
#include <cstdio>
#include <cstdlib>

#include "app/demo.h"
#include "app/events.h"
#include "app/platform.h"
#include "core/session.h"
#include "game/play_update.h"
#include "media/font.h"
#include "media/sounds.h"
#include "media/textures.h"
#include "media/video.h"
#include "screens/fallen_screen.h"
#include "screens/instructions.h"
#include "screens/menu.h"
#include "screens/pause_screen.h"
#include "screens/options_screen.h"
#include "screens/play_screen.h"

void init_tables(void)
{
    init_glyph_table();
    clear_key_flags();
}

// Without a display it can open, SDL 1.2 tries its other drivers, which
// draw in the text terminal (and leave it in a state of their own) and give
// no OpenGL. X11 is the one that does here: ask for it unless the user has
// chosen a driver, so that no display means one line and exit 1.
static void choose_video_driver(void)
{
    const char *driver = getenv("SDL_VIDEODRIVER");
    if (driver == NULL || driver[0] == '\0')
        setenv("SDL_VIDEODRIVER", "x11", 1);
    // Fullscreen asks for a mode of the picture's size (media/video.cpp): SDL
    // is to centre it on the screen as it is, never to switch the monitor to
    // another resolution, which a flat panel would show blurred.
    setenv("SDL_VIDEO_X11_VIDMODE", "0", 0);
    setenv("SDL_VIDEO_X11_XRANDR", "0", 0);
}

int start_up(void)
{
    init_tables();
    choose_video_driver();
    // Without a sound device SDL_Init fails for audio alone; the game then
    // starts without sound (open_sound below says why).
    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO) < 0 && SDL_Init(SDL_INIT_VIDEO) < 0) {
        fprintf(stderr, "Failed to init sdl: %s\n", SDL_GetError());
        return -1;
    }
    printf("Initialized SDL\n");
    if (IMG_Init(IMG_INIT_PNG) == 0) {
        fprintf(stderr, "Failed to initialize SDL_Image\n");
        return -1;
    }
    printf("Initialized SDL_Image\n");
    if (init_video() < 0)
        return -1;
    printf("Initialized video\n");
    if (load_textures() < 0)
        return -1;
    printf("Loaded textures\n");
    if (!sounds_after_first_frame) {
        open_sound();
        printf("Loaded music\n");
    }
    return 0;
}

// Without a window (seen false) the draws are left out, but not what the
// play screen's draw changes in the world, so it goes on as on screen.
static int run_mode(int32_t mode, bool seen)
{
    switch (mode) {
    case MODE_MENU:
        if (menu_update() < 0)
            return -1;
        return seen ? menu_draw() : 0;
    case MODE_PLAY:
        // Below full speed the world stands still on some frames: nothing
        // updates and the picture shown stays as it was.
        if (!world_advances(speed_credit, play_options.speed))
            return 0;
        if (play_update() < 0)
            return -1;
        if (seen)
            return play_draw();
        play_draw_unseen();
        return 0;
    case MODE_INSTRUCTIONS:
        instructions_update();
        return seen ? instructions_draw() : 0;
    case MODE_PAUSED:
        paused_update();
        return seen ? paused_draw() : 0;
    case MODE_FALLEN:
        fallen_update();
        return seen ? fallen_draw() : 0;
    case MODE_OPTIONS:
        return seen ? options_draw() : 0;
    default:
        return 0;
    }
}

static int run_frame_seen(bool seen)
{
    if (handle_events() < 0) {
        printf("handle_events() failed\n");
        return -1;
    }
    if (screen_mode == MODE_PAUSED && demo_skips_paused())
        seen = false;
    return run_mode(screen_mode, seen) < 0 ? -1 : 0;
}

int run_frame(void) { return run_frame_seen(true); }

int run_frame_unseen(void) { return run_frame_seen(false); }

Uint32 frame_delay(Uint32 start, Uint32 now)
{
    // Unsigned difference: still the true elapsed time when the tick count wraps.
    Uint32 elapsed = now - start;
    return elapsed < FRAME_MS ? FRAME_MS - elapsed : 0;
}
