#include "media/png_chunks.h"

#include <cstdint>
#include <cstring>

static const unsigned char PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

static uint32_t big_endian_u32(const unsigned char *p)
{
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | (uint32_t)p[3];
}

// The check value every chunk carries over its type and data (the
// reflected 0xEDB88320 polynomial), computed bit by bit: pictures are read
// a few times a game, so no table is worth keeping.
static uint32_t chunk_crc(const unsigned char *p, size_t n)
{
    uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < n; i++) {
        crc ^= p[i];
        for (int bit = 0; bit < 8; bit++)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xffffffffu;
}

bool png_chunks_intact(const std::vector<unsigned char> &bytes, std::string &why)
{
    size_t size = bytes.size();
    if (size < sizeof PNG_SIGNATURE || memcmp(bytes.data(), PNG_SIGNATURE, sizeof PNG_SIGNATURE))
        return true;
    size_t at = sizeof PNG_SIGNATURE;
    while (true) {
        if (size - at < 12) {
            why = "damaged: the file ends inside a chunk";
            return false;
        }
        uint32_t length = big_endian_u32(&bytes[at]);
        if (length > size - at - 12) {
            why = "damaged: the file ends inside a chunk";
            return false;
        }
        const unsigned char *type = &bytes[at + 4];
        if (chunk_crc(type, 4 + (size_t)length) != big_endian_u32(type + 4 + length)) {
            why = "damaged: a chunk's check value is wrong";
            return false;
        }
        at += 12 + (size_t)length;
        if (memcmp(type, "IEND", 4) == 0)
            return true;
    }
}
