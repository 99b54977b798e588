#include <SDL.h>
#include <cstdio>

#include "app/shell.h"
#include "core/screen_mode.h"

int main(int argc, char *argv[])
{
    (void)argc;
    (void)argv;
    // Lines must reach a pipe or file at once, in order with the error lines.
    setvbuf(stdout, NULL, _IOLBF, 0);
    if (start_up() < 0)
        return 1;
    while (running) {
        Uint32 start = SDL_GetTicks();
        if (run_frame() < 0)
            return 1;
        Uint32 delay = frame_delay(start, SDL_GetTicks());
        if (delay > 0)
            SDL_Delay(delay);
    }
    return 0;
}
