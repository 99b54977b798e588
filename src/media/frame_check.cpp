#include "media/frame_check.h"

#include <GL/gl.h>
#include <cstdlib>
#include <vector>

#include "core/fnv1a.h"
#include "media/video.h"
#include "media/view.h"

bool plain_drawing_asked(void)
{
    const char *v = getenv("QUARNEL_PLAIN_DRAW");
    return v != NULL && v[0] != '\0' && v[0] != '0';
}

// In fullscreen the window may be only the picture, which SDL centres on
// the screen's black window: the hash is then of the whole screen as shown,
// black around the window, the same as when the window is the screen.
void hash_presented_frame(void)
{
    if (!hash_frames)
        return;
    int w = view.window_w, h = view.window_h;
    int screen_w = w, screen_h = h;
    if (fullscreen && desktop_w >= w && desktop_h >= h) {
        screen_w = desktop_w;
        screen_h = desktop_h;
    }
    // SDL's centring, from the top-left; rows are hashed bottom first.
    int left = (screen_w - w) / 2;
    int bottom = screen_h - (screen_h - h) / 2 - h;
    static std::vector<unsigned char> rgb, black;
    rgb.resize((size_t)w * h * 3);
    black.assign((size_t)screen_w * 3, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    uint64_t hash = FNV1A64_START;
    for (int y = 0; y < screen_h; y++) {
        int row = y - bottom;
        if (row < 0 || row >= h) {
            hash = fnv1a64(black.data(), black.size(), hash);
            continue;
        }
        hash = fnv1a64(black.data(), (size_t)left * 3, hash);
        hash = fnv1a64(&rgb[(size_t)row * w * 3], (size_t)w * 3, hash);
        hash = fnv1a64(black.data(), (size_t)(screen_w - left - w) * 3, hash);
    }
    presented_frame_hash = hash;
}
