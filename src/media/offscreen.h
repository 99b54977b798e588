// A 640 x 480 picture drawn away from the window, in a framebuffer object
// (an extension to OpenGL 1.1 that every current driver has): a window
// smaller than the picture could not hold it, and a larger one shows it
// enlarged straight from its texture, with no copy.
//
// The picture's rows run top first, as a window's do (the clip origin at
// the upper left): llvmpipe keeps a window's rows top first, and where a
// pixel lies in its memory changes the last bit of what it interpolates, so
// drawn the other way up a few pixels of many frames would take another
// level. So drawn, the frame's pixels are the window's.
#pragma once
#include <GL/gl.h>
#include <GL/glext.h>
#include <cstdint>

#include "media/gl_context.h"

// The texture's size: a power of two, as OpenGL 1.1 wants, with the picture
// in its first 640 x 480 texels, its top row in texel row 0.
const int PICTURE_TEXTURE_W = 1024;
const int PICTURE_TEXTURE_H = 512;

typedef void(APIENTRY *ClipControlFunction)(GLenum origin, GLenum depth);

// The picture's GL names and the extension's functions, found and made in
// one GL context (media/game_window.h keeps it with the others made there).
struct OffscreenPicture {
    MadeOnce made;
    PFNGLGENFRAMEBUFFERSEXTPROC gen_framebuffers = nullptr;
    PFNGLBINDFRAMEBUFFEREXTPROC bind_framebuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DEXTPROC attach_texture = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC framebuffer_status = nullptr;
    PFNGLGENRENDERBUFFERSEXTPROC gen_renderbuffers = nullptr;
    PFNGLBINDRENDERBUFFEREXTPROC bind_renderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEEXTPROC renderbuffer_storage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFEREXTPROC attach_renderbuffer = nullptr;
    ClipControlFunction clip_control = nullptr;
    GLuint framebuffer = 0, texture = 0, depth = 0;
};

// Makes the off-screen picture in the GL context in use, once per context;
// false when the driver has no framebuffer objects or cannot move the clip
// origin.
bool offscreen_ready(void);
// Sends the drawing to the off-screen picture (true) or to the window.
void draw_offscreen(bool on);
// The texture holding the off-screen picture.
uint32_t offscreen_texture(void);
