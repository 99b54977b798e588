// The process: start-up and one frame of the loop.
#pragma once
#include <SDL.h>

const Uint32 FRAME_MS = 16;

void init_tables(void);
// Everything from SDL_Init to "Loaded music" (in a browser the sounds come
// after the first frame: platform.h); 0, or -1 after its own line.
int start_up(void);
// Reads events, runs the current mode's update and draw; -1 on failure.
int run_frame(void);
// The same frame without a window: no drawing, but what the draw changes
// in the world (see play_draw_unseen) is changed.
int run_frame_unseen(void);
// Milliseconds to sleep after a frame that began at start (wrap-safe).
Uint32 frame_delay(Uint32 start, Uint32 now);
