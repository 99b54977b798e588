#include "media/textures.h"

#include <SDL.h>
#include <SDL_image.h>
#include <GL/gl.h>
#include <algorithm>
#include <cstdio>
#include <string>

#include "core/file_read.h"

OverlayBands overlay_bands;
uint32_t opaque_ground_atlas;
int texture_loads;

#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif
#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif
#ifndef GL_BGR
#define GL_BGR 0x80E0
#endif

// Far larger than any picture of ours; a bigger file is not read.
static const size_t MAX_PICTURE_BYTES = 16 * 1024 * 1024;

// The picture at path decoded, or NULL with the reason in why.
static SDL_Surface *read_picture(const char *path, std::string &why)
{
    std::vector<unsigned char> bytes;
    int failure = read_whole_file(path, MAX_PICTURE_BYTES, bytes);
    if (failure != 0) {
        why = read_failure_text(failure, MAX_PICTURE_BYTES);
        return NULL;
    }
    SDL_Surface *picture = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), (int)bytes.size()), 1);
    if (picture == NULL)
        why = SDL_GetError();
    return picture;
}

int load_texture(const char *path, uint32_t &texture)
{
    std::string why;
    SDL_Surface *loaded = read_picture(path, why);
    if (loaded == NULL) {
        fprintf(stderr, "Failed to load image: %s with error: %s\n", path, why.c_str());
        return -1;
    }
    SDL_Surface *image = SDL_DisplayFormatAlpha(loaded);
    if (image == NULL) {
        fprintf(stderr, "Failed to convert image %s to display format\n", path);
        SDL_FreeSurface(loaded);
        return -1;
    }
    SDL_FreeSurface(loaded);

    // F5 uploads into the name already in use: copies of it (pickups hold
    // the book pictures') stay valid, and no texture is left behind.
    GLuint name = texture;
    if (name == 0 || !glIsTexture(name)) {
        glGenTextures(1, &name);
        texture = name;
    }
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    int bytes = image->format->BytesPerPixel;
    if (bytes == 4) {
        glTexImage2D(GL_TEXTURE_2D, 0, 4, image->w, image->h, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                     image->pixels);
    } else if (bytes == 3) {
        glTexImage2D(GL_TEXTURE_2D, 0, 3, image->w, image->h, 0, GL_BGR, GL_UNSIGNED_BYTE,
                     image->pixels);
    } else {
        fprintf(stderr, "Image format not supported for %s.\n", path);
        SDL_FreeSurface(image);
        return -1;
    }
    SDL_FreeSurface(image);
    return 0;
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

// A loaded texture's texels as RGBA, rows from the top.
static std::vector<uint8_t> read_texture(uint32_t texture, int &w, int &h)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    std::vector<uint8_t> rgba((size_t)w * h * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

// What load_textures found in the overlay and the tile atlas, for the
// names they hold now.
static void find_shortcuts(void)
{
    overlay_bands = OverlayBands();
    opaque_ground_atlas = 0;
    int w = 0, h = 0;
    if (tex_overlay != 0) {
        std::vector<uint8_t> rgba = read_texture(tex_overlay, w, h);
        overlay_bands.texture = tex_overlay;
        overlay_bands.width = w;
        overlay_bands.height = h;
        overlay_bands.bands = find_overlay_bands(rgba.data(), w, h);
    }
    if (tex_tiles != 0) {
        std::vector<uint8_t> rgba = read_texture(tex_tiles, w, h);
        opaque_ground_atlas = ground_tiles_opaque(rgba.data(), w, h) ? tex_tiles : 0;
    }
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
    }
    int result = 0;
    for (const PictureAsset &p : PICTURE_ASSETS) {
        if (load_texture(asset_path(p.file).c_str(), *p.texture) < 0) {
            result = -1;
            break;
        }
    }
    // Looked for here, so that the play screen blends no more pixels than
    // change (llvmpipe's fill rate bounds the frame). A reload that stopped
    // halfway may have replaced either picture: look again all the same.
    find_shortcuts();
    texture_loads++;
    return result;
}
