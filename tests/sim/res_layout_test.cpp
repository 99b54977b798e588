// The committed pictures and sounds follow the layouts the drawing code
// assumes; a picture redrawn at the wrong size would silently misplace cells.
#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include <gtest/gtest.h>

static std::string res_path(const char *name)
{
    return std::string(QUARNEL_SOURCE_DIR) + "/res/" + name;
}

TEST(ResLayout, PicturesHaveTheSizesTheDrawingCodeAssumes)
{
    struct Case {
        const char *name;
        int w, h;
    } cases[] = {
        {"font.png", 128, 128},   {"tiles.png", 256, 256},  {"player.png", 256, 256},
        {"enemy.png", 256, 256},  {"boss1.png", 128, 128},  {"boss2.png", 128, 128},
        {"boss4.png", 128, 128},  {"fence.png", 128, 64},   {"spark.png", 32, 32},
        {"fire.png", 32, 32},     {"oil.png", 32, 32},      {"potion.png", 32, 32},
        {"nullify.png", 64, 64},  {"cursor.png", 32, 32},   {"book.png", 32, 32},
        {"item1.png", 32, 32},    {"item2.png", 32, 32},    {"item3.png", 32, 32},
        {"item4.png", 32, 32},    {"item5.png", 32, 32},    {"win.png", 128, 128},
        {"main.png", 640, 480},   {"instructions.png", 640, 480},
        {"overlay.png", 640, 480},
    };
    for (const Case &c : cases) {
        SDL_Surface *s = IMG_Load(res_path(c.name).c_str());
        ASSERT_NE(s, nullptr) << c.name << ": " << IMG_GetError();
        EXPECT_EQ(s->w, c.w) << c.name;
        EXPECT_EQ(s->h, c.h) << c.name;
        EXPECT_EQ(s->format->BytesPerPixel, 4) << c.name << " keeps its alpha channel";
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
    SDL_Surface *s = IMG_Load(res_path("overlay.png").c_str());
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
    SDL_Surface *s = IMG_Load(res_path("font.png").c_str());
    ASSERT_NE(s, nullptr);
    SDL_LockSurface(s);
    for (int g = 0; g < 37; g++) {
        int cx = (g % 16) * 8, cy = (g / 16) * 8;
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 8; x++) {
                Uint8 p[4];
                rgba_at(s, cx + x, cy + y, p);
                if (p[3] != 255 || p[0] != 255)
                    continue;
                ASSERT_EQ(p[1] + p[2], 2 * 255) << "glyph " << g << " stroke at " << x << "," << y;
                const int side[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
                for (const auto &d : side) {
                    int nx = x + d[0], ny = y + d[1];
                    if (nx < 0 || ny < 0 || nx > 7 || ny > 7)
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
    const char *names[] = {"snd_potion.wav", "snd_hurt_spark.wav", "snd_flames.wav",
                           "snd_boss_die.wav", "snd_menu_blip.wav", "snd_book.wav"};
    for (const char *name : names) {
        SDL_AudioSpec spec;
        Uint8 *buf = nullptr;
        Uint32 len = 0;
        ASSERT_NE(SDL_LoadWAV(res_path(name).c_str(), &spec, &buf, &len), nullptr) << name;
        EXPECT_EQ(spec.freq, 44100) << name;
        EXPECT_EQ(spec.format, AUDIO_S16LSB) << name;
        EXPECT_GT(len, 0u) << name;
        SDL_FreeWAV(buf);
    }
}
