// Every picture the game draws, as an OpenGL texture name.
#pragma once
#include <cstdint>
#include <vector>

#include "media/asset_manifest.h"  // the tex_ handles

int load_texture(const char *path, uint32_t &texture);
// A new texture of w x h texels with undefined contents, for a picture copied
// or drawn into at run time: sampled nearest and clamped at its edges, so
// that a texel drawn one to one comes back exactly. Left bound.
uint32_t make_blank_texture(int internal_format, unsigned format, int w, int h);
// Binds a texture that draws the current colour as it is, for lines and
// filled rectangles.
void bind_untextured(void);
// Every picture of PICTURE_ASSETS, in its order, stopping at the first that
// fails (-1).
int load_textures(void);
// Counts the calls of load_textures (start-up, F5, a new GL context): a
// picture made from the textures before the last call may be out of date.
extern int texture_loads;

// What load_textures finds in two pictures so that the play screen can leave
// out work that changes no pixel. Each holds only for the texture name it was
// found in: a picture swapped in later is drawn the plain way.
struct OverlayBand {
    int x0, x1, y0, y1;  // texels, y down: x0 <= x < x1, y0 <= y < y1
};
struct OverlayBands {
    uint32_t texture;  // the tex_overlay they describe, 0 for none
    int width, height;
    std::vector<OverlayBand> bands;  // empty: draw the whole picture
};
extern OverlayBands overlay_bands;
// tex_tiles when that atlas's ground tiles (1 to 31) are fully opaque, else 0.
extern uint32_t opaque_ground_atlas;

// Rectangles covering every texel of an RGBA picture (rows from the top)
// that has, or is next to, a texel with alpha; empty when the picture has no
// large transparent part to leave out.
std::vector<OverlayBand> find_overlay_bands(const uint8_t *rgba, int w, int h);
// Whether tiles 1 to 31 of a 256 x 256 RGBA tile atlas are fully opaque.
bool ground_tiles_opaque(const uint8_t *rgba, int w, int h);
