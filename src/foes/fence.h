// The animated barrier that only the shield gets through.
#pragma once

void draw_fence(void);
