#include "media/rgba_picture.h"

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

// Converted with the picture's alpha copied, not blended.
static bool copy_rgba(SDL_Surface *loaded, RgbaPicture &picture)
{
    SDL_Surface *layout = make_rgba_surface(1, 1);
    if (layout == NULL)
        return false;
    SDL_Surface *image = SDL_ConvertSurface(loaded, layout->format, SDL_SRCALPHA);
    SDL_FreeSurface(layout);
    if (image == NULL)
        return false;
    picture.w = image->w;
    picture.h = image->h;
    picture.rgba.resize((size_t)image->w * image->h * 4);
    SDL_LockSurface(image);
    for (int y = 0; y < image->h; y++)
        memcpy(&picture.rgba[(size_t)y * image->w * 4],
               (const uint8_t *)image->pixels + (size_t)y * image->pitch, (size_t)image->w * 4);
    SDL_UnlockSurface(image);
    SDL_FreeSurface(image);
    return true;
}

bool decode_rgba_picture(const std::vector<unsigned char> &bytes, RgbaPicture &picture,
                         std::string &why)
{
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
