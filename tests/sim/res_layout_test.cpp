// The committed pictures and sounds follow the layouts the drawing code
// assumes; a picture redrawn at the wrong size would silently misplace cells.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "media/asset_manifest.h"

static std::string res_path(const char *name)
{
    return std::string(QUARNEL_SOURCE_DIR) + "/" + asset_path(name);
}

static const PictureAsset &picture_of(const uint32_t *texture)
{
    for (const PictureAsset &a : PICTURE_ASSETS)
        if (a.texture == texture)
            return a;
    abort();
}

TEST(ResLayout, PicturesHaveTheSizesTheDrawingCodeAssumes)
{
    for (const PictureAsset &a : PICTURE_ASSETS) {
        SCOPED_TRACE(a.file);
        SDL_Surface *s = IMG_Load(res_path(a.file).c_str());
        ASSERT_NE(s, nullptr) << IMG_GetError();
        EXPECT_EQ(s->w, a.width);
        EXPECT_EQ(s->h, a.height);
        EXPECT_EQ(s->w % a.columns, 0) << "cells of whole pixels";
        EXPECT_EQ(s->h % a.rows, 0) << "cells of whole pixels";
        EXPECT_EQ(s->format->BytesPerPixel, 4) << "keeps its alpha channel";
        SDL_FreeSurface(s);
    }
}

static Uint8 alpha_at(SDL_Surface *s, int x, int y)
{
    Uint32 p = ((Uint32 *)s->pixels)[y * (s->pitch / 4) + x];
    Uint8 r, g, b, a;
    SDL_GetRGBA(p, s->format, &r, &g, &b, &a);
    return a;
}

// The overlay lets the room show through and covers the status strip.
TEST(ResLayout, OverlayIsClearOverTheRoomAndSolidOverTheStrip)
{
    SDL_Surface *s = IMG_Load(res_path(picture_of(&tex_overlay).file).c_str());
    ASSERT_NE(s, nullptr);
    SDL_LockSurface(s);
    for (int y = 4; y < 412; y += 7)
        for (int x = 4; x < 636; x += 7)
            ASSERT_EQ(alpha_at(s, x, y), 0) << x << "," << y;
    EXPECT_EQ(alpha_at(s, 100, 450), 255);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
}

static void rgba_at(SDL_Surface *s, int x, int y, Uint8 *rgba)
{
    Uint32 p = ((Uint32 *)s->pixels)[y * (s->pitch / 4) + x];
    SDL_GetRGBA(p, s->format, &rgba[0], &rgba[1], &rgba[2], &rgba[3]);
}

// Text is tinted by its colour (red damage figures over any floor), so every
// stroke of the 37 glyphs is white and has a dark ring on each side within
// its own cell: no stroke meets the floor directly. Strokes on a cell's edge
// have their ring in no other cell, because the next cell is another glyph.
TEST(ResLayout, FontStrokesAreWhiteAndRingedInsideTheirCells)
{
    const PictureAsset &font = picture_of(&tex_font);
    const int cell = font.width / font.columns;
    SDL_Surface *s = IMG_Load(res_path(font.file).c_str());
    ASSERT_NE(s, nullptr);
    SDL_LockSurface(s);
    for (int g = 0; g < 37; g++) {
        int cx = (g % font.columns) * cell, cy = (g / font.columns) * cell;
        for (int y = 0; y < cell; y++)
            for (int x = 0; x < cell; x++) {
                Uint8 p[4];
                rgba_at(s, cx + x, cy + y, p);
                if (p[3] != 255 || p[0] != 255)
                    continue;
                ASSERT_EQ(p[1] + p[2], 2 * 255) << "glyph " << g << " stroke at " << x << "," << y;
                const int side[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
                for (const auto &d : side) {
                    int nx = x + d[0], ny = y + d[1];
                    if (nx < 0 || ny < 0 || nx >= cell || ny >= cell)
                        continue;
                    Uint8 n[4];
                    rgba_at(s, cx + nx, cy + ny, n);
                    bool stroke = n[3] == 255 && n[0] == 255;
                    bool ring = n[3] >= 128 && n[0] < 64 && n[1] < 64 && n[2] < 64;
                    EXPECT_TRUE(stroke || ring)
                        << "glyph " << g << ": the stroke at " << x << "," << y
                        << " meets the floor at " << nx << "," << ny;
                }
            }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
}

TEST(ResLayout, SoundsAre16Bit44kHz)
{
    for (const SoundAsset &a : SOUND_ASSETS) {
        SCOPED_TRACE(a.file);
        SDL_AudioSpec spec;
        Uint8 *buf = nullptr;
        Uint32 len = 0;
        ASSERT_NE(SDL_LoadWAV(res_path(a.file).c_str(), &spec, &buf, &len), nullptr);
        EXPECT_EQ(spec.freq, 44100);
        EXPECT_EQ(spec.format, AUDIO_S16LSB);
        EXPECT_GT(len, 0u);
        SDL_FreeWAV(buf);
    }
}
