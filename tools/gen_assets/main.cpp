// gen_assets: draws every picture and synthesises every sound of the game.
//
//   gen_assets OUT_DIR     write all files into OUT_DIR (we use res/)
//   gen_assets --list      print the tile values and their names
//   gen_assets --icons DIR write the game's icon at every size into DIR (we
//                          use packaging/icons/)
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

// The families of pictures (assets.h); each row pairs a handle of the
// manifest with what draws it. The sounds are paired here.
static const PictureMaker *const PICTURE_FAMILIES[] = {
    TEXT_PICTURES,   TILE_PICTURES, SPRITE_PICTURES, BOSS_PICTURES,
    EFFECT_PICTURES, BOOK_PICTURES, TITLE_PICTURES,  SCREEN_PICTURES,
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

static const PictureMaker *find_picture_maker(const uint32_t *texture, size_t &makers)
{
    const PictureMaker *found = nullptr;
    makers = 0;
    for (const PictureMaker *m : PICTURE_FAMILIES) {
        for (; m->texture != nullptr; m++, makers++)
            if (m->texture == texture)
                found = m;
    }
    return found;
}

static bool make_pictures(std::vector<Picture> &pictures)
{
    size_t makers = 0;
    for (const PictureAsset &a : PICTURE_ASSETS) {
        const PictureMaker *m = find_picture_maker(a.texture, makers);
        if (m == nullptr) {
            std::fprintf(stderr, "gen_assets: nothing draws %s\n", a.file);
            return false;
        }
        pictures.push_back({a.file, m->make()});
    }
    if (makers != std::size(PICTURE_ASSETS)) {
        std::fprintf(stderr, "gen_assets: %zu pictures are drawn, the manifest names %zu\n", makers,
                     std::size(PICTURE_ASSETS));
        return false;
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
    bool icons = argc == 3 && std::strcmp(argv[1], "--icons") == 0;
    if ((argc != 2 && !icons) || argv[argc - 1][0] == '-') {
        std::fprintf(stderr, "usage: %s OUT_DIR | --list | --icons DIR\n", argv[0]);
        return 2;
    }
    std::string dir = argv[argc - 1];
    if (!dir.empty() && dir.back() != '/')
        dir += '/';

    if (icons) {
        std::vector<Picture> sizes = make_icons();
        if (!write_all(dir, sizes, {}))
            return 1;
        std::printf("gen_assets: wrote %zu icons to %s\n", sizes.size(), dir.c_str());
        return 0;
    }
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
