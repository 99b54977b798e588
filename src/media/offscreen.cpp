#include "media/offscreen.h"

#include <SDL.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <cstring>

#include "media/textures.h"
#include "media/video.h"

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
static ClipControlFunction clip_control;

static GLuint framebuffer, texture;
static int made_in_context = -1;
static bool usable;

static bool has_extension(const char *extensions, const char *name)
{
    return extensions != NULL && strstr(extensions, name) != NULL;
}

static bool find_functions(void)
{
    const char *extensions = (const char *)glGetString(GL_EXTENSIONS);
    if (!has_extension(extensions, "GL_EXT_framebuffer_object") ||
        !has_extension(extensions, "GL_ARB_clip_control"))
        return false;
    gen_framebuffers = (PFNGLGENFRAMEBUFFERSEXTPROC)SDL_GL_GetProcAddress("glGenFramebuffersEXT");
    bind_framebuffer = (PFNGLBINDFRAMEBUFFEREXTPROC)SDL_GL_GetProcAddress("glBindFramebufferEXT");
    attach_texture =
        (PFNGLFRAMEBUFFERTEXTURE2DEXTPROC)SDL_GL_GetProcAddress("glFramebufferTexture2DEXT");
    framebuffer_status =
        (PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC)SDL_GL_GetProcAddress("glCheckFramebufferStatusEXT");
    clip_control = (ClipControlFunction)SDL_GL_GetProcAddress("glClipControl");
    return gen_framebuffers && bind_framebuffer && attach_texture && framebuffer_status &&
           clip_control;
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
    if (!usable)
        return;
    bind_framebuffer(GL_FRAMEBUFFER_EXT, on ? framebuffer : 0);
    clip_control(on ? GL_UPPER_LEFT : GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
}

uint32_t offscreen_texture(void)
{
    return texture;
}
