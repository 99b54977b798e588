// What the browser's build does differently from the desktop's, in one
// place: platform_desktop.cpp is built for the desktop, platform_web.cpp
// for the browser (the web build's CMakeLists picks one).
#pragma once
#include <SDL.h>

// Before anything is read: where the game's files are.
void prepare_platform(void);
// Runs frames until the game ends and returns the process's exit code. The
// desktop sleeps out each 16 ms frame; the browser runs from its animation
// frames, one update at most per animation frame, 16 ms apart on average.
int run_frames(void);
// Whether the process's CPU clock counts CPU time: a browser's counts the
// wall clock, so there --frame-times leaves its CPU column empty.
extern const bool process_cpu_clock;
// Whether start_up leaves the sounds to the frames after the first: the
// browser's decoding of them took longer than all the rest of its start.
extern const bool sounds_after_first_frame;

// Whether the event tells that the player has turned away from the game:
// the window lost the keyboard or was hidden (a browser's tab hidden or
// left). A demo keeps it as SDL 1.2's own such event, which both take.
bool window_focus_lost(const SDL_Event &event);
