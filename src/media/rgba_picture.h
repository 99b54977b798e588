// Pictures decoded to 8-bit RGBA, rows from the top: the one layout every
// OpenGL takes for an upload (a browser's rejects BGRA), and the one the
// draw shortcuts are looked for in.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct RgbaPicture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
};

// The picture file's bytes decoded; false with the reason in why.
bool decode_rgba_picture(const std::vector<unsigned char> &bytes, RgbaPicture &picture,
                         std::string &why);
