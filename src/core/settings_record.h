// The player's settings as settings.txt holds them (app/settings reads and
// writes the file). The start-up values are the defaults.
#pragma once
#include "core/play_options.h"

// Gamepad buttons, numbered as SDL counts them; the usual layout of pads
// under Linux: A, Start, Back, the shoulders.
struct PadButtons {
    int cast = 0;       // z
    int start = 7;      // Return
    int back = 6;       // Escape
    int prev_book = 4;  // the book slot before the selected one
    int next_book = 5;  // the book slot after it
    int options = 3;    // o: the options screen, from the title
};

struct Settings {
    int scale = 0;  // 0: auto
    bool fullscreen = false;
    bool mute = false;
    PadButtons pad;
    // The options in force: settings.txt's, or a played demo's.
    PlayOptions play;
};
