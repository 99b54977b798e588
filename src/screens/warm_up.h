// The play screen's first frame used to cost several times a later one:
// llvmpipe compiles a shader for each kind of drawing the first time it
// sees it. The title menu idles meanwhile, so it draws each kind once, a
// few pixels large, one kind a frame, and clears them before its own
// picture: the compiling is done before play begins, and no pixel of the
// menu changes.
#pragma once

// Called by the menu's draw right after begin_frame: draws and clears the
// next kind, if any is left. Not in the first menu frame (start-up ends
// with it) nor when drawing the plain way.
// A new GL context starts again.
void warm_up_next_kind(void);
