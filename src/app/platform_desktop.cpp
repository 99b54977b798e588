#include "app/demo.h"
#include "app/platform.h"
#include "app/start_and_frame.h"
#include "core/session.h"

// The working directory holds everything, as the launcher laid it out.
void prepare_platform(void) {}

const bool process_cpu_clock = true;
const bool sounds_after_first_frame = false;

bool window_focus_lost(const SDL_Event &event)
{
    // Only the keyboard's focus and being shown count: the pointer may
    // leave the window while the player plays on with the keys.
    return event.type == SDL_ACTIVEEVENT && event.active.gain == 0 &&
           (event.active.state & (SDL_APPINPUTFOCUS | SDL_APPACTIVE)) != 0;
}

int run_frames(void)
{
    while (running) {
        Uint32 start = SDL_GetTicks();
        demo_frame_begin();
        if (run_frame() < 0) {
            // The failing frame is kept too: the recording plays to the same stop.
            demo_frame_end();
            demo_end();
            return 1;
        }
        demo_frame_end();
        Uint32 delay = frame_delay(start, SDL_GetTicks());
        if (delay > 0 && demo_paced())
            SDL_Delay(delay);
    }
    return demo_end();
}
