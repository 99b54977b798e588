/*
 * Builds a one-instruction fragment program that outputs the texel of texture unit 0, and turns it
 * on and off. texel_program_ready makes it once per GL context and remembers the outcome; until
 * that has succeeded, use_texel_program does nothing and fixed-function texturing stays in use.
 */
#include "media/texel_program.h"

#include <SDL.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <cstring>

#include "media/game_window.h"

// The texel alone is the result: the current colour does not tint it.
static const char TEXEL_PROGRAM[] =
    "!!ARBfp1.0\n"
    "TEX result.color, fragment.texcoord[0], texture[0], 2D;\n"
    "END\n";

// The program of the GL context in use.
static constexpr TexelProgram &texel = game_window.made.texel_program;

static bool find_functions(void)
{
    if (!gl_has_extension("GL_ARB_fragment_program"))
        return false;
    texel.gen_programs = (PFNGLGENPROGRAMSARBPROC)SDL_GL_GetProcAddress("glGenProgramsARB");
    texel.bind_program = (PFNGLBINDPROGRAMARBPROC)SDL_GL_GetProcAddress("glBindProgramARB");
    texel.program_string = (PFNGLPROGRAMSTRINGARBPROC)SDL_GL_GetProcAddress("glProgramStringARB");
    return texel.gen_programs && texel.bind_program && texel.program_string;
}

static bool make_program(void)
{
    texel.gen_programs(1, &texel.program);
    texel.bind_program(GL_FRAGMENT_PROGRAM_ARB, texel.program);
    texel.program_string(GL_FRAGMENT_PROGRAM_ARB, GL_PROGRAM_FORMAT_ASCII_ARB,
                         (GLsizei)strlen(TEXEL_PROGRAM), TEXEL_PROGRAM);
    GLint error_at = 0;
    // The position is -1 when the program was accepted, otherwise the offset of the error in its
    // text.
    glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &error_at);
    texel.bind_program(GL_FRAGMENT_PROGRAM_ARB, 0);
    return error_at == -1;
}

static bool find_and_make(void)
{
    return find_functions() && make_program();
}

bool texel_program_ready(void)
{
    return texel.made.ready(find_and_make);
}

void use_texel_program(bool on)
{
    if (!texel.made.usable)
        return;
    if (on) {
        texel.bind_program(GL_FRAGMENT_PROGRAM_ARB, texel.program);
        glEnable(GL_FRAGMENT_PROGRAM_ARB);
    } else {
        // The program stays bound; disabling the target is enough to bring fixed-function
        // texturing back.
        glDisable(GL_FRAGMENT_PROGRAM_ARB);
    }
}
