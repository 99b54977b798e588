// The six sound effects and the looping flame.
#pragma once
#include <SDL_mixer.h>

extern Mix_Chunk *snd_potion, *snd_hurt_spark, *snd_flames;
extern Mix_Chunk *snd_boss_die, *snd_menu_blip, *snd_book;
extern int flame_channel;

void load_sounds(void);
void play_sound(Mix_Chunk *chunk);
int start_flame_sound(void);
