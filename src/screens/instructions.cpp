/*
 * Shows a single picture and, on the way back to the menu, clears the Escape key, because
 * menu_update would take the same press as quit.
 */
#include "screens/instructions.h"

#include <SDL.h>
#include <GL/gl.h>

#include "core/session.h"
#include "media/draw.h"
#include "media/textures.h"
#include "media/view.h"

void instructions_update(void)
{
    if (input.key_escape) {
        screen_mode = MODE_MENU;
        input.key_escape = false;
    }
}

int instructions_draw(void)
{
    begin_frame();
    draw_image(tex_instructions, 0, GAME_WIDTH, 0, GAME_HEIGHT);
    present_frame();
    return 0;
}
