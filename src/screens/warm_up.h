// llvmpipe builds the machine code for each new way of drawing the first time
// it is used, which made the first frame of play several times slower than
// the rest. The title menu, which has time to spare, draws one kind of the
// play screen's drawing a frame until every kind has been built.
#pragma once

// Call from the menu's draw, right after its clear: draws the next kind not
// yet built in this GL context, then clears it away. The first menu frame
// of a context draws nothing extra, so start-up costs what it did; with
// plain drawing (media/frame_check.h) nothing is drawn.
void warm_up_next_kind(void);
// Whether every kind has been drawn in this GL context (or none will be).
bool warm_up_finished(void);
