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
