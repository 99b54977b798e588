// The browser's GL emulation has no attribute stack. Only the enlarged
// picture and the bars around it (media/view.cpp) use it, and in a browser
// the game always draws at scale 1 on a canvas of its own size, which the
// page enlarges: these are never reached there.
#include <GL/gl.h>

extern "C" {
void glPushAttrib(GLbitfield) {}
void glPopAttrib(void) {}
}
