#include "media/frame_check.h"

#include <GL/gl.h>
#include <cstdlib>
#include <vector>

#include "core/fnv1a.h"
#include "media/view.h"

static bool plain_asked(void)
{
    const char *v = getenv("QUARNEL_PLAIN_DRAW");
    return v != NULL && v[0] != '\0' && v[0] != '0';
}

bool plain_drawing = plain_asked();
bool hash_frames;
uint64_t presented_frame_hash;

void hash_presented_frame(void)
{
    if (!hash_frames)
        return;
    static std::vector<unsigned char> rgb;
    rgb.resize((size_t)view.window_w * view.window_h * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, view.window_w, view.window_h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    presented_frame_hash = fnv1a64(rgb.data(), rgb.size());
}
