// Which screen the frame loop runs, and whether it keeps running.
#pragma once
#include <cstdint>

enum ScreenMode : int32_t {
    MODE_MENU = 0,
    MODE_PLAY = 1,
    MODE_INSTRUCTIONS = 2,
};

extern bool running;
extern int32_t screen_mode;
