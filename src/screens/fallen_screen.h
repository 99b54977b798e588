// The beat after a death: the last play frame stays, dimmed, with one line,
// before the title. The world is already what the death left.
#pragma once

void fallen_update(void);
int fallen_draw(void);
