/*
 * Decodes the game's PNG pictures and uploads each as an OpenGL texture, leaving its name in a
 * global that other code can bind. A table pairs each path with the address of its global, and
 * load_textures walks it, handing each row to load_texture. The video mode has to be set first,
 * because both the conversion to display format and the GL calls depend on it; start_up runs
 * init_video before this.
 */
#include "app/textures.h"

#include <SDL.h>
#include <SDL_image.h>
#include <GL/gl.h>
#include <cstdio>

uint32_t tex_fence, tex_win, tex_spark, tex_boss1, tex_boss2, tex_boss4;
uint32_t tex_potion, tex_oil, tex_nullify, tex_instructions, tex_book;
uint32_t tex_main, tex_font, tex_fire, tex_player, tex_enemy, tex_cursor;
uint32_t tex_overlay, tex_tiles;
uint32_t tex_items[ITEM_COUNT];

#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif
#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif
#ifndef GL_BGR
#define GL_BGR 0x80E0
#endif

int load_texture(const char *path, uint32_t &texture)
{
    SDL_Surface *loaded = IMG_Load(path);
    if (loaded == NULL) {
        fprintf(stderr, "Failed to load image: %s with error: %s\n", path, SDL_GetError());
        return -1;
    }
    // Gives every picture one 32-bit layout with alpha, whatever the PNG held, so a palette or
    // greyscale file needs no upload path of its own.
    SDL_Surface *image = SDL_DisplayFormatAlpha(loaded);
    if (image == NULL) {
        fprintf(stderr, "Failed to convert image %s to display format\n", path);
        SDL_FreeSurface(loaded);
        return -1;
    }
    SDL_FreeSurface(loaded);

    GLuint name = 0;
    glGenTextures(1, &name);
    // A file that cannot be read or converted has returned before this, so the caller's variable
    // still holds its former name.
    texture = name;
    glBindTexture(GL_TEXTURE_2D, name);
    // Only level 0 is uploaded below. GL's default minifying filter expects mipmaps, and without
    // them the texture would be incomplete and not be sampled.
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Linear filtering at a border would otherwise blend in texels from the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    int bytes = image->format->BytesPerPixel;
    if (bytes == 4) {
        // A 32-bit ARGB pixel lies in little-endian memory as blue, green, red, alpha, hence
        // GL_BGRA.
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

struct TextureFile {
    const char *path;
    // Points at the global itself, so a reload changes what the drawing code binds next.
    uint32_t *texture;
};

static const TextureFile TEXTURE_FILES[] = {
    {"res/fence.png", &tex_fence},
    {"res/win.png", &tex_win},
    {"res/spark.png", &tex_spark},
    {"res/boss1.png", &tex_boss1},
    {"res/boss2.png", &tex_boss2},
    {"res/boss4.png", &tex_boss4},
    {"res/potion.png", &tex_potion},
    {"res/oil.png", &tex_oil},
    {"res/nullify.png", &tex_nullify},
    {"res/instructions.png", &tex_instructions},
    {"res/book.png", &tex_book},
    {"res/main.png", &tex_main},
    {"res/font.png", &tex_font},
    {"res/fire.png", &tex_fire},
    {"res/player.png", &tex_player},
    {"res/enemy.png", &tex_enemy},
    {"res/cursor.png", &tex_cursor},
    {"res/overlay.png", &tex_overlay},
    {"res/tiles.png", &tex_tiles},
    {"res/item1.png", &tex_items[0]},
    {"res/item2.png", &tex_items[1]},
    {"res/item3.png", &tex_items[2]},
    {"res/item4.png", &tex_items[3]},
    {"res/item5.png", &tex_items[4]},
};

// F5 calls this again. The names it replaces are not deleted: pickups on the
// floor hold copies of the book textures and must keep drawing.
int load_textures(void)
{
    // Stops at the first failure: rows before it already have new textures, rows after it keep
    // what they had.
    for (const TextureFile &f : TEXTURE_FILES) {
        if (load_texture(f.path, *f.texture) < 0)
            return -1;
    }
    return 0;
}
