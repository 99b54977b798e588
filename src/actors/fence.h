// The animated barrier that only the shield gets through.
#pragma once

void draw_fence(void);
// Advances the picture's clock, as every draw of the fence does (after
// choosing the picture).
void animate_fence(void);

// Which of the fence's two pictures shows after anim_time seconds of drawing.
bool fence_shows_top_half(float anim_time);
