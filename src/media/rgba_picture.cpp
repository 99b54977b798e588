#include "media/rgba_picture.h"

#include "media/png_chunks.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstring>

// R, G, B and A in that order in memory, whatever the byte order.
static SDL_Surface *make_rgba_surface(int w, int h)
{
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xff000000, 0x00ff0000, 0x0000ff00,
                                0x000000ff);
#else
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x000000ff, 0x0000ff00, 0x00ff0000,
                                0xff000000);
#endif
}

// Whether the surface's pixels already lie as R, G, B, A bytes, as a PNG
// with alpha decodes: then they are taken as they are, with no conversion.
static bool is_rgba(const SDL_Surface *s, const SDL_PixelFormat *rgba)
{
    const SDL_PixelFormat *f = s->format;
    return f->BitsPerPixel == 32 && f->Rmask == rgba->Rmask && f->Gmask == rgba->Gmask &&
           f->Bmask == rgba->Bmask && f->Amask == rgba->Amask;
}

// The rows, without their padding, appended one by one (no clearing first:
// a fresh picture's memory costs the first touch of every page).
static void take_rows(SDL_Surface *image, RgbaPicture &picture)
{
    picture.w = image->w;
    picture.h = image->h;
    size_t row = (size_t)image->w * 4;
    picture.rgba.clear();
    picture.rgba.reserve(row * image->h);
    SDL_LockSurface(image);
    for (int y = 0; y < image->h; y++) {
        const uint8_t *from = (const uint8_t *)image->pixels + (size_t)y * image->pitch;
        picture.rgba.insert(picture.rgba.end(), from, from + row);
    }
    SDL_UnlockSurface(image);
}

// Converted, where it must be, with the picture's alpha copied, not blended.
static bool copy_rgba(SDL_Surface *loaded, RgbaPicture &picture)
{
    SDL_Surface *layout = make_rgba_surface(1, 1);
    if (layout == NULL)
        return false;
    if (is_rgba(loaded, layout->format)) {
        SDL_FreeSurface(layout);
        take_rows(loaded, picture);
        return true;
    }
    SDL_Surface *image = SDL_ConvertSurface(loaded, layout->format, SDL_SRCALPHA);
    SDL_FreeSurface(layout);
    if (image == NULL)
        return false;
    take_rows(image, picture);
    SDL_FreeSurface(image);
    return true;
}

bool decode_rgba_picture(const std::vector<unsigned char> &bytes, RgbaPicture &picture,
                         std::string &why)
{
    if (!png_chunks_intact(bytes, why))
        return false;
    SDL_Surface *loaded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), (int)bytes.size()), 1);
    if (loaded == NULL) {
        why = SDL_GetError();
        return false;
    }
    bool copied = copy_rgba(loaded, picture);
    SDL_FreeSurface(loaded);
    if (!copied)
        why = "cannot convert it to RGBA";
    return copied;
}
