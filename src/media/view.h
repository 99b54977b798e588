// How the game's 640 x 480 picture is shown in a window of any size: at a
// whole scale, centred, with black bars, never blurred; in a window smaller
// than the picture, the whole picture reduced to fit. The game draws the same
// picture with the same calls at every size; only this changes.
#pragma once
#include <cstdint>

const int GAME_WIDTH = 640;
const int GAME_HEIGHT = 480;
const int MAX_SCALE = 8;

struct ViewLayout {
    int window_w, window_h;  // the window (or the whole screen in fullscreen)
    int scale;               // window pixels per game pixel, 1 or more
    int left, top;           // the picture's top-left corner, window pixels, y down
    int shown_w, shown_h;    // the picture's size in the window: 640 x 480 times
                             // scale, or less in a window smaller than that
};

// The largest whole scale, 1 to MAX_SCALE, at which the picture fits in w x h;
// 1 when not even that fits.
int fit_scale(int w, int h);
// The wanted scale, lowered until the picture fits (never below 1), centred.
// A window smaller than the picture shows it whole, reduced to the largest
// size of the same shape that fits.
ViewLayout layout_view(int window_w, int window_h, int wanted_scale);
// A window pixel to the game pixel shown there (floor division, so the bars
// left of and above the picture give negative values).
void window_to_game(const ViewLayout &layout, int wx, int wy, int32_t &gx, int32_t &gy);

// Whether the picture, in that layout, is drawn off-screen and shown from
// there (when the driver can): then the window itself only shows it, and
// needs no depth buffer.
bool shown_from_offscreen(const ViewLayout &layout);

// Makes a layout current (view, media/game_window.h; 640 x 480 at scale 1 until
// then): where the game draws and, above scale 1 or below
// the picture's size, the texture it is shown from. Call again after every
// change of the video mode (a new GL context loses that texture). Without
// framebuffer objects a window smaller than the picture shows its middle.
void apply_view(const ViewLayout &layout);
// glScissor for a rectangle given in the game's GL coordinates (origin at the
// bottom-left of the 640 x 480 picture).
void scissor_game_rect(int x, int y, int w, int h);
// Reads back a rectangle given as for scissor_game_rect, drawn this frame,
// as RGBA rows bottom first (glReadPixels' order), wherever it was drawn.
void read_game_rect(int x, int y, int w, int h, uint8_t *rgba);
// Copies a rectangle given as for scissor_game_rect, drawn this frame, into
// the first w x h texels of texture, without waiting for the drawing: true
// when its rows landed top first (the off-screen picture), false when
// bottom first.
bool copy_game_rect(uint32_t texture, int x, int y, int w, int h);
// Starts a frame: sends the drawing to where the picture is made (the
// window, or the off-screen picture) and clears it.
void begin_frame(void);
// Ends a frame: shows the picture at its size, blackens the bars and swaps
// the buffers. The window stays the target until the next begin_frame, so
// what is read back then is what was shown.
void present_frame(void);
