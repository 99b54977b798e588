// The six sound effects and the looping flame.
#pragma once
#include <SDL_mixer.h>

#include "media/asset_manifest.h"  // the snd_ handles

// True once the mixer has a device; false when the game plays silent.
extern bool sound_open;
extern bool sound_muted;

// Opens the audio device and loads the sounds. Without a usable device it
// says so in one line and leaves every chunk null: the game plays silent.
void open_sound(void);
// The same in steps: the device (false without one, as above), then one
// sound a call (false once every sound has been loaded; a sound that fails
// to load stays null and never plays).
bool open_mixer(void);
bool load_next_sound(void);
// Silences every channel, the flame loop too, or gives the sound back.
void set_sound_muted(bool muted);
void play_sound(Mix_Chunk *chunk);
int start_flame_sound(void);
// The flame loop sounds while the fire book is cast: started when the cast
// key is held with its slot selected and the book owned (unless it already
// sounds), halted by silence_flame.
void sound_flame_if_casting(void);
void silence_flame(void);
