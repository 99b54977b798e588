// The screens the frame loop runs.
#pragma once
#include <cstdint>

enum ScreenMode : int32_t {
    MODE_MENU = 0,
    MODE_PLAY = 1,
    MODE_INSTRUCTIONS = 2,
    MODE_OPTIONS = 3,
    // Play stopped by the pause key or a lost focus: nothing advances.
    MODE_PAUSED = 4,
    // The beat after a death: the last play frame, dimmed, before the title.
    MODE_FALLEN = 5,
};

// About a second and a half, long enough for a key pressed in panic at the
// death to fall on nothing.
const int32_t FALLEN_FRAMES = 90;
