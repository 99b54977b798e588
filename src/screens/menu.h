// The title menu: a turning ring of four books.
#pragma once
#include <cstdint>

int menu_update(void);
int menu_draw(void);
