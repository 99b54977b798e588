// gen_assets: draws every picture and synthesises every sound of the game.
//
//   gen_assets OUT_DIR     write all files into OUT_DIR (we use res/)
//   gen_assets --list      print the tile values and their names
//
// Everything is computed from code: shapes, ramps of our own palette, noise from
// a fixed-seed hash, so running it twice writes the same bytes. Before writing,
// the layouts the game relies on are checked (checks.cpp) and the tool fails
// loudly instead of shipping a picture the game would draw wrongly.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "assets.h"
#include "media/asset_manifest.h"
#include "png_write.h"
#include "wav_write.h"

// What draws each picture and sound of the manifest (media/asset_manifest.h),
// found by its handle: the manifest names the files, their sizes and the
// order; these name only the code that makes them.
struct PictureMaker {
    const uint32_t *texture;
    Img (*make)(void);
};

static const PictureMaker PICTURE_MAKERS[] = {
    {&tex_font, make_font},
    {&tex_tiles, make_tiles},
    {&tex_player, make_player},
    {&tex_enemy, make_enemy},
    {&tex_boss1, make_boss1},
    {&tex_boss2, make_boss2},
    {&tex_boss4, make_boss4},
    {&tex_fence, make_fence},
    {&tex_spark, make_spark},
    {&tex_fire, make_fire},
    {&tex_oil, make_oil},
    {&tex_potion, make_potion},
    {&tex_nullify, make_nullify},
    {&tex_cursor, make_cursor},
    {&tex_book, make_book},
    {&tex_win, make_win},
    {&tex_main, make_main},
    {&tex_instructions, make_instructions},
    {&tex_overlay, make_overlay},
    {&tex_items[SLOT_FIRE], [] { return make_item(SLOT_FIRE); }},
    {&tex_items[SLOT_SECOND_BOOK], [] { return make_item(SLOT_SECOND_BOOK); }},
    {&tex_items[SLOT_OIL], [] { return make_item(SLOT_OIL); }},
    {&tex_items[SLOT_SHIELD], [] { return make_item(SLOT_SHIELD); }},
    {&tex_items[SLOT_FIFTH_BOOK], [] { return make_item(SLOT_FIFTH_BOOK); }},
};

struct SoundMaker {
    Mix_Chunk *const *chunk;
    Wave (*make)(void);
};

static const SoundMaker SOUND_MAKERS[] = {
    {&snd_potion, make_potion_sound},  {&snd_hurt_spark, make_hurt_sound},
    {&snd_flames, make_flames_sound},  {&snd_boss_die, make_boss_die_sound},
    {&snd_menu_blip, make_blip_sound}, {&snd_book, make_book_sound},
};

static bool make_pictures(std::vector<Picture> &pictures)
{
    static_assert(std::size(PICTURE_MAKERS) == std::size(PICTURE_ASSETS),
                  "a picture of the manifest has no maker, or a maker no picture");
    for (const PictureAsset &a : PICTURE_ASSETS) {
        const PictureMaker *m =
            std::find_if(std::begin(PICTURE_MAKERS), std::end(PICTURE_MAKERS),
                         [&](const PictureMaker &k) { return k.texture == a.texture; });
        if (m == std::end(PICTURE_MAKERS)) {
            std::fprintf(stderr, "gen_assets: nothing draws %s\n", a.file);
            return false;
        }
        pictures.push_back({a.file, m->make()});
    }
    return true;
}

static bool make_sounds(std::vector<Sound> &sounds)
{
    static_assert(std::size(SOUND_MAKERS) == std::size(SOUND_ASSETS),
                  "a sound of the manifest has no maker, or a maker no sound");
    for (const SoundAsset &a : SOUND_ASSETS) {
        const SoundMaker *m = std::find_if(std::begin(SOUND_MAKERS), std::end(SOUND_MAKERS),
                                           [&](const SoundMaker &k) { return k.chunk == a.chunk; });
        if (m == std::end(SOUND_MAKERS)) {
            std::fprintf(stderr, "gen_assets: nothing makes %s\n", a.file);
            return false;
        }
        sounds.push_back({a.file, m->make(), a.loops});
    }
    return true;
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

    std::vector<Picture> pictures;
    std::vector<Sound> sounds;
    if (!make_pictures(pictures) || !make_sounds(sounds) || !check_outputs(pictures, sounds))
        return 1;
    if (!write_all(dir, pictures, sounds))
        return 1;
    std::printf("gen_assets: wrote %zu pictures and %zu sounds to %s\n", pictures.size(),
                sounds.size(), dir.c_str());
    return 0;
}
