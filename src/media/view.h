// How the game's 640 x 480 picture is shown in a window of any size: at a
// whole scale, centred, with black bars, never blurred. The game draws the
// same picture with the same calls at every scale; only this changes.
#pragma once
#include <cstdint>

const int GAME_WIDTH = 640;
const int GAME_HEIGHT = 480;
const int MAX_SCALE = 8;

struct ViewLayout {
    int window_w, window_h;  // the window (or the whole screen in fullscreen)
    int scale;               // window pixels per game pixel, 1 or more
    int left, top;           // the picture's top-left corner, window pixels, y down
};

// The largest whole scale, 1 to MAX_SCALE, at which the picture fits in w x h;
// 1 when not even that fits.
int fit_scale(int w, int h);
// The wanted scale, lowered until the picture fits (never below 1), centred.
ViewLayout layout_view(int window_w, int window_h, int wanted_scale);
// A window pixel to the game pixel under it (floor division, so the bars
// left of and above the picture give negative values).
void window_to_game(const ViewLayout &layout, int wx, int wy, int32_t &gx, int32_t &gy);

// The layout in use; 640 x 480 at scale 1 until apply_view changes it.
extern ViewLayout view;

// Makes a layout current: the viewport the game draws into and, above scale
// 1, the texture the finished frame is enlarged from. Call again after every
// change of the video mode (a new GL context loses that texture).
void apply_view(const ViewLayout &layout);
// After the GL context was replaced: the texture's name means nothing now.
void forget_view_texture(void);
// glScissor for a rectangle given in the game's GL coordinates (origin at the
// bottom-left of the 640 x 480 picture).
void scissor_game_rect(int x, int y, int w, int h);
// Ends a frame: blackens the bars, enlarges the picture when the scale is
// above 1, and swaps the buffers.
void present_frame(void);
