// The title menu: a turning ring of four books.
#pragma once
#include <cstdint>

extern float menu_angle;
extern float menu_target;
extern int32_t menu_selection;
extern bool menu_left_latch;
extern bool menu_right_latch;

int menu_update(void);
int menu_draw(void);
