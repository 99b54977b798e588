/*
 * Shows a blank frame for play; room, health bar and inventory draw nothing.
 */
#include "render/play_screen.h"
#include <SDL.h>
#include <GL/gl.h>
// STUB: to be written.
int play_draw(void) { glClear(GL_COLOR_BUFFER_BIT); SDL_GL_SwapBuffers(); return 0; }
void draw_room(const Room &) {}
void draw_health_bar(void) {}
void draw_inventory(void) {}
