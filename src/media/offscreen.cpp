#include "media/offscreen.h"

#include <SDL.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include "media/gl_context.h"
#include "media/textures.h"

#ifndef GL_LOWER_LEFT
#define GL_LOWER_LEFT 0x8CA1
#define GL_UPPER_LEFT 0x8CA2
#endif
#ifndef GL_NEGATIVE_ONE_TO_ONE
#define GL_NEGATIVE_ONE_TO_ONE 0x935E
#endif

typedef void(APIENTRY *ClipControlFunction)(GLenum origin, GLenum depth);

static PFNGLGENFRAMEBUFFERSEXTPROC gen_framebuffers;
static PFNGLBINDFRAMEBUFFEREXTPROC bind_framebuffer;
static PFNGLFRAMEBUFFERTEXTURE2DEXTPROC attach_texture;
static PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC framebuffer_status;
static PFNGLGENRENDERBUFFERSEXTPROC gen_renderbuffers;
static PFNGLBINDRENDERBUFFEREXTPROC bind_renderbuffer;
static PFNGLRENDERBUFFERSTORAGEEXTPROC renderbuffer_storage;
static PFNGLFRAMEBUFFERRENDERBUFFEREXTPROC attach_renderbuffer;
static ClipControlFunction clip_control;

static GLuint framebuffer, texture, depth;
static MadePerContext picture;

static bool find_functions(void)
{
    if (!gl_has_extension("GL_EXT_framebuffer_object") || !gl_has_extension("GL_ARB_clip_control"))
        return false;
    gen_framebuffers = (PFNGLGENFRAMEBUFFERSEXTPROC)SDL_GL_GetProcAddress("glGenFramebuffersEXT");
    bind_framebuffer = (PFNGLBINDFRAMEBUFFEREXTPROC)SDL_GL_GetProcAddress("glBindFramebufferEXT");
    attach_texture =
        (PFNGLFRAMEBUFFERTEXTURE2DEXTPROC)SDL_GL_GetProcAddress("glFramebufferTexture2DEXT");
    framebuffer_status =
        (PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC)SDL_GL_GetProcAddress("glCheckFramebufferStatusEXT");
    gen_renderbuffers = (PFNGLGENRENDERBUFFERSEXTPROC)SDL_GL_GetProcAddress("glGenRenderbuffersEXT");
    bind_renderbuffer = (PFNGLBINDRENDERBUFFEREXTPROC)SDL_GL_GetProcAddress("glBindRenderbufferEXT");
    renderbuffer_storage =
        (PFNGLRENDERBUFFERSTORAGEEXTPROC)SDL_GL_GetProcAddress("glRenderbufferStorageEXT");
    attach_renderbuffer =
        (PFNGLFRAMEBUFFERRENDERBUFFEREXTPROC)SDL_GL_GetProcAddress("glFramebufferRenderbufferEXT");
    clip_control = (ClipControlFunction)SDL_GL_GetProcAddress("glClipControl");
    return gen_framebuffers && bind_framebuffer && attach_texture && framebuffer_status &&
           gen_renderbuffers && bind_renderbuffer && renderbuffer_storage && attach_renderbuffer &&
           clip_control;
}

// The game never tests depth, but without a depth buffer llvmpipe draws
// some of the game's rectangles by shortcuts whose last bits differ from
// the window's; with one, the picture's pixels stay the window's.
static void attach_depth(void)
{
    gen_renderbuffers(1, &depth);
    bind_renderbuffer(GL_RENDERBUFFER_EXT, depth);
    renderbuffer_storage(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT16, PICTURE_TEXTURE_W,
                         PICTURE_TEXTURE_H);
    bind_renderbuffer(GL_RENDERBUFFER_EXT, 0);
    attach_renderbuffer(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, depth);
}

static bool make_picture(void)
{
    // Unsized, with BGRA texels named: Mesa then keeps the texels as BGRA,
    // the layout its straight copy to the window reads (media/texel_program.h).
    texture = make_blank_texture(GL_RGBA, GL_BGRA, PICTURE_TEXTURE_W, PICTURE_TEXTURE_H);
    glBindTexture(GL_TEXTURE_2D, 0);
    gen_framebuffers(1, &framebuffer);
    bind_framebuffer(GL_FRAMEBUFFER_EXT, framebuffer);
    attach_texture(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, texture, 0);
    attach_depth();
    bool complete = framebuffer_status(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT;
    bind_framebuffer(GL_FRAMEBUFFER_EXT, 0);
    return complete;
}

static bool find_and_make(void)
{
    return find_functions() && make_picture();
}

bool offscreen_ready(void)
{
    return picture.ready(find_and_make);
}

void draw_offscreen(bool on)
{
    if (!picture.usable)
        return;
    bind_framebuffer(GL_FRAMEBUFFER_EXT, on ? framebuffer : 0);
    clip_control(on ? GL_UPPER_LEFT : GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
}

uint32_t offscreen_texture(void)
{
    return texture;
}
