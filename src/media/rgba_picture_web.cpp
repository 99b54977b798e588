// The browser's build decodes with the image decoder its toolchain links in
// (-sSTB_IMAGE=1): straight to RGBA bytes, with no trip through a canvas,
// whose premultiplied alpha would change the half-transparent texels.
#include "media/rgba_picture.h"

#include <cstdlib>
#include <cstring>

extern "C" {
unsigned char *stbi_load_from_memory(const unsigned char *buffer, int len, int *x, int *y,
                                     int *comp, int req_comp);
const char *stbi_failure_reason(void);
}

bool decode_rgba_picture(const std::vector<unsigned char> &bytes, RgbaPicture &picture,
                         std::string &why)
{
    int w = 0, h = 0, channels = 0;
    unsigned char *rgba = stbi_load_from_memory(bytes.data(), (int)bytes.size(), &w, &h,
                                                &channels, 4);
    if (rgba == NULL) {
        why = stbi_failure_reason();
        return false;
    }
    picture.w = w;
    picture.h = h;
    picture.rgba.assign(rgba, rgba + (size_t)w * h * 4);
    free(rgba);
    return true;
}
