/*
 * Start-up state: the loop running, with the menu on screen.
 */
#include "core/screen_mode.h"

bool running = true;
int32_t screen_mode = MODE_MENU;
