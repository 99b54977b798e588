#include "app/window_keys.h"

#include "app/gamepad.h"
#include "app/settings.h"
#include "core/session.h"
#include "core/world.h"
#include "media/sounds.h"
#include "media/video.h"
#include "media/view.h"

void prepare_window(const Options &options)
{
    load_settings();
    window_scale = options.scale > 0 ? options.scale : settings.scale;
    window_scale_fits_desktop = options.scale == 0;
    fullscreen = options.fullscreen >= 0 ? options.fullscreen == 1 : settings.fullscreen;
    // Applied when the mixer opens.
    sound_muted = settings.mute;
}

static void toggle_mute(void)
{
    set_sound_muted(!sound_muted);
    settings.mute = sound_muted;
    save_settings();
    if (screen_mode == MODE_PLAY)
        show_message(sound_muted ? "sound off" : "sound on");
}

static void toggle_fullscreen(void)
{
    fullscreen = !fullscreen;
    if (reset_video_mode() != 0) {
        fullscreen = !fullscreen;
        return;
    }
    settings.fullscreen = fullscreen;
    save_settings();
}

// In a window F9 and F10 resize it, up to the largest scale that fits the
// desktop; in fullscreen they change only the picture, up to the largest
// that fits the screen, for this run.
static void step_scale(int step)
{
    int top =
        fullscreen ? fit_scale(desktop_w, desktop_h) : auto_window_scale(desktop_w, desktop_h);
    int next = view.scale + step;
    if (next < 1 || next > top)
        return;
    int &wanted = fullscreen ? fullscreen_scale : window_scale;
    int before = wanted;
    wanted = next;
    if (reset_video_mode() != 0) {
        wanted = before;
        return;
    }
    if (!fullscreen) {
        settings.scale = next;
        save_settings();
    }
}

int window_key_event(const SDL_Event &event)
{
    if (gamepad_event(event))
        return 1;
    if (event.type == SDL_VIDEORESIZE) {
        // Dragging a window's edge queues many sizes; only the last counts.
        SDL_Event later;
        if (SDL_PeepEvents(&later, 1, SDL_PEEKEVENT, SDL_VIDEORESIZEMASK) > 0)
            return 1;
        resize_window(event.resize.w, event.resize.h);
    } else if (event.type == SDL_KEYDOWN) {
        switch (event.key.keysym.sym) {
        case SDLK_m: toggle_mute(); return 1;
        case SDLK_F9: step_scale(-1); break;
        case SDLK_F10: step_scale(1); break;
        case SDLK_F11: toggle_fullscreen(); break;
        default: return 0;
        }
    } else {
        return 0;
    }
    // Without any window the frame loop cannot go on.
    return screen == NULL ? -1 : 1;
}

static uint16_t off_picture_if_negative(int32_t v)
{
    return v < 0 || v > 65535 ? 65535 : (uint16_t)v;
}

// The coordinates' type is SDL's: Uint16 on a desktop, Sint32 in a browser.
template <typename Coordinate>
static void put_in_game_pixels(Coordinate &x, Coordinate &y)
{
    int32_t gx = 0, gy = 0;
    window_to_game(view, (int)x, (int)y, gx, gy);
    x = (Coordinate)off_picture_if_negative(gx);
    y = (Coordinate)off_picture_if_negative(gy);
}

void event_to_game_pixels(SDL_Event &event)
{
    if (event.type == SDL_MOUSEMOTION)
        put_in_game_pixels(event.motion.x, event.motion.y);
    else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP)
        put_in_game_pixels(event.button.x, event.button.y);
}
