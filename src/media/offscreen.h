// A 640 x 480 picture drawn away from the window, in a framebuffer object
// (an extension to OpenGL 1.1 that every current driver has): a window
// smaller than the picture could not hold it, and a larger one shows it
// enlarged straight from its texture, with no copy.
#pragma once
#include <cstdint>

// The texture's size: a power of two, as OpenGL 1.1 wants, with the picture
// in its bottom-left 640 x 480 texels.
const int PICTURE_TEXTURE_W = 1024;
const int PICTURE_TEXTURE_H = 512;

// Makes the off-screen picture in the GL context in use, once per context;
// false when the driver has no framebuffer objects.
bool offscreen_ready(void);
// Sends the drawing to the off-screen picture (true) or to the window.
void draw_offscreen(bool on);
// The texture holding the off-screen picture.
uint32_t offscreen_texture(void);
