#include "screens/instructions.h"

#include <SDL.h>
#include <GL/gl.h>

#include "core/input_state.h"
#include "core/screen_mode.h"
#include "media/draw.h"
#include "media/textures.h"
#include "media/video.h"

void instructions_update(void)
{
    if (input.key_escape) {
        screen_mode = MODE_MENU;
        input.key_escape = false;
    }
}

int instructions_draw(void)
{
    glClear(GL_COLOR_BUFFER_BIT);
    draw_image(tex_instructions, 0, screen->w, 0, screen->h);
    SDL_GL_SwapBuffers();
    return 0;
}
