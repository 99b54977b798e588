/*
 * Runs a blank menu: its draws only clear and swap the buffers, and the update drops the running
 * flag while Escape is down.
 */
#include "render/menu.h"
#include <SDL.h>
#include <GL/gl.h>
#include "app/input.h"
#include "app/shell.h"
// STUB: to be written.
float menu_angle;
float menu_target;
int32_t menu_selection;
bool menu_left_latch;
bool menu_right_latch;
int menu_update(void) { if (input.key_escape) running = false; return 0; }
int menu_draw(void) { glClear(GL_COLOR_BUFFER_BIT); SDL_GL_SwapBuffers(); return 0; }
int instructions_draw(void) { glClear(GL_COLOR_BUFFER_BIT); SDL_GL_SwapBuffers(); return 0; }
