// The instructions screen: one picture, Escape goes back to the menu.
#pragma once

void instructions_update(void);
int instructions_draw(void);
