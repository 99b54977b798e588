// The first gamepad found at start-up plays like the keyboard: the d-pad and
// the left stick are the walking keys, and the buttons named in settings.txt
// cast, choose (Return), go back (Escape), open the options (o, from the
// title) and step through the book slots. They send the player's own keys.
#pragma once
#include <SDL.h>

// How far the stick must lean (of 32767) before it counts as an arrow.
const int STICK_DEAD_ZONE = 8000;

// Opens the first pad, if there is one and none is open yet. Nothing changes
// without a pad, and a joystick subsystem that will not start is no reason
// to stop the game.
void open_gamepad(void);
// A joystick event turned into the key presses and releases it stands for,
// put on the event queue (the same frame handles them); false for any other
// event.
bool gamepad_event(const SDL_Event &event);
// Forgets which directions the pad holds (a new game of the tests).
void reset_gamepad(void);
