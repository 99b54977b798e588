#include "media/textures.h"

#include <GL/gl.h>
#include <algorithm>
#include <cstdio>
#include <string>

#include "core/file_read.h"
#include "media/rgba_picture.h"

OverlayBands overlay_bands;
uint32_t opaque_ground_atlas;
int texture_loads;

uint32_t tex_white;

#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif

// Far larger than any picture of ours; a bigger file is not read.
static const size_t MAX_PICTURE_BYTES = 16 * 1024 * 1024;

// The picture at path decoded, or false with the reason in why.
static bool read_picture(const char *path, RgbaPicture &picture, std::string &why)
{
    std::vector<unsigned char> bytes;
    int failure = read_whole_file(path, MAX_PICTURE_BYTES, bytes);
    if (failure != 0) {
        why = read_failure_text(failure, MAX_PICTURE_BYTES);
        return false;
    }
    return decode_rgba_picture(bytes, picture, why);
}

// Of the bound texture; clamped, so that a picture's edge never borrows
// from the opposite one.
static void set_sampling(GLint filter)
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// F5 uploads into the name already in use: copies of it (pickups hold the
// book pictures') stay valid, and no texture is left behind.
static void upload_texture(const RgbaPicture &picture, uint32_t &texture, GLint filter)
{
    GLuint name = texture;
    if (name == 0 || !glIsTexture(name)) {
        glGenTextures(1, &name);
        texture = name;
    }
    glBindTexture(GL_TEXTURE_2D, name);
    set_sampling(filter);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, picture.w, picture.h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 picture.rgba.data());
}

uint32_t make_blank_texture(int internal_format, unsigned format, int w, int h)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    set_sampling(GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, internal_format, w, h, 0, format, GL_UNSIGNED_BYTE, NULL);
    return name;
}

static int load_picture(const char *path, uint32_t &texture, RgbaPicture &picture)
{
    std::string why;
    if (!read_picture(path, picture, why)) {
        fprintf(stderr, "Failed to load image: %s with error: %s\n", path, why.c_str());
        return -1;
    }
    upload_texture(picture, texture, GL_LINEAR);
    return 0;
}

int load_texture(const char *path, uint32_t &texture)
{
    RgbaPicture picture;
    return load_picture(path, texture, picture);
}

void bind_untextured(void)
{
    glBindTexture(GL_TEXTURE_2D, tex_white);
}

// More bands than this cost more than the pixels they spare.
static const size_t MAX_OVERLAY_BANDS = 16;

// The longest run of zeros in a row of flags, [gap0, gap1); 0, 0 for none.
static void longest_gap(const uint8_t *flags, int w, int &gap0, int &gap1)
{
    gap0 = 0;
    gap1 = 0;
    int start = 0;
    for (int x = 0; x <= w; x++) {
        if (x < w && flags[x] == 0)
            continue;
        if (x - start > gap1 - gap0) {
            gap0 = start;
            gap1 = x;
        }
        start = x + 1;
    }
}

std::vector<OverlayBand> find_overlay_bands(const uint8_t *rgba, int w, int h)
{
    std::vector<OverlayBand> bands;
    if (w <= 0 || h <= 0)
        return bands;
    // A texel is needed where it or one of its eight neighbours has alpha:
    // the linear filter may reach one texel beyond the picture's own.
    std::vector<uint8_t> across((size_t)w * h, 0), needed((size_t)w * h, 0);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            if (rgba[((size_t)y * w + x) * 4 + 3] != 0)
                for (int n = std::max(x - 1, 0); n <= std::min(x + 1, w - 1); n++)
                    across[(size_t)y * w + n] = 1;
    for (int y = 0; y < h; y++)
        for (int n = std::max(y - 1, 0); n <= std::min(y + 1, h - 1); n++)
            for (int x = 0; x < w; x++)
                needed[(size_t)y * w + x] |= across[(size_t)n * w + x];
    // Rows with the same gap form one group, drawn beside its gap.
    bool any_gap = false;
    int top = 0, gap0 = 0, gap1 = 0;
    longest_gap(&needed[0], w, gap0, gap1);
    for (int y = 1; y <= h; y++) {
        int next0 = 0, next1 = 0;
        if (y < h) {
            longest_gap(&needed[(size_t)y * w], w, next0, next1);
            if (next0 == gap0 && next1 == gap1)
                continue;
        }
        if (gap0 == gap1) {
            bands.push_back(OverlayBand{0, w, top, y});
        } else {
            any_gap = true;
            if (gap0 > 0)
                bands.push_back(OverlayBand{0, gap0, top, y});
            if (gap1 < w)
                bands.push_back(OverlayBand{gap1, w, top, y});
        }
        top = y;
        gap0 = next0;
        gap1 = next1;
    }
    if (!any_gap || bands.size() > MAX_OVERLAY_BANDS)
        bands.clear();
    return bands;
}

bool ground_tiles_opaque(const uint8_t *rgba, int w, int h)
{
    // Only at this size does draw_tile show each tile one texel to a pixel,
    // so that a pixel of a ground tile samples that tile alone.
    if (w != 256 || h != 256)
        return false;
    for (int tile = 1; tile < 32; tile++) {
        int left = (tile % 8) * 32, top = (tile / 8) * 32;
        for (int y = top; y < top + 32; y++)
            for (int x = left; x < left + 32; x++)
                if (rgba[((size_t)y * w + x) * 4 + 3] != 255)
                    return false;
    }
    return true;
}

// What a picture just uploaded holds for the draw shortcuts.
static void find_shortcuts(const uint32_t *texture, const RgbaPicture &picture)
{
    if (texture == &tex_overlay) {
        overlay_bands.texture = tex_overlay;
        overlay_bands.width = picture.w;
        overlay_bands.height = picture.h;
        overlay_bands.bands = find_overlay_bands(picture.rgba.data(), picture.w, picture.h);
    } else if (texture == &tex_tiles) {
        bool opaque = ground_tiles_opaque(picture.rgba.data(), picture.w, picture.h);
        opaque_ground_atlas = opaque ? tex_tiles : 0;
    }
}

// Untextured draws bind this one white texel: with GL_TEXTURE_2D enabled,
// texture 0 leaves the colour as it is on a desktop's GL but draws black in
// a browser's, and white times the colour is the colour on both.
static void make_white_texture(void)
{
    RgbaPicture white;
    white.w = white.h = 1;
    white.rgba.assign(4, 255);
    upload_texture(white, tex_white, GL_NEAREST);
}

// F5 calls this again: each picture goes into the texture name it already
// has, so nothing is generated or deleted after start-up.
int load_textures(void)
{
    // Names of a GL context that is gone (a new video mode may bring a new
    // one) mean nothing in this one: all are made afresh, so that no two
    // pictures can come to share a name.
    if (tex_font != 0 && !glIsTexture(tex_font)) {
        for (const PictureAsset &p : PICTURE_ASSETS)
            *p.texture = 0;
        tex_white = 0;
    }
    // Looked for as the pictures load, so that the play screen blends no
    // more pixels than change (llvmpipe's fill rate bounds the frame). A
    // picture a reload did not reach is drawn the plain way.
    overlay_bands = OverlayBands();
    opaque_ground_atlas = 0;
    int result = 0;
    for (const PictureAsset &p : PICTURE_ASSETS) {
        RgbaPicture picture;
        if (load_picture(asset_path(p.file).c_str(), *p.texture, picture) < 0) {
            result = -1;
            break;
        }
        find_shortcuts(p.texture, picture);
    }
    make_white_texture();
    texture_loads++;
    return result;
}
