/*
 * Builds a framebuffer object with a colour texture and a depth buffer, and switches drawing
 * between it and the window. offscreen_ready comes first in each GL context: it looks up the
 * extension functions, makes the objects and remembers whether both worked. Until it has
 * succeeded, draw_offscreen does nothing. The names and function pointers sit together in
 * game_window.made, as they belong to one context.
 */
#include "media/offscreen.h"

#include <SDL.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include "media/textures.h"
#include "media/game_window.h"

#ifndef GL_LOWER_LEFT
#define GL_LOWER_LEFT 0x8CA1
#define GL_UPPER_LEFT 0x8CA2
#endif
#ifndef GL_NEGATIVE_ONE_TO_ONE
#define GL_NEGATIVE_ONE_TO_ONE 0x935E
#endif

// The picture of the GL context in use.
static constexpr OffscreenPicture &picture = game_window.made.offscreen;

static bool find_functions(void)
{
    // The extension list decides, as SDL_GL_GetProcAddress can return a non-null address for a
    // function the driver does not support.
    if (!gl_has_extension("GL_EXT_framebuffer_object") || !gl_has_extension("GL_ARB_clip_control"))
        return false;
    picture.gen_framebuffers =
        (PFNGLGENFRAMEBUFFERSEXTPROC)SDL_GL_GetProcAddress("glGenFramebuffersEXT");
    picture.bind_framebuffer =
        (PFNGLBINDFRAMEBUFFEREXTPROC)SDL_GL_GetProcAddress("glBindFramebufferEXT");
    picture.attach_texture =
        (PFNGLFRAMEBUFFERTEXTURE2DEXTPROC)SDL_GL_GetProcAddress("glFramebufferTexture2DEXT");
    picture.framebuffer_status =
        (PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC)SDL_GL_GetProcAddress("glCheckFramebufferStatusEXT");
    picture.gen_renderbuffers =
        (PFNGLGENRENDERBUFFERSEXTPROC)SDL_GL_GetProcAddress("glGenRenderbuffersEXT");
    picture.bind_renderbuffer =
        (PFNGLBINDRENDERBUFFEREXTPROC)SDL_GL_GetProcAddress("glBindRenderbufferEXT");
    picture.renderbuffer_storage =
        (PFNGLRENDERBUFFERSTORAGEEXTPROC)SDL_GL_GetProcAddress("glRenderbufferStorageEXT");
    picture.attach_renderbuffer =
        (PFNGLFRAMEBUFFERRENDERBUFFEREXTPROC)SDL_GL_GetProcAddress("glFramebufferRenderbufferEXT");
    picture.clip_control = (ClipControlFunction)SDL_GL_GetProcAddress("glClipControl");
    return picture.gen_framebuffers && picture.bind_framebuffer && picture.attach_texture &&
           picture.framebuffer_status && picture.gen_renderbuffers && picture.bind_renderbuffer &&
           picture.renderbuffer_storage && picture.attach_renderbuffer && picture.clip_control;
}

// The game never tests depth, but without a depth buffer llvmpipe draws
// some of the game's rectangles by shortcuts whose last bits differ from
// the window's; with one, the picture's pixels stay the window's.
static void attach_depth(void)
{
    picture.gen_renderbuffers(1, &picture.depth);
    picture.bind_renderbuffer(GL_RENDERBUFFER_EXT, picture.depth);
    // As large as the colour texture, since EXT_framebuffer_object counts a framebuffer with
    // attachments of different sizes as incomplete.
    picture.renderbuffer_storage(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT16, PICTURE_TEXTURE_W,
                                 PICTURE_TEXTURE_H);
    picture.bind_renderbuffer(GL_RENDERBUFFER_EXT, 0);
    // This attaches to whichever framebuffer is bound, so make_picture calls attach_depth with its
    // own bound.
    picture.attach_renderbuffer(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT,
                                picture.depth);
}

static bool make_picture(void)
{
    // Unsized, with BGRA texels named: Mesa then keeps the texels as BGRA,
    // the layout its straight copy to the window reads (media/texel_program.h).
    picture.texture = make_blank_texture(GL_RGBA, GL_BGRA, PICTURE_TEXTURE_W, PICTURE_TEXTURE_H);
    glBindTexture(GL_TEXTURE_2D, 0);
    picture.gen_framebuffers(1, &picture.framebuffer);
    picture.bind_framebuffer(GL_FRAMEBUFFER_EXT, picture.framebuffer);
    picture.attach_texture(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D,
                           picture.texture, 0);
    attach_depth();
    bool complete = picture.framebuffer_status(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT;
    // Unbound only after the status is read, and on failure too, so that later drawing reaches the
    // window.
    picture.bind_framebuffer(GL_FRAMEBUFFER_EXT, 0);
    return complete;
}

static bool find_and_make(void)
{
    // make_picture calls through the pointers, so it runs only when all of them were found.
    return find_functions() && make_picture();
}

bool offscreen_ready(void)
{
    // A failure is remembered as well: the driver is not asked again in the same context.
    return picture.made.ready(find_and_make);
}

void draw_offscreen(bool on)
{
    if (!picture.made.usable)
        return;
    picture.bind_framebuffer(GL_FRAMEBUFFER_EXT, on ? picture.framebuffer : 0);
    // The clip origin belongs to the context, not to the framebuffer, so it has to change with
    // each switch; the depth mode named is OpenGL's default.
    picture.clip_control(on ? GL_UPPER_LEFT : GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
}

uint32_t offscreen_texture(void)
{
    return picture.texture;
}
