#include <SDL.h>
#include <cstdio>

#include "app/demo.h"
#include "app/shell.h"
#include "core/screen_mode.h"

int main(int argc, char *argv[])
{
    // Lines must reach a pipe or file at once, in order with the error lines.
    setvbuf(stdout, NULL, _IOLBF, 0);
    if (demo_options(argc, argv) != 0)
        return 2;
    if (demo_begin() < 0)
        return 2;
    if (start_up() < 0)
        return 1;
    while (running) {
        Uint32 start = SDL_GetTicks();
        demo_frame_begin();
        if (run_frame() < 0)
            return 1;
        demo_frame_end();
        Uint32 delay = frame_delay(start, SDL_GetTicks());
        if (delay > 0 && demo_paced())
            SDL_Delay(delay);
    }
    return demo_end();
}
