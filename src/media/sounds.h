// The six sound effects and the looping flame.
#pragma once
#include <SDL_mixer.h>

extern Mix_Chunk *snd_potion, *snd_hurt_spark, *snd_flames;
extern Mix_Chunk *snd_boss_die, *snd_menu_blip, *snd_book;

// True once the mixer has a device; false when the game plays silent.
extern bool sound_open;
extern bool sound_muted;

// Opens the audio device and loads the sounds. Without a usable device it
// says so in one line and leaves every chunk null: the game plays silent.
void open_sound(void);
void load_sounds(void);
// Silences every channel, the flame loop too, or gives the sound back.
void set_sound_muted(bool muted);
void play_sound(Mix_Chunk *chunk);
int start_flame_sound(void);
