#include "media/sounds.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "core/books.h"
#include "core/file_read.h"
#include "core/session.h"
#include "core/world.h"

bool sound_open;
bool sound_muted;

// Far larger than any sound of ours; a bigger file is not read.
static const size_t MAX_SOUND_BYTES = 16 * 1024 * 1024;

// A missing sound is silence and no news; any other failure says why.
static Mix_Chunk *load_wav(const char *path)
{
    std::vector<unsigned char> bytes;
    int failure = read_whole_file(path, MAX_SOUND_BYTES, bytes);
    if (failure == ENOENT)
        return NULL;
    Mix_Chunk *chunk = NULL;
    std::string why;
    if (failure != 0)
        why = read_failure_text(failure, MAX_SOUND_BYTES);
    else if ((chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), (int)bytes.size()), 1)) == NULL)
        why = Mix_GetError();
    if (chunk == NULL)
        fprintf(stderr, "Failed to load sound: %s with error: %s\n", path, why.c_str());
    return chunk;
}

// Sounds loaded so far, in SOUND_ASSETS' order.
static size_t sounds_loaded;

bool load_next_sound(void)
{
    if (sounds_loaded == sizeof SOUND_ASSETS / sizeof SOUND_ASSETS[0])
        return false;
    const SoundAsset &s = SOUND_ASSETS[sounds_loaded++];
    *s.chunk = load_wav(asset_path(s.file).c_str());
    return true;
}

bool open_mixer(void)
{
    if (Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 1024) == -1) {
        fprintf(stderr, "No sound: %s\n", Mix_GetError());
        return false;
    }
    sound_open = true;
    set_sound_muted(sound_muted);
    return true;
}

void open_sound(void)
{
    if (!open_mixer())
        return;
    while (load_next_sound()) {
    }
}

// Every channel at volume 0 rather than halted: the flame loop goes on
// silently and is heard again, still looping, when the sound comes back.
void set_sound_muted(bool muted)
{
    sound_muted = muted;
    if (sound_open)
        Mix_Volume(-1, muted ? 0 : MIX_MAX_VOLUME);
}

void play_sound(Mix_Chunk *chunk)
{
    if (chunk == NULL)
        return;
    if (Mix_PlayChannel(-1, chunk, 0) == -1)
        fprintf(stderr, "Mix_PlayChannel: %s\n", SDL_GetError());
}

int start_flame_sound(void)
{
    if (snd_flames == NULL)
        return -1;
    int channel = Mix_PlayChannel(-1, snd_flames, -1);
    if (channel == -1)
        fprintf(stderr, "Mix_PlayChannel: %s\n", SDL_GetError());
    return channel;
}

void sound_flame_if_casting(void)
{
    if (input.key_cast && player.slot == SLOT_FIRE && inventory.books[SLOT_FIRE].owned &&
        flame_channel == -1)
        flame_channel = start_flame_sound();
}

void silence_flame(void)
{
    if (flame_channel == -1)
        return;
    Mix_HaltChannel(flame_channel);
    flame_channel = -1;
}
