// The title menu: a turning ring of four books.
#pragma once
#include <cstdint>

extern float menu_angle;
extern float menu_target;
extern int32_t menu_selection;
extern bool menu_left_latch;
extern bool menu_right_latch;

// The ring at rest with "start game" on top, as at start-up.
void reset_menu(void);
int menu_update(void);
int menu_draw(void);
