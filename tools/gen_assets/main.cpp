// gen_assets: draws every picture and synthesises every sound of the game.
//
//   gen_assets OUT_DIR     write all files into OUT_DIR (we use res/)
//   gen_assets --list      print the tile values and their names
//
// Everything is computed from code: shapes, ramps of our own palette, noise from
// a fixed-seed hash, so running it twice writes the same bytes. Before writing,
// the layouts the game relies on are checked (checks.cpp) and the tool fails
// loudly instead of shipping a picture the game would draw wrongly.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "assets.h"
#include "png_write.h"
#include "wav_write.h"

static std::vector<Picture> make_pictures(void)
{
    std::vector<Picture> pictures = {
        {"font.png", make_font()},       {"tiles.png", make_tiles()},
        {"player.png", make_player()},   {"enemy.png", make_enemy()},
        {"boss1.png", make_boss1()},     {"boss2.png", make_boss2()},
        {"boss4.png", make_boss4()},     {"fence.png", make_fence()},
        {"spark.png", make_spark()},     {"fire.png", make_fire()},
        {"oil.png", make_oil()},         {"potion.png", make_potion()},
        {"nullify.png", make_nullify()}, {"cursor.png", make_cursor()},
        {"book.png", make_book()},       {"win.png", make_win()},
        {"main.png", make_main()},       {"instructions.png", make_instructions()},
        {"overlay.png", make_overlay()},
    };
    for (int i = 0; i < 5; ++i)
        pictures.push_back({"item" + std::to_string(i + 1) + ".png", make_item(i)});
    return pictures;
}

static std::vector<Sound> make_sounds(void)
{
    return {
        {"snd_potion.wav", snd_potion(), false},  {"snd_hurt_spark.wav", snd_hurt(), false},
        {"snd_flames.wav", snd_flames(), true},   {"snd_boss_die.wav", snd_boss_die(), false},
        {"snd_menu_blip.wav", snd_blip(), false}, {"snd_book.wav", snd_book(), false},
    };
}

static bool write_all(const std::string &dir, const std::vector<Picture> &pictures,
                      const std::vector<Sound> &sounds)
{
    for (const Picture &p : pictures) {
        std::vector<uint8_t> b = p.img.bytes();
        if (!png_write::write_rgba(dir + p.name, p.img.w, p.img.h, b.data())) {
            std::fprintf(stderr, "gen_assets: cannot write %s%s\n", dir.c_str(), p.name.c_str());
            return false;
        }
    }
    for (const Sound &s : sounds) {
        if (!wav_write::write_mono16(dir + s.name, s.wave, kRate)) {
            std::fprintf(stderr, "gen_assets: cannot write %s%s\n", dir.c_str(), s.name.c_str());
            return false;
        }
    }
    return true;
}

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        print_tile_list();
        return 0;
    }
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: %s OUT_DIR | --list\n", argv[0]);
        return 2;
    }
    std::string dir = argv[1];
    if (!dir.empty() && dir.back() != '/')
        dir += '/';

    std::vector<Picture> pictures = make_pictures();
    std::vector<Sound> sounds = make_sounds();
    if (!check_outputs(pictures, sounds))
        return 1;
    if (!write_all(dir, pictures, sounds))
        return 1;
    std::printf("gen_assets: wrote %zu pictures and %zu sounds to %s\n", pictures.size(),
                sounds.size(), dir.c_str());
    return 0;
}
