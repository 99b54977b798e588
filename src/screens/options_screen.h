// The options screen, reached with o from the title (or the pad's options
// button): the play keys, the game speed, the assists, the sound, the scale
// and fullscreen, all with keys or all with the pad. The rows are walked
// with up and down, changed with left, right or Return; Escape goes back.
#pragma once
#include <cstdint>
#include <string>

// What a key did: whether the options kept in settings.txt changed, and the
// desktop key (m, F9, F10, F11) to run as if pressed, or 0.
struct OptionsOutcome {
    bool changed;
    int32_t desktop_key;
};

void open_options(void);
// Whether the screen waits for a key to give a play action.
bool options_wait_for_key(void);
// Every key pressed while the screen is shown.
OptionsOutcome options_key_pressed(int32_t key);
int options_draw(void);
// The play keys' names as the font can show them ("left", "z", "key 91").
std::string key_label(int32_t key);
