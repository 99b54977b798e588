#include "media/offscreen.h"

#include <SDL.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <cstring>

#include "media/textures.h"
#include "media/video.h"

static PFNGLGENFRAMEBUFFERSEXTPROC gen_framebuffers;
static PFNGLBINDFRAMEBUFFEREXTPROC bind_framebuffer;
static PFNGLFRAMEBUFFERTEXTURE2DEXTPROC attach_texture;
static PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC framebuffer_status;

static GLuint framebuffer, texture;
static int made_in_context = -1;
static bool usable;

static bool find_functions(void)
{
    const char *extensions = (const char *)glGetString(GL_EXTENSIONS);
    if (extensions == NULL || strstr(extensions, "GL_EXT_framebuffer_object") == NULL)
        return false;
    gen_framebuffers = (PFNGLGENFRAMEBUFFERSEXTPROC)SDL_GL_GetProcAddress("glGenFramebuffersEXT");
    bind_framebuffer = (PFNGLBINDFRAMEBUFFEREXTPROC)SDL_GL_GetProcAddress("glBindFramebufferEXT");
    attach_texture =
        (PFNGLFRAMEBUFFERTEXTURE2DEXTPROC)SDL_GL_GetProcAddress("glFramebufferTexture2DEXT");
    framebuffer_status =
        (PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC)SDL_GL_GetProcAddress("glCheckFramebufferStatusEXT");
    return gen_framebuffers && bind_framebuffer && attach_texture && framebuffer_status;
}

static bool make_picture(void)
{
    texture = make_blank_texture(GL_RGBA8, GL_RGBA, PICTURE_TEXTURE_W, PICTURE_TEXTURE_H);
    glBindTexture(GL_TEXTURE_2D, 0);
    gen_framebuffers(1, &framebuffer);
    bind_framebuffer(GL_FRAMEBUFFER_EXT, framebuffer);
    attach_texture(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, texture, 0);
    bool complete = framebuffer_status(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT;
    bind_framebuffer(GL_FRAMEBUFFER_EXT, 0);
    return complete;
}

bool offscreen_ready(void)
{
    if (made_in_context == gl_context_serial)
        return usable;
    made_in_context = gl_context_serial;
    usable = find_functions() && make_picture();
    return usable;
}

void draw_offscreen(bool on)
{
    if (usable)
        bind_framebuffer(GL_FRAMEBUFFER_EXT, on ? framebuffer : 0);
}

uint32_t offscreen_texture(void)
{
    return texture;
}
