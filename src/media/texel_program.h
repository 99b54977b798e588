// A fragment program that writes each texel as it is, for showing the
// off-screen picture enlarged. Fixed-function texturing computes the same,
// but llvmpipe only recognises a program this plain as a straight copy,
// which it fills at about twice the speed when the texture and the window
// are both BGRA and the window has no depth buffer.
#pragma once
#include <GL/gl.h>
#include <GL/glext.h>

#include "media/gl_context.h"

// The program's name and the extension's functions, found and made in one
// GL context (media/game_window.h keeps it with the others made there).
struct TexelProgram {
    MadeOnce made;
    PFNGLGENPROGRAMSARBPROC gen_programs = nullptr;
    PFNGLBINDPROGRAMARBPROC bind_program = nullptr;
    PFNGLPROGRAMSTRINGARBPROC program_string = nullptr;
    GLuint program = 0;
};

// Makes the program in the GL context in use, once per context; false when
// the driver has no ARB fragment programs or refuses this one.
bool texel_program_ready(void);
// Draws through the program (true) or through fixed-function texturing.
void use_texel_program(bool on);
