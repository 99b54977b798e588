// The screens the frame loop runs.
#pragma once
#include <cstdint>

enum ScreenMode : int32_t {
    MODE_MENU = 0,
    MODE_PLAY = 1,
    MODE_INSTRUCTIONS = 2,
    MODE_OPTIONS = 3,
};
