#include "media/texel_program.h"

#include <SDL.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <cstring>

#include "media/gl_context.h"

static const char TEXEL_PROGRAM[] =
    "!!ARBfp1.0\n"
    "TEX result.color, fragment.texcoord[0], texture[0], 2D;\n"
    "END\n";

static PFNGLGENPROGRAMSARBPROC gen_programs;
static PFNGLBINDPROGRAMARBPROC bind_program;
static PFNGLPROGRAMSTRINGARBPROC program_string;

static GLuint program;
static MadePerContext made;

static bool find_functions(void)
{
    if (!gl_has_extension("GL_ARB_fragment_program"))
        return false;
    gen_programs = (PFNGLGENPROGRAMSARBPROC)SDL_GL_GetProcAddress("glGenProgramsARB");
    bind_program = (PFNGLBINDPROGRAMARBPROC)SDL_GL_GetProcAddress("glBindProgramARB");
    program_string = (PFNGLPROGRAMSTRINGARBPROC)SDL_GL_GetProcAddress("glProgramStringARB");
    return gen_programs && bind_program && program_string;
}

static bool make_program(void)
{
    gen_programs(1, &program);
    bind_program(GL_FRAGMENT_PROGRAM_ARB, program);
    program_string(GL_FRAGMENT_PROGRAM_ARB, GL_PROGRAM_FORMAT_ASCII_ARB,
                   (GLsizei)strlen(TEXEL_PROGRAM), TEXEL_PROGRAM);
    GLint error_at = 0;
    glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &error_at);
    bind_program(GL_FRAGMENT_PROGRAM_ARB, 0);
    return error_at == -1;
}

static bool find_and_make(void)
{
    return find_functions() && make_program();
}

bool texel_program_ready(void)
{
    return made.ready(find_and_make);
}

void use_texel_program(bool on)
{
    if (!made.usable)
        return;
    if (on) {
        bind_program(GL_FRAGMENT_PROGRAM_ARB, program);
        glEnable(GL_FRAGMENT_PROGRAM_ARB);
    } else {
        glDisable(GL_FRAGMENT_PROGRAM_ARB);
    }
}
