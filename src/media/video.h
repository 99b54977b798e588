// The window and the fixed OpenGL state every picture is drawn with.
#pragma once
#include <SDL.h>

extern SDL_Surface *screen;

// Opens the 640 x 480 OpenGL window; -1 after its own line.
int init_video(void);
