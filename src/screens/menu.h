// The title menu: a turning ring of four books.
#pragma once
#include <cstdint>

int menu_update(void);
int menu_draw(void);

// The question before a new game over a save is answered no.
void cancel_new_game_question(void);
